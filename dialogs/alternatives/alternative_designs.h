#pragma once
// The one road into the alternative designs, from the crossing input dialog's button: analyse
// the crossing, the input dialog (with the input remembered from the last accepted run), the
// trials, the results table, and the chosen row into the crossing's first culvert.

class ECrossing;

namespace Alternatives {

// True when a result row was written into the crossing's first culvert; false after any
// Cancel, or an OK with no row ticked. The input is remembered once the input dialog ends with
// OK, whatever follows.
bool RunAlternativeDesigns(ECrossing& crossing);

// Binds the dialog entry "alternativeDesigns" to RunAlternativeDesigns.
void RegisterAlternativeDesignsEntries();

}  // namespace Alternatives
