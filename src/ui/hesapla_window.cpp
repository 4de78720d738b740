#include "ui/hesapla_window.h"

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
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/pay/hesapla_texts.h"
#include "core/tables/lecturer_fields.h"
#include "core/base/message_box.h"
#include "core/tables/panel_colours.h"
#include "core/files/removable_disk.h"
#include "core/run/startup.h"
#include "core/base/text_routines.h"
#include "platform/text_printer.h"
#include "platform/viewer.h"
#include "report/hesapla_printouts.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "ui/table_model.h"

namespace ui {

namespace {


std::optional<QColor> ColourOf(const std::optional<core::Rgb>& c) {
  if (!c) return std::nullopt;
  return ui::ColourOf(*c);
}

// The paint of a row of the lecturer list, from the four fields it depends on.
core::RowPaint PaintOfRow(const store::Table& table, int row, int accrualMonth) {
  return core::RowPaintOf(table.RowText(row, "Kontrol"), table.RowText(row, "Matrahi"), table.RowText(row, "Ucret"),
                          table.RowText(row, "Ucretzamli"), accrualMonth);
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  return MakeButton(parent, name, QString::fromUtf8(caption));
}

// A caption and its counter side by side, so a number never stands alone.
QWidget* Counter(QWidget* parent, const char* caption, QLabel* value) {
  auto* box = new QWidget(parent);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new QLabel(QString::fromUtf8(caption), box));
  row->addWidget(value, 1);
  return box;
}

}  // namespace

std::function<void(TFHesapla&)>& TFHesapla::DefaultRemovableDiskOpener() {
  static std::function<void(TFHesapla&)> opener;
  return opener;
}

namespace {

}  // namespace

TFHesapla::TFHesapla(QWidget* parent) : TFHesapla(core::CurrentWorkingMonth(), parent) {}

TFHesapla::TFHesapla(Options options, QWidget* parent)
    : QDialog(parent), openRemovableDisk(DefaultRemovableDiskOpener()), options_(std::move(options)) {
  setObjectName(QStringLiteral("FHesapla"));
  engine_ = std::make_unique<core::Recalculation>(core::Recalculation::Setup{options_}, core::SharedValues());
  FormCreate();
}

// The list and its model go before the engine's table they read.
TFHesapla::~TFHesapla() {
  delete grid_;
  delete model_;
}

void TFHesapla::FormCreate() {
  move(20, 20);
  BuildControls();
  // On a screen smaller than this the window takes the whole work area
  // (with the desktop's title bar); the list shows what room is left.
  resize(1400, 900);
  KeepOnScreen(this);

  const core::OriginSwitches& switches = engine_->Switches();
  for (std::size_t i = 0; i < originSwitches_.size(); ++i) originSwitches_[i]->setChecked(switches.on[i]);
  onlySelected_->setVisible(!switches.AllOn());
  for (const auto& line : core::ConditionLines(options_.anaveriler)) conditions_->addItem(QText(line));

  if (engine_->ExamWeekMissingAtCreate()) {
    QApplication::beep();
    closeAtOnce_ = true;
  }
  FillCalendarGrid();
  // The window comes up before its start-up builds the month (see showEvent): until then its
  // controls have nothing to act on.
  SetPanel1Enabled(false);
  // The stick is looked for again whenever the clerk comes back to the
  // program (after plugging it in, say). Activation by the program's own
  // message boxes does not count: a warning about a protected stick would
  // otherwise come back every time it is closed.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive && isVisible() && !busy_) FormActivate();
  });
}

