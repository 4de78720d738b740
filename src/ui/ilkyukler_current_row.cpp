// The initial-loads window's current-row panel: the current lecturer's
// identity, weekly loads, half days, totals and tax base in boxes under their
// captions, what the boxes let be typed and check as the focus leaves them,
// the totals summed again as a load is typed, and the paint of the row.
#include "ui/ilkyukler_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

#include "core/lists/initial_load_list.h"
#include "core/tables/lecturer_register.h"
#include "core/base/message_box.h"
#include "core/pay/recalculation.h"
#include "ui/controls.h"
#include "ui/ilkyukler_window_p.h"
#include "ui/table_model.h"

namespace ui {

namespace {

bool IsLoadCellEdit(int i) { return i >= kFirstHalfDayEdit && i < kFirstTotalEdit; }

void SetTextColour(QWidget* widget, core::Rgb colour) {
  SetColours(widget, {{QPalette::Text, ColourOf(colour)}, {QPalette::WindowText, ColourOf(colour)}});
}

}  // namespace

QWidget* TFilkyukler::BuildCurrentRowPanel() {
  auto* box = new QGroupBox(QString::fromUtf8("Seçili öğretim elemanı"));
  box->setObjectName(QStringLiteral("DBCtrlGrid1Panel"));
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(2);
  const auto& fields = core::InitialLoadPanelFields();
  dbEdits_ = MakePanelEdits(box, fields);
  // Whole cells must stay load cells as they are typed: a digit only first
  // or after the "+"; a key that would break one is dropped.
  for (int i = kFirstHalfDayEdit; i < kFirstTotalEdit; ++i) {
    dbEdits_[static_cast<std::size_t>(i)]->SetTextRule(&core::LoadCellBeingTyped);
  }
  dbEdits_[kTaxBaseEdit]->SetTextRule(&core::TaxBaseBeingTyped);
  dbEdits_[kTaxBaseEdit]->SetEntryGate([this] { return TaxBaseGate(); });
  for (int i = kFirstHalfDayEdit; i <= kExamLoadEdit; ++i) {
    if (i >= kFirstTotalEdit && i < kExamLoadEdit) continue;
    connect(dbEdits_[static_cast<std::size_t>(i)], &QLineEdit::textEdited, this, [this] { RecomputeWeeklySum(); });
  }

  // Each box as wide as what it holds, so nothing is cut and nothing sprawls.
  const auto fit = [](BoundEdit* edit, int characters) {
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('W'))) / 2 +
                        edit->fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('0'))) / 2 + 14);
  };
  // A captioned column of edits: the caption over each edit.
  const auto block = [&](QWidget* parent, const std::vector<std::pair<int, int>>& editsAndWidths) {
    auto* w = new QWidget(parent);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(1);
    int column = 0;
    for (const auto& [index, width] : editsAndWidths) {
      BoundEdit* edit = dbEdits_[static_cast<std::size_t>(index)];
      edit->setParent(w);
      if (width > 0) fit(edit, width);
      g->addWidget(MakeCaption(w, fields[static_cast<std::size_t>(index)].caption), 0, column);
      g->addWidget(edit, 1, column);
      ++column;
    }
    return w;
  };
  // Identity and bank on the first line, the verdict taking what is left.
  auto* identity = block(box, {{1, 5}, {2, 16}, {3, 16}, {4, 11}, {5, 11}, {6, 26}, {31, 12}, {30, 11}, {0, 0}});
  grid->addWidget(identity, 0, 0, 1, 4);

  // The week: day numbers and names over the theory and other lines.
  auto* week = new QWidget(box);
  auto* weekGrid = new QGridLayout(week);
  weekGrid->setContentsMargins(0, 0, 0, 0);
  weekGrid->setHorizontalSpacing(2);
  weekGrid->setVerticalSpacing(1);
  weekGrid->addWidget(MakeCaption(week, "Teorik"), 2, 0);
  weekGrid->addWidget(MakeCaption(week, "Diğer"), 3, 0);
  for (int d = 1; d <= 7; ++d) {
    weekGrid->addWidget(MakeCaption(week, std::to_string(d)), 0, d);
    weekGrid->addWidget(MakeCaption(week, std::string(core::WeekDayShortNames[static_cast<std::size_t>(d - 1)])), 1, d);
    for (int kind = 0; kind < 2; ++kind) {
      BoundEdit* edit = dbEdits_[static_cast<std::size_t>(kFirstWeeklyEdit + 7 * kind + d - 1)];
      edit->setParent(week);
      fit(edit, 4);
      weekGrid->addWidget(edit, 2 + kind, d);
    }
  }
  grid->addWidget(week, 1, 0);
  auto* totals = block(box, {{25, 6}, {26, 6}, {27, 8}, {28, 8}, {29, 4}});
  grid->addWidget(totals, 1, 1, Qt::AlignBottom);

  // The half days of the month, under their blinking reminders.
  auto* halfDays = new QWidget(box);
  auto* halfGrid = new QGridLayout(halfDays);
  halfGrid->setContentsMargins(0, 0, 0, 0);
  halfGrid->setHorizontalSpacing(4);
  halfGrid->setVerticalSpacing(1);
  eveLabel_ = MakeCaption(halfDays, "Arife (yarım gün)");
  eveLabel_->setObjectName(QStringLiteral("LabelArife"));
  eveLabel_->installEventFilter(this);
  republicLabel_ = MakeCaption(halfDays, "28 Ekim (yarım gün)");
  republicLabel_->setObjectName(QStringLiteral("Label28Ekim"));
  republicLabel_->installEventFilter(this);
  halfGrid->addWidget(eveLabel_, 0, 0, 1, 2);
  halfGrid->addWidget(republicLabel_, 0, 2, 1, 2);
  for (int k = 0; k < 4; ++k) {
    BoundEdit* edit = dbEdits_[static_cast<std::size_t>(kFirstHalfDayEdit + k)];
    edit->setParent(halfDays);
    fit(edit, 4);
    halfDayCaptions_[static_cast<std::size_t>(k)] =
        MakeCaption(halfDays, fields[static_cast<std::size_t>(kFirstHalfDayEdit + k)].caption);
    halfGrid->addWidget(halfDayCaptions_[static_cast<std::size_t>(k)], 1, k);
    halfGrid->addWidget(edit, 2, k);
  }
  grid->addWidget(halfDays, 1, 2, Qt::AlignBottom);
  grid->setColumnStretch(3, 1);
  // Saturday orange and Sunday red, as the calendar paints them.
  for (int kind = 0; kind < 2; ++kind) {
    for (int d = 6; d <= 7; ++d) {
      QWidget* edit = dbEdits_[static_cast<std::size_t>(kFirstWeeklyEdit + 7 * kind + d - 1)];
      QPalette palette = edit->palette();
      palette.setColor(QPalette::Base, ColourOf(*core::DayMarkColour(d == 6 ? core::kSaturday : core::kHoliday)));
      edit->setPalette(palette);
    }
  }
  return box;
}

