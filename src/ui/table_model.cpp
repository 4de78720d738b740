#include "ui/table_model.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "core/base/message_box.h"

namespace ui {

namespace {

constexpr std::size_t kNoField = std::numeric_limits<std::size_t>::max();
// Texts a grid remembers the widths of before it starts afresh: a screenful
// of a hundred columns many times over, kept small beside the table itself.
constexpr std::size_t kTextWidthsKept = 50000;

// A header of a grid's captions or row numbers. A header sizes itself from
// the texts of a sample of its sections and measures them again after every
// reset of the model, which a list window's table gives many times over while
// it opens. The captions stay what the columns are, and the row numbers
// follow from the count of rows: the size is kept while the count of
// sections and of hidden ones stays.
class GridHeader : public QHeaderView {
 public:
  explicit GridHeader(const QHeaderView& stock, QWidget* parent) : QHeaderView(stock.orientation(), parent) {
    setSectionsClickable(stock.sectionsClickable());
    setHighlightSections(stock.highlightSections());
  }

  QSize sizeHint() const override {
    const std::pair<int, int> shape{count(), hiddenSectionCount()};
    if (!sized_ || sizedFor_ != shape) {
      size_ = QHeaderView::sizeHint();
      sizedFor_ = shape;
      sized_ = true;
    }
    return size_;
  }

 protected:
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) sized_ = false;
    QHeaderView::changeEvent(event);
  }

 private:
  mutable QSize size_;
  mutable std::pair<int, int> sizedFor_;
  mutable bool sized_ = false;
};

// The view's own headers, sized once for what they show.
void MeasureHeadersOnce(QTableView& view) {
  view.setHorizontalHeader(new GridHeader(*view.horizontalHeader(), &view));
  view.setVerticalHeader(new GridHeader(*view.verticalHeader(), &view));
}

// Cell editors that take text the entry's way: the column's key filter, then
// the field's width.
class FilterDelegate : public QStyledItemDelegate {
 public:
  FilterDelegate(TableModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr || index.column() >= static_cast<int>(model_->Columns().size())) return editor;
    line->setValidator(new EntryValidator(model_->EntryRuleOf(index.column()), line));
    return editor;
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    // Enter stores the cell at once and closes its editor; the key goes no
    // further. Left to the stock editor it would be stored only once the
    // event loop came round again, after whatever the key went on to start
    // (a new row, a refresh) had taken the editor from the grid, and what
    // was typed would be lost.
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
      if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (auto* editor = qobject_cast<QWidget*>(object)) {
          emit commitData(editor);
          emit closeEditor(editor, QAbstractItemDelegate::NoHint);
          return true;
        }
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  TableModel* model_;
};

}  // namespace

TableModel::TableModel(store::Table& table, std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), table_(table), columns_(std::move(columns)) {
  const auto unlessFrozen = [this](void (TableModel::*react)()) {
    return [this, react](store::Table& t) {
      if (!t.ControlsDisabled()) (this->*react)();
    };
  };
  for (store::Hook* hook : {&table_.AfterRefresh, &table_.AfterInsert, &table_.AfterDelete, &table_.AfterCancel}) {
    listening_.emplace_back(*hook, unlessFrozen(&TableModel::Refresh));
  }
  listening_.emplace_back(table_.AfterPost, [this](store::Table& t) {
    if (!t.ControlsDisabled()) RowChanged(t.CurrentRow());
  });
  listening_.emplace_back(table_.AfterScroll, [this](store::Table& t) {
    if (!t.ControlsDisabled()) emit currentRowChanged(t.CurrentRow());
  });
  Reset();
}

TableModel::~TableModel() = default;

int TableModel::ColumnOf(const std::string& field) const {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i].field == field) return static_cast<int>(i);
  }
  return -1;
}

void TableModel::SetPainter(Painter painter) {
  painter_ = std::move(painter);
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TableModel::Reset() {
  beginResetModel();
  fieldIndexes_.assign(columns_.size(), kNoField);
  if (table_.Active()) {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (table_.HasField(columns_[i].field)) fieldIndexes_[i] = table_.FieldIndex(columns_[i].field);
    }
  }
  rows_ = table_.Active() ? table_.RecordCount() : 0;
  endResetModel();
}

void TableModel::Refresh() {
  Reset();
  emit currentRowChanged(CurrentRow());
}