void TFHesapla::BuildControls() {
  QVBoxLayout* layout = MakeScrollingContent(this, scroll_);
  layout->setSpacing(4);
  QWidget* content = layout->parentWidget();
  layout->addWidget(BuildHeader());
  layout->addWidget(BuildPanel1());
  layout->addWidget(BuildCurrentRowPanel());

  const int accrualMonth = options_.calendar.AccrualMonth;
  model_ = new TableModel(engine_->LecturerTable(), core::LecturerGridColumns(options_.calendar), this);
  model_->SetPainter([this, accrualMonth](const store::Table& table, int row, int column) {
    const std::string& field = model_->Columns()[static_cast<std::size_t>(column)].field;
    return core::LecturerCellColours(field, PaintOfRow(table, row, accrualMonth), options_.calendar);
  });
  model_->SetHint([](const store::Table& table, int row, int column) {
    return column == 4 ? core::VerdictHint(table.RowText(row, "Kontrol")) : std::string();  // the check field
  });
  auto* listSide = new QWidget(content);
  auto* gridRow = new QHBoxLayout(listSide);
  gridRow->setContentsMargins(0, 0, 0, 0);
  grid_ = new TableGrid(model_, listSide);
  grid_->setObjectName(QStringLiteral("DBCtrlGrid1"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->whereToType = [](int) { return std::string(core::kComputationTakesNoTyping); };
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Day captions stand on two lines: the day and its weekday.
  grid_->horizontalHeader()->setMinimumHeight(2 * grid_->fontMetrics().height() + 8);
  grid_->SetMinimumRows(8);
  // A lecturer's staff number and name stay beside his days and totals as they scroll.
  grid_->KeepColumnsInSight(model_->ColumnOf("Soyadi") + 1);
  connect(model_, &TableModel::currentRowChanged, this, [this] { ShowCurrent(); });
  grid_->installEventFilter(this);
  gridRow->addWidget(grid_, 1);
  auto* printTable = Button(listSide, "BitBtn11", "Yazdır");
  printTable->setToolTip(QString::fromUtf8("Yazdır"));
  connect(printTable, &QPushButton::clicked, this, &TFHesapla::BitBtn11Click);
  gridRow->addWidget(printTable, 0, Qt::AlignTop);
  // The panels of the check beside the list: never over its rows.
  splitter_ = MakeListBesidePanel(listSide, BuildSidePanels(content), "SplitterListe");
  layout->addWidget(splitter_, 1);
  KeepLabelsWhole(content);
}

QWidget* TFHesapla::BuildHeader() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(2);
  universityLabel_ = MakeLabel(box, "LabelUniversite");
  monthLabel_ = MakeLabel(box, "LabelAy");
  yearLabel_ = MakeLabel(box, "LabelYil");
  loadLabel_ = MakeLabel(box, "LabelYuk");
  headingLabel_ = MakeLabel(box, "LabelBaslik");
  originCaption_ = MakeLabel(box, "LabelOgretimElemanlari");
  auto* labels = new QHBoxLayout;
  for (QLabel* label : {universityLabel_, monthLabel_, yearLabel_, loadLabel_}) labels->addWidget(label, 1);
  grid->addLayout(labels, 0, 0, 1, 3);
  grid->addWidget(headingLabel_, 1, 0, 1, 3);
  grid->addWidget(originCaption_, 2, 0, 1, 3);

  // The month's calendar, the conditions of the computation and the origins
  // side by side.
  calendarGrid_ = new QTableWidget(3, 31, box);
  calendarGrid_->setObjectName(QStringLiteral("StringGrid1"));
  calendarGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  calendarGrid_->horizontalHeader()->hide();
  calendarGrid_->verticalHeader()->hide();
  calendarGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  calendarGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Narrow days, never shortened to "...": the weekday's two letters fit.
  calendarGrid_->setTextElideMode(Qt::ElideNone);
  const int dayWidth = fontMetrics().horizontalAdvance(QStringLiteral("Ça")) + 7;
  calendarGrid_->horizontalHeader()->setMinimumSectionSize(dayWidth);
  calendarGrid_->horizontalHeader()->setDefaultSectionSize(dayWidth);
  calendarGrid_->verticalHeader()->setDefaultSectionSize(20);
  calendarGrid_->setFixedSize(31 * dayWidth + 4, 3 * 20 + 4);
  grid->addWidget(calendarGrid_, 3, 0, Qt::AlignTop);

  conditions_ = new QListWidget(box);
  conditions_->setObjectName(QStringLiteral("ListBox1"));
  conditions_->setToolTip(QString::fromUtf8("Hesap bu koşullara göre yapılıyor"));
  conditions_->setFixedHeight(110);
  conditions_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("3.vergi dilimi: 230000-580000, %27")));
  grid->addWidget(conditions_, 3, 1);

  // Each origin: the master data's switch and the current lecturer's mark.
  auto* radioGroup2 = new QGroupBox(box);
  radioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
  auto* originLayout = new QGridLayout(radioGroup2);
  originLayout->setContentsMargins(6, 2, 6, 2);
  originLayout->setVerticalSpacing(0);
  const char* checkNames[] = {"CheckBoxFi", "CheckBoxUdf", "CheckBoxSidu", "CheckBoxSddu", "CheckBoxD"};
  for (std::size_t i = 0; i < originSwitches_.size(); ++i) {
    originSwitches_[i] = new QCheckBox(radioGroup2);
    originSwitches_[i]->setObjectName(QString::fromUtf8(checkNames[i]));
    originSwitches_[i]->setEnabled(false);  // set in the master data, shown here
    originSwitches_[i]->setToolTip(QText(std::string(core::kOrigins[i].code) + ": ana verilerde seçilir"));
    originItems_[i] = new QRadioButton(QText(std::string(core::kOrigins[i].item)), radioGroup2);
    originItems_[i]->setEnabled(false);
    originLayout->addWidget(originSwitches_[i], static_cast<int>(i), 0);
    originLayout->addWidget(originItems_[i], static_cast<int>(i), 1);
  }
  grid->addWidget(radioGroup2, 3, 2);
  grid->setColumnStretch(1, 1);
  return box;
}

