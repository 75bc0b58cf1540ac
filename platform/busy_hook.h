// Old path, kept until the files that still include it move to platform/desktop/busy_hook.h.
#pragma once
#include "platform/desktop/busy_hook.h"
