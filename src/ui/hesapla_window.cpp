// The computation window's frame: its creation and the layout of its controls
// (the header with the month's calendar, the control pane, the check's panels
// beside the list), the opening with its first recalculation, closing, and
// the window's own keys and clicks. The list, the current lecturer's panel and
// the buttons are in files of their own (hesapla_*.cpp).
#include "ui/hesapla_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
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
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/pay/hesapla_texts.h"
#include "core/tables/lecturer_fields.h"
#include "core/files/removable_disk.h"
#include "core/base/text_routines.h"
#include "platform/viewer.h"
#include "ui/controls.h"
#include "ui/hesapla_window_p.h"
#include "ui/main_window.h"
#include "ui/table_model.h"

namespace ui {

namespace {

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

std::optional<QColor> ColourOf(const std::optional<core::Rgb>& c) {
  if (!c) return std::nullopt;
  return ui::ColourOf(*c);
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  return MakeButton(parent, name, QString::fromUtf8(caption));
}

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

  QWidget* listSide = BuildList(content);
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

void TFHesapla::SetPanel1Enabled(bool on) {
  for (QWidget* child : panel1_->findChildren<QWidget*>()) child->setEnabled(on);
}

bool TFHesapla::Ready() const { return formShown_ && !busy_; }

void TFHesapla::reject() {
  if (busy_ || closing_) return;
  closing_ = true;
  platform::ClosePdfViewer();
  engine_->Close();
  QDialog::reject();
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
    QMetaObject::invokeMethod(
        this, [this] { FormShow(); }, Qt::QueuedConnection);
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