QWidget* TFHesapla::BuildPanel1() {
  panel1_ = new QWidget;
  panel1_->setObjectName(QStringLiteral("Panel1"));
  panel1_->setMouseTracking(true);
  panel1_->installEventFilter(this);
  auto* layout = new QGridLayout(panel1_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setVerticalSpacing(2);

  // The buttons, the search and the order on one line.
  auto* actions = new QHBoxLayout;
  bitBtn2_ = Button(panel1_, "BitBtn2", "Denetle-hata belirle");
  bitBtn8_ = Button(panel1_, "BitBtn8", "Rapor/USB");
  bitBtn3_ = Button(panel1_, "BitBtn3", "Çık");
  auto* help = Button(panel1_, "BitBtn26", "Yardım");
  connect(bitBtn2_, &QPushButton::clicked, this, &TFHesapla::BitBtn2Click);
  connect(bitBtn8_, &QPushButton::clicked, this, &TFHesapla::BitBtn8Click);
  connect(bitBtn3_, &QPushButton::clicked, this, &TFHesapla::BitBtn3Click);
  connect(help, &QPushButton::clicked, this, [help] { ShowHelpFor(help); });
  for (QPushButton* button : {bitBtn2_, bitBtn8_, bitBtn3_, help}) actions->addWidget(button);

  search_ = new QLineEdit(panel1_);
  search_->setObjectName(QStringLiteral("DBEdit78"));
  search_->setMaxLength(25);
  search_->setMinimumWidth(fontMetrics().horizontalAdvance(QString(10, QLatin1Char('W'))));
  search_->installEventFilter(this);
  connect(search_, &QLineEdit::textChanged, this,
          [](const QString& text) { core::SharedValues().SearchedSurname = text.toStdString(); });
  auto* find = Button(panel1_, "Button1", "BUL");
  connect(find, &QPushButton::clicked, this, &TFHesapla::Button1Click);
  actions->addSpacing(12);
  actions->addWidget(search_);
  actions->addWidget(find);

  auto* radioGroup1 = new QGroupBox(panel1_);
  radioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  auto* sortLayout = new QHBoxLayout(radioGroup1);
  sortLayout->setContentsMargins(6, 0, 6, 0);
  auto* sortGroup = new QButtonGroup(radioGroup1);
  for (std::size_t i = 0; i < sortItems_.size(); ++i) {
    sortItems_[i] = new QRadioButton(QText(std::string(core::kSortItems[i])), radioGroup1);
    sortGroup->addButton(sortItems_[i], static_cast<int>(i));
    sortLayout->addWidget(sortItems_[i]);
  }
  sortItems_[0]->setChecked(true);
  connect(sortGroup, &QButtonGroup::idClicked, this, &TFHesapla::RadioGroup1Click);
  actions->addSpacing(12);
  actions->addWidget(radioGroup1, 1);
  layout->addLayout(actions, 0, 0);

  allRowsLabel_ = MakeLabel(panel1_, "LabelKayitSayisi");
  activeRowsLabel_ = MakeLabel(panel1_, "LabelAktifSayisi");
  totalLabel_ = MakeLabel(panel1_, "LabelToplam");
  problemCount_ = MakeLabel(panel1_, "LabelSorunSayisi");
  errorCount_ = MakeLabel(panel1_, "LabelHataSayisi");
  warningCount_ = MakeLabel(panel1_, "LabelUyariSayisi");
  dayRecordProblems_ = MakeLabel(panel1_, "LabelHataVeyaUyari", QString::fromUtf8(core::kDayRecordProblemsLabel));
  dayRecordProblems_->setStyleSheet(QStringLiteral("color: red"));
  dayRecordProblems_->hide();
  dayRecordCounters_ = MakeLabel(panel1_, "LabelGiTRBSayaclari");
  usbLabel_ = MakeLabel(panel1_, "LabelUsb");
  allRowsLabel_->setToolTip(QString::fromUtf8("Kayıtlı kişi sayısı"));
  activeRowsLabel_->setToolTip(QString::fromUtf8("Listeye alınan kişi sayısı"));
  problemCount_->setToolTip(QString::fromUtf8("Hata ve uyarı sayısı"));
  errorCount_->setToolTip(QString::fromUtf8("Hata sayısı"));
  warningCount_->setToolTip(QString::fromUtf8("Uyarı sayısı"));
  totalLabel_->setToolTip(QString::fromUtf8("Ayın toplam ek ders ücreti"));
  // A click on the counters checks again, as the button does.
  for (QLabel* counter : {problemCount_, errorCount_, warningCount_}) counter->installEventFilter(this);
  // The counters on the next line, the day records' and the origins' notes last.
  auto* counters = new QHBoxLayout;
  counters->setSpacing(3 * fontMetrics().averageCharWidth());
  counters->addWidget(Counter(panel1_, core::kAllRowsCaption, allRowsLabel_));
  counters->addWidget(Counter(panel1_, core::kActiveRowsCaption, activeRowsLabel_));
  counters->addWidget(Counter(panel1_, core::kProblemsCaption, problemCount_));
  counters->addWidget(Counter(panel1_, core::kErrorsCaption, errorCount_));
  counters->addWidget(Counter(panel1_, core::kWarningsCaption, warningCount_));
  counters->addWidget(Counter(panel1_, core::kTotalCaption, totalLabel_), 1);
  counters->addWidget(dayRecordProblems_);
  counters->addWidget(usbLabel_);
  layout->addLayout(counters, 1, 0);
  auto* notes = new QHBoxLayout;
  notes->addWidget(dayRecordCounters_, 1);
  onlySelected_ = Button(panel1_, "BitBtnSadeceSecili", core::kOnlySelectedOrigins);
  notes->addWidget(onlySelected_);
  layout->addLayout(notes, 2, 0);

  progress_ = MakeProgressBar(panel1_);
  layout->addWidget(progress_, 3, 0);
  return panel1_;
}

QWidget* TFHesapla::BuildCurrentRowPanel() {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("DBCtrlGrid1Panel"));
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(1);
  grid->setVerticalSpacing(1);
  personLabel_ = MakeLabel(box, "LabelKisi");
  grid->addWidget(personLabel_, 0, 0, 1, 16);
  loadColumnLabel_ = MakeLabel(box, "LabelYukBasligi");
  grid->addWidget(loadColumnLabel_, 0, 16, 1, 16);
  store::Table& table = engine_->LecturerTable();
  const QFontMetrics metrics = fontMetrics();
  for (int i = 0; i < 78; ++i) {
    const std::string& field = core::BoundFields()[static_cast<std::size_t>(i)];
    auto* edit = new BoundEdit(table, field, box);
    edit->setObjectName(QStringLiteral("DBEdit%1").arg(i));
    edit->setReadOnly(true);
    edit->setProperty("tag", i);
    edit->setToolTip(QText(core::FieldCaption(field)));
    dbEdits_[static_cast<std::size_t>(i)] = edit;
  }
  // Whole values, never cut: the 11 digits of an identity number, the 26
  // characters of an IBAN, and names and titles of their full width.
  const auto wide = [&](int index, int characters) {
    dbEdits_[static_cast<std::size_t>(index)]->setMinimumWidth(
        metrics.horizontalAdvance(QString(characters, QLatin1Char('W'))) / 2 +
        metrics.horizontalAdvance(QString(characters, QLatin1Char('0'))) / 2 + 16);
  };
  const auto digits = [&](int index, int characters) {
    dbEdits_[static_cast<std::size_t>(index)]->setMinimumWidth(
        metrics.horizontalAdvance(QStringLiteral("TR") + QString(characters, QLatin1Char('0'))) + 16);
  };
  digits(77, 11);  // VergiKimlikNo
  digits(76, 24);  // Banno: "TR" and 24 digits
  digits(5, 12);   // Bankano
  for (int index : {2, 3, 4}) wide(index, 14);
  wide(1, 5);
  digits(6, 8);  // Matrahi
  // Each box under its caption: identity and bank on the first line, the days
  // of both loads under their day numbers, the totals and amounts last.
  const auto caption = [box](int index) {
    return MakeLabel(box, "", QText(core::FieldCaption(core::BoundFields()[static_cast<std::size_t>(index)])));
  };
  auto* identity = new QGridLayout;
  identity->setHorizontalSpacing(2);
  identity->setVerticalSpacing(1);
  const int head[] = {1, 2, 3, 4, 0, 5, 6, 76, 77};
  for (int k = 0; k < 9; ++k) {
    const int index = head[k];
    identity->addWidget(caption(index), 0, k);
    identity->addWidget(dbEdits_[static_cast<std::size_t>(index)], 1, k);
  }
  identity->setColumnStretch(4, 1);  // the check message takes what is left
  grid->addLayout(identity, 1, 0, 2, 32);
  grid->addWidget(MakeLabel(box, "LabelTeorik", QString::fromUtf8("Teorik")), 4, 0);
  grid->addWidget(MakeLabel(box, "LabelDiger", QString::fromUtf8("Diğer")), 5, 0);
  // A day holds "2+1" at most, or a record's letter and its load.
  const int dayWidth = metrics.horizontalAdvance(QStringLiteral("2+1")) + 10;
  for (int d = 1; d <= 31; ++d) {
    for (int i : {6 + d, 37 + d}) dbEdits_[static_cast<std::size_t>(i)]->setMinimumWidth(dayWidth);
    grid->addWidget(MakeLabel(box, "", QString::number(d)), 3, d, Qt::AlignCenter);
    grid->addWidget(dbEdits_[static_cast<std::size_t>(6 + d)], 4, d);
    grid->addWidget(dbEdits_[static_cast<std::size_t>(37 + d)], 5, d);
  }
  for (int k = 0; k < 7; ++k) {
    const int index = 69 + k;
    grid->addWidget(caption(index), 6, 1 + k * 4, 1, 4);
    grid->addWidget(dbEdits_[static_cast<std::size_t>(index)], 7, 1 + k * 4, 1, 4);
  }
  return box;
}

