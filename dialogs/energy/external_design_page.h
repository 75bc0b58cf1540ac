#pragma once
// The design page of one external dissipator: category and type rows, restrictions, then the
// reasons it is not feasible, or its inputs, its computation and its results. One row writer per
// kind, each on its calculator; the engine calls run in row order on every build, because some
// of them clamp inputs or keep intermediate values in the calculator.

#include <string>

#include "dialogs/energy/energy_dialog.h"

class ECrossing;

namespace EnergyDis {

class ExternalDesignPage {
 public:
  explicit ExternalDesignPage(CDlgEnergyDissipation& dialog);
  void Build();

 private:
  // ---- row kinds (values in U.S. units) ----
  void Length(const char* label, double feet, bool readOnly, bool right = false, int decimals = 3);
  void Velocity(const char* label, double feetPerSecond, bool readOnly, bool right = false);
  void Slope(const char* label, double slope, bool readOnly);
  // Shown as stored, with the units text (possibly empty).
  void Plain(const char* label, double value, bool readOnly, bool right = false,
             const char* units = "", int decimals = 3);
  void Integer(const char* label, int value);
  void Note(const std::string& text, const char* units = "");
  void InputHeading(const char* heading);
  // The check; when it fails, the red row, "Reason"/"Reasons" and one read-only row per reason.
  bool Infeasible(qv7Energy::EEnergyDissipator& d);
  void NotFeasible(const qv7Energy::EEnergyDissipatorData& d, int reasons);
  // The failure heading when Compute fails; true when it succeeded.
  bool ComputeOrFail(qv7Energy::EEnergyDissipator& d);
  void WarningRow(const qv7Energy::EDissStillingBasinData& basin);
  // A stilling basin's check: its warning row comes before the not-feasible block.
  bool BasinInfeasible(qv7Energy::EDissStillingBasin& basin);
  // A stilling basin's Compute: "Results" and its warning row, or the warning row alone in place
  // of the failure heading; true with results.
  // The rows after a design that has run: results, or why there are none.
  bool BasinComputed(qv7Energy::EDissStillingBasinData& basin, bool computed);
  double Shown(double feet) const;  // a length of a note text in the page's units
  const char* LengthUnit() const;

  void Restrictions(qv7Energy::EEnergyDissipator& d);

  // ---- one writer per kind ----
  void BoxDrop(qv7Energy::EDissDsBox& box);
  void StraightDrop(qv7Energy::EDissDsStraight& straight);
  void UsbrBasin(qv7Energy::EDissStillingBasin& basin, bool typeThree);
  void SafBasin(qv7Energy::EDissSbSaf& saf);
  void StillingBasinResults(qv7Energy::EDissStillingBasin& basin, bool typeThree);
  void SafResults(qv7Energy::EDissSbSaf& saf);
  void Csu(qv7Energy::EDissSlCsu& csu);
  void Riprap(qv7Energy::EDissSlRiprap& riprap);
  void RiprapResults(qv7Energy::EDissSlRiprapData& riprap);
  void ContraCosta(qv7Energy::EDissSlContraCosta& basin);
  void Hook(qv7Energy::EDissSlHook& hook);
  void HookResults(qv7Energy::EDissSlHook& hook, bool flareShown);
  void Usbr6(qv7Energy::EDissSlUsbr6& basin);

  CDlgEnergyDissipation& m_dialog;
  const ECrossing& m_crossing;
  int m_flow = 0;
  bool m_si = false;
};

// printf-style text of a note or sub-heading.
std::string FormatText(const char* format, ...);

}  // namespace EnergyDis
