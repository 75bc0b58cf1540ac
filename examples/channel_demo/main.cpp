// Reads a bundled CHANNELCALC block (a trapezoidal channel), computes its normal depth for the
// stored flow, prints the main results and writes the block back with them.
//
// The bundled channel: bottom width b = 10 ft, side slopes z = 2 (H:V) on both banks,
// slope S = 0.001, Manning's n = 0.025, flow Q = 200 cfs. Hand computation:
//
// Normal depth y: Manning's Q = (1.486/n) A R^(2/3) S^(1/2) with A = b y + z y^2,
//   P = b + 2 y sqrt(1 + z^2). At y = 3.537 ft: A = 35.37 + 25.02 = 60.39 ft^2,
//   P = 10 + 7.074 x 2.2361 = 25.82 ft, R = 2.339 ft, R^(2/3) = 1.762,
//   Q = 59.44 x 60.39 x 1.762 x 0.031623 = 200.0 cfs, so y = 3.537 ft.
// Velocity: V = Q/A = 200 / 60.39 = 3.31 ft/s.
// Froude number: top width T = b + 2 z y = 24.15 ft, hydraulic depth A/T = 2.501 ft,
//   Fr = V / sqrt(g A/T) = 3.312 / sqrt(32.2 x 2.501) = 3.312 / 8.974 = 0.369 (subcritical).
// Critical depth yc: Q^2 T = g A^3. At yc = 2.011 ft: A = 20.11 + 8.09 = 28.20 ft^2,
//   T = 18.04 ft; Q^2 T = 40000 x 18.04 = 7.217e5 and g A^3 = 32.2 x 22425 = 7.221e5, equal
//   within the rounding of the hand figures, so yc = 2.01 ft.
#include <cstdio>
#include <string>

#include "channel/channel_calcs.h"
#include "foundation/text/card_format.h"
#include "foundation/text/text_helpers.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s <block.chc> [written block]\n", argv[0]);
    return 2;
  }
  ChannelCalcs::EChannelCalcs channel;
  {
    CardFilePtr in(OpenCardFileForRead(argv[1]));
    if (!in) {
      std::fprintf(stderr, "cannot open %s\n", argv[1]);
      return 1;
    }
    // The block's own keyword comes first; the calculator reads what follows it.
    std::string line, keyword;
    bool found = false;
    while (!found && ReadCardLine(line, in.get())) {
      found = ReadNextToken(line, keyword) && IEqualsLiteral(keyword, "CHANNELCALC");
    }
    if (!found || !channel.ReadFromFile(in.get())) {
      std::fprintf(stderr, "%s: no complete CHANNELCALC block\n", argv[1]);
      return 1;
    }
  }

  std::printf("%s\n", channel.m_name.c_str());
  if (!channel.ComputeChannel(false)) {
    std::fprintf(stderr, "the channel could not be computed\n");
    return 1;
  }
  std::printf("Flow:            %s cfs\n", DoubleToStringFixed(channel.GetFlow(), 2).c_str());
  std::printf("Normal depth:    %s ft\n",
              DoubleToStringFixed(channel.GetChannelDepth(), 3).c_str());
  std::printf("Velocity:        %s ft/s\n", DoubleToStringFixed(channel.GetVelocity(), 3).c_str());
  std::printf("Froude number:   %s\n", DoubleToStringFixed(channel.m_froude, 3).c_str());
  std::printf("Critical depth:  %s ft\n", DoubleToStringFixed(channel.GetCritDepth(), 3).c_str());

  if (argc == 3) {
    CardFilePtr out(OpenCardFileForWrite(argv[2]));
    if (!out || !channel.WriteToFile(out.get()) || std::fclose(out.release()) != 0) {
      std::fprintf(stderr, "cannot write %s\n", argv[2]);
      return 1;
    }
    std::printf("Block with results written to %s\n", argv[2]);
  } else {
    std::printf("Block with results:");
    channel.WriteToFile(stdout);
  }
  return 0;
}
