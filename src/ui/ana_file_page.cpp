// The master-data window's first page: the working file with its preview,
// the teaching type, the lecturers' origins, the load type, and the
// coefficient, indicators, multipliers and surcharge with the rates they give.
#include "ui/ana_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/master_data/calendar.h"
#include "core/base/date_routines.h"
#include "core/master_data/master_data.h"
#include "core/master_data/master_data_pages.h"
#include "core/base/message_box.h"
#include "core/run/startup.h"
#include "core/run/working_files.h"
#include "platform/viewer.h"
#include "ui/ana_window_p.h"
#include "ui/controls.h"
#include "ui/record_binder.h"
#include "ui/table_model.h"

namespace ui {

// Builds the first page and wires it: the file combo and its two buttons lead to BitBtn3Click,
// BitBtn4Click and ShowPreview; the choice groups and check boxes are bound to record fields
// through binder_ and also call their own handlers; and every edit that feeds the rate check
// reruns DBEdit35Exit when left.
QWidget* TFAna::BuildFirstPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);

  // The working file.
  auto* fileBox = Group(page, "GroupBox1", "Çalışma dosyası (ay dosyası)");
  auto* fileLayout = new QGridLayout(fileBox);
  fileCombo_ = Combo(fileBox, "ComboBox1");
  fileCombo_->setEditable(true);
  // NoInsert keeps typed names out of the list; BitBtn3Click adds a name only after a file was
  // created.
  fileCombo_->setInsertPolicy(QComboBox::NoInsert);
  fileCombo_->setMinimumContentsLength(36);
  fileCombo_->setToolTip(QText("Listeden bir dosya seçin veya yeni bir ad yazıp AÇ düğmesine basın"));
  // Typed keys reach the box, which hands them to its edit without passing
  // the edit's filters; both are watched.
  fileCombo_->installEventFilter(this);
  fileCombo_->lineEdit()->installEventFilter(this);
  // The preview is shown only while the typed or picked name is the open working file, so it hides
  // as soon as the text differs.
  connect(fileCombo_->lineEdit(), &QLineEdit::textEdited, this, [this] { ShowPreview(FileOpen()); });
  connect(fileCombo_, &QComboBox::textActivated, this, [this] { ShowPreview(FileOpen()); });
  auto* open =
      MakeButton(fileBox, "BitBtn3", QText("AÇ"), QText("Seçilen dosya açılır; yoksa boş şablondan hazırlanır"));
  connect(open, &QPushButton::clicked, this, &TFAna::BitBtn3Click);
  auto* archive = MakeButton(fileBox, "BitBtn4", QText("Arşivle"), QText("Çalışma klasörünün bir kopyası alınır"));
  connect(archive, &QPushButton::clicked, this, &TFAna::BitBtn4Click);
  fileLayout->addWidget(MakeLabel(fileBox, "LabelDosya", QText("Dosya:")), 0, 0);
  fileLayout->addWidget(fileCombo_, 0, 1);
  fileLayout->addWidget(open, 0, 2);
  fileLayout->addWidget(archive, 0, 3);

  preview_ = new QWidget(fileBox);
  preview_->setObjectName(QStringLiteral("PanelOnizleme"));
  auto* previewLayout = new QGridLayout(preview_);
  previewLayout->setContentsMargins(0, 0, 0, 0);
  previewCaption_ = MakeLabel(preview_, "LabelDosyaAdi");
  previewCount_ = MakeLabel(preview_, "LabelIlkYukSayisi");
  previewCount_->setToolTip(QText("İlk yüklerde kayıtlı kişi sayısı"));
  std::vector<GridColumn> columns;
  // Six read-only columns of the load table, each a record field with its heading.
  for (const auto& [field, caption] :
       std::vector<std::pair<const char*, const char*>>{{"Sicilno", "Sicil No"},
                                                        {"VergiKimlikNo", "Kimlik no"},
                                                        {"Unvani", "Unvan"},
                                                        {"Adi", "Ad"},
                                                        {"Soyadi", "Soyad"},
                                                        {"NeredenGeliyor", "Nereden geliyor ?"}}) {
    GridColumn column;
    column.field = field;
    column.caption = caption;
    column.readOnly = true;
    columns.push_back(std::move(column));
  }
  // The model reads the same Table1 whose record count ShowPreview shows; ShowPreview refreshes
  // it.
  previewModel_ = new TableModel(core::MainTables().Table1, std::move(columns), this);
  previewGrid_ = new TableGrid(previewModel_, preview_);
  previewGrid_->setObjectName(QStringLiteral("DBGrid2"));
  previewGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  previewGrid_->setMinimumHeight(140);
  previewLayout->addWidget(previewCaption_, 0, 0);
  previewLayout->addWidget(MakeLabel(preview_, "LabelKisi", QText("Kişi sayısı:")), 0, 1, Qt::AlignRight);
  previewLayout->addWidget(previewCount_, 0, 2);
  previewLayout->addWidget(previewGrid_, 1, 0, 1, 3);
  fileLayout->addWidget(preview_, 1, 0, 1, 4);
  // The file beside the three choices, so the rates below fit a small screen.
  grid->addWidget(fileBox, 0, 0);

  // Teaching type, origins and load type.
  auto* typeBox = Group(page, "DBRadioGroup1", "Öğretim türü");
  auto* typeLayout = new QVBoxLayout(typeBox);
  // Button ids are indexes into TeachingTypeNames, and typeValues keeps that order, so id i stands
  // for TeachingTypeNames[i] in the Ogretimturu field.
  teachingType_ = new QButtonGroup(typeBox);
  std::vector<std::string> typeValues;
  for (std::size_t i = 0; i < core::TeachingTypeNames.size(); ++i) {
    typeValues.emplace_back(core::TeachingTypeNames[i]);
    Radio(typeBox, teachingType_, typeLayout, typeValues.back().c_str(), static_cast<int>(i));
  }
  typeLayout->addWidget(MakeLabel(typeBox, "LabelHesaplanacak", QText("olarak hesaplanacak")));
  teachingTypeButton_ = WarningButton(typeBox, "BitBtnOgretimTuru");
  typeLayout->addWidget(teachingTypeButton_);
  binder_->Choice(teachingType_, "Ogretimturu", typeValues);
  connect(teachingType_, &QButtonGroup::idClicked, this, &TFAna::TeachingTypeClicked);
  grid->addWidget(typeBox, 0, 1);

  auto* originBox = Group(page, "GroupBoxNereden", "Ücreti ödenecek öğretim elemanları");
  auto* originLayout = new QVBoxLayout(originBox);
  const char* originCaptions[] = {"Fakülte içinden (Fi)", "Üniversitenin diğer Fakültelerinden (ÜdF)",
                                  "Şehir içi diğer Üniversitelerden (ŞidÜ)", "Şehir dışı diğer Üniversitelerden (ŞddÜ)",
                                  "Dışarıdan (D)"};
  // origins_ and originCaptions go together, one box per caption. Each box is bound to
  // OriginSwitchFields[i], is watched so FirstPageEvent posts the record when it loses focus, and
  // calls OriginClicked, which may change the other boxes.
  for (std::size_t i = 0; i < origins_.size(); ++i) {
    origins_[i] = new QCheckBox(QText(originCaptions[i]), originBox);
    // Object names run DBCheckBox1..DBCheckBox5, from i + 1.
    origins_[i]->setObjectName(QStringLiteral("DBCheckBox%1").arg(i + 1));
    origins_[i]->installEventFilter(this);
    originLayout->addWidget(origins_[i]);
    binder_->Check(origins_[i], std::string(core::OriginSwitchFields[i]));
    connect(origins_[i], &QCheckBox::clicked, this, &TFAna::OriginClicked);
  }
  grid->addWidget(originBox, 0, 2);

  auto* loadBox = Group(page, "DBRadioGroup2", "Ödeme yapılacak yük türü");
  auto* loadLayout = new QVBoxLayout(loadBox);
  loadType_ = new QButtonGroup(loadBox);
  Radio(loadBox, loadType_, loadLayout, "Ders", 0);
  Radio(loadBox, loadType_, loadLayout, "Sınav", 1);
  // Ids 0 and 1 follow the order of the two values; DBRadioGroup2Click writes kExamLoadType, not
  // the caption, for id 1.
  binder_->Choice(loadType_, "YukTuru", {"Ders", "Sınav"});
  connect(loadType_, &QButtonGroup::idClicked, this, &TFAna::DBRadioGroup2Click);
  grid->addWidget(loadBox, 0, 3);

  // Coefficient, indicators, multipliers, surcharge and the rate preview.
  auto* rateBox = Group(page, "GroupBoxUcret", "Memur katsayısı, göstergeler, çarpanlar ve saat ücretleri");
  auto* rates = new QGridLayout(rateBox);
  // Every edit passed here reruns the rate check through DBEdit35Exit when it is left.
  const auto exitChecks = [this](QLineEdit* edit) {
    connect(edit, &QLineEdit::editingFinished, this, &TFAna::DBEdit35Exit);
  };
  rates->addWidget(MakeLabel(rateBox, "LabelKatsayi", QText("Memur katsayısı:")), 0, 0);
  BoundEdit* coefficient = Edit(rateBox, "DBEdit35", "Memurkatsayisi");
  exitChecks(coefficient);
  rates->addWidget(coefficient, 0, 1);
  coefficientButton_ = WarningButton(rateBox, "BitBtnKatsayi");
  rates->addWidget(coefficientButton_, 0, 2, 1, 2);

  const char* headings[] = {"Unvan",
                            "Ders göstergesi",
                            "Sınav göstergesi",
                            "Zamsız ücret",
                            "Zamlı ücret",
                            "Şehir dışından gelenin zamsız ücreti",
                            "Şehir dışından gelenin zamlı ücreti"};
  // Row 1 holds seven headings, one per column the title rows fill: title, two indicators, four
  // rates.
  for (int c = 0; c < 7; ++c) {
    rates->addWidget(MakeWrappingLabel(rateBox, "", QText(headings[c])), 1, c);
  }
  // Today's assistant professor is paid on the indicator of the title he replaced.
  const char* titles[] = {"Prof.", "Doç.", "Dr. Öğr. Üyesi / Yrd. Doç.", "Öğr. Gör.", "Okutman"};
  const char* indicatorFields[] = {"Gostergeprof", "Gostergedoc", "GostergeYrdDoc", "Gostergeogrgor",
                                   "Gostergeokutman"};
  for (int t = 0; t < 5; ++t) {
    rates->addWidget(MakeLabel(rateBox, "", QText(titles[t])), 2 + t, 0);
    // The professor's edit is named DBEdit36; the others are DBEdit plus their field, e.g.
    // DBEditGostergedoc.
    const std::string name = t == 0 ? "DBEdit36" : std::string("DBEdit") + indicatorFields[t];
    BoundEdit* indicator = Edit(rateBox, name.c_str(), indicatorFields[t]);
    exitChecks(indicator);
    // Only the professor's indicator runs DBEdit36Change, on each edit; the five exam-indicator
    // edits in column 2 are all bound to the one GostergeSinav field, so they show the same value.
    if (t == 0) connect(indicator, &QLineEdit::textEdited, this, &TFAna::DBEdit36Change);
    rates->addWidget(indicator, 2 + t, 1);
    const std::string examName = "DBEditGostergeSinav" + std::to_string(t + 1);
    rates->addWidget(Edit(rateBox, examName.c_str(), "GostergeSinav", true), 2 + t, 2);
    const char* hints[] = {"Zamsız ücret", "Zamlı ücret", "Şehir dışından gelenin zamsız ücreti",
                           "Şehir dışından gelenin zamlı ücreti"};
    for (int k = 0; k < 4; ++k) {
      auto* rate = new QLineEdit(QStringLiteral("0"), rateBox);
      // Names run EditUcret1..EditUcret20: for the third title (t = 2) and the second rate (k =
      // 1), 2 * 4 + 1 + 1 = 10. The preview20_ index t * 4 + k (0..19) is the order in which
      // DBEdit35Exit fills them.
      rate->setObjectName(QStringLiteral("EditUcret%1").arg(t * 4 + k + 1));
      rate->setReadOnly(true);
      rate->setFocusPolicy(Qt::ClickFocus);  // shown, never typed: no Tab stop
      rate->setToolTip(QText(hints[k]));
      preview20_[static_cast<std::size_t>(t * 4 + k)] = rate;
      rates->addWidget(rate, 2 + t, 3 + k);
    }
  }

  auto* multipliers = new QGridLayout;
  multipliers->addWidget(MakeLabel(rateBox, "", QText("Öğretim türü çarpanları (Normal, II. Öğretim, Yaz Okulu):")), 0,
                         0);
  const char* firstFields[] = {"Carp11", "Carp12", "Carp13"};
  for (int i = 0; i < 3; ++i) {
    const std::string name = std::string("DBEdit") + firstFields[i];
    // The fourth argument is true only for Carp11 here, and below for every Carp2x but Carp24.
    BoundEdit* edit = Edit(rateBox, name.c_str(), firstFields[i], i == 0);
    exitChecks(edit);
    multipliers->addWidget(edit, 0, 1 + i);
  }
  secondTeachingButton_ = WarningButton(rateBox, "BitBtnCarp12");
  summerSchoolButton_ = WarningButton(rateBox, "BitBtnCarp13");
  multipliers->addWidget(secondTeachingButton_, 1, 2);
  multipliers->addWidget(summerSchoolButton_, 1, 3);
  multipliers->addWidget(MakeLabel(rateBox, "", QText("Nereden geliyor çarpanları (Fi, ÜdF, ŞidÜ, ŞddÜ, D):")), 2, 0);
  const char* secondFields[] = {"Carp21", "Carp22", "Carp23", "Carp24", "Carp25"};
  for (int i = 0; i < 5; ++i) {
    const std::string name = std::string("DBEdit") + secondFields[i];
    BoundEdit* edit = Edit(rateBox, name.c_str(), secondFields[i], i != 3);
    exitChecks(edit);
    multipliers->addWidget(edit, 2, 1 + i);
  }
  outsideCityButton_ = WarningButton(rateBox, "BitBtnCarp24");
  multipliers->addWidget(outsideCityButton_, 3, 1, 1, 5);
  rates->addLayout(multipliers, 7, 0, 1, 7);

  auto* surchargeBox = Group(rateBox, "GroupBoxZam", "Mesai dışı zammı (%)");
  // The group watches its own mouse releases: FirstPageEvent reruns DBEdit35Exit when the
  // surcharge group is clicked.
  surchargeBox->installEventFilter(this);
  auto* surchargeLayout = new QHBoxLayout(surchargeBox);
  surchargeLayout->setContentsMargins(6, 2, 6, 2);
  BoundEdit* surcharge = Edit(surchargeBox, "DBEditZam", "Zam");
  exitChecks(surcharge);
  surchargeLayout->addWidget(surcharge);
  surchargeButton_ = WarningButton(surchargeBox, "BitBtnZam");
  surchargeLayout->addWidget(surchargeButton_);
  // Beside the coefficient: the rates below it fit a small screen.
  rates->addWidget(surchargeBox, 0, 4, 1, 3);
  grid->addWidget(rateBox, 1, 0, 1, 4);

  auto* memo = MakeLabel(page, "Memo1",
                         QText("Ek ders ücreti ödenmesine ilişkin yönetmelik ve esaslar: okumak için tıklayınız."));
  memo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  memo->setCursor(Qt::PointingHandCursor);
  memo->setToolTip(QText("Yönetmelik metni açılır"));
  // Watched so that a click (mouse release) on it opens the regulation PDF in FirstPageEvent.
  memo->installEventFilter(this);
  grid->addWidget(memo, 2, 0, 1, 4);
  grid->setColumnStretch(0, 1);
  return page;
}

