// The master-data window's institution page: the university, the faculty,
// the term and teaching year, the three signatories and the accounting unit's
// bank details.
#include "ui/ana_window.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include "core/base/date_routines.h"
#include "core/master_data/master_data.h"
#include "core/master_data/master_data_pages.h"
#include "core/files/program_home.h"
#include "core/master_data/signatories.h"
#include "ui/ana_window_p.h"
#include "ui/controls.h"
#include "ui/record_binder.h"

namespace ui {

// Builds the page as one grid: the line helper fills rows 0 to 6 (university, faculty, term,
// teaching year, then the three signatories), the bank group takes row 7 across all three columns,
// and row 8 takes the spare height. Each combo is bound to its field through binder_, and its
// activated handler writes the choice into anaveriler_.
QWidget* TFAna::BuildInstitutionPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  int row = 0;
  // Puts the caption in column 0 and the control in column 1 of the current row, then advances the
  // row. Anything added at row before line() is called therefore shares that row, which is how the
  // two warning labels land in column 2.
  const auto line = [&](const char* caption, QWidget* control) {
    grid->addWidget(MakeLabel(page, "", QText(caption)), row, 0);
    grid->addWidget(control, row, 1);
    ++row;
  };
  line("Üniversite:", Edit(page, "DBEditUniversiteadi", "Universiteadi", true));
  faculty_ = Combo(page, "DBComboBoxFakulte");
  for (const char* name : core::kFacultyNames) faculty_->addItem(QText(name));
  binder_->Combo(faculty_, "Fakulteadi");
  // Only activated is handled, which a user's choice emits, so values the binder puts into the
  // combo are not written back into the record.
  connect(faculty_, &QComboBox::activated, this, [this] {
    // The faculty is the unit's own; the list only shows the others.
    std::string name = core::FacultyNameOfUnit(core::kInstitutionUnitCode);
    // The clerk's choice is stored only when the unit code yields no faculty name.
    if (name.empty()) name = StdText(faculty_->currentText());
    anaveriler_.Edit();
    anaveriler_.SetText("Fakulteadi", name);
    // Refreshes the bound controls so the combo shows the name that was stored, which can differ
    // from the one picked.
    binder_->Show();
  });
  line("Fakülte/Enstitü:", faculty_);
  term_ = Combo(page, "DBComboBoxDonem");
  for (const char* name : core::kTerms) term_->addItem(QText(name));
  binder_->Combo(term_, "Donemi");
  connect(term_, &QComboBox::activated, this, [this] {
    anaveriler_.Edit();
    // Donemi is written before TermClicked runs, because TermClicked reads the term from the
    // record rather than from the combo.
    anaveriler_.SetText("Donemi", StdText(term_->currentText()));
    TermClicked();
  });
  termWarning_ = MakeLabel(page, "LabelDonemUyari");
  termWarning_->setStyleSheet(QStringLiteral("color: red"));
  grid->addWidget(termWarning_, row, 2);
  line("Dönemi:", term_);
  teachingYear_ = Combo(page, "DBComboBoxOgretimyili");
  // The year list is computed once, from the clock at the time the page is built.
  for (const std::string& item : core::TeachingYearItems(core::CurrentClock())) teachingYear_->addItem(QText(item));
  binder_->Combo(teachingYear_, "Ogretimyili");
  connect(teachingYear_, &QComboBox::activated, this, [this] {
    // Order matters: TeachingYearClicked compares the combo text with the record's Ogretimyili
    // before TeachingYearChanged overwrites that field.
    TeachingYearClicked();
    TeachingYearChanged();
  });
  yearWarning_ = MakeLabel(page, "LabelYilUyari");
  yearWarning_->setStyleSheet(QStringLiteral("color: red"));
  grid->addWidget(yearWarning_, row, 2);
  line("Öğretim yılı:", teachingYear_);

  const char* signatoryFields[] = {"Itaamiri", "Fakultesekreteri", "Tahakkuksefi"};
  const char* signatoryNames[] = {"DBComboBoxItaamiri", "DBComboBoxFakultesekreteri", "DBComboBoxTahakkuksefi"};
  const char* signatoryCaptions[] = {"Harcama yetkilisi:", "Fakülte/Enstitü sekreteri:", "Tahakkuk eden (muhasebe):"};
  // The three local arrays are indexed by i, so signatories_ must not hold more than three combos.
  for (std::size_t i = 0; i < signatories_.size(); ++i) {
    QComboBox* combo = Combo(page, signatoryNames[i]);
    combo->setMinimumContentsLength(32);
    binder_->Combo(combo, signatoryFields[i]);
    const std::string field = signatoryFields[i];
    // Each handler captures its own combo and field, so every signatory combo writes only its own
    // column.
    connect(combo, &QComboBox::activated, this, [this, combo, field] {
      anaveriler_.Edit();
      anaveriler_.SetText(field, StdText(combo->currentText()));
    });
    signatories_[i] = combo;
    line(signatoryCaptions[i], combo);
  }

