#include "ui/ilkyukler_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <filesystem>

#include "core/pay/daily_cells.h"
#include "core/files/file_routines.h"
#include "core/lists/initial_load_list.h"
#include "core/tables/initial_loads.h"
#include "core/tables/lecturer_register.h"
#include "core/base/message_box.h"
#include "core/pay/recalculation.h"
#include "core/files/removable_disk.h"
#include "core/run/startup.h"
#include "core/lists/tax_base_import.h"
#include "core/base/text_routines.h"
#include "platform/mount_watcher.h"
#include "platform/text_printer.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "ui/register_pick_panel.h"
#include "ui/table_model.h"

namespace ui {

namespace {

// Indexes of the panel edits (`DBEdit0`..`DBEdit31`) by what they hold.
constexpr int kKontrolEdit = 0;
constexpr int kSurnameEdit = 3;
constexpr int kFirstHalfDayEdit = 7;   // 7..10: eve and 28 October
constexpr int kFirstWeeklyEdit = 11;   // 11..17 theory, 18..24 other
constexpr int kFirstTotalEdit = 25;    // 25..28: totals and fees
constexpr int kExamLoadEdit = 29;
constexpr int kTaxBaseEdit = 30;

bool IsLoadCellEdit(int i) { return i >= kFirstHalfDayEdit && i < kFirstTotalEdit; }

void SetTextColour(QWidget* widget, core::Rgb colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Text, ColourOf(colour));
  palette.setColor(QPalette::WindowText, ColourOf(colour));
  widget->setPalette(palette);
}

}  // namespace

TFilkyukler::TFilkyukler(QWidget* parent) : TFilkyukler(core::CurrentWorkingMonth(), parent) {}

TFilkyukler::TFilkyukler(Options options, QWidget* parent)
    : ListTaskWindow(parent), openImport(DefaultInitialLoadImportOpener()), options_(std::move(options)) {
  setObjectName(QStringLiteral("Filkyukler"));
  FormCreate();
}

TFilkyukler::~TFilkyukler() = default;

void TFilkyukler::FormCreate() {
  move(10, 10);
  BuildControls();
  FinishLayout();

  const core::OriginSwitches switches = core::OriginSwitchesOf(options_.anaveriler);
  for (std::size_t i = 0; i < originSwitches_.size(); ++i) originSwitches_[i]->setChecked(switches.on[i]);
  onlySelected_->setVisible(!switches.AllOn());

  // The half days of the month: their loads are easily forgotten.
  const core::MonthCalendar& calendar = options_.calendar;
  const bool eve = calendar.FeastEveDay != 0;
  const bool republic = calendar.RepublicDayEve != 0;
  for (int i = 0; i < 2; ++i) {
    for (int k : {i, 2 + i}) {
      const bool shown = k < 2 ? eve : republic;
      dbEdits_[static_cast<std::size_t>(kFirstHalfDayEdit + k)]->setVisible(shown);
      halfDayCaptions_[static_cast<std::size_t>(k)]->setVisible(shown);
    }
  }
  eveLabel_->setVisible(eve);
  republicLabel_->setVisible(republic);
  if (eve || republic) timer1_->start();
  if (eve) core::TurkishMessageBox(core::kEveReminder, "UYARI:", "TamamUyarı1");
  if (republic) core::TurkishMessageBox(core::kRepublicEveReminder, "UYARI:", "TamamUyarı1");

  mountWatcher_ = new platform::MountWatcher(this);
  connect(mountWatcher_, &platform::MountWatcher::mountsChanged, this, [this] { ShowUsbLabel(); });
}