bool TFAna::FileOpen() const {
  // True when the combo text names the working file open now, as ComboNamesOpenFile decides from
  // the shared values.
  return core::ComboNamesOpenFile(StdText(fileCombo_->currentText()), core::SharedValues());
}

void TFAna::ShowPreview(bool shown) {
  preview_->setVisible(shown);
  if (!shown) return;
  const auto& values = core::SharedValues();
  previewCaption_->setText(QText(core::OpenWorkingFileText(values)));
  store::Table& loads = core::MainTables().Table1;
  // A load table that is not active counts as 0 people.
  previewCount_->setText(QString::number(loads.Active() ? loads.RecordCount() : 0));
  previewModel_->Refresh();
}

void TFAna::BitBtn3Click() {
  auto& values = core::SharedValues();
  // The work folder before opening, compared afterwards to know whether the register must close.
  const std::string folderBefore = values.WorkFolder.str();
  core::WorkingFileOpening opening;
  try {
    opening = core::OpenOrCreateWorkingFile(StdText(fileCombo_->currentText()), values, anaveriler_, switchWorkingFile,
                                            core::CurrentClock());
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
    return;
  }
  {
    // Signals are blocked while the combo text is rewritten, so its textActivated handler does not
    // run ShowPreview before the status is handled.
    const QSignalBlocker quiet(fileCombo_);
    // A created file is added to the list only when findText does not already find its name, so no
    // duplicates appear.
    if (opening.status == core::WorkingFileStatus::Created && fileCombo_->findText(QText(opening.comboText)) < 0) {
      fileCombo_->addItem(QText(opening.comboText));
    }
    fileCombo_->setEditText(QText(opening.comboText));
  }
  // Declined returns the focus to the combo, so another name can be typed.
  if (opening.status == core::WorkingFileStatus::Declined) fileCombo_->setFocus();
  // Any status but Opened and Created only refreshes the preview for the combo's text and stops.
  if (opening.status != core::WorkingFileStatus::Opened && opening.status != core::WorkingFileStatus::Created) {
    ShowPreview(FileOpen());
    return;
  }
  // Another folder has its own register.
  if (values.WorkFolder.str() != folderBefore && hocalar_.State() != store::TableState::Insert) hocalar_.Close();
  AfterOpening();
}

