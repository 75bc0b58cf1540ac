// A length as a message or a log line shows it: in the project's units, with the unit.
#pragma once

#include <string>

// feet (ft) in m when the project is SI, shortest text (DoubleToString), then " ft" or " m".
std::string ShownLength(double feet);
// The same with a fixed number of decimals.
std::string ShownLengthFixed(double feet, int decimals);
