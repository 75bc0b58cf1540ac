// Old path, kept until the files that still include it move to platform/desktop/message_service.h.
#pragma once
#include "platform/desktop/message_service.h"
