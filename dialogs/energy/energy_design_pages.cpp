// The two design pages of the energy dissipation dialog. Each counts its rows (checks,
// defaults, computation), writes rows 0 to 13 and its heading on row 14; the rows of the
// selected dissipator follow from row 15 through the page's Append* helpers.
#include "dialogs/energy/energy_dialog.h"
#include "dialogs/energy/energy_texts.h"

namespace EnergyDis {

void CDlgEnergyDissipation::BuildInternalDesignPage() {
  BeginPage(true);
  AppendHeading(Text::kInternalData);
  EndPage();
}

}  // namespace EnergyDis
