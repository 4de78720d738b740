// The master-data window's frame: its creation, the page switch with what
// leaving and showing each page does, closing, and what the pages share.
// Each page's controls and clicks are in a file of its own (ana_*_page.cpp).
#include "ui/ana_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/master_data/calendar.h"
#include "core/base/date_routines.h"
#include "core/master_data/holiday_file.h"
#include "core/master_data/master_data.h"
#include "core/master_data/master_data_pages.h"
#include "core/base/message_box.h"
#include "core/files/program_home.h"
#include "core/base/record.h"
#include "core/master_data/signatories.h"
#include "core/run/startup.h"
#include "core/run/working_files.h"
#include "platform/viewer.h"
#include "ui/ana_window_p.h"
#include "ui/controls.h"
#include "ui/hoca_denetle.h"
#include "ui/main_window.h"
#include "ui/record_binder.h"
#include "ui/table_model.h"

namespace ui {

namespace {

// QPointer becomes null once the dialog is destroyed, so ShowModal then makes a new window instead
// of reusing a dangling pointer.
QPointer<TFAna> gInstance;

}  // namespace

// ---- what the pages share (ana_window_p.h)

void Say(const core::PayRateMessage& message) { core::TurkishMessageBox(message.text, message.title, message.spec); }

// Both caption and visibility come from the engine's state, so a state with visible false hides a
// warning shown earlier.
void ShowWarningButton(QPushButton* button, const core::WarningButton& state) {
  button->setText(QText(state.caption));
  button->setVisible(state.visible);
}

// With NoFocus a click on the button never takes the focus from the box being typed in, so no
// focus-leaving step runs because of it.
QPushButton* WarningButton(QWidget* parent, const char* name) {
  QPushButton* button = MakeButton(parent, name, QString());
  button->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
  button->setFocusPolicy(Qt::NoFocus);
  button->hide();
  return button;
}

QGroupBox* Group(QWidget* parent, const char* name, const char* caption) {
  auto* box = new QGroupBox(QText(caption), parent);
  box->setObjectName(QText(name));
  return box;
}

// The id is the one the button group reports for this button, so callers compare ids rather than
// keep the radio pointers.
QRadioButton* Radio(QGroupBox* box, QButtonGroup* group, QLayout* layout, const char* caption, int id) {
  auto* radio = new QRadioButton(QText(caption), box);
  group->addButton(radio, id);
  layout->addWidget(radio);
  return radio;
}

// AdjustToContents makes the combo resize whenever its items change, which is why FormShow refills
// the file list only when it differs.
QComboBox* Combo(QWidget* parent, const char* name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QText(name));
  combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  return combo;
}

// A closed table or one without rows gives a default Record, so callers need not check first that
// a working file is open.
core::Record MasterRecord(const store::Table& anaveriler) {
  if (!anaveriler.Active() || anaveriler.IsEmpty()) return {};
  return core::Record::FromTable(anaveriler);
}

// ---- creation

TFAna::LecturerImportOpener& TFAna::DefaultLecturerImportOpener() {
  // One opener is made on the first call and shared; the constructor copies it into
  // openLecturerImport, so setting it after a window exists does not reach that window.
  static LecturerImportOpener opener;
  return opener;
}

TFAna* TFAna::Instance() { return gInstance.data(); }

// Only the first call builds the window, with owner as its parent; later calls ignore programHome
// and reuse the same dialog.
void TFAna::ShowModal(QWidget* owner, const std::string& programHome) {
  if (!gInstance) gInstance = new TFAna(programHome, owner);
  ExecTaskWindow(*gInstance, owner);
}

// anaveriler_ refers to the shared main tables' record in place, so the window edits that record
// directly and depends on those tables staying alive.
TFAna::TFAna(std::string programHome, QWidget* parent)
    : QDialog(parent),
      openLecturerImport(DefaultLecturerImportOpener()),
      programHome_(std::move(programHome)),
      anaveriler_(core::MainTables().Table2) {
  setObjectName(QStringLiteral("FAna"));
  // The main window is looked up when the switch runs, not at construction, so one created after
  // this dialog is still used.
  switchWorkingFile = [this] {
    if (TFBORVEK2000* main = TFBORVEK2000::Instance()) return main->OpenWorkingDatabase();
    return core::OpenWorkingDatabase(core::MainTables(), core::SharedValues(), programHome_);
  };
  binder_ = std::make_unique<RecordBinder>(anaveriler_);
  FormCreate();
}