QWidget* TFHesapla::BuildSidePanels(QWidget* host) {
  side_ = new QWidget(host);
  side_->setObjectName(QStringLiteral("PanelDenetim"));
  auto* sideLayout = new QVBoxLayout(side_);
  sideLayout->setContentsMargins(0, 0, 0, 0);

  problemPanel_ = new QGroupBox(QString::fromUtf8("Denetle-hata belirle"), side_);
  problemPanel_->setObjectName(QStringLiteral("GroupBox1"));
  auto* layout = new QGridLayout(problemPanel_);
  panelErrors_ = MakeLabel(problemPanel_, "LabelPanelHata");
  panelWarnings_ = MakeLabel(problemPanel_, "LabelPanelUyari");
  auto* close = Button(problemPanel_, "BitBtn4", "Kapat");
  connect(close, &QPushButton::clicked, this, &TFHesapla::BitBtn4Click);
  problems_ = MakeProblemTable(problemPanel_, "Sicil Adı Soyadı", "Hata/Uyarı", 200);
  connect(problems_, &QTableWidget::cellClicked, this, [this] { ValueListEditor1Click(); });
  layout->addWidget(panelErrors_, 0, 0);
  layout->addWidget(panelWarnings_, 0, 1);
  layout->addWidget(close, 0, 2);
  auto* printProblems = Button(problemPanel_, "BitBtn7", "Yazdır");
  printProblems->setToolTip(QString::fromUtf8("Yazdır"));
  connect(printProblems, &QPushButton::clicked, this, &TFHesapla::BitBtn7Click);
  layout->addWidget(printProblems, 0, 3);
  layout->addWidget(problems_, 1, 0, 1, 4);
  problemPanel_->hide();
  sideLayout->addWidget(problemPanel_, 2);

  orphanPanel_ = new QGroupBox(QString::fromUtf8("UYARI: Hesapla listesinde olmayanlar"), side_);
  orphanPanel_->setObjectName(QStringLiteral("GroupBox2"));
  auto* orphanLayout = new QVBoxLayout(orphanPanel_);
  orphans_ = new QPlainTextEdit(orphanPanel_);
  orphans_->setObjectName(QStringLiteral("ilkYuklerdeOlmayanGitRB1"));
  orphans_->setReadOnly(true);
  auto* closeOrphans = Button(orphanPanel_, "BitBtn6", "Kapat");
  connect(closeOrphans, &QPushButton::clicked, this, &TFHesapla::BitBtn6Click);
  orphanLayout->addWidget(orphans_);
  auto* printOrphans = Button(orphanPanel_, "BitBtn1", "Yazdır");
  printOrphans->setToolTip(QString::fromUtf8("Yazdır"));
  connect(printOrphans, &QPushButton::clicked, this, &TFHesapla::BitBtn1Click);
  auto* orphanButtons = new QHBoxLayout;
  orphanButtons->addWidget(printOrphans);
  orphanButtons->addWidget(closeOrphans);
  orphanLayout->addLayout(orphanButtons);
  orphanPanel_->hide();
  sideLayout->addWidget(orphanPanel_, 1);
  return side_;
}

