// The duty/leave window's current-row panel: the current record's lecturer,
// kind, teaching type, year, month, days and make-up loads, the lists its
// days are picked from, what picking in a list changes and stores, and the
// paint of the record and its lecturer's name.
#include "ui/gitrb_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <exception>

#include "core/base/check_field.h"
#include "core/base/date_routines.h"
#include "core/tables/day_records.h"
#include "core/base/message_box.h"
#include "core/pay/recalculation.h"
#include "ui/controls.h"
#include "ui/gitrb_window_p.h"
#include "ui/table_model.h"

namespace ui {

namespace {

// Indexes into dbComboBoxes_, in the order of core::DayRecordPanelLists(); each index is also the
// list's column in the panel's grid.
constexpr int kKindList = 0, kTypeList = 1, kYearList = 2, kMonthList = 3, kFirstDayList = 4, kLastDayList = 5;

// Copies any range of items convertible to std::string into a vector, the form SetItems takes.
std::vector<std::string> Texts(auto items) {
  std::vector<std::string> out;
  for (const auto& item : items) out.emplace_back(item);
  return out;
}

}  // namespace

// Builds the edits and lists bound to table1_, hooks up what each pick does, and only then moves
// them into their places: rows 0 and 1 for the first five edits, rows 2 and 3 for the lists, and
// the make-up load box on the right.
QWidget* TFGiTRB::BuildCurrentRowPanel() {
  auto* box = new QGroupBox(QString::fromUtf8("Seçili kayıt"));
  box->setObjectName(QStringLiteral("DBCtrlGrid1Panel"));
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(2);
  const auto& edits = core::DayRecordPanelEdits();
  dbEdits_ = MakePanelEdits(box, edits);
  // The make-up loads take digits in a make-up only; elsewhere keys are dropped.
  for (std::size_t i = kFirstLoadEdit; i < dbEdits_.size(); ++i) {
    // The gate is a lambda, so MakeUpRow is asked as each key comes, and follows the row that is
    // current at that moment.
    dbEdits_[i]->SetEntryGate([this] { return MakeUpRow() && EntryGate(); });
  }
  // The verdict on black: ">" is not seen, a message shows in red.
  QPalette verdict = dbEdits_[0]->palette();
  verdict.setColor(QPalette::Base, Qt::black);
  verdict.setColor(QPalette::Text, Qt::red);
  dbEdits_[0]->setPalette(verdict);
  QPalette surname = dbEdits_[kSurnameEdit]->palette();
  // The surname edit gets a light grey background (0xE8 in each channel).
  surname.setColor(QPalette::Base, QColor(0xE8, 0xE8, 0xE8));
  dbEdits_[kSurnameEdit]->setPalette(surname);

  const auto& lists = core::DayRecordPanelLists();
  for (std::size_t i = 0; i < lists.size(); ++i) {
    auto* list = new BoundComboBox(table1_, lists[i].field, box);
    // Object names run from DBComboBox1, as i + 1.
    list->setObjectName(QStringLiteral("DBComboBox%1").arg(i + 1));
    list->setToolTip(QText(lists[i].hint));
    list->SetEntryGate([this] { return EntryGate(); });
    dbComboBoxes_[i] = list;
  }
  dbComboBoxes_[kKindList]->SetItems(Texts(core::DayRecordKinds));
  dbComboBoxes_[kTypeList]->SetItems(Texts(core::DayRecordTeachingTypes));
  // The year list is worked out from today's year on the program's clock.
  dbComboBoxes_[kYearList]->SetItems(core::AllowedYears(core::CurrentClock().Today().year().operator int()));
  dbComboBoxes_[kMonthList]->SetItems(core::MonthListItems());
  connect(dbComboBoxes_[kKindList], &BoundComboBox::picked, this, [this] { KindPicked(); });
  for (int i : {kYearList, kMonthList}) {
    // Days depend on the month and the year, so a pick in either is stored and the day lists are
    // filled again.
    connect(dbComboBoxes_[static_cast<std::size_t>(i)], &BoundComboBox::picked, this, [this, i] {
      PostQuietly();
      FillDayLists();
      if (i != kYearList) return;
      // A year outside the teaching year is only warned about; the stored year stays as picked.
      if (auto warning = core::YearOutsideTeachingYear(table1_.Text("Yil"), options_.anaveriler.Get("Ogretimyili"))) {
        core::TurkishMessageBox(*warning, "UYARI:", "TamamUyarı1");
      }
    });
  }
  connect(dbComboBoxes_[kFirstDayList], &BoundComboBox::picked, this, [this] { FirstDayPicked(); });
  connect(dbComboBoxes_[kLastDayList], &BoundComboBox::picked, this, [this] { PostQuietly(); });
  connect(dbComboBoxes_[kTypeList], &BoundComboBox::picked, this, [this] { PostQuietly(); });
  for (std::size_t i = kFirstLoadEdit; i < dbEdits_.size(); ++i) {
    connect(dbEdits_[i], &QLineEdit::editingFinished, this, [this] { PostQuietly(); });
  }

  // Who and what on the left, the make-up load on the right.
  auto* fieldsBox = new QWidget(box);
  auto* fieldsGrid = new QGridLayout(fieldsBox);
  fieldsGrid->setContentsMargins(0, 0, 0, 0);
  fieldsGrid->setHorizontalSpacing(4);
  fieldsGrid->setVerticalSpacing(2);
  // Edits 0, 1, 4, 2 and 3 go into columns 0 to 4 in that order, each under its caption.
  const int editOrder[] = {0, 1, 4, 2, 3};
  for (int k = 0; k < 5; ++k) {
    const auto i = static_cast<std::size_t>(editOrder[k]);
    dbEdits_[i]->setParent(fieldsBox);
    fieldsGrid->addWidget(MakeCaption(box, edits[i].caption), 0, k);
    fieldsGrid->addWidget(dbEdits_[i], 1, k);
  }
  for (std::size_t i = 0; i < lists.size(); ++i) {
    dbComboBoxes_[i]->setParent(fieldsBox);
    fieldsGrid->addWidget(MakeCaption(box, lists[i].caption), 2, static_cast<int>(i));
    fieldsGrid->addWidget(dbComboBoxes_[i], 3, static_cast<int>(i));
  }
  // Column 0 takes twice the extra width of each other column.
  fieldsGrid->setColumnStretch(0, 2);
  grid->addWidget(fieldsBox, 0, 0);
  auto* loads = new QGroupBox(QString::fromUtf8("Telafi yükü"), box);
  loads->setObjectName(QStringLiteral("GroupBoxTelafi"));
  auto* loadLayout = new QGridLayout(loads);
  loadLayout->addWidget(new QLabel(QString::fromUtf8("Ders "), loads), 0, 0);
  loadLayout->addWidget(new QLabel(QString::fromUtf8("Zamsız"), loads), 0, 1);
  loadLayout->addWidget(new QLabel(QString::fromUtf8("Zamlı"), loads), 0, 2);
  loadLayout->addWidget(new QLabel(QString::fromUtf8("Teorik"), loads), 1, 0);
  loadLayout->addWidget(new QLabel(QString::fromUtf8("Diğer"), loads), 2, 0);
  // The four loads fill a two-by-two grid: k = 0 → row 1 column 1, k = 1 → row 1 column 2, k = 2 →
  // row 2 column 1, k = 3 → row 2 column 2, so rows are Teorik and Diğer and columns Zamsız and
  // Zamlı. Each is as wide as "00" plus 16 pixels.
  for (int k = 0; k < 4; ++k) {
    BoundEdit* edit = dbEdits_[static_cast<std::size_t>(kFirstLoadEdit + k)];
    edit->setParent(loads);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 16);
    loadLayout->addWidget(edit, 1 + k / 2, 1 + k % 2);
  }
  grid->addWidget(loads, 0, 1);
  // The fields stretch; the load box keeps the width it needs.
  grid->setColumnStretch(0, 1);
  return box;
}