void TFilkyukler::BuildControls() {
  QVBoxLayout* layout = BuildScrollingContent();
  QWidget* content = layout->parentWidget();
  layout->addWidget(BuildHeader());
  layout->addWidget(BuildPanel1());
  layout->addWidget(BuildCurrentRowPanel());

  MakeGrid(content, core::InitialLoadColumns());
  model_->SetPainter([this](const store::Table& t, int row, int column) {
    const core::Record shown{{"Kontrol", t.RowText(row, "Kontrol")},
                             {"Matrahi", t.RowText(row, "Matrahi")},
                             {"Ucret", t.RowText(row, "Ucret")},
                             {"Ucretzamli", t.RowText(row, "Ucretzamli")}};
    return core::InitialLoadCellColours(shown, model_->Columns()[static_cast<std::size_t>(column)].field,
                                        options_.calendar.AccrualMonth);
  });
  grid_->SetMinimumRows(8);
  BuildProblemPanel(content);
  // The problems beside the list: never over its rows.
  listAndProblems_ = MakeListBesidePanel(grid_, problemPanel_, "SplitterListe");
  layout->addWidget(listAndProblems_, 1);
  BindNewRowControls(content, dbEdits_[kSurnameEdit], "Nereden geliyor?");

  listening_.emplace_back(table1_.AfterScroll, [this](store::Table& t) {
    if (!t.ControlsDisabled()) ShowCurrent();
  });
  listening_.emplace_back(table1_.AfterPost, [this](store::Table& t) {
    if (!t.ControlsDisabled()) ShowCounts();
  });
  listening_.emplace_back(table1_.AfterDelete, [this](store::Table& t) {
    if (!t.ControlsDisabled()) ShowCounts();
  });
  listening_.emplace_back(table1_.AfterRefresh, [this](store::Table& t) {
    if (!t.ControlsDisabled()) ShowCounts();
  });
  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(600);
  connect(timer1_, &QTimer::timeout, this, &TFilkyukler::Timer1Timer);
}

QWidget* TFilkyukler::BuildHeader() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  const char* names[] = {"LabelUniversite", "LabelAy", "LabelYil", "LabelYuk", "LabelBaslik"};
  for (int i = 0; i < 5; ++i) captionLabels_[i] = MakeLabel(box, names[i]);
  QFont strong = captionLabels_[4]->font();
  strong.setBold(true);
  captionLabels_[4]->setFont(strong);
  grid->addWidget(captionLabels_[4], 0, 0, 1, 4);
  grid->addWidget(captionLabels_[0], 1, 0);
  grid->addWidget(captionLabels_[1], 1, 1);
  grid->addWidget(captionLabels_[2], 1, 2);
  grid->addWidget(captionLabels_[3], 1, 3);
  originCaption_ = MakeLabel(box, "LabelOgretimElemanlari");
  grid->addWidget(originCaption_, 2, 0, 1, 4);
  personLabel_ = MakePersonLabel(box);
  grid->addWidget(personLabel_, 3, 0, 1, 4);

  // The origins of the month's lecturers, the current one's marked, beside
  // the captions.
  auto* origins = new QGroupBox(QString::fromUtf8(" Öğretim elemanı nereden geliyor "), box);
  origins->setObjectName(QStringLiteral("RadioGroup4"));
  auto* originLayout = new QGridLayout(origins);
  originLayout->setContentsMargins(6, 2, 6, 2);
  originLayout->setVerticalSpacing(0);
  const char* checkNames[] = {"CheckBoxFi", "CheckBoxUdf", "CheckBoxSidu", "CheckBoxSddu", "CheckBoxD"};
  for (std::size_t i = 0; i < originItems_.size(); ++i) {
    originSwitches_[i] = new QCheckBox(origins);
    originSwitches_[i]->setObjectName(QString::fromUtf8(checkNames[i]));
    originSwitches_[i]->setEnabled(false);  // set in the master data, shown here
    originSwitches_[i]->setToolTip(QString::fromUtf8("Ana verilerde seçilir"));
    originItems_[i] = new QRadioButton(QText(core::kOrigins[i].item), origins);
    originItems_[i]->setEnabled(false);
    originLayout->addWidget(originSwitches_[i], static_cast<int>(i), 0);
    originLayout->addWidget(originItems_[i], static_cast<int>(i), 1);
  }
  grid->addWidget(origins, 0, 4, 4, 1);
  grid->setColumnStretch(3, 1);
  return box;
}