void TFHesapla::ShowSidePanels() {
  ShowBesideList(splitter_, side_, !problemPanel_->isHidden() || !orphanPanel_->isHidden());
}

void TFHesapla::FillCalendarGrid() {
  const core::MonthCalendar& calendar = options_.calendar;
  for (int d = 1; d <= 31; ++d) {
    const auto i = static_cast<std::size_t>(d - 1);
    const QString number = d <= calendar.DaysInAccrualMonth ? QString::number(d) : QString();
    calendarGrid_->setItem(0, d - 1, new QTableWidgetItem(number));
    calendarGrid_->setItem(1, d - 1, new QTableWidgetItem(QText(calendar.DayShortNames[i])));
    auto* mark = new QTableWidgetItem(QText(calendar.DayMarks[i]));
    if (auto colour = ColourOf(core::DayMarkColour(calendar.DayMarks[i]))) mark->setBackground(*colour);
    calendarGrid_->setItem(2, d - 1, mark);
  }
}

bool TFHesapla::FormShow() {
  if (formShown_) return !closeAtOnce_;
  // Closed before its start-up came round (the close box of a window just shown): nothing
  // is opened, built or asked on a window that is going away.
  if (closing_) return false;
  formShown_ = true;
  // Until the month is built nothing else may run, whatever the boxes of the opening let through.
  busy_ = true;
  if (closeAtOnce_) {
    QDialog::reject();
    return false;
  }
  orphanPanel_->hide();
  ShowSidePanels();
  // The captions and headings stand before the checks and the day records
  // speak: their messages name the month the clerk sees in the header.
  const core::HesaplaTexts& texts = engine_->Texts();
  originCaption_->setText(QText(core::OriginCaption(engine_->Switches())));
  setWindowTitle(QText(texts.windowCaption));
  universityLabel_->setText(QText(texts.universityFaculty));
  monthLabel_->setText(QText(texts.monthName));
  yearLabel_->setText(QText(texts.budgetYear));
  loadLabel_->setText(QText(texts.loadLabel));
  headingLabel_->setText(QText(texts.heading));
  search_->setText(QText(core::SharedValues().SearchedSurname.str()));
  loadColumnLabel_->setText(QText(texts.loadColumnHeading));
  dayRecordProblems_->hide();
  const core::OpenReport open = engine_->Open();
  if (!open.opened) {
    busy_ = false;
    closeAtOnce_ = true;
    if (open.beep) QApplication::beep();
    QDialog::reject();
    return false;
  }
  allRowsLabel_->setText(QString::number(open.allRows));
  activeRowsLabel_->setText(QString::number(open.activeRows));
  ShowDayRecordCounters(open.build);
  dayRecordProblems_->setVisible(open.dayRecordProblems);
  if (open.beep) QApplication::beep();

  BeforeRecalculation();
  AfterRecalculation(engine_->RecalculateAll(false, TaskProgress(progress_)));
  scroll_->verticalScrollBar()->setValue(0);
  return true;
}

