// Passing the tree's flags down to every item below and checks up to the parents.
#include "alternatives/item_tree.h"

namespace Alternatives {

// Overwrites the flag of each inlet below, so an inlet disabled on its own comes back enabled when
// its material is enabled.
void MaterialItem::SetEnabled(bool enabled) {
  culvertItemBase::SetEnabled(enabled);
  for (InletConfigItem& inlet : m_inletConfigs) inlet.SetEnabled(enabled);
}

void MaterialItem::SetChecked(bool checked) {
  culvertItemBase::SetChecked(checked);
  for (InletConfigItem& inlet : m_inletConfigs) inlet.SetChecked(checked);
}

void ShapeItem::SetEnabled(bool enabled) {
  culvertItemBase::SetEnabled(enabled);
  for (MaterialItem& material : m_materials) material.SetEnabled(enabled);
}

// Each material's override carries the value on to its inlets, so one call reaches the whole
// subtree.
void ShapeItem::SetChecked(bool checked) {
  culvertItemBase::SetChecked(checked);
  for (MaterialItem& material : m_materials) material.SetChecked(checked);
}

void ShapeItem::UpdateCheckedFromChildren() {
  for (MaterialItem& material : m_materials) {
    if (material.m_checked) {
      m_checked = true;
      // Both parent flags are already set here, so the inlets need no look.
      continue;
    }
    for (const InletConfigItem& inlet : material.m_inletConfigs) {
      if (inlet.m_checked) {
        m_checked = true;
        material.m_checked = true;
        // One checked inlet settles this material; the outer loop goes on because later materials
        // need their own flags.
        break;
      }
    }
  }
}

// The virtual call takes the item's subtree along but leaves its parents as they were;
// UpdateShapeChecks brings those up.
bool SetItemChecked(culvertItemBase& item, bool checked) {
  if (item.m_itemType < kShapeItem || item.m_itemType > kInletConfigItem) return false;
  item.SetChecked(checked);
  return true;
}

void UpdateShapeChecks(std::vector<ShapeItem>& shapes) {
  for (ShapeItem& shape : shapes) shape.UpdateCheckedFromChildren();
}

}  // namespace Alternatives
