// The initial-loads window's frame: its creation and the layout of its
// controls (the captions with the origins, the control pane, the problem
// panel beside the list), the half days' reminders, the opening, closing, and
// the window's own clicks. The list, the current lecturer's panel and the
// buttons are in files of their own (ilkyukler_*.cpp).
#include "ui/ilkyukler_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/pay/daily_cells.h"
#include "core/lists/initial_load_list.h"
#include "core/base/message_box.h"
#include "core/pay/recalculation.h"
#include "core/files/removable_disk.h"
#include "platform/mount_watcher.h"
#include "ui/controls.h"
#include "ui/ilkyukler_window_p.h"
#include "ui/table_model.h"

namespace ui {

// Opens on core::CurrentWorkingMonth().
TFilkyukler::TFilkyukler(QWidget* parent) : TFilkyukler(core::CurrentWorkingMonth(), parent) {}

TFilkyukler::TFilkyukler(Options options, QWidget* parent)
    : ListTaskWindow(parent), openImport(DefaultInitialLoadImportOpener()), options_(std::move(options)) {
  setObjectName(QStringLiteral("Filkyukler"));
  // FormCreate runs only after options_ is set, because it reads the master data and the calendar
  // from it.
  FormCreate();
}

TFilkyukler::~TFilkyukler() = default;

void TFilkyukler::FormCreate() {
  move(10, 10);
  BuildControls();
  FinishLayout();

  // The origin switches mirror the master data. The "only selected" button shows only when at
  // least one origin is off.
  const core::OriginSwitches switches = core::OriginSwitchesOf(options_.anaveriler);
  for (std::size_t i = 0; i < originSwitches_.size(); ++i) originSwitches_[i]->setChecked(switches.on[i]);
  onlySelected_->setVisible(!switches.AllOn());

  // The half days of the month: their loads are easily forgotten.
  const core::MonthCalendar& calendar = options_.calendar;
  const bool eve = calendar.FeastEveDay != 0;
  const bool republic = calendar.RepublicDayEve != 0;
  // k takes the values 0, 2, 1, 3. The values below 2 follow the eve, the others follow 29
  // October's eve. For example, with FeastEveDay non-zero and RepublicDayEve 0, edits 7 and 8 and
  // captions 0 and 1 are shown, while edits 9 and 10 and captions 2 and 3 are hidden.
  for (int i = 0; i < 2; ++i) {
    for (int k : {i, 2 + i}) {
      const bool shown = k < 2 ? eve : republic;
      dbEdits_[static_cast<std::size_t>(kFirstHalfDayEdit + k)]->setVisible(shown);
      halfDayCaptions_[static_cast<std::size_t>(k)]->setVisible(shown);
    }
  }
  eveLabel_->setVisible(eve);
  republicLabel_->setVisible(republic);
  // The blinking starts whenever either half day falls in the month. Each reminder box is shown
  // once, when the window is created.
  if (eve || republic) timer1_->start();
  if (eve) core::TurkishMessageBox(core::kEveReminder, "UYARI:", "TamamUyarı1");
  if (republic) core::TurkishMessageBox(core::kRepublicEveReminder, "UYARI:", "TamamUyarı1");

  // The USB label is refreshed whenever the system's mounts change, not only when the window
  // opens.
  mountWatcher_ = new platform::MountWatcher(this);
  connect(mountWatcher_, &platform::MountWatcher::mountsChanged, this, [this] { ShowUsbLabel(); });
}

void TFilkyukler::BuildControls() {
  // The grid and the problem panel are built into the content widget that holds the scrolling
  // layout.
  QVBoxLayout* layout = BuildScrollingContent();
  QWidget* content = layout->parentWidget();
  layout->addWidget(BuildHeader());
  layout->addWidget(BuildPanel1());
  // The current-row panel must be built before BindNewRowControls below, which reads
  // dbEdits_[kSurnameEdit]. The list and the problem panel must exist before the splitter takes
  // grid_ and problemPanel_.
  layout->addWidget(BuildCurrentRowPanel());

  BuildList(content);
  BuildProblemPanel(content);
  // The problems beside the list: never over its rows.
  listAndProblems_ = MakeListBesidePanel(grid_, problemPanel_, "SplitterListe");
  layout->addWidget(listAndProblems_, 1);
  BindNewRowControls(content, dbEdits_[kSurnameEdit], "Nereden geliyor?");
  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  // Every 600 ms Timer1Timer runs, for as long as the timer is active.
  timer1_->setInterval(600);
  connect(timer1_, &QTimer::timeout, this, &TFilkyukler::Timer1Timer);
}

QWidget* TFilkyukler::BuildHeader() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  const char* names[] = {"LabelUniversite", "LabelAy", "LabelYil", "LabelYuk", "LabelBaslik"};
  // captionLabels_ keeps the order university, month, year, load, heading, which ShowOpened relies
  // on. The heading (index 4) is bold and spans the top row, and indexes 0 to 3 fill the second
  // row.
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
  // Each origin takes one row: its disabled switch in column 0 and its disabled item in column 1.
  // Both only display the master data.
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
  // The origins box sits in column 4, beside all four caption rows. Column 3 takes the spare
  // width.
  grid->addWidget(origins, 0, 4, 4, 1);
  grid->setColumnStretch(3, 1);
  return box;
}