void TFAna::AfterOpening() {
  // Presets come before RefreshControls so the controls show them; the rate check runs before
  // PostMaster, and the register opens only when the lecturers page is showing.
  ApplyInstitutionPresets();
  RefreshControls();
  RefreshHeader();
  ShowPreview(true);
  DBEdit35Exit();
  PostMaster();
  if (isVisible() && ActivePage() == kLecturers) OpenRegister();
}

void TFAna::BitBtn4Click() {
  // The archive is stamped with the current local date and time; the clock labels are refreshed
  // afterwards.
  core::ArchiveWorkingFolder(core::SharedValues().WorkFolder, core::CurrentLocalDateTime());
  ShowClock();
}

// true consumes the event, false lets it through, and nullopt means this page did not decide.
std::optional<bool> TFAna::FirstPageEvent(QObject* watched, QEvent* event) {
  if ((watched == fileCombo_ || watched == fileCombo_->lineEdit()) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Return or Enter acts as the AÇ button and is consumed.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      BitBtn3Click();
      return true;
    }
    const QString text = key->text();
    // A printable key whose first code point DataFileComboKeyAccepted rejects beeps and is
    // dropped; keys without printable text, such as arrows or Backspace, pass.
    if (!text.isEmpty() && text.at(0).isPrint() && !core::DataFileComboKeyAccepted(text.toUcs4().value(0))) {
      QApplication::beep();
      return true;
    }
    return false;
  }
  // Leaving any origin box posts the record that OriginClicked edited.
  if (event->type() == QEvent::FocusOut) {
    for (QCheckBox* box : origins_) {
      if (watched == box) PostMaster();
    }
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched->objectName() == QStringLiteral("Memo1")) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      // Any viewer already open is closed before the file is looked for.
      platform::ClosePdfViewer();
      const std::string path = core::RegulationFilePath(programHome_);
      if (!QFileInfo::exists(QText(path))) {
        // The wait cursor is restored on each path before a message box appears.
        QApplication::restoreOverrideCursor();
        core::TurkishMessageBox(path + " dosyası bulunamadı", "HATA:", "TamamHata1");
        return true;
      }
      const bool opened = platform::PdfViewer::Instance().Open(QText(path));
      QApplication::restoreOverrideCursor();
      if (!opened) core::TurkishMessageBox(platform::ViewerFailureText(path), "UYARI:", "TamamUyarı1");
      return true;
    }
    // A click on the surcharge group reruns the rate check.
    if (watched->objectName() == QStringLiteral("GroupBoxZam")) DBEdit35Exit();
  }
  return std::nullopt;
}