QWidget* TFilkyukler::BuildPanel1() {
  panel1_ = new QWidget;
  panel1_->setObjectName(QStringLiteral("Panel1"));
  panel1_->setMouseTracking(true);
  panel1_->installEventFilter(this);
  auto* layout = new QGridLayout(panel1_);

  activeRows_ = MakeLabel(panel1_, "LabelAktifKayit", QStringLiteral("0"));
  totalRows_ = MakeLabel(panel1_, "LabelToplamKayit", QStringLiteral("0"));
  problemRows_ = MakeLabel(panel1_, "LabelSorunluKayit", QStringLiteral("0"));
  totalRows_->setToolTip(QString::fromUtf8("Listeyi yeniden okumak için tıklayın"));
  problemRows_->setToolTip(QString::fromUtf8("Denetlemek için tıklayın"));
  totalRows_->installEventFilter(this);
  problemRows_->installEventFilter(this);
  usbLabel_ = MakeLabel(panel1_, "LabelUsb", QString::fromUtf8(core::kUsbCaption));
  const std::pair<const char*, QLabel*> counts[] = {
      {"Aktif kayıt:", activeRows_}, {"Toplam kayıt:", totalRows_}, {"Sorunlu kayıt:", problemRows_}};
  for (int i = 0; i < 3; ++i) {
    layout->addWidget(new QLabel(QString::fromUtf8(counts[i].first), panel1_), 1, 2 * i);
    layout->addWidget(counts[i].second, 1, 2 * i + 1);
  }
  // The search and the switches on the first line, the counts on the next.
  auto* switches = new QHBoxLayout;
  switches->addWidget(MakeSearch(panel1_, "DBEdit32", false));
  switches->addWidget(
      MakeRadioGroup(panel1_, "RadioGroup3", " Veri girişi ", {"Açık", "Kapalı"}, entryGroup_, false));
  switches->addWidget(MakeRadioGroup(panel1_, "RadioGroup2", " Boş satır nereye eklensin ", {"Araya", "Sona"},
                                     placementGroup_, false));
  switches->addWidget(MakeSortGroup(panel1_, " Sırala ", false), 1);
  layout->addLayout(switches, 0, 0, 1, 8);
  placementGroup_->button(1)->setChecked(true);
  connect(entryGroup_, &QButtonGroup::idClicked, this, &TFilkyukler::RadioGroup3Click);
  layout->addWidget(usbLabel_, 1, 6);
  onlySelected_ = MakeButton(panel1_, "BitBtnSadeceSecili", QText(core::kOnlySelectedOrigins));
  layout->addWidget(onlySelected_, 1, 7);

  auto* buttons = MakeButtonRow(
      panel1_,
      {{"BitBtn4", "Denetle-hata belirle", "Bütün satırlar denetlenir", [this] { BitBtn4Click(); }},
       {"BitBtn2", "Aktif satırı sil", "Seçili satır silinir", [this] { BitBtn2Click(); }},
       {"BitBtn8", "Tüm kayıtları sil", "Listenin tamamı silinir", [this] { BitBtn8Click(); }},
       {"Button1", "Rektörlükten gelen matrahı oku",
        "Matrahları sıfırlar, rektörlükten gelen matrahları USB bellekten okur", [this] { Button1Click(); }},
       {"BitBtn24", "VRÜBS den oku", "İlk yükler VRÜBS Excel dosyasından okunur", [this] { BitBtn24Click(); }},
       {"BitBtn11", "Yazdır", "Liste yazdırılır", [this] { BitBtn11Click(); }},
       {"BitBtn1", "Çık", "Pencere kapatılır", [this] { BitBtn1Click(); }}});
  layout->addWidget(buttons, 2, 0, 1, 8);

  progress_ = MakeProgressBar(panel1_);
  layout->addWidget(progress_, 3, 0, 1, 8);
  return panel1_;
}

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
      palette.setColor(QPalette::Base,
                       ColourOf(*core::DayMarkColour(d == 6 ? core::kSaturday : core::kHoliday)));
      edit->setPalette(palette);
    }
  }
  return box;
}

