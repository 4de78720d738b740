// The master-data window's budget page: the accrual month and budget year
// with their arrows, the month's first and last day, its days coloured as the
// calendar marks them, and today's clock.
#include "ui/ana_window.h"

#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/master_data/calendar.h"
#include "core/base/date_routines.h"
#include "core/master_data/holiday_file.h"
#include "core/master_data/master_data_pages.h"
#include "ui/ana_window_p.h"
#include "ui/controls.h"
#include "ui/main_window.h"

namespace ui {

// Builds the page and keeps in members the widgets that other methods rewrite: RebuildDayList
// fills monthLabel_, firstDay_, lastDay_, titleLabel_, dayList_ and the two warning labels, and
// ShowClock fills clockLabels_. Nothing is read from the record here.
QWidget* TFAna::BuildBudgetPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->addWidget(MakeLabel(page, "", QText("Ait olduğu ay (tahakkuk ayı):")), 0, 0);
  monthEdit_ = Edit(page, "DBEditAitolduguay", "Aitolduguay");
  // editingFinished fires when the edit loses focus or Return is pressed, so the day list follows
  // the typed month text once per edit, not on each keystroke.
  connect(monthEdit_, &QLineEdit::editingFinished, this, &TFAna::RebuildDayList);
  grid->addWidget(monthEdit_, 0, 1);
  monthUpDown_ = new QSpinBox(page);
  monthUpDown_->setObjectName(QStringLiteral("UpDown1"));
  // The 1..12 range keeps the position handed to MonthStep a month number.
  monthUpDown_->setRange(1, 12);
  monthUpDown_->setToolTip(QText("Ayı değiştirir"));
  connect(monthUpDown_, &QSpinBox::valueChanged, this, &TFAna::MonthStep);
  grid->addWidget(monthUpDown_, 0, 2);
  monthLabel_ = MakeLabel(page, "LabelAy");
  grid->addWidget(monthLabel_, 0, 3);

  grid->addWidget(MakeLabel(page, "", QText("Bütçe yılı:")), 1, 0);
  yearEdit_ = Edit(page, "DBEditButceyili", "Butceyili", true);
  grid->addWidget(yearEdit_, 1, 1);
  yearUpDown_ = new QSpinBox(page);
  yearUpDown_->setObjectName(QStringLiteral("UpDown2"));
  // The arrows are held to the years AllowedYears gives for the current clock, so YearStep only
  // receives positions inside that range.
  const core::YearRange years = core::AllowedYears(core::CurrentClock());
  yearUpDown_->setRange(years.first, years.last);
  yearUpDown_->setToolTip(QText("Yılı öğretim yılı içinde değiştirir"));
  connect(yearUpDown_, &QSpinBox::valueChanged, this, &TFAna::YearStep);
  grid->addWidget(yearUpDown_, 1, 2);

  monthWarning_ = MakeLabel(page, "LabelAyUyari");
  yearDiffers_ = MakeLabel(page, "LabelYilFarkli");
  // Both warnings are red; RebuildDayList sets their text, and sets it empty when there is no
  // warning.
  for (QLabel* warning : {monthWarning_, yearDiffers_}) warning->setStyleSheet(QStringLiteral("color: red"));
  grid->addWidget(monthWarning_, 0, 4);
  grid->addWidget(yearDiffers_, 1, 4);

  grid->addWidget(MakeLabel(page, "", QText("Ayın ilk günü:")), 2, 0);
  firstDay_ = new QLineEdit(page);
  firstDay_->setObjectName(QStringLiteral("EditIlkGun"));
  firstDay_->setReadOnly(true);
  // Read-only with ClickFocus keeps these display-only boxes out of the Tab order.
  firstDay_->setFocusPolicy(Qt::ClickFocus);
  grid->addWidget(firstDay_, 2, 1);
  grid->addWidget(MakeLabel(page, "", QText("Ayın son günü:")), 3, 0);
  lastDay_ = new QLineEdit(page);
  lastDay_->setObjectName(QStringLiteral("EditSonGun"));
  lastDay_->setReadOnly(true);
  lastDay_->setFocusPolicy(Qt::ClickFocus);
  grid->addWidget(lastDay_, 3, 1);

  auto* days = Group(page, "GroupBoxGunler", "Ayın günleri");
  auto* daysLayout = new QVBoxLayout(days);
  titleLabel_ = MakeLabel(days, "LabelAyYil");
  daysLayout->addWidget(titleLabel_);
  dayList_ = new QListWidget(days);
  dayList_->setObjectName(QStringLiteral("ListBox1"));
  dayList_->setToolTip(QText("Kırmızı: Pazar ve tatil günleri, turuncu: Cumartesi"));
  // The 31 days without scrolling.
  dayList_->setMinimumHeight(31 * (dayList_->fontMetrics().height() + 1) + 2 * dayList_->frameWidth() + 4);
  dayList_->setSelectionMode(QAbstractItemView::NoSelection);
  daysLayout->addWidget(dayList_);
  grid->addWidget(days, 0, 5, 8, 1);