void TableModel::RowChanged(int row) {
  if (row < 0 || row >= rows_ || columns_.empty()) return;
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

std::size_t TableModel::FieldIndexOf(int column) const {
  if (column < 0 || static_cast<std::size_t>(column) >= fieldIndexes_.size()) return kNoField;
  return fieldIndexes_[static_cast<std::size_t>(column)];
}

int TableModel::CurrentRow() const { return table_.Active() ? table_.CurrentRow() : -1; }

bool TableModel::MoveTo(int row) {
  if (!table_.Active() || row == table_.CurrentRow()) return true;
  try {
    return table_.MoveTo(row);
  } catch (const std::exception& failure) {
    // The row being left stays as the clerk left it, and so does the grid.
    ShowStoreFailure(failure);
    emit currentRowChanged(CurrentRow());
    return false;
  }
}

bool TableModel::PostRow() {
  if (!table_.Active()) return true;
  try {
    table_.Post();
    return true;
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
    RowChanged(CurrentRow());
    return false;
  }
}

void TableModel::CancelRow() {
  if (!table_.Active()) return;
  try {
    table_.Cancel();
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
  }
}

bool TableModel::DeleteRow(const std::function<bool()>& confirm) {
  if (!table_.Active() || table_.IsEmpty() || !EntryOpen()) return false;
  if (confirm && !confirm()) return false;
  try {
    table_.Delete();
    return true;
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
    Refresh();
    return false;
  }
}

bool TableModel::AppendRow() {
  if (!table_.Active() || !EntryOpen()) return false;
  try {
    table_.Append();
    return true;
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
    Refresh();
    return false;
  }
}

EntryRule TableModel::EntryRuleOf(int column) const {
  EntryRule rule;
  if (column < 0 || static_cast<std::size_t>(column) >= columns_.size()) return rule;
  const GridColumn& c = columns_[static_cast<std::size_t>(column)];
  rule.filter = c.keyFilter;
  if (table_.Active() && table_.HasField(c.field)) rule.width = std::max(0, table_.Field(c.field).width);
  return rule;
}

int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_) return {};
  const int row = index.row();
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
      const std::size_t field = FieldIndexOf(column);
      if (field == kNoField) return QString();
      return QText(table_.RowText(row, field));
    }
    case Qt::ForegroundRole:
      if (painter_) {
        if (const auto text = painter_(table_, row, column).text) return ColourOf(*text);
      }
      return {};
    case Qt::BackgroundRole:
      if (painter_) {
        if (const auto back = painter_(table_, row, column).back) return ColourOf(*back);
      }
      return {};
    case Qt::ToolTipRole:
      if (hint_) {
        if (const std::string hint = hint_(table_, row, column); !hint.empty()) return QText(hint);
      }
      return {};
    default: return {};
  }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  if (section < 0 || static_cast<std::size_t>(section) >= columns_.size()) return {};
  const GridColumn& column = columns_[static_cast<std::size_t>(section)];
  if (role == Qt::DisplayRole) return QText(column.caption.empty() ? column.field : column.caption);
  if (role == Qt::ToolTipRole && !column.hint.empty()) return QText(column.hint);
  return {};
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const auto column = static_cast<std::size_t>(index.column());
  if (column < columns_.size() && !columns_[column].readOnly && FieldIndexOf(index.column()) != kNoField) {
    flags |= Qt::ItemIsEditable;
  }
  return flags;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  const GridColumn& column = columns_[static_cast<std::size_t>(index.column())];
  const std::size_t field = FieldIndexOf(index.column());
  const std::optional<std::string> entered = EnteredText(EntryRuleOf(index.column()), StdText(value.toString()));
  if (!entered) return false;
  const std::string& text = *entered;
  if (text == table_.RowText(index.row(), field)) return true;  // nothing changed: the row stays untouched
  if (!EntryOpen() || !MoveTo(index.row())) return false;
  try {
    table_.Edit();
    table_.SetText(column.field, text);
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
    return false;
  }
  RowChanged(table_.CurrentRow());
  return true;
}

TableGrid::TableGrid(TableModel* model, QWidget* parent) : QTableView(parent), model_(model) {
  MeasureHeadersOnce(*this);
  setModel(model_);
  setItemDelegate(new FilterDelegate(model_, this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setWordWrap(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  connect(model_, &TableModel::currentRowChanged, this, &TableGrid::FollowCursor);
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    FitColumns();
    FollowCursor(model_->CurrentRow());
  });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FitColumns(); });
  FitColumns();
  FollowCursor(model_->CurrentRow());
}