void TFilkyukler::BuildProblemPanel(QWidget* host) {
  problemPanel_ = new QGroupBox(QString::fromUtf8("Denetle-hata belirle"), host);
  problemPanel_->setObjectName(QStringLiteral("GroupBox1"));
  auto* layout = new QGridLayout(problemPanel_);
  panelErrors_ = MakeLabel(problemPanel_, "Label43", QStringLiteral("0"));
  panelWarnings_ = MakeLabel(problemPanel_, "Label45", QStringLiteral("0"));
  layout->addWidget(new QLabel(QString::fromUtf8("Hata:"), problemPanel_), 0, 0);
  layout->addWidget(panelErrors_, 0, 1);
  layout->addWidget(new QLabel(QString::fromUtf8("Uyarı:"), problemPanel_), 0, 2);
  layout->addWidget(panelWarnings_, 0, 3);
  layout->addWidget(new QLabel(QString::fromUtf8("Kişiye gitmek için satırı tıklayın"), problemPanel_), 1, 0, 1, 4);
  problems_ = MakeProblemTable(problemPanel_, "Sicil", "AÇIKLAMA", 220);
  problems_->verticalHeader()->hide();
  QPalette red = problems_->palette();
  red.setColor(QPalette::Text, Qt::red);
  problems_->setPalette(red);
  connect(problems_, &QTableWidget::cellClicked, this, [this] { ValueListEditor1Click(); });
  layout->addWidget(problems_, 2, 0, 1, 4);
  auto* close = MakeButton(problemPanel_, "BitBtn3", QString::fromUtf8("Kapat"), QString::fromUtf8("Liste kapatılır"));
  auto* print = MakeButton(problemPanel_, "BitBtn7", QString::fromUtf8("Yazdır"), QString::fromUtf8("Yazdır"));
  connect(close, &QPushButton::clicked, this, &TFilkyukler::BitBtn3Click);
  connect(print, &QPushButton::clicked, this, &TFilkyukler::BitBtn7Click);
  layout->addWidget(print, 3, 0, 1, 2);
  layout->addWidget(close, 3, 2, 1, 2);
  problemPanel_->hide();

}

void TFilkyukler::OpenTables() {
  table1_.Close();
  table1_.SetConnectionString(store::BuildConnectionString(options_.workFolder, options_.workDatabase));
  table1_.SetTableName(core::kInitialLoadTable);
  table1_.SetIndexFieldNames("Sirano");
  table1_.SetFiltered(false);
  table1_.Open();
  OpenRegister(options_.workFolder);
}

void TFilkyukler::ShowOpened() {
  const core::InitialLoadTexts texts = core::InitialLoadTextsOf(options_.anaveriler, options_.calendar,
                                                                options_.workDatabase);
  setWindowTitle(QText(texts.windowCaption));
  captionLabels_[0]->setText(QText(texts.universityFaculty));
  captionLabels_[1]->setText(QText(texts.monthName));
  captionLabels_[2]->setText(QText(texts.budgetYear));
  captionLabels_[3]->setText(QText(texts.loadLabel));
  captionLabels_[4]->setText(QText(texts.heading));
  originCaption_->setText(QText(core::OriginCaption(core::OriginSwitchesOf(options_.anaveriler))));
  search_->setText(QText(core::SharedValues().SearchedSurname.str()));
  ShowCounts();
  ShowCurrent();
  ShowUsbLabel();
  CheckAllRows(true);
  scroll_->verticalScrollBar()->setValue(0);
  dataEntryOpened_ = false;
  // An empty list is there to be filled: data entry starts open, new rows at the end.
  const bool empty = table1_.IsEmpty();
  entryGroup_->button(empty ? 0 : 1)->setChecked(true);
  if (empty) placementGroup_->button(1)->setChecked(true);
}