void TFAna::DBEdit35Exit() {
  // Skipped while the window closes.
  if (closing_) return;
  // The check speaks only from its own page.
  if (!isVisible() || ActivePage() != kFirst) {
    // Off its page the old rate result is cleared, so ApplyErrorFlag no longer counts it.
    checks_.rates.reset();
    ApplyErrorFlag();
    return;
  }
  // The result is stored in checks_.rates for ApplyErrorFlag, then each warning button shows its
  // own part.
  const core::RateCheckResult result = core::RecalculateRates(MasterRecord(anaveriler_));
  checks_.rates = result;
  ShowWarningButton(coefficientButton_, result.coefficient);
  ShowWarningButton(outsideCityButton_, result.outsideCity);
  ShowWarningButton(secondTeachingButton_, result.secondTeaching);
  ShowWarningButton(summerSchoolButton_, result.summerSchool);
  ShowWarningButton(teachingTypeButton_, result.teachingType);
  ShowWarningButton(surchargeButton_, result.surcharge);
  // The 20 previews change only when the result carries a preview; otherwise they keep their last
  // text.
  if (result.preview) {
    for (std::size_t i = 0; i < preview20_.size(); ++i) preview20_[i]->setText(QText((*result.preview)[i]));
  }
  if (result.beep) QApplication::beep();
  ApplyErrorFlag();
  ShowMessages(result.messages);
}

