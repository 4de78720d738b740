#include "ui/gitrb_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

#include "core/base/check_field.h"
#include "core/base/date_routines.h"
#include "core/tables/day_records.h"
#include "core/tables/initial_loads.h"
#include "core/tables/lecturer_register.h"
#include "core/base/message_box.h"
#include "core/pay/month_omissions.h"
#include "core/pay/recalculation.h"
#include "core/run/startup.h"
#include "core/base/text_routines.h"
#include "platform/text_printer.h"
#include "ui/controls.h"
#include "ui/hata_uyari.h"
#include "ui/main_window.h"
#include "ui/register_pick_panel.h"
#include "ui/table_model.h"

namespace ui {

namespace {

constexpr const char* kCaption = "Görev-İzin-Telafi-Rapor-Başka-KAVÜ: Ror Izizirovi Varozizod";
constexpr const char* kFirstCaption = "Görev-İzin-Telafi-Rapor-Başka bilgileri";
constexpr const char* kTitle = "EK DERS: Öğretim elemanı Görev-İzin-Telafi-Rapor-Başka bilgileri";
constexpr const char* kWindowHint =
    "Verdiğiniz bilgiler öğretim yılı-ayı ve türünden bağımsızdır. Yönetim kurulu kararları belli olunca hemen "
    "giriniz. İlgili  öğretim yılı-ayı ve türünde dikkate alınır.";
constexpr const char* kNoRowsForFilter = "Bu filtre durumu için kayıt yok";
constexpr int kSurnameEdit = 3;
constexpr int kFirstLoadEdit = 5;
constexpr int kKindList = 0, kTypeList = 1, kYearList = 2, kMonthList = 3, kFirstDayList = 4, kLastDayList = 5;

std::vector<std::string> Texts(auto items) {
  std::vector<std::string> out;
  for (const auto& item : items) out.emplace_back(item);
  return out;
}

}  // namespace

TFGiTRB::TFGiTRB(QWidget* parent) : TFGiTRB(core::CurrentWorkingMonth(), parent) {}

TFGiTRB::TFGiTRB(Options options, QWidget* parent) : ListTaskWindow(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("FGiTRB"));
  accrual_ = core::ReadAccrualMonth(options_.anaveriler)
                 .value_or(core::AccrualMonthOf{options_.calendar.BudgetYear, options_.calendar.AccrualMonth});
  FormCreate();
}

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
  if (!hataUyari_) {
    ownHataUyari_ = std::make_unique<TfHataUyari>();
    hataUyari_ = ownHataUyari_.get();
  }
  hataUyari_->SetKeyTitle("Sıra-Sicil-Soyad");
  hataUyari_->locateRecord = [this](const std::string& orderKey) { LocateRecord(orderKey); };
  BuildControls();
  hataUyari_->keepClear = [this] { return grid_->RowsInSight(); };
  FinishLayout();
}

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

  MakeGrid(content, core::DayRecordColumns());
  model_->SetPainter([this](const store::Table& t, int row, int column) {
    core::Record shown;
    for (const char* field : {"Kontrol", "GiTRB", "Yil", "Ay"}) shown.Set(field, t.RowText(row, field));
    return core::DayRecordCellColours(shown, model_->Columns()[static_cast<std::size_t>(column)].field, accrual_);
  });
  grid_->SetMinimumRows(8);
  layout->addWidget(grid_, 1);
  progress_ = MakeProgressBar(content);
  layout->addWidget(progress_);
  personLabel_ = MakePersonLabel(content);
  layout->addWidget(personLabel_);
  BindNewRowControls(content, dbEdits_[kSurnameEdit], "Nereden geliyor");

  listening_.emplace_back(table1_.AfterScroll, [this](store::Table& t) {
    if (t.ControlsDisabled()) return;
    FillDayLists();
    ShowCurrentPerson();
  });
  for (store::Hook* hook : {&table1_.AfterPost, &table1_.AfterDelete, &table1_.AfterRefresh}) {
    listening_.emplace_back(*hook, [this](store::Table& t) {
      if (t.ControlsDisabled()) return;
      ShowCounts();
      ShowCurrentPerson();
    });
  }
}