  auto* bank = Group(page, "GroupBoxMuhasebe", "Muhasebe ve banka bilgileri (değiştirilemez)");
  auto* bankLayout = new QGridLayout(bank);
  const std::pair<const char*, const char*> bankFields[] = {{"Muhasebebirimininadi", "Muhasebe biriminin adı:"},
                                                            {"Muhasebebirimininkodu", "Muhasebe biriminin kodu:"},
                                                            {"Harcamabirimininkodu", "Harcama biriminin kodu:"},
                                                            {"Bankaadi", "Banka:"},
                                                            {"Bankasubeadi", "Banka şubesi:"},
                                                            {"Banno", "IBAN:"},
                                                            {"Bankasubekodu", "Şube no-Hesap no:"}};
  int bankRow = 0;
  for (const auto& [field, caption] : bankFields) {
    bankLayout->addWidget(MakeLabel(bank, "", QText(caption)), bankRow, 0);
    const std::string name = std::string("DBEdit") + field;
    // The trailing true makes each edit read-only, matching the group's caption; object names take
    // the form DBEdit plus the field, e.g. DBEditBanno.
    BoundEdit* edit = Edit(bank, name.c_str(), field, true);
    edit->setMinimumWidth(260);
    bankLayout->addWidget(edit, bankRow++, 1);
  }
  grid->addWidget(bank, row, 0, 1, 3);
  grid->setRowStretch(row + 1, 1);
  // Column 2 holds only the warning labels, so stretching it gives them the spare width and leaves
  // the controls at their natural size.
  grid->setColumnStretch(2, 1);
  return page;
}

// Does nothing without an open, non-empty master row. Otherwise it reads the signatory file from
// the work folder, lets the presets change a copy of the master record, refills the three combos
// from the lists it returns, then writes the copy back and posts it.
void TFAna::ApplyInstitutionPresets() {
  if (!anaveriler_.Active() || anaveriler_.IsEmpty()) return;
  const auto& values = core::SharedValues();
  core::Record record = MasterRecord(anaveriler_);
  const core::SignatoryLists lists =
      core::ApplyInstitutionPresets(core::ReadSignatoryFile(values.WorkFolder), core::kInstitutionUnitCode, record);
  // The list order must match signatories_: spending authority, faculty secretary, accounting
  // official.
  const std::vector<std::string>* items[] = {&lists.spendingAuthorities, &lists.secretaries,
                                             &lists.accountingOfficials};
  for (std::size_t i = 0; i < signatories_.size(); ++i) {
    // Keeps the combo's signals from firing while it is cleared and refilled.
    const QSignalBlocker quiet(signatories_[i]);
    signatories_[i]->clear();
    for (const std::string& name : *items[i]) signatories_[i]->addItem(QText(name));
  }
  try {
    anaveriler_.Edit();
    record.WriteTo(anaveriler_);
    anaveriler_.Post();
  } catch (const std::exception& failure) {
    // A failed write or post is reported, and the bound controls are refreshed anyway.
    ShowStoreFailure(failure);
  }
  binder_->Show();
}

void TFAna::TermClicked() {
  const core::Record record = MasterRecord(anaveriler_);
  // The summer-school flag counts only when the field holds the text "True". An empty optional
  // means no warning, which clears and hides the label.
  const auto warning = core::TermWarning(record.Get("Yazokulu") == "True", record.Get("Donemi"));
  if (warning) QApplication::beep();
  termWarning_->setText(QText(warning.value_or("")));
  termWarning_->setVisible(warning.has_value());
}

void TFAna::TeachingYearClicked() {
  // Hidden first, so the label shows only when this click produces a warning.
  yearWarning_->hide();
  const core::Record record = MasterRecord(anaveriler_);
  const auto today = core::CurrentClock().Today();
  // An invalid date passes 0 as the year.
  const int todayYear = today.ok() ? static_cast<int>(today.year()) : 0;
  const core::TeachingYearClick click =
      core::TeachingYearClicked(StdText(teachingYear_->currentText()), record.Get("Ogretimyili"), todayYear);
  if (click.changed) Say(*click.changed);
  if (click.yearWarning) {
    QApplication::beep();
    yearWarning_->setText(QText(*click.yearWarning));
    yearWarning_->show();
  }
}

void TFAna::TeachingYearChanged() {
  const auto change = core::TeachingYearChanged(StdText(teachingYear_->currentText()), yearUpDown_->value());
  // Nothing is stored when the core reports no change or the master table is closed; otherwise
  // both years are written, posted and shown in the header.
  if (!change || !anaveriler_.Active()) return;
  anaveriler_.Edit();
  anaveriler_.SetText("Ogretimyili", change->Ogretimyili);
  anaveriler_.SetText("Butceyili", change->Butceyili);
  PostMaster();
  RefreshHeader();
}

}  // namespace ui