void TFHesapla::ShowDayRecordCounters(const core::MonthBuildResult& build) {
  dayRecordCounters_->setText(QText(core::DayRecordCountersText(build.records)));
}

void TFHesapla::BeforeRecalculation() {
  busy_ = true;
  BitBtn4Click();
  SetPanel1Enabled(false);
  totalLabel_->setText(QStringLiteral("HATA"));
  totalLabel_->setStyleSheet(QStringLiteral("color: red"));
  QCoreApplication::processEvents();
}

void TFHesapla::AfterRecalculation(const core::RecalculationReport& report) {
  lastRecalculationFailed_ = report.failed;
  const store::Table& table = engine_->LecturerTable();
  const store::Table::Bookmark current = table.Active() ? table.GetBookmark() : 0;
  FillProblemTable(problems_, engine_->Problems().Lines(), "  ");
  problemCount_->setText(QString::number(report.errors + report.warnings));
  originCaption_->setText(QText(core::OriginCaption(engine_->Switches())));
  errorCount_->setText(QString::number(report.errors));
  warningCount_->setText(QString::number(report.warnings));
  panelErrors_->setText(QText(core::ProblemCountText("HATA", report.errors)));
  panelWarnings_->setText(QText(core::ProblemCountText("UYARI", report.warnings)));
  if (!engine_->OrphanLines().empty()) {
    QStringList text;
    for (const auto& line : engine_->OrphanLines()) text << QText(line);
    orphans_->setPlainText(text.join(QLatin1Char('\n')));
    orphanPanel_->show();
    ShowSidePanels();
  }
  bool located = false;
  if (report.errors + report.warnings > 0) {
    QApplication::beep();
    problemPanel_->show();
    ShowSidePanels();
    problems_->selectRow(0);
    ValueListEditor1Click();
    located = true;
  } else if (!search_->text().trimmed().isEmpty()) {
    if (auto row = engine_->FindSurname(search_->text().toStdString())) {
      GoToRow(*row);
      located = true;
    }
  }
  if (!located) GoToRow(std::max(0, table.RowOfBookmark(current)));
  if (!report.totalIsError) {
    totalLabel_->setText(QText(report.totalText));
    totalLabel_->setStyleSheet(QStringLiteral("color: black"));
  }
  SetPanel1Enabled(true);
  busy_ = false;
}