QWidget* TFilkyukler::BuildPanel1() {
  panel1_ = new QWidget;
  panel1_->setObjectName(QStringLiteral("Panel1"));
  panel1_->setMouseTracking(true);
  // The panel is watched by this window's eventFilter. The total and problem counts are watched
  // too, so clicking them reloads the list or checks it.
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
  // The counts go in row 1 as caption and value pairs in columns 0 to 5. The USB label takes
  // column 6 and the "only selected" button column 7.
  for (int i = 0; i < 3; ++i) {
    layout->addWidget(new QLabel(QString::fromUtf8(counts[i].first), panel1_), 1, 2 * i);
    layout->addWidget(counts[i].second, 1, 2 * i + 1);
  }
  // The search and the switches on the first line, the counts on the next.
  auto* switches = new QHBoxLayout;
  switches->addWidget(MakeSearch(panel1_, "DBEdit32", false));
  switches->addWidget(MakeRadioGroup(panel1_, "RadioGroup3", " Veri girişi ", {"Açık", "Kapalı"}, entryGroup_, false));
  switches->addWidget(
      MakeRadioGroup(panel1_, "RadioGroup2", " Boş satır nereye eklensin ", {"Araya", "Sona"}, placementGroup_, false));
  switches->addWidget(MakeSortGroup(panel1_, " Sırala ", false), 1);
  layout->addLayout(switches, 0, 0, 1, 8);
  // New rows go at the end by default (id 1, "Sona"). Only clicks on the entry group reach
  // RadioGroup3Click.
  placementGroup_->button(1)->setChecked(true);
  connect(entryGroup_, &QButtonGroup::idClicked, this, &TFilkyukler::RadioGroup3Click);
  layout->addWidget(usbLabel_, 1, 6);
  onlySelected_ = MakeButton(panel1_, "BitBtnSadeceSecili", QText(core::kOnlySelectedOrigins));
  layout->addWidget(onlySelected_, 1, 7);

  auto* buttons = MakeButtonRow(
      panel1_, {{"BitBtn4", "Denetle-hata belirle", "Bütün satırlar denetlenir", [this] { BitBtn4Click(); }},
                {"BitBtn2", "Aktif satırı sil", "Seçili satır silinir", [this] { BitBtn2Click(); }},
                {"BitBtn8", "Tüm kayıtları sil", "Listenin tamamı silinir", [this] { BitBtn8Click(); }},
                {"Button1", "Rektörlükten gelen matrahı oku",
                 "Matrahları sıfırlar, rektörlükten gelen matrahları USB bellekten okur", [this] { Button1Click(); }},
                {"BitBtn24", "VRÜBS den oku", "İlk yükler VRÜBS Excel dosyasından okunur", [this] { BitBtn24Click(); }},
                {"BitBtn11", "Yazdır", "Liste yazdırılır", [this] { BitBtn11Click(); }},
                {"BitBtn1", "Çık", "Pencere kapatılır", [this] { BitBtn1Click(); }}});
  // The button row fills row 2 and the progress bar row 3, across all eight columns.
  layout->addWidget(buttons, 2, 0, 1, 8);

  progress_ = MakeProgressBar(panel1_);
  layout->addWidget(progress_, 3, 0, 1, 8);
  return panel1_;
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
  // Problem lines are drawn in red without row numbers. Clicking a cell goes to
  // ValueListEditor1Click.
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
  // The panel starts hidden; ShowProblems shows it when there are problems.
  problemPanel_->hide();
}

