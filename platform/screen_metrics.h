// Old path, kept until the files that still include it move to platform/desktop/screen_metrics.h.
#pragma once
#include "platform/desktop/screen_metrics.h"
