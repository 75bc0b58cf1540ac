/*
 * Turns the project's validation of one crossing into a pass or fail answer and prints the
 * problems found.
 */
#include "app/input_check.h"

#include <iostream>
#include <vector>

#include "engine/crossing/crossing.h"
#include "project/validation.h"

bool CrossingPassesInputCheck(ECrossing& a_crossing, const std::string& a_consequence,
                              const InputCheckSwitches& checks) {
  std::vector<std::string> titles, messages;
  // The validation returns true when it found errors, the opposite of this function's answer.
  if (!ValidateCrossingForRun(a_crossing, titles, messages, checks)) return true;
  std::cerr << "The crossing " << a_crossing.m_name << " has input errors; " << a_consequence << ":"
            << std::endl;
  // Bounded by the shorter list, since the two are filled elsewhere.
  for (size_t k = 0; k < titles.size() && k < messages.size(); ++k)
    std::cerr << "  " << titles[k] << ": " << messages[k] << std::endl;
  return false;
}