  auto* today = Group(page, "GroupBoxBugun", "Bugün");
  auto* todayLayout = new QGridLayout(today);
  // The two arrays are read with the same index, and their order (day, month, year, hour, minute,
  // second) is the order in which ShowClock fills clockLabels_.
  const char* clockNames[] = {"LabelGun", "LabelAyNo", "LabelYil", "LabelSaat", "LabelDakika", "LabelSaniye"};
  const char* clockCaptions[] = {"Gün:", "Ay:", "Yıl:", "Saat:", "Dakika:", "Saniye:"};
  for (int i = 0; i < 6; ++i) {
    todayLayout->addWidget(MakeLabel(today, "", QText(clockCaptions[i])), i, 0);
    clockLabels_[static_cast<std::size_t>(i)] = MakeLabel(today, clockNames[i]);
    todayLayout->addWidget(clockLabels_[static_cast<std::size_t>(i)], i, 1);
  }
  grid->addWidget(today, 4, 0, 1, 3);
  // Row 7 and column 4 take the spare space, so the controls stay packed towards the top left.
  grid->setRowStretch(7, 1);
  grid->setColumnStretch(4, 1);
  return page;
}

// Does nothing without an active, non-empty master record. The month text is written and posted
// first, and the day list is rebuilt last, after the record holds the new month.
void TFAna::MonthStep(int position) {
  if (!anaveriler_.Active() || anaveriler_.IsEmpty()) return;
  anaveriler_.Edit();
  anaveriler_.SetText("Aitolduguay", core::MonthTextOf(position));
  PostMaster();
  RefreshHeader();
  RebuildDayList();
}

void TFAna::YearStep(int position) {
  if (!anaveriler_.Active() || anaveriler_.IsEmpty()) return;
  // Only the Butceyili of the step is stored; it is worked out from the arrow position, the
  // record's Ogretimyili text and the allowed range.
  const core::BudgetYearStep step =
      core::BudgetYearFromUpDown(position, anaveriler_.Text("Ogretimyili"), core::AllowedYears(core::CurrentClock()));
  anaveriler_.Edit();
  anaveriler_.SetText("Butceyili", step.Butceyili);
  PostMaster();
  RefreshHeader();
  // The main window's status bar is refreshed only when Instance returns a window.
  if (TFBORVEK2000* main = TFBORVEK2000::Instance()) main->UpdateStatusBar();
  RebuildDayList();
}

void TFAna::RebuildDayList() {
  if (!anaveriler_.Active() || anaveriler_.IsEmpty()) return;
  const core::DayList list =
      core::BuildDayList(StdText(monthEdit_->text()), StdText(yearEdit_->text()), core::CurrentClock().Today());
  // The list is cleared and the four labels set before the error test, so a failed build still
  // shows its first/last day and labels, but no days.
  dayList_->clear();
  firstDay_->setText(QText(list.firstDayName));
  lastDay_->setText(QText(list.lastDayName));
  monthLabel_->setText(QText(list.monthLabel));
  titleLabel_->setText(QText(list.titleLabel));
  if (list.error) {
    Say(*list.error);
    // On error the message is shown and the method stops: the warning labels keep their previous
    // text and the header is not refreshed.
    return;
  }
  const std::vector<std::optional<core::Rgb>> colours =
      core::DayListColours(core::CalendarMasterDataFrom(MasterRecord(anaveriler_)));
  for (std::size_t d = 0; d < list.items.size(); ++d) {
    auto* item = new QListWidgetItem(QText(list.items[d]), dayList_);
    if (d < colours.size() && colours[d]) item->setBackground(ColourOf(*colours[d]));
  }
  RefreshHeader();
  // value_or("") empties a warning label that has nothing to say.
  monthWarning_->setText(QText(list.monthWarning.value_or("")));
  yearDiffers_->setText(QText(list.yearWarning.value_or("")));
  if (list.beep) QApplication::beep();
}

void TFAna::ShowClock() {
  // Time is read once, so all six labels come from the same instant: two-digit day, month, 24-hour
  // hour, minute and second, and a four-digit year.
  const QDateTime now = QDateTime::currentDateTime();
  const QString parts[] = {now.toString(QStringLiteral("dd")),   now.toString(QStringLiteral("MM")),
                           now.toString(QStringLiteral("yyyy")), now.toString(QStringLiteral("HH")),
                           now.toString(QStringLiteral("mm")),   now.toString(QStringLiteral("ss"))};
  for (std::size_t i = 0; i < clockLabels_.size(); ++i) clockLabels_[i]->setText(parts[i]);
}

}  // namespace ui