QWidget* TFGiTRB::BuildPanel1() {
  panel1_ = new QWidget;
  panel1_->setObjectName(QStringLiteral("Panel1"));
  panel1_->setMouseTracking(true);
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
  for (int i = 0; i < 4; ++i) {
    auto* item = new QRadioButton(i == 0 ? QString::fromUtf8("Hepsini göster") : QString(), filter);
    item->setObjectName(QStringLiteral("RadioGroup2Item%1").arg(i));
    filterGroup_->addButton(item, i);
    filterLayout->addWidget(item, i / 2, i % 2);
  }
  filterGroup_->button(0)->setChecked(true);
  layout->addWidget(filter, 1, 0);
  auto* switches = new QHBoxLayout;
  switches->addWidget(
      MakeRadioGroup(panel1_, "RadioGroup3", "Veri girişi", {"Açık", "Kapalı"}, entryGroup_, false));
  switches->addWidget(MakeRadioGroup(panel1_, "RadioGroup4", "Boş satır nereye eklensin", {"Araya", "Sona"},
                                     placementGroup_, false));
  layout->addLayout(switches, 0, 1);
  entryGroup_->button(1)->setChecked(true);
  placementGroup_->button(1)->setChecked(true);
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
  deleteEarlier_ = buttons->findChild<QPushButton*>(QStringLiteral("BitBtn3"));
  layout->addWidget(buttons, 2, 0, 1, 3);
  layout->setColumnStretch(1, 1);
  return panel1_;
}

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
    dbEdits_[i]->SetEntryGate([this] { return MakeUpRow() && EntryGate(); });
  }
  // The verdict on black: ">" is not seen, a message shows in red.
  QPalette verdict = dbEdits_[0]->palette();
  verdict.setColor(QPalette::Base, Qt::black);
  verdict.setColor(QPalette::Text, Qt::red);
  dbEdits_[0]->setPalette(verdict);
  QPalette surname = dbEdits_[kSurnameEdit]->palette();
  surname.setColor(QPalette::Base, QColor(0xE8, 0xE8, 0xE8));
  dbEdits_[kSurnameEdit]->setPalette(surname);

  const auto& lists = core::DayRecordPanelLists();
  for (std::size_t i = 0; i < lists.size(); ++i) {
    auto* list = new BoundComboBox(table1_, lists[i].field, box);
    list->setObjectName(QStringLiteral("DBComboBox%1").arg(i + 1));
    list->setToolTip(QText(lists[i].hint));
    list->SetEntryGate([this] { return EntryGate(); });
    dbComboBoxes_[i] = list;
  }
  dbComboBoxes_[kKindList]->SetItems(Texts(core::DayRecordKinds));
  dbComboBoxes_[kTypeList]->SetItems(Texts(core::DayRecordTeachingTypes));
  dbComboBoxes_[kYearList]->SetItems(core::AllowedYears(core::CurrentClock().Today().year().operator int()));
  dbComboBoxes_[kMonthList]->SetItems(core::MonthListItems());
  connect(dbComboBoxes_[kKindList], &BoundComboBox::picked, this, [this] { KindPicked(); });
  for (int i : {kYearList, kMonthList}) {
    connect(dbComboBoxes_[static_cast<std::size_t>(i)], &BoundComboBox::picked, this, [this, i] {
      PostQuietly();
      FillDayLists();
      if (i != kYearList) return;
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
  for (int k = 0; k < 4; ++k) {
    BoundEdit* edit = dbEdits_[static_cast<std::size_t>(kFirstLoadEdit + k)];
    edit->setParent(loads);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 16);
    loadLayout->addWidget(edit, 1 + k / 2, 1 + k % 2);
  }
  grid->addWidget(loads, 0, 1);
  grid->setColumnStretch(0, 1);
  return box;
}

void TFGiTRB::OpenTables() {
  table1_.Close();
  table1_.SetConnectionString(store::BuildConnectionString(options_.workFolder, core::kDayRecordFile));
  table1_.SetTableName(core::kDayRecordTable);
  table1_.SetIndexFieldNames("Soyadi");
  table1_.SetFiltered(false);
  table1_.SetOnFilterRecord([this](const store::Table& t) {
    const core::Record r{{"Yil", t.Text("Yil")}, {"Ay", t.Text("Ay")}};
    return core::DayRecordPasses(filter_, r, accrual_);
  });
  table1_.Open();
  OpenRegister(options_.workFolder);
}

void TFGiTRB::ShowOpened() {
  SortBy(0);
  const auto captions = core::DayRecordFilterCaptions(options_.calendar.AccrualMonthName,
                                                      options_.calendar.BudgetYearText);
  for (int i = 0; i < 4; ++i) filterGroup_->button(i)->setText(QText(captions[static_cast<std::size_t>(i)]));
  filterGroup_->button(0)->setChecked(true);
  deleteEarlier_->setText(
      QText(core::DeleteEarlierMonthsCaption(options_.calendar.AccrualMonthName, options_.calendar.BudgetYearText)));
  dataEntryOpened_ = false;
  entryGroup_->button(1)->setChecked(true);
  setWindowTitle(QString::fromUtf8(kCaption));
  institution_->setText(QText(core::UniversityFacultyText(options_.anaveriler)));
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

bool TFGiTRB::MakeUpRow() const {
  return table1_.Active() && !table1_.IsEmpty() && table1_.Text("GiTRB") == core::DayRecordKinds[2];
}

bool TFGiTRB::LocateRecord(const std::string& orderKey) {
  if (!table1_.Active() || Inserting()) return false;
  try {
    if (table1_.Locate("Sirano", orderKey)) return true;
    // A record hidden by the month filter is shown with all the others.
    if (filter_ != core::DayRecordFilter::All) {
      ShowAllRecords();
      return table1_.Locate("Sirano", orderKey);
    }
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
  }
  return false;
}

void TFGiTRB::ShowCounts() {
  const int rows = table1_.Active() ? table1_.RecordCount() : 0;
  if (filter_ == core::DayRecordFilter::All) totalRecords_ = rows;
  activeRows_->setText(QString::number(rows));
  totalRows_->setText(QString::number(totalRecords_));
}

void TFGiTRB::FillDayLists() {
  if (!table1_.Active()) return;
  const std::vector<std::string> days =
      core::DayListOf(table1_.IsEmpty() ? "" : table1_.Text("Ay"), table1_.IsEmpty() ? "" : table1_.Text("Yil"),
                      options_.calendar);
  for (int i : {kFirstDayList, kLastDayList}) dbComboBoxes_[static_cast<std::size_t>(i)]->SetItems(days);
  // A make-up lasts one day: its last day follows the first.
  dbComboBoxes_[kLastDayList]->setEnabled(!MakeUpRow());
  for (std::size_t i = kFirstLoadEdit; i < dbEdits_.size(); ++i) {
    dbEdits_[i]->setCursor(MakeUpRow() ? Qt::IBeamCursor : Qt::ForbiddenCursor);
  }
  ApplyRowColours();
}

void TFGiTRB::ApplyRowColours() {
  const core::Record current = table1_.Active() && !table1_.IsEmpty() ? core::Record::FromTable(table1_) : core::Record{};
  const core::DayRecordPaint paint = core::DayRecordPaintOf(current, accrual_);
  const bool inserting = Inserting();
  const auto colour = [inserting](core::Rgb c) {
    return ColourOf(inserting ? core::RgbOf(core::PaintColour::Black) : c);
  };
  for (std::size_t i = 1; i < dbEdits_.size(); ++i) {
    QPalette palette = dbEdits_[i]->palette();
    const bool load = i >= static_cast<std::size_t>(kFirstLoadEdit);
    palette.setColor(QPalette::Text, colour(load && paint.loadsGreyed ? core::kLoadGrey : paint.fields));
    dbEdits_[i]->setPalette(palette);
  }
  for (std::size_t i = 0; i < dbComboBoxes_.size(); ++i) {
    QPalette palette = dbComboBoxes_[i]->palette();
    const bool yearMonth = i == kYearList || i == kMonthList;
    palette.setColor(QPalette::Text, colour(yearMonth ? paint.yearMonth : paint.fields));
    palette.setColor(QPalette::ButtonText, colour(yearMonth ? paint.yearMonth : paint.fields));
    dbComboBoxes_[i]->setPalette(palette);
  }
  const std::string hint = core::VerdictHint(current.Get("Kontrol"));
  dbEdits_[0]->setToolTip(QText(hint));
  // On black, ">" is not seen and a message stands out in red.
  QPalette verdict = dbEdits_[0]->palette();
  verdict.setColor(QPalette::Text, hint.empty() ? Qt::black : Qt::red);
  dbEdits_[0]->setPalette(verdict);
}

void TFGiTRB::ShowCurrentPerson() {
  if (!table1_.Active() || table1_.IsEmpty() || Inserting()) {
    personLabel_->clear();
    return;
  }
  const core::Record current = core::Record::FromTable(table1_);
  personLabel_->setText(QText(core::CurrentPersonText(current)));
  const core::Rgb colour = current.Get("Kontrol").rfind(">", 0) == 0 ? core::RgbOf(core::PaintColour::Blue)
                                                                      : core::RgbOf(core::PaintColour::Red);
  QPalette palette = personLabel_->palette();
  palette.setColor(QPalette::WindowText, ColourOf(colour));
  personLabel_->setPalette(palette);
}

void TFGiTRB::SetFilter(core::DayRecordFilter filter) {
  filter_ = filter;
  try {
    table1_.SetFiltered(filter != core::DayRecordFilter::All);
    table1_.Refresh();
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
  }
  ShowCounts();
}

void TFGiTRB::ShowAllRecords() {
  filterGroup_->button(0)->setChecked(true);
  SetFilter(core::DayRecordFilter::All);
}

void TFGiTRB::PostQuietly() {
  if (!table1_.Active() || table1_.State() != store::TableState::Edit) return;
  model_->PostRow();
  ApplyRowColours();
}

int TFGiTRB::CheckAllRows() {
  hataUyari_->Clear();
  hataUyari_->hide();
  unappliedLecturers_.clear();
  if (!table1_.Active() || table1_.IsEmpty() || Inserting()) return 0;
  core::DayRecordCheckResult result;
  std::vector<core::CheckListLine> lines;
  const bool finished = RunCheck([&] {
    core::DayRecordChecks checks(options_.anaveriler.Get("Ogretimyili"), options_.calendar,
                                 core::RegisterLookupOf(lookupTable_));
    checks.SetLoadType(options_.anaveriler);
    result = checks.CheckAllRows(table1_, TaskProgress(progress_));
    lines = checks.Lines();
  });
  if (!finished) return 1;
  unappliedLecturers_ = result.unappliedLecturers;
  problemRows_->setText(QString::number(result.problems));
  hataUyari_->SetTotal(result.rows);
  hataUyari_->SetKindCounts(result.kinds.duty, result.kinds.leave, result.kinds.makeUp, result.kinds.sick,
                            result.kinds.other);
  for (const auto& line : lines) hataUyari_->AddLine(line.key, line.message);
  const core::CheckListCounts counts = hataUyari_->CountLines();
  if (counts.errors + counts.warnings > 0) {
    hataUyari_->show();
    hataUyari_->raise();
    hataUyari_->SelectLine(0);
    hataUyari_->ValueListEditor1Click();
  } else {
    Button3Click();
  }
  core::SharedValues().ErrorFlag = counts.errors;
  return counts.errors;
}

bool TFGiTRB::BeforeNewRow() {
  hataUyari_->hide();
  // A new record is placed among all the records.
  if (filter_ != core::DayRecordFilter::All) {
    ShowAllRecords();
  }
  return true;
}

core::AddLecturerOutcome TFGiTRB::FillNewRow(const core::Record& hocalarRow) {
  return core::AddLecturerToNewDayRecord(table1_, hocalarRow, newRowKey_, options_.anaveriler, filter_);
}

void TFGiTRB::AfterNewRow() {
  FillDayLists();
  ShowCurrentPerson();
}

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

std::string TFGiTRB::DeleteRowQuestion(const core::Record& row) const { return core::DeleteDayRecordQuestion(row); }

bool TFGiTRB::IsMakeUpLoad(const std::string& field) {
  for (std::size_t i = kFirstLoadEdit; i < core::DayRecordPanelEdits().size(); ++i) {
    if (core::DayRecordPanelEdits()[i].field == field) return true;
  }
  return false;
}

BoundEdit* TFGiTRB::BoxTakingTyping(const std::string& field) const {
  // A make-up load is typed in a make-up record only.
  if (IsMakeUpLoad(field) && !MakeUpRow()) return nullptr;
  return ListTaskWindow::BoxTakingTyping(field);
}

std::string TFGiTRB::WhereToType(const std::string& field) const {
  return IsMakeUpLoad(field) ? core::kMakeUpLoadOnly : core::kDayRecordTypeAbove;
}

void TFGiTRB::BitBtn2Click() {
  if (!EntryGate() || !StoredRowWithStaffNumber()) return;
  SetPanel1Enabled(false);
  DeleteCurrentRow();
  SetPanel1Enabled(true);
  ShowCounts();
  dbEdits_[kSurnameEdit]->setFocus();
}

void TFGiTRB::BitBtn8Click() {
  if (!EntryGate()) return;
  hataUyari_->hide();
  if (!table1_.Active() || table1_.IsEmpty() || Inserting()) return;
  SetPanel1Enabled(false);
  setWindowOpacity(150.0 / 255.0);
  TintForDeleting(true);
  if (core::TurkishMessageBox(core::kDeleteAllDayRecordsQuestion, "SORU:", "EvetHayırSoru2") == "E") {
    ShowAllRecords();
    if (core::TypedWordConfirms(core::TurkishInputBox("SON UYARI:", "SİL yazarak onaylayınız"), "SİL")) {
      try {
        core::DeleteAllDayRecords(table1_, TaskProgress(progress_));
      } catch (const std::exception& failure) {
        ShowStoreFailure(failure);
      }
    }
  }
  setWindowOpacity(1.0);
  SetPanel1Enabled(true);
  ReopenList();
  // The counters tell what is there now, whatever the answers were.
  ShowCounts();
  problemRows_->setText(QStringLiteral("0"));
  TintForDeleting(false);
  scroll_->verticalScrollBar()->setValue(0);
  placementGroup_->button(1)->setChecked(true);
  dbEdits_[kSurnameEdit]->setFocus();
}

void TFGiTRB::BitBtn3Click() {
  if (!EntryGate()) return;
  if (!table1_.Active() || table1_.IsEmpty() || Inserting()) return;
  hataUyari_->hide();
  SetPanel1Enabled(false);
  TintForDeleting(true);
  if (core::TurkishMessageBox(core::DeleteEarlierMonthsQuestion(options_.calendar, options_.anaveriler.Get("Butceyili")),
                              "SORU:", "EvetHayırSoru2") == "E") {
    SortBy(0);
    ShowAllRecords();
    try {
      core::DeleteDayRecordsBefore(table1_, accrual_, TaskProgress(progress_));
    } catch (const std::exception& failure) {
      ShowStoreFailure(failure);
    }
  }
  ReopenList();
  ShowCounts();
  problemRows_->setText(QStringLiteral("0"));
  SetPanel1Enabled(true);
  TintForDeleting(false);
  dbEdits_[kSurnameEdit]->setFocus();
}

void TFGiTRB::BitBtn4Click() {
  hataUyari_->hide();
  if (!table1_.Active() || table1_.IsEmpty() || Inserting()) return;
  SortBy(0);
  ShowAllRecords();
  SetPanel1Enabled(false);
  CheckAllRows();
  SetPanel1Enabled(true);
}

void TFGiTRB::BitBtn25Click() {
  if (Inserting()) return;
  BitBtn4Click();
  hataUyari_->hide();
  try {
    platform::CurrentTextPrinter().PrintLines(core::DayRecordPrintLines(table1_), core::kDayRecordPrintHeading);
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
  }
}

void TFGiTRB::RadioGroup2Click(int item) {
  const auto filter = static_cast<core::DayRecordFilter>(item);
  if (!table1_.Active() || (table1_.IsEmpty() && filter_ == core::DayRecordFilter::All) || Inserting()) {
    filterGroup_->button(static_cast<int>(filter_))->setChecked(true);
    return;
  }
  hataUyari_->hide();
  if (filter != core::DayRecordFilter::All) {
    // A filtered list is looked at, not changed.
    entryGroup_->button(1)->setChecked(true);
    SetPanel1Enabled(false);
  }
  if (!model_->PostRow()) {
    filterGroup_->button(static_cast<int>(filter_))->setChecked(true);
    SetPanel1Enabled(true);
    return;
  }
  SetFilter(filter);
  if (filter != core::DayRecordFilter::All && table1_.IsEmpty()) {
    core::TurkishMessageBox(kNoRowsForFilter, "BİLGİ:", "Tamamİnformasyon1");
    ShowAllRecords();
  }
  if (filter_ == core::DayRecordFilter::All) Button3Click();
  FillDayLists();
  ShowCurrentPerson();
  SetPanel1Enabled(true);
}

void TFGiTRB::DataEntrySwitched(bool open) {
  if (!open) return;
  // Data is entered on the whole list.
  if (filter_ != core::DayRecordFilter::All) {
    ShowAllRecords();
  }
  grid_->setFocus();
}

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
  if (watched == problemRows_ && event->type() == QEvent::MouseButtonRelease) {
    BitBtn4Click();
    return true;
  }
  return ListTaskWindow::eventFilter(watched, event);
}

}  // namespace ui
