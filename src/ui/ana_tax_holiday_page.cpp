// The master-data window's tax and holiday page: the income-tax brackets,
// checked as one table once the focus leaves it, the stamp tax, and the
// religious feasts, unforeseen holidays and exam weeks with their lengths.
#include "ui/ana_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "core/master_data/calendar.h"
#include "core/master_data/holiday_file.h"
#include "ui/ana_window_p.h"
#include "ui/controls.h"

namespace ui {

QWidget* TFAna::BuildTaxHolidayPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);

  auto* brackets = Group(page, "GroupBoxDilimler", "Gelir vergisi dilimleri");
  bracketTable_ = brackets;
  auto* bracketLayout = new QGridLayout(brackets);
  bracketLayout->addWidget(MakeLabel(brackets, "", QText("Dilim")), 0, 0);
  bracketLayout->addWidget(MakeLabel(brackets, "", QText("Alt sınır")), 0, 1);
  bracketLayout->addWidget(MakeLabel(brackets, "", QText("Üst sınır")), 0, 2);
  bracketLayout->addWidget(MakeLabel(brackets, "", QText("Yüzde")), 0, 3);
  std::array<BoundEdit*, 7> lowerLimits{};
  std::array<BoundEdit*, 7> upperLimits{};
  for (int k = 1; k <= 6; ++k) {
    bracketLayout->addWidget(MakeLabel(brackets, "", QStringLiteral("%1.").arg(k)), k, 0);
    if (k == 1) {
      bracketLayout->addWidget(MakeLabel(brackets, "LabelAltDilim1", QStringLiteral("0")), k, 1);
    } else {
      const std::string lowerName = "DBEditAltDilim" + std::to_string(k);
      const std::string lowerField = "Dilim" + std::to_string(k - 1);
      lowerLimits[static_cast<std::size_t>(k)] = Edit(brackets, lowerName.c_str(), lowerField.c_str(), true);
      bracketLayout->addWidget(lowerLimits[static_cast<std::size_t>(k)], k, 1);
    }
    const std::string upperName = k == 1 ? "DBEdit47" : "DBEditDilim" + std::to_string(k);
    const std::string upperField = "Dilim" + std::to_string(k);
    BoundEdit* upper = Edit(brackets, upperName.c_str(), upperField.c_str());
    upperLimits[static_cast<std::size_t>(k)] = upper;
    const std::string percentName = "DBEditYuzde" + std::to_string(k);
    const std::string percentField = "Yuzde" + std::to_string(k);
    BoundEdit* percent = Edit(brackets, percentName.c_str(), percentField.c_str());
    bracketLayout->addWidget(upper, k, 2);
    bracketLayout->addWidget(percent, k, 3);
  }
  // Each limit must not be below the one before it, so a new year's table is
  // typed one box after another while it is still wrong: moving within the
  // table (its read-only lower limits included) is no leaving it, or the
  // clerk would be sent back to the first box for good. Nor is the focus
  // going to another window (a message box, another program): the clerk
  // comes back to the same box.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (old == nullptr || !bracketTable_->isAncestorOf(old)) return;
    if (now == nullptr || !isAncestorOf(now) || bracketTable_->isAncestorOf(now)) return;
    if (ActivePage() != kTaxHoliday) {
      // The clerk went to another page: the switch is still under way, and a
      // check sending the focus back from inside it would leave one page's tab
      // over another's boxes and the focus in a hidden box. It speaks once
      // the other page shows.
      if (closing_ || checkingBrackets_) return;
      QTimer::singleShot(0, this, [this, left = QPointer<QWidget>(old)] { CheckBracketTable(left); });
      return;
    }
    CheckBracketTable(old);
  });
  // The next bracket's lower limit shows the upper limit as it is typed.
  for (std::size_t k = 1; k < 6; ++k) {
    connect(upperLimits[k], &QLineEdit::textEdited, lowerLimits[k + 1], &BoundEdit::ShowField);
  }
  grid->addWidget(brackets, 0, 0);

  auto* stamp = Group(page, "GroupBoxDamga", "Damga vergisi");
  auto* stampLayout = new QHBoxLayout(stamp);
  stampLayout->addWidget(MakeLabel(stamp, "", QText("Oran (örnek: 0.00759):")));
  stampTax_ = Edit(stamp, "DBEdit41", "Damgavergisi");
  connect(stampTax_, &QLineEdit::editingFinished, this, &TFAna::DBEdit41Exit);
  stampLayout->addWidget(stampTax_);
  stampTaxButton_ = WarningButton(stamp, "BitBtnDamga");
  stampLayout->addWidget(stampTaxButton_);
  grid->addWidget(stamp, 1, 0);

  auto* holidays = Group(page, "GroupBoxTatiller", "Dini bayramlar, öngörülmemiş tatiller ve sınav haftaları");
  auto* holidayLayout = new QGridLayout(holidays);
  holidayLayout->addWidget(MakeLabel(holidays, "", QText("Başlangıç")), 0, 1);
  holidayLayout->addWidget(MakeLabel(holidays, "", QText("Bitiş")), 0, 2);
  holidayLayout->addWidget(MakeLabel(holidays, "", QText("Süre")), 0, 3);
  const char* captions[] = {
      "Ramazan bayramı:",      "Kurban bayramı:",       "1. öngörülmemiş tatil:", "2. öngörülmemiş tatil:",
      "1. ara sınav haftası:", "2. ara sınav haftası:", "Final sınavları:"};
  for (int kind = 1; kind <= 7; ++kind) {
    const auto fields = core::HolidayFields(kind);
    holidayLayout->addWidget(MakeLabel(holidays, "", QText(captions[kind - 1])), kind, 0);
    // The midterm weeks come from the holiday file and are only shown here.
    const bool readOnly = kind == 5 || kind == 6;
    const std::string fromName = "DBEdit" + fields.from;
    const std::string toName = "DBEdit" + fields.to;
    BoundEdit* from = Edit(holidays, fromName.c_str(), fields.from.c_str(), readOnly);
    BoundEdit* to = Edit(holidays, toName.c_str(), fields.to.c_str(), readOnly);
    for (BoundEdit* date : {from, to}) {
      date->setInputMask(QString());
      date->setToolTip(QText("gg.aa.yyyy; kullanılmıyorsa 00.00.0000"));
      connect(date, &QLineEdit::editingFinished, this, [this] { CheckHolidayPeriods(false); });
    }
    if (kind == 1) firstRamazanDate_ = from;
    holidayLayout->addWidget(from, kind, 1);
    holidayLayout->addWidget(to, kind, 2);
    auto* length = MakeLabel(holidays, ("LabelSure" + std::to_string(kind)).c_str());
    periodLabels_[static_cast<std::size_t>(kind - 1)] = length;
    holidayLayout->addWidget(length, kind, 3);
    QPushButton* marker = WarningButton(holidays, ("BitBtnTatil" + std::to_string(kind)).c_str());
    periodMarkers_[static_cast<std::size_t>(kind - 1)] = marker;
    holidayLayout->addWidget(marker, kind, 4);
  }
  auto* national =
      MakeWrappingLabel(holidays, "LabelMilliBayramlar",
                        QText("Milli bayramlar (değiştirilemez): 1 Ocak, 23 Nisan, 1 Mayıs, 19 Mayıs, 15 Temmuz, "
                              "30 Ağustos, 29 Ekim; 28 Ekim yarım gün."));
  holidayLayout->addWidget(national, 8, 0, 1, 5);
  grid->addWidget(holidays, 0, 1, 2, 1);
  grid->setRowStretch(2, 1);
  return page;
}

