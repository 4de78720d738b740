// The controls bound to a field of a table's current row (the DBEdit and
// DBText of the old windows), and what a grid over a table shares with them:
// the one way typed and pasted text enters a field, the entry gate, the
// store's failures. A bound control follows the table by its hooks: it shows
// the current row after every move, post, cancel and refresh, stays still
// while the table's controls are frozen, and writes what the clerk types
// through the table's Edit rules. Failures reach the clerk through the
// message-box service, in the store's own words.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QValidator>

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/list_columns.h"
#include "store/table.h"
#include "ui/qt_text.h"

class QEvent;
class QFocusEvent;
class QKeyEvent;
class QObject;
class QWidget;

namespace ui {

// Shows a failure of the store (a broken unique key, a locked or read-only
// file, a text that is no number for a number field) with its own reason,
// through the message-box service.
void ShowStoreFailure(const std::exception& failure);

using core::KeyFilter;

// The one way text enters a field, whether typed, pasted or dropped, into a
// box or into a grid's cell: each character through the key filter first,
// then the field's width, then the rule the whole text must keep. Pasted
// text is thus cut only after the filter dropped what it refuses, as typed
// keys are.
struct EntryRule {
  KeyFilter filter;                             // none: every character
  int width = 0;                                // in characters; 0: no limit
  std::function<bool(std::string_view)> whole;  // none: any text
};

// The text that stands once text went the entry's way; nothing when the
// whole-text rule refuses it.
std::optional<std::string> EnteredText(const EntryRule& rule, std::string_view text);

// The entry rule between the clerk and a line edit, for boxes and grid cell
// editors alike. What the width cuts is what was typed or pasted last (it
// stands just before the cursor), so a full box takes no more, as a box with
// a maximum length would; a text the rule refuses is not taken at all.
class EntryValidator : public QValidator {
 public:
  EntryValidator(EntryRule rule, QObject* parent) : QValidator(parent), rule_(std::move(rule)) {}
  EntryRule& Rule() { return rule_; }
  State validate(QString& input, int& position) const override;

 private:
  EntryRule rule_;
};

// Whether a key types into what has the focus: a character, Backspace or
// Delete, without Ctrl or Alt.
bool TypesText(const QKeyEvent& key);

// Whether the clerk may change data now. A closed gate says why itself (the
// list windows answer "Değişiklik için veri girişini açmalısınız") and the
// change is dropped.
using EntryGate = std::function<bool()>;

// A line edit bound to a field of the current row. Read only, it only shows;
// otherwise each change is written into the row (the table goes into edit
// state), and the row is posted by whatever leaves it: a move, the window.
//
// Typed and pasted text takes the entry's way (EnteredText): the key filter,
// the field's width, then the text rule when one is set. Escape gives the
// field back what the box showed when the clerk came to it and goes no
// further (it never closes the window). A read-only box is no Tab stop: Tab
// goes from one box the clerk types into to the next.
class BoundEdit : public QLineEdit {
  Q_OBJECT
 public:
  BoundEdit(store::Table& table, std::string field, QWidget* parent = nullptr);

  const std::string& Field() const { return field_; }
  void SetKeyFilter(KeyFilter filter);
  // The whole text must keep the rule while it is typed (a load cell, an
  // amount); a key or a paste that would break it is not taken.
  void SetTextRule(std::function<bool(std::string_view)> rule);
  void SetEntryGate(EntryGate gate);
  // Shows the field of the current row again.
  void ShowField();

 protected:
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Write(const QString& text);

  store::Table& table_;
  std::string field_;
  EntryValidator* validator_ = nullptr;
  EntryGate gate_;
  QString shownBefore_;   // what Escape gives back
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

// The listeners a bound view keeps on a table: it shows again after every
// move, post, cancel, insert, delete and refresh, except while the table's
// controls are frozen (the refresh at the freeze's end catches up).
std::vector<store::Listening> FollowCurrentRow(store::Table& table, std::function<void()> show);

}  // namespace ui