TFAna::~TFAna() {
  // The focus moving while the pages go must not reach a bracket table that is gone.
  disconnect(qApp, nullptr, this, nullptr);
  hocalar_.Close();
  // The lecturer list outlives this dialog and its callbacks capture this, so they are cleared
  // before the dialog is gone.
  if (TFHocaDenetle* list = TFHocaDenetle::Instance()) {
    list->locateLecturer = nullptr;
    list->keepClear = nullptr;
  }
}

// Every edit made here is kept in boundEdits_ so RefreshControls can redraw them all together.
BoundEdit* TFAna::Edit(QWidget* parent, const char* name, const char* field, bool readOnly) {
  auto* edit = new BoundEdit(anaveriler_, field, parent);
  edit->setObjectName(QText(name));
  edit->setReadOnly(readOnly);
  boundEdits_.push_back(edit);
  return edit;
}

void TFAna::FormCreate() {
  setWindowTitle(QText(core::kMasterDataCaption));
  QVBoxLayout* layout = MakeScrollingContent(this, scroll_, "ScrollBox1");
  QWidget* content = layout->parentWidget();

  auto* top = new QHBoxLayout;
  header_ = MakeLabel(content, "LabelBaslik");
  QFont bold = header_->font();
  bold.setBold(true);
  header_->setFont(bold);
  top->addWidget(header_, 1);
  auto* help = MakeButton(content, "BitBtn2", QText("Yardım"), QText("Yardım sayfasını görüntüler"));
  connect(help, &QPushButton::clicked, this, [help] { ShowHelpFor(help); });
  auto* quit = MakeButton(content, "BitBtn1", QText("Çık"), QText("Ana veriler kaydedilir, pencere kapatılır"));
  connect(quit, &QPushButton::clicked, this, &TFAna::BitBtn1Click);
  top->addWidget(help);
  top->addWidget(quit);
  layout->addLayout(top);

  pages_ = new QTabWidget(content);
  pages_->setObjectName(QStringLiteral("PageControl1"));
  // The build order fixes the tab indexes that kFirst to kLecturers and kMasterDataPageCaptions
  // rely on; the about page is sixth and has no leave or show step.
  QWidget* built[] = {BuildFirstPage(),      BuildInstitutionPage(), BuildBudgetPage(),
                      BuildTaxHolidayPage(), BuildLecturerPage(),    BuildAboutPage()};
  for (std::size_t i = 0; i < std::size(built); ++i) {
    // Index 0 becomes TabSheet1 and the about page TabSheet6.
    built[i]->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
    pages_->addTab(built[i], QText(core::kMasterDataPageCaptions[i]));
  }
  layout->addWidget(pages_, 1);
  // Connected only after the tabs are added, because adding the first tab already changes the
  // current index and would run PageChanged during construction.
  connect(pages_, &QTabWidget::currentChanged, this, &TFAna::PageChanged);

  clock_ = new QTimer(this);
  clock_->setObjectName(QStringLiteral("Timer1"));
  // A one-second tick for the clock labels; PageShown starts it on the budget page.
  clock_->setInterval(1000);
  connect(clock_, &QTimer::timeout, this, &TFAna::ShowClock);
  KeepLabelsWhole(content);

  // Matches index 0, which the tab widget holds after construction.
  currentPage_ = kFirst;
}

void TFAna::FitToScreen() {
  // The register shows every column without scrolling sideways where the
  // screen allows; the widths are known once its rows are read.
  int gridWidth = 0;
  // The width sum is only meaningful after OpenRegister has read the rows, which is why this runs
  // from FormShow and not from FormCreate.
  for (int c = 0; c < registerModel_->columnCount(); ++c) gridWidth += registerGrid_->columnWidth(c);
  registerGrid_->setMinimumWidth(gridWidth + 64);
  // The window never reaches past the screen's work area; the scroll box
  // shows what does not fit.
  QWidget* content = scroll_->widget();
  // Example: a content hint of 852×1144 becomes 900×1200; on a 1920×1040 work area it is cut to
  // 900×1040, and the scroll box shows the rest.
  QSize size = content->sizeHint().expandedTo(content->minimumSizeHint()) + QSize(48, 56);
  // With no primary screen the size is left unbounded.
  if (const QScreen* screen = QApplication::primaryScreen()) size = size.boundedTo(screen->availableSize());
  resize(size);
  // Centred on the small main window, a tall window would start above the
  // screen or end below it.
  KeepOnScreen(this);
}

