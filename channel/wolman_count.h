// The rock and sediment gradation analysis: a named list of gradations (riprap gradations and
// particle counts) computed together and stored as one WOLMANCOUNTCALC card block.
#pragma once

#include <cstdio>
#include <vector>

#include "channel/hyd_calcs.h"
#include "channel/particle_count.h"

namespace WolmanCountCalcs {

class EWolmanCountCalcs : public HydCalcs::EHydCalcs {
 public:
  EWolmanCountCalcs();
  EWolmanCountCalcs(const EWolmanCountCalcs&) = default;
  EWolmanCountCalcs& operator=(const EWolmanCountCalcs&) = default;
  ~EWolmanCountCalcs() override = default;

  // ComputeAll with the flag false.
  bool Compute() override;
  bool BoolQuery2() const override { return false; }
  bool BoolQuery3() const override { return false; }
  bool WriteToFile(FILE* a_file) override;
  // Replaces the counts held; true at ENDWOLMANCOUNTCALC, false when the file ended first
  // (what was read stays).
  bool ReadFromFile(FILE* a_file) override;

  // False when any count has no transect; true for an empty list.
  virtual bool HasAllTransects() const;
  // Nothing is computed unless every count has a transect; then each count in order, the
  // first failure ending the run.
  virtual bool ComputeAll(bool& a_flag);

  std::vector<ParticleCountCalcs::EParticleCountCalcs> m_particleCounts;
  bool m_allowOnlyOne = false;  // stored only
};

}  // namespace WolmanCountCalcs
