// The common design of the two check-list windows: a small stay-on-top list
// of records with a problem (key and first message), with counters above it,
// a hint per line, a click that leads to the record in the window that owns
// the table, and a plain-text printout. The windows live for the whole run;
// closing only hides them. They are separate top-level windows, so a task
// window shown modal to the main window (Qt::WindowModal) leaves them usable.
#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "core/base/check_list.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace ui {

class CheckListWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kCaption = "Denetle-hata belirle";

  // Fillers: clear, add the lines, set the counters, show.
  void Clear();
  void AddLine(const std::string& key, const std::string& message);
  const std::vector<core::CheckListLine>& Lines() const { return lines_; }
  void SetTotal(int records);
  // The title of the key column; a filling window may name its keys its own way.
  void SetKeyTitle(const std::string& title);
  void SetCounts(int errors, int warnings);
  // Counts errors and warnings from the lines' messages and shows them.
  core::CheckListCounts CountLines();

  // Goes to the record of the selected line (row 0 = first line); fillers call
  // it after filling, when the first line is the selected one. Nothing happens
  // without a selected line or with an empty key.
  void ValueListEditor1Click();
  void SelectLine(int row);
  // Prints the list on the current text printer; false when nothing was printed.
  bool BitBtn1Click();
  void BitBtn4Click();  // hides the window

  std::vector<std::string> PrintLines() const;

  // The rows of the list the check list serves, in screen coordinates, that
  // it leaves in sight when it shows: it goes below them (or above), shorter
  // when the room there is small. Not set, or with room nowhere, it keeps
  // its own place.
  std::function<QRect()> keepClear;

 protected:
  CheckListWindow(const char* keyTitle, std::string heading, int dashCount, QWidget* parent);
  void showEvent(QShowEvent* event) override;
  // Leads to the record the key names.
  virtual void LocateKey(const std::string& key) = 0;
  // A caption and its count at (x, y), room for the digits of the count.
  QLabel* AddCounter(const char* caption, const char* valueName, int x, int y, int digits = 4);

  QTableWidget* list_ = nullptr;

 private:
  void SetListHeight(int height);
  // Widens the columns and the window to the widest line.
  void FitLines();
  int CellWidthFor(const std::string& text) const;
  void KeepRowsInSight(const QRect& rows);

  std::string heading_;
  int dashCount_ = 0;
  QLabel* note_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* close_ = nullptr;
  std::vector<core::CheckListLine> lines_;
  QLabel* label12_ = nullptr;
  QLabel* label43_ = nullptr;
  QLabel* label45_ = nullptr;
};

}  // namespace ui