void TFHesapla::SetPanel1Enabled(bool on) {
  for (QWidget* child : panel1_->findChildren<QWidget*>()) child->setEnabled(on);
}

int TFHesapla::CurrentRow() const { return model_->CurrentRow(); }

void TFHesapla::GoToRow(int row) {
  if (row >= 0 && row < model_->rowCount()) model_->MoveTo(row);
  ShowCurrent();
}

void TFHesapla::ShowCurrent() {
  const store::Table& table = engine_->LecturerTable();
  const int row = table.Active() ? table.CurrentRow() : -1;
  if (row < 0) {
    personLabel_->clear();
    return;
  }
  const core::RowPaint paint = PaintOfRow(table, row, options_.calendar.AccrualMonth);
  for (int i = 0; i < 78; ++i) {
    QLineEdit* edit = dbEdits_[static_cast<std::size_t>(i)];
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, ui::ColourOf(core::FontOfControl(i, paint)));
    palette.setColor(QPalette::Base,
                     ColourOf(core::BaseOfControl(i, options_.calendar)).value_or(QColor(255, 255, 255)));
    edit->setPalette(palette);
  }
  const std::string kontrol = table.Text("Kontrol");
  dbEdits_[0]->setToolTip(kontrol != ">" ? QText(kontrol) : QText(core::FieldCaption("Kontrol")));
  personLabel_->setText(QText(core::CurrentPersonText(table.Text("Unvani"), table.Text("Adi"), table.Text("Soyadi"))));
  QPalette palette = personLabel_->palette();
  palette.setColor(QPalette::WindowText, ui::ColourOf(core::RgbOf(paint.header)));
  personLabel_->setPalette(palette);
  const auto origin = core::OriginItemOf(table.Text("NeredenGeliyor"));
  for (std::size_t i = 0; i < originItems_.size(); ++i) {
    originItems_[i]->setChecked(origin && static_cast<std::size_t>(*origin) == i);
  }
}

bool TFHesapla::Ready() const { return formShown_ && !busy_; }

void TFHesapla::BitBtn2Click() {
  if (!Ready()) return;
  sortItems_[0]->setChecked(true);
  RadioGroup1Click(0);
  BeforeRecalculation();
  AfterRecalculation(engine_->RecalculateAll(false, TaskProgress(progress_)));
}

void TFHesapla::BitBtn8Click() {
  if (!Ready()) return;
  sortItems_[0]->setChecked(true);
  BeforeRecalculation();
  const core::ReportRunReport run = engine_->ReportRun(
      TaskProgress(progress_), [this](bool faded) { setWindowOpacity(faded ? 150.0 / 255.0 : 1.0); },
      [this](const core::RecalculationReport& report) { AfterRecalculation(report); });
  if (run.decision != core::ReportRunDecision::Proceed) return;
  platform::ClosePdfViewer();
  BitBtn4Click();
  if (!openRemovableDisk) return;
  showMinimized();
  openRemovableDisk(*this);
  showNormal();
  FormActivate();
}

void TFHesapla::BitBtn3Click() {
  if (Ready()) reject();
}

void TFHesapla::reject() {
  if (busy_ || closing_) return;
  closing_ = true;
  platform::ClosePdfViewer();
  engine_->Close();
  QDialog::reject();
}

void TFHesapla::BitBtn4Click() {
  // The counters keep telling what the last check found: closing its list
  // changes nothing of that.
  problems_->setRowCount(0);
  problemPanel_->hide();
  ShowSidePanels();
}

void TFHesapla::BitBtn6Click() {
  orphans_->clear();
  engine_->ClearOrphanLines();
  orphanPanel_->hide();
  ShowSidePanels();
}

