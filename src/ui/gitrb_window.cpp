// The duty/leave window's frame: its creation and the layout of its controls
// (the title, the control pane with the month filter, the list and the
// current record's panel), the opening, closing, and the window's own
// clicks. The list, the current record's panel and the buttons are in files
// of their own (gitrb_*.cpp).
#include "ui/gitrb_window.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/base/message_box.h"
#include "core/pay/month_omissions.h"
#include "core/pay/recalculation.h"
#include "ui/controls.h"
#include "ui/gitrb_window_p.h"
#include "ui/hata_uyari.h"
#include "ui/table_model.h"

namespace ui {

namespace {

// Set by ShowOpened once the tables are open; kFirstCaption is the title until then.
constexpr const char* kCaption = "Görev-İzin-Telafi-Rapor-Başka-KAVÜ: Ror Izizirovi Varozizod";
constexpr const char* kFirstCaption = "Görev-İzin-Telafi-Rapor-Başka bilgileri";
constexpr const char* kTitle = "EK DERS: Öğretim elemanı Görev-İzin-Telafi-Rapor-Başka bilgileri";
constexpr const char* kWindowHint =
    "Verdiğiniz bilgiler öğretim yılı-ayı ve türünden bağımsızdır. Yönetim kurulu kararları belli olunca hemen "
    "giriniz. İlgili  öğretim yılı-ayı ve türünde dikkate alınır.";

}  // namespace

// Opens with the options given by core::CurrentWorkingMonth().
TFGiTRB::TFGiTRB(QWidget* parent) : TFGiTRB(core::CurrentWorkingMonth(), parent) {}

TFGiTRB::TFGiTRB(Options options, QWidget* parent) : ListTaskWindow(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("FGiTRB"));
  // The accrual month comes from the main data when it can be read there, otherwise from the
  // calendar's budget year and accrual month.
  accrual_ = core::ReadAccrualMonth(options_.anaveriler)
                 .value_or(core::AccrualMonthOf{options_.calendar.BudgetYear, options_.calendar.AccrualMonth});
  // Runs last, so the controls are built with options_ and accrual_ already set.
  FormCreate();
}

// The check list may be a shared instance that lives past this window, and its callbacks point at
// this window, so they are cleared here.
TFGiTRB::~TFGiTRB() {
  if (hataUyari_) {
    hataUyari_->locateRecord = nullptr;
    hataUyari_->keepClear = nullptr;
  }
}

void TFGiTRB::FormCreate() {
  setWindowTitle(QString::fromUtf8(kFirstCaption));
  setToolTip(QString::fromUtf8(kWindowHint));
  move(10, 10);
  // The running check list of the day records takes this window's keys.
  hataUyari_ = TfHataUyari::Instance();
  // No shared check list: this window makes its own and owns it.
  if (!hataUyari_) {
    ownHataUyari_ = std::make_unique<TfHataUyari>();
    hataUyari_ = ownHataUyari_.get();
  }
  hataUyari_->SetKeyTitle("Sıra-Sicil-Soyad");
  hataUyari_->locateRecord = [this](const std::string& orderKey) { LocateRecord(orderKey); };
  BuildControls();
  // Set after BuildControls, as the lambda uses grid_, which the list's building creates.
  hataUyari_->keepClear = [this] { return grid_->RowsInSight(); };
  FinishLayout();
}

// The order is the order on screen: title, institution, control pane, current-row panel, list (the
// only part that stretches), progress bar and person label. The current-row panel is built before
// BindNewRowControls, which takes its surname edit.
void TFGiTRB::BuildControls() {
  QVBoxLayout* layout = BuildScrollingContent();
  QWidget* content = layout->parentWidget();

  auto* title = MakeLabel(content, "LabelBaslik", QString::fromUtf8(kTitle));
  QFont strong = title->font();
  strong.setBold(true);
  title->setFont(strong);
  layout->addWidget(title);
  institution_ = MakeLabel(content, "LabelKurum");
  layout->addWidget(institution_);
  layout->addWidget(BuildPanel1());
  layout->addWidget(BuildCurrentRowPanel());

  BuildList(content);
  layout->addWidget(grid_, 1);
  progress_ = MakeProgressBar(content);
  layout->addWidget(progress_);
  personLabel_ = MakePersonLabel(content);
  layout->addWidget(personLabel_);
  BindNewRowControls(content, dbEdits_[kSurnameEdit], "Nereden geliyor");
}

