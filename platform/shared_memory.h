// Old path, kept until the files that still include it move to platform/system/shared_memory.h.
#pragma once
#include "platform/system/shared_memory.h"
