#include "ui/bound_controls.h"

#include <QKeyEvent>
#include <QSignalBlocker>

#include <algorithm>

#include "core/base/message_box.h"
#include "core/base/text_routines.h"

namespace ui {

namespace {

// Characters, not UTF-16 units, are what a width counts.
qsizetype CharacterCount(const QString& text) { return static_cast<qsizetype>(text.toUcs4().size()); }

// The text without its last n characters.
QString DropLastCharacters(const QString& text, qsizetype n) {
  const QList<uint> characters = text.toUcs4();
  const qsizetype kept = std::max<qsizetype>(0, characters.size() - n);
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), kept);
}

}  // namespace

std::optional<std::string> EnteredText(const EntryRule& rule, std::string_view text) {
  QString entered = QText(core::FilterText(rule.filter, text));
  const qsizetype count = CharacterCount(entered);
  if (rule.width > 0 && count > rule.width) entered = DropLastCharacters(entered, count - rule.width);
  std::string result = StdText(entered);
  if (rule.whole && !rule.whole(result)) return std::nullopt;
  return result;
}

QValidator::State EntryValidator::validate(QString& input, int& position) const {
  // The text before the cursor ends with what was just typed or pasted.
  QString before = QText(core::FilterText(rule_.filter, StdText(input.left(position))));
  QString after = QText(core::FilterText(rule_.filter, StdText(input.mid(position))));
  if (rule_.width > 0) {
    qsizetype excess = CharacterCount(before) + CharacterCount(after) - rule_.width;
    if (excess > 0) {
      const qsizetype fromBefore = std::min(excess, CharacterCount(before));
      before = DropLastCharacters(before, fromBefore);
      excess -= fromBefore;
    }
    if (excess > 0) after = DropLastCharacters(after, excess);
  }
  const QString entered = before + after;
  if (rule_.whole && !rule_.whole(StdText(entered))) return Invalid;
  input = entered;
  position = static_cast<int>(before.size());
  return Acceptable;
}

bool TypesText(const QKeyEvent& key) {
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete) return true;
  const QString text = key.text();
  return !text.isEmpty() && text.at(0).isPrint();
}

void ShowStoreFailure(const std::exception& failure) {
  core::TurkishMessageBox(store::ErrorText(failure), "HATA:", "TamamHata1");
}

std::vector<store::Listening> FollowCurrentRow(store::Table& table, std::function<void()> show) {
  std::vector<store::Listening> listening;
  const auto shown = [show = std::move(show)](store::Table& t) {
    if (!t.ControlsDisabled()) show();
  };
  for (store::Hook* hook : {&table.AfterScroll, &table.AfterPost, &table.AfterCancel, &table.AfterInsert,
                            &table.AfterDelete, &table.AfterRefresh}) {
    listening.emplace_back(*hook, shown);
  }
  return listening;
}

BoundEdit::BoundEdit(store::Table& table, std::string field, QWidget* parent)
    : QLineEdit(parent), table_(table), field_(std::move(field)) {
  // The width is the validator's to keep: a maximum length would cut a
  // pasted text before the filter dropped its blanks.
  validator_ = new EntryValidator({}, this);
  setValidator(validator_);
  listening_ = FollowCurrentRow(table_, [this] { ShowField(); });
  connect(this, &QLineEdit::textEdited, this, &BoundEdit::Write);
  ShowField();
}

void BoundEdit::SetKeyFilter(KeyFilter filter) { validator_->Rule().filter = std::move(filter); }

void BoundEdit::SetTextRule(std::function<bool(std::string_view)> rule) { validator_->Rule().whole = std::move(rule); }

void BoundEdit::SetEntryGate(EntryGate gate) { gate_ = std::move(gate); }

