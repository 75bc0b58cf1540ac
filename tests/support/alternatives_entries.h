// The alternatives check-box tree's entries found by the database positions of their items,
// for the suites that click them.
#pragma once
#include "dialogs/alternatives/alternatives_tree.h"

namespace qv7test {

// The entry of the item at these positions (material -1: the shape's, inlet -1: the
// material's); -1 when there is none.
inline int EntryOf(Alternatives::CTreeCtrlAlternatives& tree, int shape, int material = -1,
                   int inlet = -1) {
  using namespace Alternatives;
  const int level = material < 0 ? kShapeItem : inlet < 0 ? kMaterialItem : kInletConfigItem;
  for (int i = 0; i < tree.RowCount(); ++i) {
    const culvertItemBase* item = tree.EntryItem(i);
    if (item->m_itemType != level || item->m_shapeIndex != shape) continue;
    if (level == kMaterialItem &&
        static_cast<const MaterialItem*>(item)->m_materialIndex != material)
      continue;
    if (level == kInletConfigItem) {
      const auto* in = static_cast<const InletConfigItem*>(item);
      if (in->m_materialIndex != material || in->m_inletConfigIndex != inlet) continue;
    }
    return i;
  }
  return -1;
}

}  // namespace qv7test