void TableGrid::FitColumns() {
  const QFontMetrics cells = fontMetrics();
  // Room for the cell's margins and the grid line.
  const int padding = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 10;
  const int columns = model_->columnCount();
  if (!captionsFitted_) {
    captionsFitted_ = true;
    const QFontMetrics captions = horizontalHeader()->fontMetrics();
    for (int c = 0; c < columns; ++c) {
      const GridColumn& column = model_->Columns()[static_cast<std::size_t>(c)];
      int width = column.width > 0 ? cells.horizontalAdvance(QString(column.width, QLatin1Char('0'))) : 0;
      for (const QString& line : model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().split('\n')) {
        width = std::max(width, captions.horizontalAdvance(line) + padding);
      }
      setColumnWidth(c, width + padding);
    }
  }
  const store::Table& table = model_->Table();
  const int rows = model_->rowCount();
  if (!table.Active() || rows == 0) return;
  // The rows in sight; before the grid is shown, those a first screen could show.
  const QScreen* shownOn = screen();
  const int height = isVisible() || !shownOn ? viewport()->height() : shownOn->availableGeometry().height();
  const int first = std::max(0, rowAt(0));
  const int last = std::min(rows - 1, first + height / std::max(1, verticalHeader()->defaultSectionSize()) + 1);
  for (int c = 0; c < columns; ++c) {
    const std::string& field = model_->Columns()[static_cast<std::size_t>(c)].field;
    if (!table.HasField(field)) continue;
    const std::size_t at = table.FieldIndex(field);
    int width = columnWidth(c) - padding;
    for (int r = first; r <= last; ++r) width = std::max(width, TextWidth(table.RowText(r, at)));
    if (width + padding > columnWidth(c)) setColumnWidth(c, width + padding);
  }
}

int TableGrid::TextWidth(const std::string& text) {
  if (const auto known = textWidths_.find(text); known != textWidths_.end()) return known->second;
  if (textWidths_.size() >= kTextWidthsKept) textWidths_.clear();
  const int width = fontMetrics().horizontalAdvance(QText(text));
  textWidths_.emplace(text, width);
  return width;
}

void TableGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  FitColumns();
}

void TableGrid::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  // Widths in characters and captions are measured in the grid's own font.
  if (event->type() == QEvent::FontChange) {
    captionsFitted_ = false;
    textWidths_.clear();
    FitColumns();
  }
}

void TableGrid::SetMinimumRows(int rows) {
  const int captions = 2 * fontMetrics().height() + 8;
  setMinimumHeight(captions + rows * verticalHeader()->defaultSectionSize() +
                   style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
}

QRect TableGrid::RowsInSight() const {
  if (!isVisible()) return {};
  const int width = std::min(viewport()->width(), horizontalHeader()->length() - horizontalOffset());
  QRect rows;
  for (int row = std::max(0, rowAt(0)); row >= 0 && row < model_->rowCount(); ++row) {
    const int top = rowViewportPosition(row);
    if (top >= viewport()->height()) break;
    rows |= QRect(0, top, width, rowHeight(row)).intersected(viewport()->rect());
  }
  return rows.isEmpty() ? QRect() : QRect(viewport()->mapToGlobal(rows.topLeft()), rows.size());
}

void TableGrid::KeepColumnsInSight(int count) {
  if (kept_ != nullptr || count <= 0) return;
  keptCount_ = count;
  // A second view of the same model and selection stands over the grid's first columns. The
  // grid scrolls by pixels, so that a cell coming out from under that view (scrollTo) stops
  // just beside it.
  kept_ = new QTableView(this);
  kept_->setObjectName(QStringLiteral("SabitSutunlar"));
  MeasureHeadersOnce(*kept_);
  kept_->setModel(model_);
  kept_->setSelectionModel(selectionModel());
  kept_->setSelectionBehavior(selectionBehavior());
  kept_->setSelectionMode(selectionMode());
  kept_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  kept_->setFocusPolicy(Qt::NoFocus);
  kept_->setWordWrap(false);
  kept_->setFrameShape(QFrame::NoFrame);
  kept_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  kept_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  kept_->verticalHeader()->hide();
  kept_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
  kept_->setVerticalScrollMode(verticalScrollMode());
  kept_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  viewport()->stackUnder(kept_);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
    if (column >= keptCount_) return;
    kept_->setColumnWidth(column, size);
    updateGeometries();
  });
  connect(verticalHeader(), &QHeaderView::sectionResized, this,
          [this](int row, int, int size) { kept_->setRowHeight(row, size); });
  connect(verticalScrollBar(), &QAbstractSlider::valueChanged, kept_->verticalScrollBar(), &QAbstractSlider::setValue);
  connect(kept_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
  // A reset gives the second view all columns again, at their default widths.
  connect(model_, &QAbstractItemModel::modelReset, this, &TableGrid::FitKeptColumns);
  FitKeptColumns();
  kept_->show();
}

