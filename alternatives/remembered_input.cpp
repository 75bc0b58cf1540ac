// The remembered alternatives input and its restore rules.
#include "alternatives/remembered_input.h"

#include <algorithm>

namespace Alternatives {

namespace {

RememberedAlternativesInput g_remembered;

// Keeps values above -1: -0.5 stays, while -1 becomes -0.99. NaN fails the comparison and also
// becomes -0.99.
double KeptHWD(double value) { return value > -1.0 ? value : -0.99; }

}  // namespace

RememberedAlternativesInput& GetRememberedAlternativesInput() { return g_remembered; }

void ResetRememberedAlternativesInput() { g_remembered = RememberedAlternativesInput(); }

void RememberAlternativesInput(const std::string& crossing, const AlternativesInputCalc& input) {
  g_remembered.filled = true;
  g_remembered.crossing = crossing;
  g_remembered.input = input;
  // The crossing is not owned and may be gone before this process-long copy, so its pointer is
  // dropped.
  g_remembered.input.m_crossing = nullptr;
}

void RestoreAlternativesInput(const std::string& crossing, AlternativesInputCalc& input) {
  if (!g_remembered.filled) return;
  const AlternativesInputCalc& r = g_remembered.input;
  // BuildItemTree keeps a filled tree, so a tree restored here also keeps its remembered checks
  // instead of the culvert's pre-check.
  if (crossing == g_remembered.crossing) input.m_shapes = r.m_shapes;
  input.m_spanToRiseRatio = r.m_spanToRiseRatio;
  input.m_riseIncrement = r.m_riseIncrement;
  input.m_maxNumBarrels = r.m_maxNumBarrels;
  // With -1 standing for the last discharge, an input of 3 survives a remembered -1, and a
  // remembered 5 replaces it.
  input.m_selectedFlowIndex = std::max(input.m_selectedFlowIndex, r.m_selectedFlowIndex);
  input.m_designCriterion = r.m_designCriterion;
  input.m_freeboard = r.m_freeboard;
  // Replaces the crest-based default even when the crossing differs.
  input.m_maxHWElevation = r.m_maxHWElevation;
  input.m_useMaxHWD = r.m_useMaxHWD;
  input.m_maxHWD = KeptHWD(r.m_maxHWD);
  input.m_useMinHWD = r.m_useMinHWD;
  input.m_minHWD = KeptHWD(r.m_minHWD);
  input.m_outletNotSubmerged = r.m_outletNotSubmerged;
}

}  // namespace Alternatives