void TFHesapla::Button1Click() {
  if (!Ready()) return;
  if (auto row = engine_->FindSurname(search_->text().toStdString())) GoToRow(*row);
}

void TFHesapla::ValueListEditor1Click() {
  int line = problems_->currentRow();
  if (line < 0 && problems_->rowCount() > 0) line = 0;
  if (line < 0 || !problems_->item(line, 0)) return;
  if (auto row = engine_->RowOfProblemKey(problems_->item(line, 0)->text().toStdString())) GoToRow(*row);
}

void TFHesapla::RadioGroup1Click(int item) {
  if (!Ready()) {
    // A double click on the control pane enables it during a recalculation (or before the
    // start-up); the order of the rows being written must not change under it.
    sortItems_[static_cast<std::size_t>(engine_->SortOrder())]->setChecked(true);
    return;
  }
  if (item == engine_->SortOrder()) return;
  // The table keeps its cursor on the same lecturer through the new order.
  engine_->SelectSortOrder(item);
  ShowCurrent();
  dbEdits_[3]->setFocus();
}

void TFHesapla::BitBtn7Click() {
  std::vector<core::CheckListLine> lines;
  for (int i = 0; i < problems_->rowCount(); ++i) {
    const QTableWidgetItem* key = problems_->item(i, 0);
    const QTableWidgetItem* message = problems_->item(i, 1);
    lines.push_back({key ? key->text().toStdString() : std::string(),
                     message ? message->text().toStdString() : std::string()});
  }
  platform::CurrentTextPrinter().PrintLines(report::ProblemListPrintLines(lines), "HESAPLA HATA/UYARI");
}

void TFHesapla::BitBtn11Click() {
  if (!Ready()) return;
  BitBtn2Click();
  problemPanel_->hide();
  ShowSidePanels();
  // A table that could not be computed is not printed as if it had been.
  if (lastRecalculationFailed_) return;
  platform::CurrentTextPrinter().PrintLines(report::ComputationTablePrintLines(engine_->Rows()), "HESAPLA");
}

void TFHesapla::BitBtn1Click() {
  std::vector<std::string> lines;
  const QString text = orphans_->toPlainText();
  if (!text.isEmpty()) {
    for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(line.toStdString());
  }
  platform::CurrentTextPrinter().PrintLines(report::OrphanPrintLines(lines), "HESAPLA LİSTESİNDE OLMAYANLAR");
}

void TFHesapla::keyPressEvent(QKeyEvent* event) {
  // Escape cancels nothing here (the cells are never edited); it must not
  // close the window as a dialog's Escape would: only "Çık" and the close box do.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFHesapla::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!formShown_) {
    FormActivate();
    // The start-up asks and warns: the window is on the screen first. A click may come in
    // between; the controls wait for the start-up (Ready), and a window closed meanwhile
    // never runs it.
    QMetaObject::invokeMethod(this, [this] { FormShow(); }, Qt::QueuedConnection);
  }
}

void TFHesapla::FormActivate() {
  usbLabel_->setText(QText(core::LookForUsbDisk()));
  scroll_->verticalScrollBar()->setValue(0);
}

bool TFHesapla::eventFilter(QObject* watched, QEvent* event) {
  if (watched == panel1_) {
    if (event->type() == QEvent::MouseButtonDblClick) {
      SetPanel1Enabled(true);
      return true;
    }
    if (event->type() == QEvent::MouseMove) {
      panel1_->setToolTip(bitBtn3_->isEnabled() ? QString()
                                                : QString::fromUtf8("Çift tıklayarak bu panoyu aktif edebilirsiniz"));
    }
    return false;
  }
  if (watched == search_) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      const QString text = key->text();
      if (!text.isEmpty() && text.at(0).isPrint()) {
        search_->insert(QText(core::TurkishUpCaseChar(text.toStdString())));
        Button1Click();
        return true;
      }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
      Button1Click();
      return true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
      search_->selectAll();
    }
    return false;
  }
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    // Home and End go to the first and the last lecturer, not along the
    // fields of one; with Ctrl held the grid is left to itself.
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) && !(key->modifiers() & Qt::ControlModifier)) {
      GoToRow(key->key() == Qt::Key_Home ? 0 : model_->rowCount() - 1);
      return true;
    }
    return false;
  }
  if ((watched == problemCount_ || watched == errorCount_ || watched == warningCount_) &&
      event->type() == QEvent::MouseButtonRelease) {
    BitBtn2Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace ui
