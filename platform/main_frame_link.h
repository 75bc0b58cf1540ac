// Old path, kept until the files that still include it move to platform/desktop/main_frame_link.h.
#pragma once
#include "platform/desktop/main_frame_link.h"
