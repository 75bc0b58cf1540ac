// The input check that every batch and host computation makes before it computes a crossing.
// Apart from the start-up, so that the host link and the table modes link without it.
#pragma once

#include <string>

#include "project/validation.h"

class ECrossing;

// True when the crossing passes; else its problems go to standard error under its name, with
// what follows from them ("its results were not computed"). checks: the command line's
// switches, as the mode was handed them.
bool CrossingPassesInputCheck(ECrossing& a_crossing, const std::string& a_consequence,
                              const InputCheckSwitches& checks = InstalledInputChecks());