QWidget* TFGiTRB::BuildPanel1() {
  panel1_ = new QWidget;
  panel1_->setObjectName(QStringLiteral("Panel1"));
  panel1_->setMouseTracking(true);
  // This window's eventFilter sees the pane's events; problemRows_ gets the same further down.
  panel1_->installEventFilter(this);
  auto* layout = new QGridLayout(panel1_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setVerticalSpacing(2);

  // Sort, data entry, placement and the counts on the first line; the month
  // filter and the search on the next; the buttons last.
  layout->addWidget(MakeSortGroup(panel1_, "Sırala", false), 0, 0);
  auto* filter = new QGroupBox(QString::fromUtf8("Filtre"), panel1_);
  filter->setObjectName(QStringLiteral("RadioGroup2"));
  auto* filterLayout = new QGridLayout(filter);
  filterLayout->setVerticalSpacing(0);
  filterGroup_ = new QButtonGroup(filter);
  // Four filter radios with ids 0 to 3, the values RadioGroup2Click casts to a filter, in a
  // two-by-two grid (row i / 2, column i % 2). Only the first has text here; ShowOpened names the
  // others after the accrual month and budget year.
  for (int i = 0; i < 4; ++i) {
    auto* item = new QRadioButton(i == 0 ? QString::fromUtf8("Hepsini göster") : QString(), filter);
    item->setObjectName(QStringLiteral("RadioGroup2Item%1").arg(i));
    filterGroup_->addButton(item, i);
    filterLayout->addWidget(item, i / 2, i % 2);
  }
  filterGroup_->button(0)->setChecked(true);
  layout->addWidget(filter, 1, 0);
  auto* switches = new QHBoxLayout;
  switches->addWidget(MakeRadioGroup(panel1_, "RadioGroup3", "Veri girişi", {"Açık", "Kapalı"}, entryGroup_, false));
  switches->addWidget(
      MakeRadioGroup(panel1_, "RadioGroup4", "Boş satır nereye eklensin", {"Araya", "Sona"}, placementGroup_, false));
  layout->addLayout(switches, 0, 1);
  // The window starts with data entry closed ("Kapalı") and new rows placed at the end ("Sona").
  entryGroup_->button(1)->setChecked(true);
  placementGroup_->button(1)->setChecked(true);
  // idClicked passes the button's id, which is the filter's value.
  connect(filterGroup_, &QButtonGroup::idClicked, this, &TFGiTRB::RadioGroup2Click);
  connect(entryGroup_, &QButtonGroup::idClicked, this, &TFGiTRB::RadioGroup3Click);

  auto* counts = new QWidget(panel1_);
  auto* countLayout = new QGridLayout(counts);
  countLayout->setContentsMargins(0, 0, 0, 0);
  countLayout->setVerticalSpacing(0);
  totalRows_ = MakeLabel(counts, "LabelToplamKayit", QStringLiteral("0"));
  activeRows_ = MakeLabel(counts, "LabelAktifKayit", QStringLiteral("0"));
  problemRows_ = MakeLabel(counts, "LabelSorunluKayit", QStringLiteral("0"));
  problemRows_->setToolTip(QString::fromUtf8("Denetlemek için tıklayın"));
  problemRows_->installEventFilter(this);
  const std::pair<const char*, QLabel*> counters[] = {
      {"Toplam kayıt:", totalRows_}, {"Aktif kayıt:", activeRows_}, {"Sorunlu kayıt:", problemRows_}};
  for (int i = 0; i < 3; ++i) {
    countLayout->addWidget(new QLabel(QString::fromUtf8(counters[i].first), counts), i, 0);
    countLayout->addWidget(counters[i].second, i, 1);
  }
  layout->addWidget(counts, 0, 2);

  layout->addWidget(MakeSearch(panel1_, "DBEdit9", true), 1, 1, 1, 2);

  auto* buttons = MakeButtonRow(
      panel1_, {{"BitBtn4", "Denetle-hata belirle", "Bütün kayıtlar denetlenir", [this] { BitBtn4Click(); }},
                {"BitBtn2", "Aktif satırı sil", "Seçili kayıt silinir", [this] { BitBtn2Click(); }},
                {"BitBtn3", "Önceki ay ve yılın kayıtlarını sil", "Tahakkuk ayından önceki kayıtlar silinir",
                 [this] { BitBtn3Click(); }},
                {"BitBtn8", "Tümünü sil", "Listenin tamamı silinir", [this] { BitBtn8Click(); }},
                {"BitBtn25", "Yazdır", "Yazdır", [this] { BitBtn25Click(); }},
                {"BitBtn1", "Çık", "Pencere kapatılır", [this] { BitBtn1Click(); }}});
  // Kept so that ShowOpened can name the accrual month and budget year on it.
  deleteEarlier_ = buttons->findChild<QPushButton*>(QStringLiteral("BitBtn3"));
  layout->addWidget(buttons, 2, 0, 1, 3);
  layout->setColumnStretch(1, 1);
  return panel1_;
}

// Sorts, names the filters, closes data entry and shows the counts before CheckAllRows, which also
// fills unappliedLecturers_ for the message at the end. The search edit starts with the surname
// last searched.
void TFGiTRB::ShowOpened() {
  SortBy(0);
  const auto captions =
      core::DayRecordFilterCaptions(options_.calendar.AccrualMonthName, options_.calendar.BudgetYearText);
  for (int i = 0; i < 4; ++i) filterGroup_->button(i)->setText(QText(captions[static_cast<std::size_t>(i)]));
  filterGroup_->button(0)->setChecked(true);
  deleteEarlier_->setText(
      QText(core::DeleteEarlierMonthsCaption(options_.calendar.AccrualMonthName, options_.calendar.BudgetYearText)));
  dataEntryOpened_ = false;
  entryGroup_->button(1)->setChecked(true);
  setWindowTitle(QString::fromUtf8(kCaption));
  institution_->setText(QText(core::UniversityFacultyText(options_.anaveriler)));
  // With the filter on All, ShowCounts sets the same total again.
  totalRecords_ = table1_.RecordCount();
  ShowCounts();
  search_->setText(QText(core::SharedValues().SearchedSurname.str()));
  Button3Click();
  FillDayLists();
  ShowCurrentPerson();
  CheckAllRows();
  scroll_->verticalScrollBar()->setValue(0);
  // Told once, as the window opens; the check list keeps the warnings.
  if (!unappliedLecturers_.empty()) {
    core::TurkishMessageBox(core::ExamMonthDayRecordsMessage(unappliedLecturers_), "UYARI:", "TamamUyarı1");
  }
}

// Clears the filter so the closing check covers every record, and resets ErrorFlag first. An edit
// that cannot be stored stops the close. The records are checked again only if data entry was
// opened; errors, or a check that did not finish, ask LeaveWithProblems. The check list's
// callbacks are cleared before the window goes.
bool TFGiTRB::ReadyToClose() {
  if (filter_ != core::DayRecordFilter::All) {
    ShowAllRecords();
  }
  core::SharedValues().ErrorFlag = 0;
  if (!model_->PostRow()) return false;
  if (dataEntryOpened_ && table1_.Active() && !table1_.IsEmpty() && CheckAllRows() != 0 && !LeaveWithProblems()) {
    return false;
  }
  hataUyari_->hide();
  hataUyari_->locateRecord = nullptr;
  hataUyari_->keepClear = nullptr;
  return true;
}

bool TFGiTRB::eventFilter(QObject* watched, QEvent* event) {
  // Releasing the mouse on the problem counter runs the full check and takes the event; anything
  // else goes to the base window's filter.
  if (watched == problemRows_ && event->type() == QEvent::MouseButtonRelease) {
    BitBtn4Click();
    return true;
  }
  return ListTaskWindow::eventFilter(watched, event);
}

}  // namespace ui
