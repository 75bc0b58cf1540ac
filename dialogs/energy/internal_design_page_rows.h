#pragma once
// The rows of the five internal dissipator kinds on their design page, written through a small
// row interface so that they need nothing of the dialog but its row helpers.

#include <string>

#include "engine/records/dissipation_data.h"

class ECrossing;

namespace EnergyDis {

// How a number row is shown: lengths, velocities and discharges are converted in SI; ratios,
// slopes and the percent are shown as stored with their unit text; kNone has an empty unit.
enum class Unit { kLength, kVelocity, kDischarge, kRatio, kPercent, kNone };

class InternalRows {
 public:
  virtual ~InternalRows() = default;
  virtual bool si() const = 0;
  virtual void subHeading(const std::string& text) = 0;
  // "Note:" (right-aligned), the text, a unit text or "".
  virtual void note(const std::string& text, const std::string& units) = 0;
  // Value in U.S. units; an input is editable, a result read-only. Answers the row.
  virtual int number(const std::string& label, double value, int decimals, Unit unit, bool input,
                     bool right) = 0;
  virtual void integer(const std::string& label, int value, bool right) = 0;
  // "Height Status": the OK text, or the red "Increase Height" text.
  virtual void status(const std::string& label, bool ok, bool right) = 0;
  // The tumbling-flow box's "8.5" / "10" choice.
  virtual void spacingChoice(int selected) = 0;
};

// The input rows of a feasible dissipator of the type (2, 4 to 7), after its heading: unset
// inputs first get their defaults. Nothing for another type.
void WriteInternalInputs(InternalRows& rows, qv7Energy::InternalDissipatorSet& set, int type,
                         const ECrossing& crossing, int flow);
// The result rows after a successful computation, after the "Results" heading.
void WriteInternalResults(InternalRows& rows, const qv7Energy::InternalDissipatorSet& set,
                          int type);

}  // namespace EnergyDis
