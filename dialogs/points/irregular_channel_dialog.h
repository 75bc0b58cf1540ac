#pragma once
// The irregular channel cross-section editor ("User-Defined Cross Section", template 191):
// stations and elevations (ft), one Manning's n per segment and the slope (ft/ft), typed or
// imported from a ".TW" file, checked on OK and plotted. Its entry points edit a copy of the
// channel and write it back on OK only.

#include <string>
#include <vector>

#include "channel/channel_section.h"
#include "dialogs/points/point_list_dialog.h"

class ECrossing;

namespace Tailwater {

class CDlgIrregTWChannel : public CPointListDialog {
 public:
  static constexpr int kTemplateId = 191;
  static constexpr int kCountId = 1000;
  static constexpr int kSlopeId = 1001;
  static constexpr int kGridId = 1019;
  static constexpr int kImportId = 1112;
  static constexpr int kSlopeUnitId = 1120;
  static constexpr int kPlotId = 1015;
  static constexpr int kPlotNId = 1125;
  static constexpr int kFileGroupId = 1197;
  static constexpr int kChannelGroupId = 1196;
  static constexpr int kSectionGroupId = 1195;
  static constexpr int kSizeGripId = 17300;
  static constexpr int kMaxPoints = 9999;
  static constexpr int kMinPoints = 3;

  explicit CDlgIrregTWChannel(CDialogZOLT* parent = nullptr);

  // Binds the record that OK writes: the working vectors start from its section.
  void SetChannel(TailwaterChannelData& channel);
  void SetSlopeEntry(bool on) { m_slopeEntry = on; }
  void SetManningsNEntry(bool on) { m_manningsNEntry = on; }

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  int OnCommand(int id, int code) override;
  int OnGridNotify(int id, int code, int row, int col) override;
  void ResizeControls(int dx, int dy) override;

  virtual void SetUpGrid();
  virtual void FillGrid();
  // The edited cell into its point; false when the cell does not exist.
  virtual bool ReadGridCell(int row, int col);

  void OnChangePointCount() override;
  void OnImport();
  void OnPlot() override;
  // Empties both lists, then one category and message per problem; true when there was one.
  bool ValidateCrossSection(std::vector<std::string>& categories,
                            std::vector<std::string>& messages) const;

  int PointCount() const { return m_pointCount; }
  // The working points, ft; they may hold more entries than are shown.
  const std::vector<double>& Stations() const { return m_stations; }
  const std::vector<double>& Elevations() const { return m_elevations; }
  const std::vector<double>& ManningsN() const { return m_manningsN; }

 protected:
  bool FindPointProblems(std::vector<std::string>& categories,
                         std::vector<std::string>& messages) const override {
    return ValidateCrossSection(categories, messages);
  }

 private:
  void GrowVectors(int count);

  TailwaterChannelData* m_channel = nullptr;
  ChannelCrossSection* m_section = nullptr;
  // Hidden points stay while the dialog is open: retyping a count digit by digit passes
  // through small counts and must not lose the points beyond them.
  std::vector<double> m_stations;
  std::vector<double> m_elevations;
  std::vector<double> m_manningsN;
  int m_pointCount = 0;
  bool m_slopeEntry = true;
  bool m_manningsNEntry = true;
};

}  // namespace Tailwater

// Edits a copy of the channel; OK copies it back and answers true, Cancel leaves it unchanged.
// The validation window names the current crossing when there is one.
bool EditIrregularTailwaterChannel(TailwaterChannelData& channel, const bool& slopeEntry,
                                   const bool& manningsNEntry);
// The crossing's tailwater channel, edited on a copy and written back on OK only; the
// validation window names this crossing.
bool EditCrossingTailwaterChannel(ECrossing& crossing, const bool& slopeEntry);
