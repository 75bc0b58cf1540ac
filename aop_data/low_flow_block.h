#pragma once
// The cards of the LOWFLOW block of a project file: the low-flow input of one crossing,
// between the lines LOWFLOW and ENDAOP.

#include <string>

namespace AOP {

// What a card's first word stands for; 11 stands for any other word (the section words
// UPPERCULVERTBED, LOWERCULVERTBED and SPECLOWERCULVERTBED and empty lines among them).
enum LowFlowCardToken : int {
    kLowFlowFlowLowIndex = 0,
    kLowFlowFlowHighIndex = 1,
    kLowFlowFlowPeakIndex = 2,
    kLowFlowFlowLow = 3,
    kLowFlowFlowHigh = 4,
    kLowFlowFlowPeak = 5,
    kLowFlowMaxThresholdVelocity = 6,
    kLowFlowMinThresholdDepth = 7,
    kLowFlowMinThresholdWidth = 8,
    kLowFlowNumSlices = 9,
    kLowFlowEndAop = 10,
    kLowFlowOther = 11,
    kLowFlowOverrideManningQl = 12,
    kLowFlowOverrideManningQh = 13,
    kLowFlowOverrideManningQp = 14,
    kLowFlowManningQl = 15,
    kLowFlowManningQh = 16,
    kLowFlowManningQp = 17,
    kLowFlowUpperBedD5 = 18,
    kLowFlowUpperBedD16 = 19,
    kLowFlowUpperBedD50 = 20,
    kLowFlowUpperBedD84 = 21,
    kLowFlowUpperBedD95 = 22,
    kLowFlowLowerBedD5 = 23,
    kLowFlowLowerBedD16 = 24,
    kLowFlowLowerBedD50 = 25,
    kLowFlowLowerBedD84 = 26,
    kLowFlowLowerBedD95 = 27,
    kLowFlowSpecLowerBed = 28,
    kLowFlowSpecLowerBedD5 = 29,
    kLowFlowSpecLowerBedD16 = 30,
    kLowFlowSpecLowerBedD50 = 31,
    kLowFlowSpecLowerBedD84 = 32,
    kLowFlowSpecLowerBedD95 = 33,
    kLowFlowManningMethod = 34,
    kLowFlowLowerBedGradation = 35,
};

// The token of a card's first word, compared without regard to case.
LowFlowCardToken ClassifyLowFlowCard(const std::string& word);

}  // namespace AOP