void TFAna::DBEdit41Exit() {
  if (closing_ || !isVisible()) return;
  const core::StampTaxCheckResult result = core::CheckStampTax(MasterRecord(anaveriler_));
  checks_.stampTax = result;
  ShowWarningButton(stampTaxButton_, result.stampTax);
  if (result.beep) QApplication::beep();
  ShowMessages(result.messages);
  if (result.showTaxPage && ActivePage() != kTaxHoliday) SetActivePage(kTaxHoliday);
  if (result.focusBack) stampTax_->setFocus();
  ApplyErrorFlag();
}

void TFAna::CheckHolidayPeriods(bool beep) {
  const core::HolidayChecks checks = core::CheckHolidays(core::CalendarMasterDataFrom(MasterRecord(anaveriler_)));
  bool periodBeep = false;
  for (std::size_t i = 0; i < checks.periods.size(); ++i) {
    const core::HolidayPeriodCheck& period = checks.periods[i];
    periodLabels_[i]->setText(QText(period.label));
    periodMarkers_[i]->setText(QText(period.marker));
    periodMarkers_[i]->setVisible(period.markerVisible());
    periodBeep = periodBeep || period.beep;
  }
  if (periodBeep || (beep && checks.errors != 0)) QApplication::beep();
}

void TFAna::CheckBracketTable(QWidget* left) {
  if (!isVisible() || closing_ || checkingBrackets_) return;
  checkingBrackets_ = true;
  const core::TaxBracketCheckResult result = core::CheckTaxBrackets(MasterRecord(anaveriler_));
  checks_.brackets = result;
  if (result.beep) QApplication::beep();
  ShowMessages(result.messages);
  if (result.showTaxPage) SetActivePage(kTaxHoliday);
  if (result.focusBack && left != nullptr) left->setFocus();
  checkingBrackets_ = false;
  ApplyErrorFlag();
}

}  // namespace ui
