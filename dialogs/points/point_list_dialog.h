#pragma once
// What the three point-list editors share: the count edit and the Plot button routed to their
// handlers, and OK's check of the points, with the problems listed in the data-validation
// window (its "Ignore" accepts the points as they are).

#include <initializer_list>
#include <string>
#include <vector>

#include "project/project_store.h"
#include "ui/dialog/dialog_base.h"

class ECrossing;

class CPointListDialog : public CDialogZOLT, public ValidationOwnerLink {
 public:
  // The crossing that titles the validation window; null names none.
  void SetValidationCrossing(const ECrossing* crossing) { m_crossing = crossing; }
  bool IgnoringErrors() const { return m_ignoreErrors; }

  // A change of the count edit goes to OnChangePointCount, a click on Plot to OnPlot.
  int OnCommand(int id, int code) override;
  // "Ignore Errors and Continue": OK again, this time without the check.
  void OnIgnoreInputErrors() override;

  virtual void OnChangePointCount() = 0;
  virtual void OnPlot() = 0;

 protected:
  CPointListDialog(const DialogTemplate& dialogTemplate, int countId, int plotId,
                   CDialogZOLT* parent);

  // Empties both lists, then one category and message per problem; true when there was one.
  virtual bool FindPointProblems(std::vector<std::string>& categories,
                                 std::vector<std::string>& messages) const = 0;
  // OK's check: true when the points may be taken (no problem, or Ignore chosen). On problems
  // it beeps, lists them in the validation window and answers false; hadProblems tells which.
  bool CheckPoints(bool& hadProblems);
  // OnInitDialog's part: this dialog owns what the validation window ignores, from now on.
  void StartValidation();
  // The grid emptied and laid out anew: a title row and a numbering column, rows + 1 rows in
  // all, the titles in the first row (the header colours), 1 to rows down the first column.
  void StartPointGrid(int gridId, int rows, const std::vector<std::string>& titles);
  // The grid's columns sized to their text, then widened to fill its client area, the room of
  // a vertical scroll bar left when there is one. A hidden (zero-width) column stays hidden.
  void FitGridColumns(int gridId);

 private:
  int m_countId;
  int m_plotId;
  const ECrossing* m_crossing = nullptr;
  bool m_ignoreErrors = false;
};

// Each vector grown with zeros to hold count points; a longer one keeps its extra points.
void GrowPointVectors(int count, std::initializer_list<std::vector<double>*> vectors);
// The station problems of the first count points, as "Station Data": stations out of order
// (by the falling pairs), and fewer than minimum points.
void AddStationProblems(const std::vector<double>& stations, int count, int minimum,
                        std::vector<std::string>& categories, std::vector<std::string>& messages);

// Lengths are stored in ft and shown in the unit system in force (m in SI).
double ShownLength(double feet);
double StoredLength(double shown);
// "<name> (m)" in SI, else "<name> (ft)".
std::string LengthTitle(const std::string& name);