// An inactive or empty table never counts as a make-up; otherwise the kind must equal the third
// entry of core::DayRecordKinds.
bool TFGiTRB::MakeUpRow() const {
  return table1_.Active() && !table1_.IsEmpty() && table1_.Text("GiTRB") == core::DayRecordKinds[2];
}

// With no row, the day lists are worked out from an empty month and year. Both day lists get the
// same days; a forbidden cursor over the load edits shows they take no keys outside a make-up.
void TFGiTRB::FillDayLists() {
  if (!table1_.Active()) return;
  const std::vector<std::string> days = core::DayListOf(
      table1_.IsEmpty() ? "" : table1_.Text("Ay"), table1_.IsEmpty() ? "" : table1_.Text("Yil"), options_.calendar);
  for (int i : {kFirstDayList, kLastDayList}) dbComboBoxes_[static_cast<std::size_t>(i)]->SetItems(days);
  // A make-up lasts one day: its last day follows the first.
  dbComboBoxes_[kLastDayList]->setEnabled(!MakeUpRow());
  for (std::size_t i = kFirstLoadEdit; i < dbEdits_.size(); ++i) {
    dbEdits_[i]->setCursor(MakeUpRow() ? Qt::IBeamCursor : Qt::ForbiddenCursor);
  }
  ApplyRowColours();
}