void BoundEdit::ShowField() {
  if (writing_) return;
  const QSignalBlocker quiet(this);
  std::string text;
  try {
    if (table_.Active() && table_.HasField(field_)) {
      text = table_.Text(field_);
      // Typing stops at the field's width instead of being cut unseen.
      validator_->Rule().width = std::max(0, table_.Field(field_).width);
    }
  } catch (const std::exception&) {
    // A field the file lacks shows nothing; opening the table names it.
  }
  const QString shown = QText(text);
  if (this->text() != shown) {
    setText(shown);
    // A box that only shows is read from its start (a check's "HATA:..."
    // wider than the box), not from the end where setText leaves the
    // cursor; a box the clerk types in keeps it there, where typing goes on.
    if (isReadOnly()) setCursorPosition(0);
  }
  shownBefore_ = shown;
}

void BoundEdit::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ReadOnlyChange) setFocusPolicy(isReadOnly() ? Qt::ClickFocus : Qt::StrongFocus);
  QLineEdit::changeEvent(event);
}

void BoundEdit::focusInEvent(QFocusEvent* event) {
  shownBefore_ = text();
  QLineEdit::focusInEvent(event);
}

void BoundEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  event->accept();
  if (isReadOnly() || text() == shownBefore_) return;
  const QString restored = shownBefore_;
  setText(restored);
  Write(restored);
}

void BoundEdit::Write(const QString& text) {
  if (isReadOnly()) return;
  if (gate_ && !gate_()) {
    ShowField();
    return;
  }
  try {
    // Editing an empty table starts a new row, whose hooks would show the
    // empty row over what is being typed.
    writing_ = true;
    table_.Edit();
    table_.SetText(field_, StdText(text));
    writing_ = false;
  } catch (const std::exception& failure) {
    writing_ = false;
    ShowField();
    ShowStoreFailure(failure);
  }
}

BoundLabel::BoundLabel(store::Table& table, std::string field, QWidget* parent)
    : QLabel(parent), table_(table), field_(std::move(field)) {
  listening_ = FollowCurrentRow(table_, [this] { ShowField(); });
  ShowField();
}

void BoundLabel::ShowField() {
  std::string text;
  try {
    if (table_.Active() && table_.HasField(field_)) text = table_.Text(field_);
  } catch (const std::exception&) {
  }
  setText(QText(text));
}

BoundComboBox::BoundComboBox(store::Table& table, std::string field, QWidget* parent)
    : QComboBox(parent), table_(table), field_(std::move(field)) {
  setEditable(false);
  listening_ = FollowCurrentRow(table_, [this] { ShowField(); });
  connect(this, &QComboBox::activated, this, &BoundComboBox::Write);
  ShowField();
}

void BoundComboBox::SetItems(const std::vector<std::string>& items) {
  if (items == items_) return;
  items_ = items;
  ShowField();
}

void BoundComboBox::SetEntryGate(EntryGate gate) { gate_ = std::move(gate); }

void BoundComboBox::ShowField() {
  const QSignalBlocker quiet(this);
  std::string text;
  try {
    if (table_.Active() && !table_.IsEmpty() && table_.HasField(field_)) text = table_.Text(field_);
  } catch (const std::exception&) {
  }
  clear();
  for (const auto& item : items_) addItem(QText(item));
  int index = findText(QText(text), Qt::MatchExactly);
  if (index < 0 && !text.empty()) {
    // Shown as stored, apart from the items, so that a look is never a change.
    insertItem(0, QText(text));
    index = 0;
  }
  setCurrentIndex(index);
}

void BoundComboBox::Write(int index) {
  const std::string text = StdText(itemText(index));
  try {
    if (gate_ && !gate_()) {
      ShowField();
      return;
    }
    if (!table_.Active() || (table_.IsEmpty() && table_.State() == store::TableState::Browse)) {
      ShowField();
      return;
    }
    if (table_.Text(field_) == text) return;
    table_.Edit();
    table_.SetText(field_, text);
  } catch (const std::exception& failure) {
    ShowField();
    ShowStoreFailure(failure);
    return;
  }
  emit picked();
}

}  // namespace ui
