#pragma once
// The three-level tree of choices of the alternative designs: shapes, their materials and the
// inlets of each material's first entrance type, mirroring g_shapeDatabase position for
// position. Items are never added or removed after building; only their two flags change.

#include <string>
#include <vector>

namespace Alternatives {

constexpr int kShapeItem = 0;
constexpr int kMaterialItem = 1;
constexpr int kInletConfigItem = 2;

class culvertItemBase {
 public:
  virtual ~culvertItemBase() = default;
  // The base sets its own flag only; shapes and materials pass the value down.
  virtual void SetEnabled(bool enabled) { m_enabled = enabled; }
  virtual void SetChecked(bool checked) { m_checked = checked; }
  // Both enabled and checked: the item takes part in the search.
  bool IsChosen() const { return m_enabled && m_checked; }

  std::string m_name;
  int m_itemType;
  int m_shapeIndex = -1;  // 0-based position of the shape in the database
  bool m_enabled = true;
  bool m_checked = false;

 protected:
  explicit culvertItemBase(int itemType) : m_itemType(itemType) {}
};

class InletConfigItem : public culvertItemBase {
 public:
  InletConfigItem() : culvertItemBase(kInletConfigItem) {}
  int m_materialIndex = -1;
  int m_inletConfigIndex = -1;  // 0-based, within the material's first entrance type
};

class MaterialItem : public culvertItemBase {
 public:
  MaterialItem() : culvertItemBase(kMaterialItem) {}
  void SetEnabled(bool enabled) override;
  void SetChecked(bool checked) override;
  int m_materialIndex = -1;  // 0-based position of the material in its shape
  std::vector<InletConfigItem> m_inletConfigs;
};

class ShapeItem : public culvertItemBase {
 public:
  ShapeItem() : culvertItemBase(kShapeItem) {}
  void SetEnabled(bool enabled) override;
  void SetChecked(bool checked) override;
  // A checked material, or a checked inlet of an unchecked material, checks its parents; the
  // pass only ever sets flags.
  void UpdateCheckedFromChildren();
  std::vector<MaterialItem> m_materials;
};

// SetChecked on a shape, material or inlet item (types 0 to 2): true; any other type: false,
// changing nothing.
bool SetItemChecked(culvertItemBase& item, bool checked);
// UpdateCheckedFromChildren on every shape.
void UpdateShapeChecks(std::vector<ShapeItem>& shapes);

}  // namespace Alternatives
