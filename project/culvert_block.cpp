// The culvert block's reader and writer live in culvert_cards.cpp, the outline loading in
// shape_conversions.cpp.
#include "project/culvert_block.h"
