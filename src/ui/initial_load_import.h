// What the initial-load import from the information system's workbook works
// on and reports into: the initial-loads window. The window opens the import
// through a hook once the clerk has agreed to read an empty list from the
// workbook, so the two windows need only this header of each other.
#pragma once

#include <functional>
#include <string>

#include "core/base/record.h"

class QWidget;

namespace store {
class Table;
}

namespace ui {

class InitialLoadImportTarget {
 public:
  virtual ~InitialLoadImportTarget() = default;

  // The rows to fill (`ilkyükler`, ordered by `Sirano`, unfiltered) and the
  // lecturer register they are copied from (`Hocalar`, read only).
  virtual store::Table& InitialLoads() = 0;
  virtual store::Table& Register() = 0;
  // The master-data record the window was opened with (`Ogretimturu`...).
  virtual const core::Record& MasterData() const = 0;
  // The workbook the window found in the working folder.
  virtual const std::string& WorkbookPath() const = 0;

  // Empties the problem list and hides its panel.
  virtual void ClearProblems() = 0;
  // Adds the line key = message; false (nothing added) when a line of the same
  // staff number (the key's text before its first blank) is already there.
  virtual bool AddProblem(const std::string& key, const std::string& message) = 0;
  // Counts the lines' errors and warnings into the panel's counters and shows
  // the panel when there is any.
  virtual void ShowProblems() = 0;
  // Brings the row of the staff number into view as the current row.
  virtual void SelectLecturer(const std::string& Sicilno) = 0;
  // After the import: reopens the rows, refreshes the counts of the window
  // and the main window's status bar.
  virtual void Reload() = 0;
  // Whether the initial-loads window is on the screen.
  virtual bool Showing() const = 0;
};

// Shows the import window modally over owner, working on target.
using InitialLoadImportOpener = std::function<void(InitialLoadImportTarget& target, QWidget* owner)>;

// What "VRÜBS den oku" opens once the clerk has agreed; the program sets it
// when it starts. Until it is set the button stops after its question.
inline InitialLoadImportOpener& DefaultInitialLoadImportOpener() {
  static InitialLoadImportOpener opener;
  return opener;
}

}  // namespace ui
