#pragma once
// New random identifiers.

#include "foundation/text/text_helpers.h"

// Fills the bytes with a version-4 UUID (RFC 4122 variant) drawn from the system's
// cryptographic random source and sets the valid flag. When the random source cannot
// be opened or fails, throws std::runtime_error naming the failing call; the identifier
// is then left unchanged.
void GenerateRandomGuid(GuidValue& guid);