void TFAna::DBEdit36Change() {
  // Copies the professor's indicator into GostergeSinav and posts; a store failure is shown, not
  // thrown on.
  if (!anaveriler_.Active() || anaveriler_.IsEmpty()) return;
  try {
    anaveriler_.Edit();
    anaveriler_.SetText("GostergeSinav", anaveriler_.Text("Gostergeprof"));
    anaveriler_.Post();
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
  }
}

void TFAna::DBRadioGroup2Click() {
  // checkedId is -1 when no button is checked; the record is then left alone, but the checks and
  // header still run.
  const int item = loadType_->checkedId();
  if (item >= 0 && anaveriler_.Active()) {
    // The record is put in edit state but not posted here.
    anaveriler_.Edit();
    anaveriler_.SetText("YukTuru", item == 1 ? core::kExamLoadType : "Ders");
  }
  LoadTypeCheck();
  DBEdit35Exit();
  RefreshHeader();
}

void TFAna::LoadTypeCheck() {
  core::CalendarNotices notices;
  // The load-type error is stored for ApplyErrorFlag, and the notices it gathers are shown.
  checks_.loadTypeError = core::LoadTypeError(MasterRecord(anaveriler_), notices);
  core::ShowCalendarMessages(notices);
  ApplyErrorFlag();
}