void TFilkyukler::ShowOpened() {
  const core::InitialLoadTexts texts =
      core::InitialLoadTextsOf(options_.anaveriler, options_.calendar, options_.workDatabase);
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
  // The whole list is checked each time the window is shown.
  CheckAllRows(true);
  scroll_->verticalScrollBar()->setValue(0);
  // Cleared so that ReadyToClose re-checks all rows only if data entry is opened again after this
  // showing.
  dataEntryOpened_ = false;
  // An empty list is there to be filled: data entry starts open, new rows at the end.
  const bool empty = table1_.IsEmpty();
  // An empty list opens with data entry on (id 0) and new rows at the end; otherwise data entry
  // starts off. setChecked emits no idClicked, so RadioGroup3Click does not run here.
  entryGroup_->button(empty ? 0 : 1)->setChecked(true);
  if (empty) placementGroup_->button(1)->setChecked(true);
}

void TFilkyukler::ShowUsbLabel() { usbLabel_->setText(QText(core::LookForUsbDisk())); }

bool TFilkyukler::Showing() const { return isVisible(); }

// When ErrorFlag is 999, the whole check is skipped. Otherwise, if a stored row has a staff
// number: a failed post keeps the window open, the rows are re-checked if data entry was opened,
// and any remaining ErrorFlag asks LeaveWithProblems. With no such row, ErrorFlag becomes 1. The
// timer stops only when closing goes ahead.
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
  // A click on either half-day label is consumed even outside a lesson month. In a lesson month,
  // stopping the timer sets blinkRed_ and runs one last tick by hand; another click starts the
  // blinking again.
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
  // Clicks on the total count reload the list; clicks on the problem count run the full check.
  // Either click is consumed.
  if ((watched == totalRows_ || watched == problemRows_) && event->type() == QEvent::MouseButtonRelease) {
    if (watched == totalRows_) {
      Reload();
    } else {
      BitBtn4Click();
    }
    return true;
  }
  // The tag property holds the edit's index in dbEdits_. Events on the edits are not consumed and
  // still reach the base class.
  if (auto* edit = qobject_cast<BoundEdit*>(watched)) {
    const int i = edit->property("tag").toInt();
    // A cell is checked when focus leaves it, but not while the window is closing.
    if (event->type() == QEvent::FocusOut && !closing_) CheckCellOnLeaving(edit);
    // The base opens for typing only once, because taxBaseEditable_ stays true, and never while a
    // row is being inserted.
    if (i == kTaxBaseEdit && event->type() == QEvent::MouseButtonRelease && !taxBaseEditable_ && !Inserting()) {
      // A click on the base opens it for typing: the clerk means to change it.
      taxBaseEditable_ = true;
      entryGroup_->button(0)->setChecked(true);
      // setChecked emits no idClicked, so the data-entry handler is called by hand.
      RadioGroup3Click(0);
      edit->setToolTip(QString::fromUtf8(core::kTaxBaseHint));
      ShowCurrent();
    }
  }
  return ListTaskWindow::eventFilter(watched, event);
}

}  // namespace ui