QWidget* TFAna::BuildAboutPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* about = MakeWrappingLabel(
      page, "LabelHakkinda",
      QText("BORVEK2000\n\n"
            "Öğretim elemanlarının aylık ek ders ücretlerini hesaplar; ücret çizelgesi, bordro ve banka listesini "
            "hazırlar, banka ve vergi matrahı dosyalarını USB belleğe yazar.\n\n"
            "Ana veriler sayfalarında sırasıyla çalışma dosyası, öğretim türü ve ücret katsayıları; kurum ve "
            "yetkililer; bütçe ayı ve yılı; vergi dilimleri, tatiller ve sınav haftaları; öğretim elemanları "
            "girilir. Her sayfadan çıkılırken girilenler denetlenir ve kaydedilir.\n\n"
            "Kayalan Vareli Üniversitesi - Ror Izizirovi Varozizod"));
  about->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  layout->addWidget(about);
  return page;
}

// ---- showing, pages, closing

void TFAna::showEvent(QShowEvent* event) {
  // Spontaneous shows come from the window system, such as restoring a minimised window; only a
  // show made by the program reruns FormShow and resets the pages.
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TFAna::FormShow() {
  auto& values = core::SharedValues();
  if (TFHocaDenetle* list = TFHocaDenetle::Instance()) {
    // Set again at every show; the list uses them to move the open register to a staff number and
    // to ask which rows are in sight.
    list->locateLecturer = [this](const std::string& staffNumber) {
      if (hocalar_.Active()) hocalar_.Locate("Sicilno", staffNumber, {true, false});
    };
    list->keepClear = [this] { return registerGrid_->RowsInSight(); };
  }
  {
    // Blocked so that going back to the remembered page runs no leave or show steps.
    const QSignalBlocker quiet(pages_);
    pages_->setCurrentIndex(currentPage_);
  }
  RefreshHeader();
  values.ErrorFlag = 0;
  checks_ = {};
  {
    const QSignalBlocker quiet(fileCombo_);
    QStringList files;
    for (const std::string& item : core::FillDataFileList(values.WorkFolder)) files << QText(item);
    // The list as it stands is left alone: a combo sized to its items lays
    // its page out again once they change, and the page is drawn twice.
    QStringList shown;
    // The current items are compared as a whole; a list that is the same in content and order is
    // left untouched.
    for (int i = 0; i < fileCombo_->count(); ++i) shown << fileCombo_->itemText(i);
    if (files != shown) {
      fileCombo_->clear();
      fileCombo_->addItems(files);
    }
    fileCombo_->setEditText(QText(core::OpenWorkingFileText(values)));
  }
  // The combo's working file is opened before the register, and data entry is then switched off,
  // so every show starts with the register read-only.
  BitBtn3Click();
  OpenRegister();
  SetDataEntry(false);
  dataEntryOpened_ = false;
  // The size is computed once per window; later shows keep whatever size the window has.
  if (!fitted_) {
    fitted_ = true;
    FitToScreen();
  }
  scroll_->verticalScrollBar()->setValue(0);
}

int TFAna::ActivePage() const { return pages_->currentIndex(); }

void TFAna::SetActivePage(int page) { pages_->setCurrentIndex(page); }

void TFAna::PageChanged(int page) {
  // currentPage_ follows the tab even when the steps below are skipped, so the next real switch
  // knows which page it leaves.
  const int left = currentPage_;
  currentPage_ = page;
  scroll_->verticalScrollBar()->setValue(0);
  // closing_ is set by CloseQuery around its own switches, whose checks it runs itself.
  if (closing_ || left == page) return;
  PageLeft(left);
  PageShown(page);
}

void TFAna::PageLeft(int page) {
  if (TFHocaDenetle* list = TFHocaDenetle::Instance()) list->hide();
  // Leaving the first page opens the file its combo names.
  if (page == kFirst && !FileOpen()) BitBtn3Click();
  // With no open file the clerk is warned and nothing is stored, but the switch is not undone:
  // PageShown still runs for the new page.
  if (!FileOpen()) {
    core::TurkishMessageBox(core::kFileNotOpened, "UYARI:", "TamamUyarı1");
    return;
  }
  // Posting first stores the left page's typing even when the step for that page changes nothing.
  PostMaster();
  RefreshHeader();
  auto& values = core::SharedValues();
  switch (page) {
    case kInstitution: {
      TermClicked();
      core::Record record = MasterRecord(anaveriler_);
      // The engine returns a name only when the faculty must change; then the record is edited and
      // posted a second time.
      if (auto faculty = core::FacultyNameAfterLeaving(record.Get("Fakulteadi"), core::kInstitutionUnitCode)) {
        anaveriler_.Edit();
        anaveriler_.SetText("Fakulteadi", *faculty);
        PostMaster();
      }
      break;
    }
    case kBudget: {
      // Only the fields to change come back; an empty set writes nothing, but the accrual calendar
      // and status bar are rebuilt at every leave.
      const core::Record changes = core::BudgetPageLeaveChanges(MasterRecord(anaveriler_), core::kInstitutionUnitCode,
                                                                core::AllowedYears(core::CurrentClock()));
      if (!changes.Fields().empty()) {
        anaveriler_.Edit();
        changes.WriteTo(anaveriler_);
        PostMaster();
      }
      core::RebuildAccrualCalendar(core::MainTables(), values, core::AccrualCalendar());
      if (TFBORVEK2000* main = TFBORVEK2000::Instance()) main->UpdateStatusBar();
      break;
    }
    case kTaxHoliday:
      LoadTypeCheck();
      core::WriteHolidayFile(values.WorkFolder, MasterRecord(anaveriler_));
      CheckHolidayPeriods(true);
      break;
    // A half-typed register row is stored; unlike in CloseQuery, a refusal does not stop the
    // switch.
    case kLecturers: registerModel_->PostRow(); break;
    default: break;
  }
}

void TFAna::PageShown(int page) {
  switch (page) {
    case kFirst: DBEdit35Exit(); break;
    case kInstitution:
      // The institution, tax and lecturer pages stop the clock.
      clock_->stop();
      if (anaveriler_.Active() && !anaveriler_.IsEmpty()) {
        anaveriler_.Edit();
        anaveriler_.SetText("Universiteadi", core::kUniversityName);
        // Each combo left blank takes its first item, and activated is emitted so whatever is
        // connected handles it as a pick by the clerk.
        for (QComboBox* combo : {faculty_, signatories_[0], signatories_[1], signatories_[2]}) {
          if (combo->currentText().isEmpty() && combo->count() > 0) {
            combo->setCurrentIndex(0);
            emit combo->activated(0);
          }
        }
      }
      TeachingYearClicked();
      break;
    case kBudget:
      // Filled at once instead of a second later at the first tick.
      ShowClock();
      clock_->start();
      RebuildDayList();
      break;
    case kTaxHoliday:
      clock_->stop();
      CheckHolidayPeriods(true);
      LoadTypeCheck();
      // The page switch itself put the focus into the first bracket edit;
      // the stamp-tax check or the first date taking it on is not the clerk
      // leaving the table.
      checkingBrackets_ = true;
      DBEdit41Exit();
      // The focus moves only when that edit exists.
      if (firstRamazanDate_) firstRamazanDate_->setFocus();
      checkingBrackets_ = false;
      break;
    case kLecturers:
      clock_->stop();
      LecturerPageShown();
      break;
    default: break;
  }
}

void TFAna::PostMaster() {
  // With no working file there is nothing to post; a store failure becomes a message instead of an
  // exception, so leaving or closing goes on.
  if (!anaveriler_.Active() || anaveriler_.IsEmpty()) return;
  try {
    anaveriler_.Edit();
    anaveriler_.Post();
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
  }
}

void TFAna::RefreshHeader() {
  const core::MasterDataHeader header =
      core::HeaderOf(MasterRecord(anaveriler_), core::SharedValues().WorkDatabase.str());
  setWindowTitle(QText(header.caption));
  header_->setText(QText(header.label));
  {
    // Blocked so setting the spin boxes here is not taken as the clerk stepping month or year.
    const QSignalBlocker quietMonth(monthUpDown_);
    const QSignalBlocker quietYear(yearUpDown_);
    monthUpDown_->setValue(header.monthPosition);
    yearUpDown_->setValue(header.yearPosition);
  }
  // Stays -1 until the first refresh.
  teachingTypeItem_ = core::TeachingTypeItemOf(MasterRecord(anaveriler_));
}

void TFAna::RefreshControls() {
  for (BoundEdit* edit : boundEdits_) edit->ShowField();
  binder_->Show();
}

void TFAna::BitBtn1Click() { close(); }

// Escape calls reject; routing it through close() makes Escape pass through closeEvent's checks.
void TFAna::reject() { close(); }

void TFAna::closeEvent(QCloseEvent* event) {
  // The title-bar close does what "Çık" does.
  if (TFHocaDenetle* list = TFHocaDenetle::Instance()) list->hide();
  SetDataEntry(false);
  // Only a warning: the window still closes if CloseQuery agrees.
  if (core::ReligiousHolidaysUndefined(MasterRecord(anaveriler_))) {
    core::TurkishMessageBox("Dini bayram tatilleri tanımlanmadı", "UYARI:", "TamamUyarı1");
  }
  if (!CloseQuery()) {
    // Ignoring the event keeps the window open.
    event->ignore();
    return;
  }
  event->accept();
  // A dialog shown with exec() ends its loop only through done(); it is
  // hidden, not freed, and shows again at the next "-Ana veriler".
  QDialog::done(QDialog::Accepted);
}

bool TFAna::CloseQuery() {
  platform::ClosePdfViewer();
  PostMaster();
  if (!FileOpen()) {
    core::TurkishMessageBox(core::kFileNotOpened, "UYARI:", "TamamUyarı1");
    return false;
  }
  auto& values = core::SharedValues();
  core::WriteHolidayFile(values.WorkFolder, MasterRecord(anaveriler_));
  // The register checks run only when it was opened for entry since the last show.
  if (dataEntryOpened_ && hocalar_.Active()) {
    {
      // closing_ keeps this switch from running the register page's own leave and show steps.
      closing_ = true;
      SetActivePage(kLecturers);
      closing_ = false;
    }
    // A row being typed is stored before the register closes; one the file
    // refuses keeps the window open with its message.
    if (!registerModel_->PostRow()) return false;
    // The check fills the error list; when the list is visible afterwards, an "H" answer keeps the
    // window open.
    DenetleClick();
    TFHocaDenetle* list = TFHocaDenetle::Instance();
    if (list && list->isVisible()) {
      if (core::TurkishMessageBox("Öğretim elemanları bilgilerinde Hata/Uyarı var, çıkayım mı?",
                                  "SORU:", "EvetHayırSoru2") == "H") {
        return false;
      }
      list->hide();
    }
  }
  LoadTypeCheck();
  // The holiday check runs only if nothing is flagged yet, and its error count is added to the
  // flag.
  if (values.ErrorFlag == 0) {
    clock_->stop();
    values.ErrorFlag += core::CheckHolidays(core::CalendarMasterDataFrom(MasterRecord(anaveriler_))).errors;
  }
  // Returning to the first page here means the next show starts there without leave checks.
  closing_ = true;
  SetActivePage(kFirst);
  closing_ = false;
  hocalar_.Close();
  dataEntryOpened_ = false;
  return true;
}

bool TFAna::eventFilter(QObject* watched, QEvent* event) {
  // The first page is asked first; an event neither page answers goes to QDialog.
  if (const std::optional<bool> answered = FirstPageEvent(watched, event)) return *answered;
  if (const std::optional<bool> answered = LecturerPageEvent(watched, event)) return *answered;
  return QDialog::eventFilter(watched, event);
}

// ---- the pages' checks

void TFAna::ShowMessages(const std::vector<core::PayRateMessage>& messages) {
  // Shown in order, each in its own message box.
  for (const auto& message : messages) Say(message);
}

// The shared flag is overwritten with the checks' value, whereas CloseQuery adds to it.
void TFAna::ApplyErrorFlag() { core::SharedValues().ErrorFlag = checks_.ErrorFlag(); }

}  // namespace ui