void TFAna::TeachingTypeClicked(int item) {
  // TeachingTypeClicked gets the previous item and the new one. Only when it returns fields are
  // they written, the new item remembered and the bound controls refreshed; otherwise
  // teachingTypeItem_ keeps the old item, while messages, term, rate check and header still run.
  const core::TeachingTypeClick click = core::TeachingTypeClicked(teachingTypeItem_, item);
  if (click.fields) {
    anaveriler_.Edit();
    anaveriler_.SetText("Ogretimturu", click.fields->Ogretimturu);
    anaveriler_.SetBoolean("Normal", click.fields->Normal);
    anaveriler_.SetBoolean("Ikinci", click.fields->Ikinci);
    anaveriler_.SetBoolean("Yazokulu", click.fields->Yazokulu);
    if (click.fields->Donemi) anaveriler_.SetText("Donemi", *click.fields->Donemi);
    teachingTypeItem_ = item;
    binder_->Show();
  }
  ShowMessages(click.messages);
  TermClicked();
  DBEdit35Exit();
  RefreshHeader();
}

// Does nothing without an active, non-empty record.
void TFAna::OriginClicked() {
  if (!anaveriler_.Active() || anaveriler_.IsEmpty()) return;
  std::array<bool, 5> ticked{};
  for (std::size_t i = 0; i < origins_.size(); ++i) ticked[i] = origins_[i]->isChecked();
  // The ticked boxes go in, and the switches to store come out; these may differ from what was
  // ticked.
  const std::array<bool, 5> stored = core::OriginSwitchesAfterClick(ticked);
  anaveriler_.Edit();
  for (std::size_t i = 0; i < origins_.size(); ++i) {
    anaveriler_.SetBoolean(std::string(core::OriginSwitchFields[i]), stored[i]);
    // Each box is set to its stored value with its signals blocked, so setting it does not
    // re-enter this handler; the record is left in edit state, and leaving the box posts it.
    const QSignalBlocker quiet(origins_[i]);
    origins_[i]->setChecked(stored[i]);
  }
}

}  // namespace ui