// Paints from the current record, or from an empty record when there is no row; while a new row is
// being inserted every text is black. The loop starts at 1 because edit 0, the verdict, is
// coloured last by its hint.
void TFGiTRB::ApplyRowColours() {
  const core::Record current =
      table1_.Active() && !table1_.IsEmpty() ? core::Record::FromTable(table1_) : core::Record{};
  const core::DayRecordPaint paint = core::DayRecordPaintOf(current, accrual_);
  const bool inserting = Inserting();
  const auto colour = [inserting](core::Rgb c) {
    return ColourOf(inserting ? core::RgbOf(core::PaintColour::Black) : c);
  };
  for (std::size_t i = 1; i < dbEdits_.size(); ++i) {
    const bool load = i >= static_cast<std::size_t>(kFirstLoadEdit);
    SetColours(dbEdits_[i], {{QPalette::Text, colour(load && paint.loadsGreyed ? core::kLoadGrey : paint.fields)}});
  }
  for (std::size_t i = 0; i < dbComboBoxes_.size(); ++i) {
    // The year and month lists take their own colour; every other list takes the field colour.
    const bool yearMonth = i == kYearList || i == kMonthList;
    const QColor text = colour(yearMonth ? paint.yearMonth : paint.fields);
    SetColours(dbComboBoxes_[i], {{QPalette::Text, text}, {QPalette::ButtonText, text}});
  }
  const std::string hint = core::VerdictHint(current.Get("Kontrol"));
  dbEdits_[0]->setToolTip(QText(hint));
  // On black, ">" is not seen and a message stands out in red.
  SetColours(dbEdits_[0], {{QPalette::Text, hint.empty() ? Qt::black : Qt::red}});
}

// Cleared while there is no row or a new one is being inserted. The name is blue when the verdict
// begins with ">" and red otherwise: "> ..." gives blue, an empty verdict gives red.
void TFGiTRB::ShowCurrentPerson() {
  if (!table1_.Active() || table1_.IsEmpty() || Inserting()) {
    personLabel_->clear();
    return;
  }
  const core::Record current = core::Record::FromTable(table1_);
  personLabel_->setText(QText(core::CurrentPersonText(current)));
  const core::Rgb colour = current.Get("Kontrol").rfind(">", 0) == 0 ? core::RgbOf(core::PaintColour::Blue)
                                                                     : core::RgbOf(core::PaintColour::Red);
  SetColours(personLabel_, {{QPalette::WindowText, ColourOf(colour)}});
}

// Stores only a row in Edit state, so a pick on an unchanged row stores nothing; the row is
// repainted because its colours follow its fields.
void TFGiTRB::PostQuietly() {
  if (!table1_.Active() || table1_.State() != store::TableState::Edit) return;
  model_->PostRow();
  ApplyRowColours();
}

// The kind change is worked out on a copy of the row, which already holds the newly picked kind,
// and the five fields it may change are written back. A failing edit is shown, and the row is
// still stored and its day lists filled again.
void TFGiTRB::KindPicked() {
  if (!table1_.Active() || table1_.IsEmpty()) return;
  core::Record row = core::Record::FromTable(table1_);
  core::ApplyKindChange(row, table1_.Text("GiTRB"));
  try {
    table1_.Edit();
    for (const char* field : {"OgretimTuru", "TeorikZamsiz", "TeorikZamli", "DigerZamsiz", "DigerZamli"}) {
      table1_.SetText(field, row.Get(field));
    }
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
  }
  PostQuietly();
  FillDayLists();
}

// In a make-up the last day is set to the first, as the disabled last-day list cannot be picked.
void TFGiTRB::FirstDayPicked() {
  if (!table1_.Active() || table1_.IsEmpty()) return;
  if (MakeUpRow()) {
    try {
      table1_.Edit();
      table1_.SetText("BittigiGun", table1_.Text("BasladigiGun"));
    } catch (const std::exception& failure) {
      ShowStoreFailure(failure);
    }
  }
  PostQuietly();
}

}  // namespace ui
