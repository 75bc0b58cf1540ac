// The older positional tailwater file (".TW") of an irregular downstream channel; read only.
#pragma once

#include <string>

class TailwaterChannelData;

// Most cross-section points a tailwater file may give.
constexpr int kMaxTailwaterFilePoints = 5000;

// Reads the channel slope, the cross-section points and their Manning's n into the channel.
// False, with the channel unchanged, when the file cannot be opened or its point count is
// negative or above kMaxTailwaterFilePoints. A value that is missing or unreadable leaves its
// member unchanged.
bool ReadTailwaterFile(const std::string& path, TailwaterChannelData& channel);