bool TFilkyukler::TaxBaseGate() const {
  // Before the second month no base of earlier months can exist.
  if (taxBaseEditable_ && options_.calendar.AccrualMonth >= 2 && DataEntryOpen()) return true;
  core::TurkishMessageBox(core::kDataEntryClosed, "UYARI:", "TamamUyarı1");
  return false;
}

void TFilkyukler::ShowCounts() {
  const int rows = table1_.Active() ? table1_.RecordCount() : 0;
  activeRows_->setText(QString::number(rows));
  totalRows_->setText(QString::number(rows));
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

void TFilkyukler::ShowUsbLabel() {
  usbLabel_->setText(QText(core::LookForUsbDisk()));
}

void TFilkyukler::ShowStatusBar() const {
  if (TFBORVEK2000* main = TFBORVEK2000::Instance()) main->UpdateStatusBar();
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

int TFilkyukler::CheckAllRows(bool weeklySum) {
  if (Inserting() || !StoredRowWithStaffNumber()) return 0;
  BitBtn3Click();
  const bool finished = RunCheck([&] {
    checks_ = std::make_unique<core::InitialLoadChecks>(options_.anaveriler, core::RegisterLookupOf(lookupTable_));
    checks_->CheckAllRows(table1_, weeklySum, TaskProgress(progress_));
  });
  if (!finished) return 1;
  for (const auto& line : checks_->Lines()) AddProblem(line.key, line.message);
  const core::CheckListCounts counts = core::CountCheckListLines(problemLines_);
  problemRows_->setText(QString::number(counts.errors + counts.warnings));
  if (counts.errors + counts.warnings > 0) {
    ShowProblems();
    problems_->selectRow(0);
    ValueListEditor1Click();
  } else {
    Button3Click();
  }
  core::SharedValues().ErrorFlag = counts.errors + counts.warnings;
  originCaption_->setText(QText(core::OriginCaption(core::OriginSwitchesOf(options_.anaveriler))));
  return counts.errors;
}

void TFilkyukler::FillProblemList() { FillProblemTable(problems_, problemLines_, " "); }

void TFilkyukler::ClearProblems() {
  problemLines_.clear();
  problemStaff_.clear();
  problems_->setRowCount(0);
  panelErrors_->setText(QStringLiteral("0"));
  panelWarnings_->setText(QStringLiteral("0"));
  ShowBesideList(listAndProblems_, problemPanel_, false);
}

bool TFilkyukler::AddProblem(const std::string& key, const std::string& message) {
  if (!problemStaff_.insert(core::StaffNumberOfKey(key)).second) return false;
  problemLines_.push_back({key, message});
  FillProblemList();
  return true;
}

void TFilkyukler::ShowProblems() {
  const core::CheckListCounts counts = core::CountCheckListLines(problemLines_);
  panelErrors_->setText(QString::number(counts.errors));
  panelWarnings_->setText(QString::number(counts.warnings));
  if (counts.errors + counts.warnings == 0) return;
  QApplication::beep();
  ShowBesideList(listAndProblems_, problemPanel_, true);
  problems_->setFocus();
}

void TFilkyukler::SelectLecturer(const std::string& Sicilno) {
  if (Sicilno.empty() || Inserting() || !table1_.Active()) return;
  try {
    table1_.Locate("Sicilno", Sicilno);
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
  }
}

void TFilkyukler::Reload() {
  ReopenList();
  ShowCounts();
  ShowCurrent();
  ShowStatusBar();
}

bool TFilkyukler::Showing() const { return isVisible(); }

bool TFilkyukler::BeforeNewRow() {
  BitBtn3Click();
  return true;
}

core::AddLecturerOutcome TFilkyukler::FillNewRow(const core::Record& hocalarRow) {
  return core::AddLecturerToNewRow(table1_, hocalarRow, newRowKey_);
}

void TFilkyukler::AfterNewRow() {
  ShowStatusBar();
  ShowCurrent();
}

std::string TFilkyukler::DeleteRowQuestion(const core::Record& row) const {
  return core::DeleteInitialLoadQuestion(row);
}

std::string TFilkyukler::WhereToType(const std::string&) const { return core::kInitialLoadTypeAbove; }

void TFilkyukler::BitBtn2Click() {
  if (!EntryGate() || !StoredRowWithStaffNumber() || !DeleteCurrentRow()) return;
  Reload();
  dbEdits_[kSurnameEdit]->setFocus();
}

void TFilkyukler::BitBtn8Click() {
  if (!EntryGate() || !StoredRowWithStaffNumber()) return;
  TintForDeleting(true);
  setWindowOpacity(150.0 / 255.0);
  if (core::TurkishMessageBox(core::DeleteAllInitialLoadsQuestion(table1_.RecordCount()), "UYARI:",
                              "EvetHayırUyarı2") == "E" &&
      core::TypedWordConfirms(core::TurkishInputBox("SON UYARI:", "SİL yazarak onaylayınız"), "SİL")) {
    try {
      core::DeleteAllInitialLoads(table1_, TaskProgress(progress_));
    } catch (const std::exception& failure) {
      ShowStoreFailure(failure);
    }
  }
  setWindowOpacity(1.0);
  SortBy(0);
  Reload();
  TintForDeleting(false);
  scroll_->verticalScrollBar()->setValue(0);
}

void TFilkyukler::BitBtn4Click() {
  BitBtn3Click();
  if (!StoredRowWithStaffNumber()) return;
  CheckAllRows(true);
  grid_->setFocus();
}

void TFilkyukler::BitBtn3Click() {
  ClearProblems();
}

void TFilkyukler::BitBtn7Click() {
  platform::CurrentTextPrinter().PrintLines(
      core::CheckListPrintLines(core::kInitialLoadProblemHeading, core::kInitialLoadProblemDashes, problemLines_),
      core::kInitialLoadProblemHeading);
}

void TFilkyukler::BitBtn11Click() {
  if (Inserting()) return;
  CheckAllRows(true);
  ShowBesideList(listAndProblems_, problemPanel_, false);
  try {
    platform::CurrentTextPrinter().PrintLines(core::InitialLoadPrintLines(table1_), "İLK YÜKLER");
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
  }
}

void TFilkyukler::Button1Click() {
  if (!EntryGate()) return;
  BitBtn3Click();
  if (!StoredRowWithStaffNumber()) return;
  const int errors = CheckAllRows(false);
  const core::CheckListCounts counts = core::CountCheckListLines(problemLines_);
  if (errors > 0) {
    setWindowOpacity(150.0 / 255.0);
    core::TurkishMessageBox("Hataları gidermeden MATRAH okutamazsınız", "HATA:", "TamamHata1");
    setWindowOpacity(1.0);
    return;
  }
  if (counts.warnings > 0 &&
      core::TurkishMessageBox("Uyarılar var. Devam edeyim mi?", "SORU:", "EvetHayırSoru2") != "E") {
    return;
  }
  ShowBesideList(listAndProblems_, problemPanel_, false);
  core::TaxBaseImportHooks hooks;
  hooks.showLabel = [this](const std::string& label) {
    usbLabel_->setText(QText(core::UsbLabelText(label)));
  };
  hooks.busy = [this](bool on) {
    SetPanel1Enabled(!on);
    busy_ = on;
  };
  hooks.progress = TaskProgress(progress_);
  core::ImportTaxBases(table1_, core::CurrentVolumeProvider(), hooks);
  ShowCurrent();
}

void TFilkyukler::BitBtn24Click() {
  std::string path, date;
  core::FindExcelFile(options_.workFolder, path, date);
  if (path.empty()) {
    core::TurkishMessageBox(core::kWorkbookMissing, "UYARI:", "TamamUyarı1");
    return;
  }
  if (!EntryGate()) return;
  if (table1_.RecordCount() != 0) {
    core::TurkishMessageBox(core::ImportNeedsAnEmptyList(table1_.RecordCount()), "UYARI:", "TamamUyarı1");
    return;
  }
  if (core::TurkishMessageBox(core::ImportQuestion(path, options_.anaveriler), "SORU:", "EvetHayırSoru2") != "E") {
    return;
  }
  workbook_ = path;
  BitBtn3Click();
  placementGroup_->button(1)->setChecked(true);
  SortBy(0);
  if (!openImport) return;
  SetPanel1Enabled(false);
  openImport(*this, this);
  SetPanel1Enabled(true);
}

void TFilkyukler::DataEntrySwitched(bool open) {
  if (open) return;
  taxBaseEditable_ = false;
  ShowCurrent();
}

void TFilkyukler::ValueListEditor1Click() {
  int line = problems_->currentRow();
  if (line < 0 && problems_->rowCount() > 0) line = 0;
  if (line < 0 || line >= static_cast<int>(problemLines_.size())) return;
  SelectLecturer(core::StaffNumberOfKey(problemLines_[static_cast<std::size_t>(line)].key));
}

void TFilkyukler::Timer1Timer() {
  blinkRed_ = !blinkRed_;
  for (QLabel* label : {eveLabel_, republicLabel_}) {
    SetTextColour(label, core::RgbOf(blinkRed_ ? core::PaintColour::Red : core::PaintColour::Black));
  }
}

bool TFilkyukler::ReadyToClose() {
  auto& values = core::SharedValues();
  if (values.ErrorFlag != 999) {
    if (StoredRowWithStaffNumber()) {
      if (!model_->PostRow()) return false;
      if (dataEntryOpened_) CheckAllRows(true);
      if (values.ErrorFlag != 0 && !LeaveWithProblems()) return false;
    } else {
      values.ErrorFlag = 1;
    }
  }
  timer1_->stop();
  return true;
}

bool TFilkyukler::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == eveLabel_ || watched == republicLabel_) && event->type() == QEvent::MouseButtonRelease) {
    // In a lesson month the clerk may quiet the reminder once the loads are in.
    if (options_.anaveriler.Get("YukTuru") == core::kLessonLoadType) {
      if (timer1_->isActive()) {
        timer1_->stop();
        blinkRed_ = true;
        Timer1Timer();
      } else {
        timer1_->start();
      }
    }
    return true;
  }
  if ((watched == totalRows_ || watched == problemRows_) && event->type() == QEvent::MouseButtonRelease) {
    if (watched == totalRows_) {
      Reload();
    } else {
      BitBtn4Click();
    }
    return true;
  }
  if (auto* edit = qobject_cast<BoundEdit*>(watched)) {
    const int i = edit->property("tag").toInt();
    if (event->type() == QEvent::FocusOut && !closing_) CheckCellOnLeaving(edit);
    if (i == kTaxBaseEdit && event->type() == QEvent::MouseButtonRelease && !taxBaseEditable_ && !Inserting()) {
      // A click on the base opens it for typing: the clerk means to change it.
      taxBaseEditable_ = true;
      entryGroup_->button(0)->setChecked(true);
      RadioGroup3Click(0);
      edit->setToolTip(QString::fromUtf8(core::kTaxBaseHint));
      ShowCurrent();
    }
  }
  return ListTaskWindow::eventFilter(watched, event);
}

}  // namespace ui
