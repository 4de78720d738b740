// The small pieces every window is built from: buttons and labels carrying
// their component names, text and colour conversions, and the controls bound
// to a field of a table's current row (the DBEdit and DBText of the old
// windows). A bound control follows the table by its hooks: it shows the
// current row after every move, post, cancel and refresh, stays still while
// the table's controls are frozen, and writes what the clerk types through
// the table's Edit rules. Failures reach the clerk through the message-box
// service, in the store's own words.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/check_list.h"
#include "core/list_columns.h"
#include "core/rgb.h"
#include "store/table.h"

class QDialog;
class QKeyEvent;
class QObject;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QValidator;
class QVBoxLayout;
class QWidget;

namespace ui {

QString QText(std::string_view utf8);
std::string StdText(const QString& text);
QColor ColourOf(core::Rgb colour);

// A button that never presses itself on Enter: a dialog's default button
// would start a recalculation or close the window behind the clerk's back.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint = {});
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text = {});

// The whole window scrolls when the screen is smaller than the window: the
// content under the scroll area, laid out top to bottom.
QVBoxLayout* MakeScrollingContent(QDialog* window, QScrollArea*& scroll, const char* scrollName = "ScrollBox");

// The progress bar of a long walk over a table ("ProgressBar1"), hidden until
// a walk shows it.
QProgressBar* MakeProgressBar(QWidget* parent);

// Shows a failure of the store (a broken unique key, a locked or read-only
// file, a text that is no number for a number field) with its own reason,
// through the message-box service.
void ShowStoreFailure(const std::exception& failure);

using core::KeyFilter;

// A validator that passes what is typed, pasted or dropped through the key
// filter: for line edits and grid cell editors alike.
QValidator* MakeFilterValidator(KeyFilter filter, QObject* parent);

// Whether the clerk may change data now. A closed gate says why itself (the
// list windows answer "Değişiklik için veri girişini açmalısınız") and the
// change is dropped.
using EntryGate = std::function<bool()>;

// A line edit bound to a field of the current row. Read only, it only shows;
// otherwise each change is written into the row (the table goes into edit
// state), and the row is posted by whatever leaves it: a move, the window.
class BoundEdit : public QLineEdit {
  Q_OBJECT
 public:
  BoundEdit(store::Table& table, std::string field, QWidget* parent = nullptr);

  const std::string& Field() const { return field_; }
  void SetKeyFilter(KeyFilter filter);
  void SetEntryGate(EntryGate gate);
  // Shows the field of the current row again.
  void ShowField();

 private:
  void Write(const QString& text);

  store::Table& table_;
  std::string field_;
  KeyFilter filter_;
  EntryGate gate_;
  bool writing_ = false;  // the row shown again during a write must not undo the typing
  std::vector<store::Listening> listening_;
};

// A label showing a field of the current row.
class BoundLabel : public QLabel {
  Q_OBJECT
 public:
  BoundLabel(store::Table& table, std::string field, QWidget* parent = nullptr);
  void ShowField();

 private:
  store::Table& table_;
  std::string field_;
  std::vector<store::Listening> listening_;
};

// A drop-down list bound to a field of the current row: the DBComboBox of the
// old windows. It shows the field's text, also one that is not among its
// items (an older file's value is shown as stored and never written back by
// merely moving to the row); only an item the clerk picks is written, the
// table going into edit state, after which picked() is emitted.
class BoundComboBox : public QComboBox {
  Q_OBJECT
 public:
  BoundComboBox(store::Table& table, std::string field, QWidget* parent = nullptr);

  const std::string& Field() const { return field_; }
  void SetItems(const std::vector<std::string>& items);
  void SetEntryGate(EntryGate gate);
  void ShowField();

 signals:
  void picked();

 private:
  void Write(int index);

  store::Table& table_;
  std::string field_;
  std::vector<std::string> items_;
  EntryGate gate_;
  std::vector<store::Listening> listening_;
};

// The problem list a window floats over its own list ("ValueListEditor1"):
// a line a record, its key and its message, chosen a whole line at a time.
QTableWidget* MakeProblemTable(QWidget* parent, const char* keyTitle, const char* messageTitle, int keyWidth);
// The lines into the list, each with its hint under the mouse.
void FillProblemTable(QTableWidget* table, const std::vector<core::CheckListLine>& lines, std::string_view hintGap);
// Every label under root keeps the height of its tallest letters: a window
// shorter than its rows would otherwise squeeze a label to its font's bare
// height and cut the dots off "Ö", "Ü" and "İ".
void KeepLabelsWhole(QWidget* root);

// Moves a top-level window (already given its size) so that it lies inside
// the screen's work area with room for the desktop's title bar; a window
// taller or wider than the area is made to fit it first.
void KeepOnScreen(QWidget* window);

// A floating panel (a problem list, a pick list) that the clerk moves with
// the left mouse button held on its frame.
void MakeDraggable(QWidget* panel);

// Hands every key pressed in target to handler first; a key it answers true
// for goes no further.
void OnKeyPress(QWidget* target, std::function<bool(QKeyEvent& key)> handler);

// The surname search edit of a list window: what is typed becomes Turkish
// capitals, Enter and a double click run find, and with findAsTyped every key
// runs it too; a click selects the whole text.
void MakeSurnameSearch(QLineEdit* edit, std::function<void()> find, bool findAsTyped);

// The listeners a bound view keeps on a table: it shows again after every
// move, post, cancel, insert, delete and refresh, except while the table's
// controls are frozen (the refresh at the freeze's end catches up).
std::vector<store::Listening> FollowCurrentRow(store::Table& table, std::function<void()> show);

}  // namespace ui
