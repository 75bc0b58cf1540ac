#pragma once
// Data of the aquatic-organism passage and low-flow designs: the base record (aop_base_data.h)
// and the low-flow record derived from it, which its users reach through this one header.

#include "aop_data/aop_base_data.h"
#include "aop_data/low_flow_data.h"
