// Stored crossing cases: the expected values, the builders, the validation and analysis
// step, the checkers and the per-case record of every comparison (standard error line,
// results file).
#pragma once

#include "verification/crossing/case_builders.h"
#include "verification/crossing/case_checks.h"
#include "verification/crossing/case_expected.h"
#include "verification/crossing/case_record.h"
#include "verification/crossing/case_run.h"
