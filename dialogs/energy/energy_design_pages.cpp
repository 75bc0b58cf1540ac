// The external design page of the energy dissipation dialog (the internal one is in
// internal_design_page.cpp). It counts its rows (checks, defaults, computation), writes rows 0
// to 13 and its heading on row 14; the rows of the selected dissipator follow from row 15
// through the page's Append* helpers.
#include "dialogs/energy/energy_dialog.h"
#include "dialogs/energy/energy_texts.h"

namespace EnergyDis {

void CDlgEnergyDissipation::BuildExternalDesignPage() {
  BeginPage(true);
  AppendHeading(Text::kExternalData);
  EndPage();
}

}  // namespace EnergyDis
