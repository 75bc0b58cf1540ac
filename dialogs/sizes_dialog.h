#pragma once
// The standard barrel sizes of a culvert's shape and material ("Available Sizes", template 186):
// the sizes of one size table of the shape database in a read-only grid, chosen through up to
// two lists (category, size table). The lists and the grid always show the English tables, the
// ones OK applies by index, converted for an SI project; OK writes the chosen size, its dimensions and its outline.

#include <string>
#include <vector>

#include "ui/dialog/dialog_base.h"

class EQV7CulvertCalcs;
struct ShapeDbCategory;
struct ShapeDbSizeTable;

namespace InputDlgs {

class CDlgIrregularSizes : public CDialogZOLT {
 public:
  static constexpr int kTemplateId = 186;
  static constexpr int kGridBelowId = 1018;  // below the lists (modes 0 to 2)
  static constexpr int kGridFullId = 1019;   // full height (mode 3)
  static constexpr int kFirstListId = 1021;
  static constexpr int kSecondListId = 1022;
  static constexpr int kGridBelowFrameId = 1023;
  static constexpr int kCategoryFrameId = 1024;
  static constexpr int kTableFrameId = 1025;
  static constexpr int kGridFullFrameId = 1026;

  explicit CDlgIrregularSizes(CDialogZOLT* parent = nullptr);

  // Takes the culvert's size triple and chooses the mode from its material's first category.
  bool InitFromCulvert(EQV7CulvertCalcs& culvert, int column);
  bool OnInitDialog() override;
  void OnOK() override;
  int OnCommand(int id, int code) override;
  int OnGridNotify(int id, int code, int row, int col) override;
  void ResizeControls(int dx, int dy) override;
  virtual void OnGridSelChanged(int row);

  void FillSizeGrid();
  int Mode() const { return m_mode; }
  int GridId() const { return m_mode == 3 ? kGridFullId : kGridBelowId; }
  int SelectedRow() const { return m_selectedRow; }
  int CategoryIndex() const { return m_categoryIndex; }
  int SizeTableIndex() const { return m_sizeTableIndex; }

 private:
  const std::vector<ShapeDbCategory>* Categories() const;
  const ShapeDbCategory* Category(int index) const;
  // The English table the grid shows (the one OK applies by index); null when there is none.
  const ShapeDbSizeTable* ShownTable() const;
  void FillFirstList();
  void FillSecondList();
  void ClearRowBeyondTable();

  EQV7CulvertCalcs* m_culvert = nullptr;
  int m_column = 0;
  int m_selectedRow = 0;
  int m_firstSelection = 1;
  int m_secondSelection = 1;
  int m_categoryIndex = 0;
  int m_sizeTableIndex = 0;
  int m_mode = 3;
  bool m_widthUp = false, m_widthDown = false, m_heightUp = false, m_heightDown = false;
};

}  // namespace InputDlgs

// The sizes dialog on the culvert; OK with a size row chosen writes it (its outline at column).
void ShowAvailableSizes(EQV7CulvertCalcs& culvert, int column);