void TableGrid::FitKeptColumns() {
  for (int c = 0; c < model_->columnCount(); ++c) {
    const bool hidden = c >= keptCount_;
    if (kept_->isColumnHidden(c) != hidden) kept_->setColumnHidden(c, hidden);
    if (!hidden && kept_->columnWidth(c) != columnWidth(c)) kept_->setColumnWidth(c, columnWidth(c));
  }
  kept_->verticalScrollBar()->setValue(verticalScrollBar()->value());
  updateGeometries();
}

int TableGrid::KeptWidth() const {
  int width = 0;
  for (int c = 0; c < keptCount_ && c < model_->columnCount(); ++c) width += columnWidth(c);
  return width;
}

void TableGrid::updateGeometries() {
  QTableView::updateGeometries();
  if (kept_ == nullptr) return;
  kept_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
  kept_->setGeometry(viewport()->x(), horizontalHeader()->y(), std::min(KeptWidth(), viewport()->width()),
                     horizontalHeader()->height() + viewport()->height());
}

void TableGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (kept_ == nullptr || !index.isValid()) {
    QTableView::scrollTo(index, hint);
    return;
  }
  const int across = horizontalScrollBar()->value();
  QTableView::scrollTo(index, hint);
  if (index.column() < keptCount_) {
    // Always in sight: only the rows scroll.
    horizontalScrollBar()->setValue(across);
    return;
  }
  // Another column is never left standing under the kept ones.
  const int hidden = KeptWidth() - visualRect(index).left();
  if (hidden > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

void TableGrid::FollowCursor(int row) {
  following_ = true;
  if (row < 0 || row >= model_->rowCount()) {
    selectionModel()->clearCurrentIndex();
  } else {
    const int column = std::max(0, currentIndex().column());
    const QModelIndex target = model_->index(row, column);
    if (currentIndex() != target) selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    scrollTo(target);
  }
  following_ = false;
}

void TableGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (following_ || !current.isValid() || current.row() == model_->CurrentRow()) return;
  if (!model_->MoveTo(current.row())) {
    // The row being left was refused and stays current; the grid goes back
    // to it once this change is over.
    QTimer::singleShot(0, this, [this] { FollowCursor(model_->CurrentRow()); });
  }
}

bool TableGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if ((editTriggers() & trigger) && index.isValid() && (model_->flags(index) & Qt::ItemIsEditable) &&
      state() != EditingState && !model_->EntryOpen()) {
    return false;
  }
  return QTableView::edit(index, trigger, event);
}

void TableGrid::PasteIntoCurrentCell() {
  const QModelIndex current = currentIndex();
  if (!current.isValid() || !(model_->flags(current) & Qt::ItemIsEditable)) return;
  QString text = QApplication::clipboard()->text();
  text = text.left(text.indexOf(QRegularExpression(QStringLiteral("[\t\r\n]"))));
  model_->setData(current, text, Qt::EditRole);
}

bool TableGrid::TakesTyping(const QModelIndex& cell) const {
  return cell.isValid() && (model_->flags(cell) & Qt::ItemIsEditable) && (editTriggers() & AnyKeyPressed);
}

void TableGrid::TypedElsewhere(QKeyEvent& key) {
  const int column = currentIndex().column();
  if (typeElsewhere && typeElsewhere(column, key)) return;
  std::string said = whereToType ? whereToType(column) : std::string();
  if (said.empty()) said = core::kListTakesNoTyping;
  core::TurkishMessageBox(said, "UYARI:", "TamamUyarı1");
}

void TableGrid::keyPressEvent(QKeyEvent* event) {
  if (state() != EditingState) {
    const bool paste = event->matches(QKeySequence::Paste);
    // A key for a cell the grid does not edit goes where the field is typed,
    // or the clerk is told where that is.
    if ((paste || TypesText(*event)) && currentIndex().isValid() &&
        !(paste ? (model_->flags(currentIndex()) & Qt::ItemIsEditable) : TakesTyping(currentIndex()))) {
      TypedElsewhere(*event);
      return;
    }
    if (paste) {
      PasteIntoCurrentCell();
      return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
      model_->DeleteRow(confirmDelete);
      return;
    }
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier && allowInsert) {
      model_->AppendRow();
      return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && model_->Table().Active() &&
        model_->Table().State() != store::TableState::Browse) {
      model_->CancelRow();
      return;
    }
    // Down from the last row has no row to go to, yet the clerk means to
    // leave the row he typed: it is stored as leaving it upwards would, or
    // his next Enter would not give him a new row and what he types next
    // would overwrite it.
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && model_->Table().Active() &&
        model_->Table().State() != store::TableState::Browse && currentIndex().row() == model_->rowCount() - 1) {
      model_->PostRow();
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

}  // namespace ui
