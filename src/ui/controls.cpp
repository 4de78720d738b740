#include "ui/controls.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QHeaderView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>
#include <QScreen>
#include <QStyle>
#include <QValidator>
#include <QWidget>

#include <algorithm>
#include <optional>

#include "core/base/message_box.h"
#include "core/base/text_routines.h"

namespace ui {

namespace {

// Answers a key that would type into a list that takes no typing.
class WhereToType : public QObject {
 public:
  WhereToType(QObject* list, std::string said) : QObject(list), said_(std::move(said)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!TypesText(*key) && !key->matches(QKeySequence::Paste)) return false;
    core::TurkishMessageBox(said_, "UYARI:", "TamamUyarı1");
    return true;
  }

 private:
  std::string said_;
};

// Characters, not UTF-16 units, are what a width counts.
qsizetype CharacterCount(const QString& text) { return static_cast<qsizetype>(text.toUcs4().size()); }

// The text without its last n characters.
QString DropLastCharacters(const QString& text, qsizetype n) {
  const QList<uint> characters = text.toUcs4();
  const qsizetype kept = std::max<qsizetype>(0, characters.size() - n);
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), kept);
}

// Drags its panel while the left button is held on it.
class PanelDragger : public QObject {
 public:
  explicit PanelDragger(QWidget* panel) : QObject(panel), panel_(panel) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        dragging_ = true;
        offset_ = mouse->position().toPoint();
        panel_->raise();
        return true;
      }
      case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!dragging_ || !(mouse->buttons() & Qt::LeftButton)) return false;
        panel_->move(panel_->mapToParent(mouse->position().toPoint() - offset_));
        return true;
      }
      case QEvent::MouseButtonRelease:
        if (!dragging_) return false;
        dragging_ = false;
        return true;
      default:
        return false;
    }
  }

 private:
  QWidget* panel_;
  bool dragging_ = false;
  QPoint offset_;
};

class KeyHandler : public QObject {
 public:
  KeyHandler(QObject* target, std::function<bool(QKeyEvent&)> handler)
      : QObject(target), handler_(std::move(handler)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    return event->type() == QEvent::KeyPress && handler_(*static_cast<QKeyEvent*>(event));
  }

 private:
  std::function<bool(QKeyEvent&)> handler_;
};

class SurnameSearch : public QObject {
 public:
  SurnameSearch(QLineEdit* edit, std::function<void()> find, bool findAsTyped)
      : QObject(edit), edit_(edit), find_(std::move(find)), findAsTyped_(findAsTyped) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
          find_();
          return true;
        }
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint()) return false;
        edit_->insert(QText(core::TurkishUpCaseChar(StdText(text))));
        if (findAsTyped_) find_();
        return true;
      }
      case QEvent::MouseButtonDblClick:
        find_();
        return true;
      case QEvent::MouseButtonRelease:
        edit_->selectAll();
        return false;
      default:
        return false;
    }
  }

 private:
  QLineEdit* edit_;
  std::function<void()> find_;
  bool findAsTyped_;
};

}  // namespace

void MakeDraggable(QWidget* panel) { panel->installEventFilter(new PanelDragger(panel)); }

QSplitter* MakeListBesidePanel(QWidget* list, QWidget* panel, const char* name) {
  auto* splitter = new QSplitter(Qt::Horizontal, list->parentWidget());
  splitter->setObjectName(QString::fromUtf8(name));
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(list);
  splitter->addWidget(panel);
  splitter->setStretchFactor(0, 1);
  panel->hide();
  return splitter;
}

void ShowBesideList(QSplitter* splitter, QWidget* panel, bool shown) {
  if (shown == !panel->isHidden()) return;
  panel->setVisible(shown);
  if (!shown) return;
  const int width = std::max(splitter->width(), 3 * panel->minimumSizeHint().width());
  const int side = std::max(width / 3, panel->minimumSizeHint().width());
  splitter->setSizes({width - side, side});
}

void OnKeyPress(QWidget* target, std::function<bool(QKeyEvent&)> handler) {
  target->installEventFilter(new KeyHandler(target, std::move(handler)));
}

void MakeSurnameSearch(QLineEdit* edit, std::function<void()> find, bool findAsTyped) {
  edit->installEventFilter(new SurnameSearch(edit, std::move(find), findAsTyped));
}

QString QText(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

std::string StdText(const QString& text) { return text.toStdString(); }

QColor ColourOf(core::Rgb colour) { return QColor(colour.red, colour.green, colour.blue); }

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setAutoDefault(false);
  if (!hint.isEmpty()) button->setToolTip(hint);
  return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromUtf8(name));
  return label;
}

QVBoxLayout* MakeScrollingContent(QDialog* window, QScrollArea*& scroll, const char* scrollName) {
  auto* outer = new QVBoxLayout(window);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll = new QScrollArea(window);
  scroll->setObjectName(QString::fromUtf8(scrollName));
  scroll->setWidgetResizable(true);
  outer->addWidget(scroll);
  auto* content = new QWidget(scroll);
  content->setObjectName(QStringLiteral("Content"));
  auto* layout = new QVBoxLayout(content);
  scroll->setWidget(content);
  return layout;
}

QProgressBar* MakeProgressBar(QWidget* parent) {
  auto* progress = new QProgressBar(parent);
  progress->setObjectName(QStringLiteral("ProgressBar1"));
  progress->setTextVisible(false);
  progress->hide();
  return progress;
}

QTableWidget* MakeProblemTable(QWidget* parent, const char* keyTitle, const char* messageTitle, int keyWidth) {
  auto* table = new QTableWidget(0, 2, parent);
  table->setObjectName(QStringLiteral("ValueListEditor1"));
  table->setHorizontalHeaderLabels({QString::fromUtf8(keyTitle), QString::fromUtf8(messageTitle)});
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->horizontalHeader()->setStretchLastSection(true);
  table->setColumnWidth(0, keyWidth);
  return table;
}

void FillProblemTable(QTableWidget* table, const std::vector<core::CheckListLine>& lines, std::string_view hintGap) {
  table->setRowCount(static_cast<int>(lines.size()));
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const core::CheckListLine& line = lines[static_cast<std::size_t>(i)];
    const QString hint = QText(core::CheckListHint(line, hintGap));
    for (int column = 0; column < 2; ++column) {
      auto* item = new QTableWidgetItem(QText(column == 0 ? line.key : line.message));
      item->setToolTip(hint);
      table->setItem(i, column, item);
    }
  }
}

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

void SayWhereToType(QAbstractItemView* list, std::string said) {
  list->installEventFilter(new WhereToType(list, std::move(said)));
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
  if (this->text() != shown) setText(shown);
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

void KeepLabelsWhole(QWidget* root) {
  for (QLabel* label : root->findChildren<QLabel*>()) label->setMinimumHeight(label->fontMetrics().height() + 4);
}

void KeepOnScreen(QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // Before the window is first shown its frame is not known; the title bar is
  // what a desktop adds above it.
  const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
  const QSize room = area.size() - QSize(0, titleBar);
  if (window->width() > room.width() || window->height() > room.height()) window->resize(window->size().boundedTo(room));
  const int x = std::clamp(window->x(), area.left(), area.right() + 1 - window->width());
  const int y = std::clamp(window->y(), area.top(), area.bottom() + 1 - window->height() - titleBar);
  // A window that fills the area has one place only; left to the desktop,
  // it may be put lower and lose its bottom edge.
  const bool fills = window->width() >= room.width() || window->height() >= room.height();
  if (x != window->x() || y != window->y() || fills) window->move(x, y);
}

}  // namespace ui
