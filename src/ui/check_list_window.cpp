#include "ui/check_list_window.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

#include "platform/text_printer.h"
#include "ui/controls.h"

namespace ui {

namespace {

// The narrowest the window is, with the narrowest its two columns are; wider lines widen both.
constexpr int kWidth = 390;
constexpr int kKeyWidth = 55;
constexpr int kMessageWidth = 239;
constexpr int kListTop = 64;
constexpr int kListHeight = 260;
constexpr int kButtonsHeight = 40;
// Shorter than this the list shows too few lines to work through.
constexpr int kShortestList = 100;

}  // namespace

CheckListWindow::CheckListWindow(const char* keyTitle, std::string heading, int dashCount, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), heading_(std::move(heading)), dashCount_(dashCount) {
  setWindowTitle(QString::fromUtf8(kCaption));
  setFixedSize(kWidth, kListTop + kListHeight + kButtonsHeight);

  label12_ = AddCounter("Toplam kayıt:", "Label12", 6, 6);
  label43_ = AddCounter("Hata:", "Label43", label12_->geometry().right() + 12, 6);
  label45_ = AddCounter("Uyarı:", "Label45", label43_->geometry().right() + 12, 6);

  auto* note = new QLabel(QString::fromUtf8("Hatalı kişiye gitmek için satırı tıklayın"), this);
  note->setObjectName(QStringLiteral("LabelNot"));
  note->setGeometry(6, kListTop - 18, kWidth - 12, 16);
  note_ = note;

  list_ = new QTableWidget(0, 2, this);
  list_->setObjectName(QStringLiteral("ValueListEditor1"));
  list_->setGeometry(6, kListTop, kWidth - 12, kListHeight);
  list_->setHorizontalHeaderLabels({QString::fromUtf8(keyTitle), QString::fromUtf8("AÇIKLAMA")});
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  list_->verticalHeader()->setDefaultSectionSize(16);
  list_->setColumnWidth(0, kKeyWidth);
  list_->setColumnWidth(1, kMessageWidth);
  list_->horizontalHeader()->setStretchLastSection(true);
  // A line is read whole, never cut to "10108 ...": the window widens instead (FitLines).
  list_->setTextElideMode(Qt::ElideNone);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSize(8);
  list_->setFont(font);
  QPalette colours = list_->palette();
  colours.setColor(QPalette::Text, Qt::red);
  list_->setPalette(colours);
  list_->setToolTip(QString::fromUtf8("Hatalı kişiyi bulmak için satırı tıklayın"));
  connect(list_, &QTableWidget::cellClicked, this, [this](int row, int) {
    SelectLine(row);
    ValueListEditor1Click();
  });

  print_ = new QPushButton(QString::fromUtf8("Yazdır"), this);
  print_->setObjectName(QStringLiteral("BitBtn1"));
  print_->setToolTip(QString::fromUtf8("Yazdır"));
  connect(print_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

  close_ = new QPushButton(QString::fromUtf8("Kapat"), this);
  close_->setObjectName(QStringLiteral("BitBtn4"));
  close_->setToolTip(QString::fromUtf8("Bu pencere kapatılır"));
  connect(close_, &QPushButton::clicked, this, &CheckListWindow::BitBtn4Click);
  SetListHeight(kListHeight);
}

void CheckListWindow::SetListHeight(int height) {
  const int width = this->width();
  list_->setGeometry(6, kListTop, width - 12, height);
  print_->setGeometry(6, kListTop + height + 8, 100, 26);
  close_->setGeometry(width - 106, kListTop + height + 8, 100, 26);
  setFixedSize(width, kListTop + height + kButtonsHeight);
}

int CheckListWindow::CellWidthFor(const std::string& text) const {
  // The text and the margins a cell keeps on both sides of it.
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1;
  return QFontMetrics(list_->font()).horizontalAdvance(QString::fromStdString(text)) + 2 * margin + 4;
}

void CheckListWindow::FitLines() {
  // Each column as wide as its widest text and its title, the window as wide as both need: on
  // a screen of 1366 pixels the clerk reads the whole key and message of every line. Only a
  // line wider than the screen leaves its message's end to the hint.
  QHeaderView* titles = list_->horizontalHeader();
  int key = std::max(kKeyWidth, titles->sectionSizeHint(0));
  int message = std::max(kMessageWidth, titles->sectionSizeHint(1));
  for (const core::CheckListLine& line : lines_) {
    key = std::max(key, CellWidthFor(line.key));
    message = std::max(message, CellWidthFor(line.message));
  }
  const int chrome = 12 + 2 * list_->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
  int width = std::max(kWidth, chrome + key + message);
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) width = std::min(width, screen->availableGeometry().width());
  list_->setColumnWidth(0, std::min(key, width - chrome - kKeyWidth));
  note_->resize(width - 12, note_->height());
  setFixedWidth(width);
  SetListHeight(list_->height());
}

void CheckListWindow::KeepRowsInSight(const QRect& rows) {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (rows.isEmpty() || screen == nullptr) return;
  const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
  if (!QRect(x(), y() - titleBar, width(), height() + titleBar).intersects(rows)) return;
  const QRect area = screen->availableGeometry();
  const int gap = 4;
  // Below the rows, as tall as the room there lets it be.
  const int below = rows.bottom() + 1 + gap + titleBar;
  int list = std::min(kListHeight, area.bottom() + 1 - below - kListTop - kButtonsHeight);
  if (list >= kShortestList) {
    SetListHeight(list);
    move(x(), below);
    return;
  }
  // Else above them.
  list = std::min(kListHeight, rows.top() - gap - titleBar - area.top() - kListTop - kButtonsHeight);
  if (list >= kShortestList) {
    SetListHeight(list);
    move(x(), rows.top() - gap - height());
  }
}

void CheckListWindow::showEvent(QShowEvent* event) {
  // Its place is low on the screen, beside the window it serves, clear of
  // the rows the clerk works through; on a small screen its buttons would be
  // out of reach below the bottom edge.
  FitLines();
  SetListHeight(kListHeight);
  if (keepClear) KeepRowsInSight(keepClear());
  KeepOnScreen(this);
  QWidget::showEvent(event);
}

QLabel* CheckListWindow::AddCounter(const char* caption, const char* valueName, int x, int y, int digits) {
  auto* title = new QLabel(QString::fromUtf8(caption), this);
  title->adjustSize();
  title->move(x, y);
  auto* value = new QLabel(QStringLiteral("0"), this);
  value->setObjectName(QString::fromLatin1(valueName));
  value->setGeometry(x + title->width() + 4, y,
                     value->fontMetrics().horizontalAdvance(QString(digits, QLatin1Char('9'))) + 2, title->height());
  return value;
}

void CheckListWindow::Clear() {
  lines_.clear();
  list_->setRowCount(0);
  SetTotal(0);
  SetCounts(0, 0);
}

void CheckListWindow::AddLine(const std::string& key, const std::string& message) {
  lines_.push_back({key, message});
  const int row = list_->rowCount();
  list_->insertRow(row);
  const QString hint = QString::fromStdString(core::CheckListHint(lines_.back()));
  auto* keyItem = new QTableWidgetItem(QString::fromStdString(key));
  auto* messageItem = new QTableWidgetItem(QString::fromStdString(message));
  keyItem->setToolTip(hint);
  messageItem->setToolTip(hint);
  list_->setItem(row, 0, keyItem);
  list_->setItem(row, 1, messageItem);
  if (isVisible() && (CellWidthFor(key) > list_->columnWidth(0) || CellWidthFor(message) > list_->columnWidth(1))) {
    FitLines();
    KeepOnScreen(this);
  }
  // A fresh list stands on its first line, so the fillers' call after filling
  // leads the clerk to the first record with a problem.
  if (list_->currentRow() < 0) SelectLine(row);
}

void CheckListWindow::SetTotal(int records) { label12_->setText(QString::number(records)); }

void CheckListWindow::SetKeyTitle(const std::string& title) {
  list_->horizontalHeaderItem(0)->setText(QString::fromStdString(title));
  // A longer title than the staff number's is read whole, as the lines are.
  FitLines();
}

void CheckListWindow::SetCounts(int errors, int warnings) {
  label43_->setText(QString::number(errors));
  label45_->setText(QString::number(warnings));
}

core::CheckListCounts CheckListWindow::CountLines() {
  const core::CheckListCounts counts = core::CountCheckListLines(lines_);
  SetCounts(counts.errors, counts.warnings);
  return counts;
}

void CheckListWindow::SelectLine(int row) {
  if (row < 0 || row >= list_->rowCount()) {
    list_->clearSelection();
    list_->setCurrentCell(-1, -1);
    return;
  }
  list_->setCurrentCell(row, 0);
  list_->selectRow(row);
}

void CheckListWindow::ValueListEditor1Click() {
  const int row = list_->currentRow();
  if (row < 0 || static_cast<std::size_t>(row) >= lines_.size()) return;
  const std::string& key = lines_[static_cast<std::size_t>(row)].key;
  if (key.empty()) return;
  LocateKey(key);
}

std::vector<std::string> CheckListWindow::PrintLines() const {
  return core::CheckListPrintLines(heading_, dashCount_, lines_);
}

bool CheckListWindow::BitBtn1Click() { return platform::CurrentTextPrinter().PrintLines(PrintLines(), heading_); }

void CheckListWindow::BitBtn4Click() { hide(); }

}  // namespace ui