bool TFilkyukler::TaxBaseGate() const {
  // Before the second month no base of earlier months can exist.
  if (taxBaseEditable_ && options_.calendar.AccrualMonth >= 2 && DataEntryOpen()) return true;
  core::TurkishMessageBox(core::kDataEntryClosed, "UYARI:", "TamamUyarı1");
  return false;
}

void TFilkyukler::ShowCurrent() {
  const bool row = table1_.Active() && !table1_.IsEmpty();
  const core::Record current = row ? core::Record::FromTable(table1_) : core::Record{};
  personLabel_->setText(row && !Inserting() ? QText(core::CurrentPersonText(current)) : QString());
  const core::InitialLoadPaint paint = core::InitialLoadPaintOf(current, options_.calendar.AccrualMonth);
  SetTextColour(personLabel_, paint.person);
  for (int i : {0, 1, 2, 3, 4, 5, 6}) SetTextColour(dbEdits_[static_cast<std::size_t>(i)], paint.identity);
  SetTextColour(dbEdits_[kTaxBaseEdit], taxBaseEditable_ ? core::RgbOf(core::PaintColour::Red) : paint.matrahi);
  SetTextColour(dbEdits_[kFirstTotalEdit + 3], paint.surchargedFee);
  const std::string& kontrol = current.Get("Kontrol");
  dbEdits_[kKontrolEdit]->setToolTip(QText(core::VerdictHint(kontrol)));
  const auto origin = core::OriginItemOf(current.Get("NeredenGeliyor"));
  for (std::size_t i = 0; i < originItems_.size(); ++i) {
    originItems_[i]->setChecked(origin && static_cast<std::size_t>(*origin) == i);
  }
}

void TFilkyukler::RecomputeWeeklySum() {
  if (!table1_.Active() || table1_.State() == store::TableState::Browse || Inserting()) return;
  if (!checks_) checks_ = std::make_unique<core::InitialLoadChecks>(options_.anaveriler, core::RegisterLookup{});
  core::Record row;
  for (const auto& field : core::InitialLoadCheckFields()) row.Set(field, table1_.Text(field));
  checks_->WeeklyTotals(row);
  for (const char* field : {"Teoriktoplam", "Digertoplam", "Ucret", "Ucretzamli"}) {
    table1_.SetText(field, row.Get(field));
  }
  for (int k = 0; k < 4; ++k) dbEdits_[static_cast<std::size_t>(kFirstTotalEdit + k)]->ShowField();
  grid_->viewport()->update();
}

void TFilkyukler::CheckCellOnLeaving(BoundEdit* edit) {
  const int i = edit->property("tag").toInt();
  const std::string text = StdText(edit->text());
  std::string message;
  if (IsLoadCellEdit(i) && !core::LoadCellComplete(text)) message = core::kWeeklyCellHint;
  if (i == kTaxBaseEdit && table1_.State() == store::TableState::Edit) {
    if (const auto amount = core::TaxBaseOfTyped(text)) {
      if (*amount != text) {
        table1_.SetText("Matrahi", *amount);
        edit->ShowField();
      }
    } else {
      message = core::kTaxBaseTypingMessage;
    }
  }
  if (message.empty()) return;
  QApplication::beep();
  // The edit keeps the focus until its text reads.
  QTimer::singleShot(0, edit, [edit, message] {
    core::TurkishMessageBox(message, "UYARI:", "TamamUyarı1");
    edit->setFocus();
  });
}

void TFilkyukler::DataEntrySwitched(bool open) {
  if (open) return;
  taxBaseEditable_ = false;
  ShowCurrent();
}

void TFilkyukler::Timer1Timer() {
  blinkRed_ = !blinkRed_;
  for (QLabel* label : {eveLabel_, republicLabel_}) {
    SetTextColour(label, core::RgbOf(blinkRed_ ? core::PaintColour::Red : core::PaintColour::Black));
  }
}

}  // namespace ui
