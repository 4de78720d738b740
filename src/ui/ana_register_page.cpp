// The master-data window's register page: the lecturers of the working
// folder ("hocalar.mdb") in a grid the clerk types into once data entry is
// open, their check, search, deletion, import and printing.
#include "ui/ana_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

#include "core/base/date_routines.h"
#include "core/tables/lecturer_register.h"
#include "core/master_data/master_data.h"
#include "core/base/message_box.h"
#include "core/base/text_routines.h"
#include "platform/text_printer.h"
#include "ui/ana_window_p.h"
#include "ui/controls.h"
#include "ui/hoca_denetle.h"
#include "ui/table_model.h"

namespace ui {

// Lays out row 0 with four groups (data entry, order, insert position, search), row 1 with buttons
// and the record count, row 2 with the progress bar, and row 3 with the register grid, which takes
// the spare height.
QWidget* TFAna::BuildLecturerPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);

  auto* entryBox = Group(page, "RadioGroupVeriGirisi", "Veri girişi");
  auto* entryLayout = new QHBoxLayout(entryBox);
  dataEntry_ = new QButtonGroup(entryBox);
  Radio(entryBox, dataEntry_, entryLayout, "Açık", 0);
  // Data entry starts closed, so the grid refuses typing until the clerk opens it.
  Radio(entryBox, dataEntry_, entryLayout, "Kapalı", 1)->setChecked(true);
  connect(dataEntry_, &QButtonGroup::idClicked, this, [this](int id) {
    // While a row is being inserted, the click is undone: the switch goes back to the current
    // state with its signals blocked, and SetDataEntry is not called.
    if (hocalar_.State() == store::TableState::Insert) {
      const QSignalBlocker quiet(dataEntry_);
      dataEntry_->button(DataEntryOpen() ? 0 : 1)->setChecked(true);
      return;
    }
    SetDataEntry(id == 0);
  });
  grid->addWidget(entryBox, 0, 0);

  auto* orderBox = Group(page, "RadioGroupSirala", "Sırala");
  auto* orderLayout = new QHBoxLayout(orderBox);
  order_ = new QButtonGroup(orderBox);
  Radio(orderBox, order_, orderLayout, "Sicile göre", 0);
  // The surname order is checked by default, matching the Soyadi index OpenRegister opens the
  // table with.
  Radio(orderBox, order_, orderLayout, "Soyada göre", 1)->setChecked(true);
  connect(order_, &QButtonGroup::idClicked, this, [this](int id) { SetOrder(id == 0); });
  grid->addWidget(orderBox, 0, 1);

  auto* insertBox = Group(page, "RadioGroupEkle", "Boş satır nereye eklensin");
  auto* insertLayout = new QHBoxLayout(insertBox);
  insertAt_ = new QButtonGroup(insertBox);
  Radio(insertBox, insertAt_, insertLayout, "Araya", 0);
  // RegisterKey reads this choice: 0 inserts at the current row, and anything else, or an empty
  // table, appends.
  Radio(insertBox, insertAt_, insertLayout, "Sona", 1)->setChecked(true);
  grid->addWidget(insertBox, 0, 2);

  auto* searchBox = Group(page, "GroupBoxBul", "Soyadı ile ara");
  auto* searchLayout = new QHBoxLayout(searchBox);
  search_ = Edit(searchBox, "DBEditArananSoyadi", "ArananSoyadi");
  search_->setMaxLength(25);
  // Each typed character is replaced by its Turkish upper-case form before it enters the box.
  search_->SetKeyFilter([](std::string_view c) -> std::optional<std::string> { return core::TurkishUpCaseChar(c); });
  search_->installEventFilter(this);
  connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // The stored text is cut to 25 characters, matching setMaxLength. The register is not searched
    // while a row is being inserted.
    core::SharedValues().SearchedSurname = core::CutText(StdText(text), 25);
    if (hocalar_.State() != store::TableState::Insert) core::LocateSurname(hocalar_, StdText(text));
  });
  searchLayout->addWidget(search_);
  auto* find = MakeButton(searchBox, "BitBtnBul", QText("BUL"), QText("Soyadı bu harflerle başlayan ilk kişiye gider"));
  connect(find, &QPushButton::clicked, this, &TFAna::BulClick);
  searchLayout->addWidget(find);
  grid->addWidget(searchBox, 0, 3);

  auto* buttons = new QHBoxLayout;
  auto* check = MakeButton(page, "BitBtnDenetle", QText("Denetle-hata belirle"), QText("Bütün kayıtlar denetlenir"));
  connect(check, &QPushButton::clicked, this, &TFAna::DenetleClick);
  auto* remove = MakeButton(page, "BitBtnSil", QText("Aktif satırı sil"), QText("Seçili kişi kayıtlardan silinir"));
  connect(remove, &QPushButton::clicked, this, &TFAna::SilClick);
  auto* import = MakeButton(page, "BitBtnVrubs", QText("VRÜBS den oku"),
                            QText("Bilgi sisteminin Excel dosyasındaki öğretim elemanları listeye eklenir"));
  connect(import, &QPushButton::clicked, this, &TFAna::VrubsClick);
  auto* print = MakeButton(page, "BitBtnYazdir", QText("Yazdır"), QText("Liste yazıcıya gönderilir"));
  connect(print, &QPushButton::clicked, this, &TFAna::YazdirClick);
  for (QPushButton* b : {check, remove, import, print}) buttons->addWidget(b);
  buttons->addWidget(MakeLabel(page, "", QText("Kayıt sayısı:")));
  recordCount_ = MakeLabel(page, "LabelKayitSayisi");
  buttons->addWidget(recordCount_);
  buttons->addStretch(1);
  grid->addLayout(buttons, 1, 0, 1, 4);

  progress_ = MakeProgressBar(page);
  grid->addWidget(progress_, 2, 0, 1, 4);

  registerModel_ = new TableModel(hocalar_, core::RegisterColumns(), this);
  // The model asks this gate before any cell is edited; with data entry closed it shows the
  // warning and refuses.
  registerModel_->SetEntryGate([this] {
    if (DataEntryOpen()) return true;
    core::TurkishMessageBox(core::kDataEntryClosed, "UYARI:", "TamamUyarı1");
    return false;
  });
  registerModel_->SetPainter([](const store::Table& table, int row, int) {
    core::CellColours colours;
    colours.text = core::LecturerRowTextColour(table.RowText(row, "Kontrol"));
    // Besides the verdict-based text colour, the current row gets its own background.
    if (row == table.CurrentRow()) colours.back = core::kCurrentLecturerRow;
    return colours;
  });
  registerModel_->SetHint(
      [](const store::Table& table, int row, int) { return core::VerdictHint(table.RowText(row, "Kontrol")); });
  registerGrid_ = new TableGrid(registerModel_, page);
  registerGrid_->setObjectName(QStringLiteral("DBGrid1"));
  registerGrid_->whereToType = [](int column) { return core::WhereToTypeInRegister(column); };
  registerGrid_->setMinimumHeight(320);
  registerGrid_->installEventFilter(this);
  // Repaints the grid when the current row changes, so the painter's highlight follows it.
  connect(registerModel_, &TableModel::currentRowChanged, registerGrid_->viewport(), qOverload<>(&QWidget::update));
  connect(registerGrid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            // -1 stands for "no previous cell" when the old index is invalid.
            RegisterColumnChanged(previous.isValid() ? previous.column() : -1, current.column());
          });
  connect(registerGrid_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.column() == core::kTitleColumn || index.column() == core::kOriginColumn) {
      RegisterMenu(index.column(), QCursor::pos());
    }
  });
  grid->addWidget(registerGrid_, 3, 0, 1, 4);
  grid->setRowStretch(3, 1);

  titleMenu_ = new QMenu(this);
  titleMenu_->setObjectName(QStringLiteral("PopupMenuUnvan"));
  originMenu_ = new QMenu(this);
  originMenu_->setObjectName(QStringLiteral("PopupMenuNereden"));
  // Both menus are built once; each action is checkable and carries in its data the value that
  // RegisterMenu writes into the field.
  for (const auto& [menu, items] :
       {std::pair{titleMenu_, core::TitleMenuItems()}, std::pair{originMenu_, core::OriginMenuItems()}}) {
    for (const auto& item : items) {
      QAction* action = menu->addAction(QText(item.caption));
      action->setCheckable(true);
      action->setData(QText(item.value));
    }
  }
  // listening_ keeps these subscriptions: every post is checked first, and the record count
  // follows each post and delete.
  listening_.emplace_back(hocalar_.BeforePost, [this](store::Table&) { BeforeRegisterPost(); });
  listening_.emplace_back(hocalar_.AfterDelete, [this](store::Table&) { ShowRecordCount(); });
  listening_.emplace_back(hocalar_.AfterPost, [this](store::Table&) { ShowRecordCount(); });
  return page;
}

// Returns nullopt when the event is left to its normal handling, and a bool when RegisterKey has
// decided it.
std::optional<bool> TFAna::LecturerPageEvent(QObject* watched, QEvent* event) {
  if (watched == search_) {
    // selectAll is deferred to the next event-loop turn, so it runs after the line edit has
    // handled the press, which would otherwise place the cursor and drop the selection.
    if (event->type() == QEvent::MouseButtonPress) QTimer::singleShot(0, search_, &QLineEdit::selectAll);
    if (event->type() == QEvent::MouseButtonDblClick) BulClick();
  }
  if (watched == registerGrid_ && event->type() == QEvent::KeyPress) return RegisterKey(static_cast<QKeyEvent*>(event));
  // Leaving the grid for another control of the window stores the row being
  // typed, as leaving the page does; its own cell editor and its menus are no
  // leaving, nor is a message box taking the focus (the refusal of this very
  // row would be said again and again).
  if (watched == registerGrid_ && event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && isAncestorOf(QApplication::focusWidget()) &&
      !registerGrid_->isAncestorOf(QApplication::focusWidget()) && hocalar_.Active() &&
      hocalar_.State() != store::TableState::Browse) {
    registerModel_->PostRow();
  }
  return std::nullopt;
}

// Data entry counts as open only when the Açık button is checked and the register table is open.
bool TFAna::DataEntryOpen() const { return dataEntry_->checkedId() == 0 && hocalar_.Active(); }

// Signals are blocked so setting the button does not re-enter the idClicked handler.
// dataEntryOpened_ is set when entry opens and is not cleared here when it closes.
void TFAna::SetDataEntry(bool open) {
  const QSignalBlocker quiet(dataEntry_);
  dataEntry_->button(open ? 0 : 1)->setChecked(true);
  if (open) dataEntryOpened_ = true;
}

// The switch is updated even when the reorder below is skipped.
void TFAna::SetOrder(bool byStaffNumber) {
  {
    const QSignalBlocker quiet(order_);
    order_->button(byStaffNumber ? 0 : 1)->setChecked(true);
  }
  // The index is not changed while the table is closed or a row is being inserted.
  if (!hocalar_.Active() || hocalar_.State() == store::TableState::Insert) return;
  try {
    hocalar_.SetIndexFieldNames(byStaffNumber ? "Sicilno" : "Soyadi");
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
  }
  if (registerGrid_->isVisible()) registerGrid_->setFocus();
}

void TFAna::OpenRegister() {
  // Only the first call opens the table; it is opened sorted by surname and placed on its first
  // record.
  if (hocalar_.Active()) return;
  const auto& values = core::SharedValues();
  try {
    hocalar_.SetConnectionString(store::BuildConnectionString(values.WorkFolder, core::kLecturerFile));
    hocalar_.SetTableName(core::kLecturerTable);
    hocalar_.SetIndexFieldNames("Soyadi");
    hocalar_.Open();
    hocalar_.First();
  } catch (const std::exception& failure) {
    // A register that cannot be read shows empty and takes nothing.
    hocalar_.Close();
    ShowStoreFailure(failure);
  }
  // Runs after success and after failure alike, so a closed register shows no rows and a count of
  // 0.
  registerModel_->Refresh();
  ShowRecordCount();
}

void TFAna::ShowRecordCount() {
  recordCount_->setText(QString::number(hocalar_.Active() ? hocalar_.RecordCount() : 0));
}

// Every visit opens the register if needed, resets the order to surname, closes data entry,
// restores the searched surname into the master record and its box, and then checks all records.
void TFAna::LecturerPageShown() {
  OpenRegister();
  ShowRecordCount();
  SetOrder(false);
  SetDataEntry(false);
  if (anaveriler_.Active() && !anaveriler_.IsEmpty()) {
    anaveriler_.Edit();
    anaveriler_.SetText("ArananSoyadi", core::SharedValues().SearchedSurname.str());
    search_->ShowField();
  }
  DenetleClick();
}

// Clears and hides any previous check list, posts the pending row, and returns if the post is
// refused. It then checks every record while the progress bar shows. If there are errors or
// warnings and the list window exists, it fills and shows the list; otherwise it goes back to
// surname order and the saved surname.
void TFAna::DenetleClick() {
  TFHocaDenetle* list = TFHocaDenetle::Instance();
  if (list) {
    list->Clear();
    list->hide();
  }
  if (!hocalar_.Active() || hocalar_.State() == store::TableState::Insert) return;
  if (!registerModel_->PostRow()) return;
  core::LecturerCheckResult result;
  // The range is 0 to RecordCount-1, e.g. 0 to 49 for 50 records; std::max keeps it at 0 to 0 for
  // an empty table.
  progress_->setRange(0, std::max(0, hocalar_.RecordCount() - 1));
  progress_->setValue(0);
  progress_->show();
  try {
    result = core::CheckLecturers(hocalar_, core::CurrentClock().Today());
  } catch (const std::exception& failure) {
    progress_->hide();
    ShowStoreFailure(failure);
    return;
  }
  progress_->hide();
  // The flag is reset once the check has run without throwing, whatever it found.
  core::SharedValues().ErrorFlag = 0;
  registerGrid_->viewport()->update();
  if (result.counts.errors + result.counts.warnings > 0 && list) {
    for (const core::CheckListLine& line : result.lines) list->AddLine(line.key, line.message);
    list->SetTotal(result.rows);
    list->SetCounts(result.counts.errors, result.counts.warnings);
    list->show();
    list->raise();
    // Returns while the list is shown, so the order and position stay as the check left them.
    list->ValueListEditor1Click();
    return;
  }
  SetOrder(false);
  core::LocateSurname(hocalar_, core::SharedValues().SearchedSurname.str());
}

void TFAna::SilClick() {
  core::DeleteCurrentLecturer(hocalar_, DataEntryOpen());
  ShowRecordCount();
}

void TFAna::VrubsClick() {
  const auto& values = core::SharedValues();
  // An empty path ends the import here.
  const std::string path = core::ConfirmLecturerImport(values.WorkFolder, DataEntryOpen());
  if (path.empty()) return;
  if (TFHocaDenetle* list = TFHocaDenetle::Instance()) list->hide();
  // When no import handler is set, nothing is imported, and the order and count are not refreshed.
  if (!openLecturerImport) return;
  openLecturerImport(hocalar_, values.WorkFolder, anaveriler_.Text("Butceyili"), this);
  // The lecturers the import added stand where it appended them; the register goes back to
  // the order its switch shows.
  SetOrder(order_->checkedId() == 0);
  registerModel_->Refresh();
  ShowRecordCount();
}

void TFAna::YazdirClick() {
  if (!hocalar_.Active() || hocalar_.State() == store::TableState::Insert) return;
  // Printing always runs a full check first; the check list is then hidden, and the printout goes
  // ahead whatever the check found.
  DenetleClick();
  if (TFHocaDenetle* list = TFHocaDenetle::Instance()) list->hide();
  platform::CurrentTextPrinter().PrintLines(core::LecturerPrintLines(hocalar_), "ÖĞRETİM ELEMANLARI");
}

void TFAna::BulClick() {
  if (hocalar_.State() == store::TableState::Insert) return;
  // The normalised key, not the raw text, is saved as the searched surname and used for the
  // search.
  const std::string key = core::SurnameSearchKey(StdText(search_->text()));
  core::SharedValues().SearchedSurname = key;
  core::LocateSurname(hocalar_, key);
}

// Sorts the key into the kinds the core filter knows and passes them on with the register's state.
// Shift and keypad modifiers are ignored, so shifted letters still count as characters. Returns
// true when the key is consumed here and false when the grid should handle it.
bool TFAna::RegisterKey(QKeyEvent* event) {
  core::GridKeyInput input;
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  const int key = event->key();
  if (key == Qt::Key_Escape) {
    input.kind = core::GridKeyKind::Escape;
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    input.kind = core::GridKeyKind::Enter;
  } else if (modifiers == Qt::ControlModifier && key == Qt::Key_Delete) {
    // Ctrl+Delete deletes the current lecturer directly, without going through the filter.
    SilClick();
    return true;
  } else if (modifiers == Qt::ControlModifier &&
             (key == Qt::Key_A || key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_X || key == Qt::Key_Z)) {
    input.kind = core::GridKeyKind::ControlLetter;
  } else if (modifiers != Qt::NoModifier) {
    return false;  // moves and other shortcuts are the grid's own
  } else if (key == Qt::Key_Backspace) {
    input.kind = core::GridKeyKind::Backspace;
  } else if (key == Qt::Key_Delete) {
    input.kind = core::GridKeyKind::Delete;
  } else if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
    input.kind = core::GridKeyKind::Character;
    input.text = StdText(event->text());
  } else {
    return false;
  }
  input.dataEntryOpen = DataEntryOpen();
  input.inserting = hocalar_.State() == store::TableState::Insert;
  // False for a closed or empty table, where there is no current row to read.
  input.staffNumberEmpty = hocalar_.Active() && !hocalar_.IsEmpty() && hocalar_.Text("Sicilno").empty();
  // With no current cell the column reads -1 and is clamped to 0.
  input.column = std::max(0, registerGrid_->currentIndex().column());
  const core::GridKeyResult result = core::FilterLecturerGridKey(input);
  // Only these three kinds change a cell's text; the Enter, Escape and Ctrl keys never go to
  // TypedElsewhere.
  const bool typing = input.kind == core::GridKeyKind::Character || input.kind == core::GridKeyKind::Backspace ||
                      input.kind == core::GridKeyKind::Delete;
  if (typing && result.dropped && !result.showDataEntryMessage && !result.newRow && !result.toColumn0 &&
      !(registerModel_->flags(registerGrid_->currentIndex()) & Qt::ItemIsEditable)) {
    // A column filled otherwise than by typing says how it is filled.
    registerGrid_->TypedElsewhere(*event);
    return true;
  }
  if (result.showDataEntryMessage) core::TurkishMessageBox(core::kDataEntryClosed, "UYARI:", "TamamUyarı1");
  if (result.cancelEdit) registerModel_->CancelRow();
  if (result.newRow && hocalar_.Active()) {
    try {
      // With the Araya choice, a row is inserted at the current position; an empty table always
      // appends.
      if (insertAt_->checkedId() == 0 && !hocalar_.IsEmpty()) {
        hocalar_.Insert();
      } else {
        hocalar_.Append();
      }
      // Every new row starts with the passed verdict in Kontrol.
      hocalar_.SetText("Kontrol", std::string(core::kVerdictPassed));
    } catch (const std::exception& failure) {
      ShowStoreFailure(failure);
    }
  }
  if (result.toColumn0 && hocalar_.Active() && !hocalar_.IsEmpty()) {
    registerGrid_->setCurrentIndex(registerModel_->index(hocalar_.CurrentRow(), 0));
  }
  // Dropped keys are consumed; all others still reach the grid.
  if (result.dropped) return true;
  return false;
}

// Stores the column for BeforeRegisterPost. While the current row has no staff number, any move
// away from column 0 is sent back to column 0. This is deferred so it runs after the selection
// model finishes its own change, and the table is re-checked because it may have closed or emptied
// by then.
void TFAna::RegisterColumnChanged(int previousColumn, int column) {
  registerColumn_ = column;
  if (!hocalar_.Active() || hocalar_.IsEmpty()) return;
  if (column > 0 && hocalar_.Text("Sicilno").empty()) {
    QTimer::singleShot(0, this, [this] {
      if (hocalar_.Active() && !hocalar_.IsEmpty()) {
        registerGrid_->setCurrentIndex(registerModel_->index(hocalar_.CurrentRow(), 0));
        registerGrid_->setFocus();
      }
    });
    return;
  }
  // The bank number is derived only with data entry open, and only when the cursor leaves the IBAN
  // column or enters the branch-account column.
  if (!DataEntryOpen() || (previousColumn != core::kIbanColumn && column != core::kBranchAccountColumn)) return;
  try {
    // A false result means nothing was derived, so no repaint is needed.
    if (!core::DeriveRegisterBankano(hocalar_)) return;
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
  }
  registerGrid_->viewport()->update();
}

void TFAna::RegisterMenu(int column, const QPoint& at) {
  if (!DataEntryOpen() || hocalar_.IsEmpty()) return;
  QMenu* menu = column == core::kTitleColumn ? titleMenu_ : originMenu_;
  const std::string field = column == core::kTitleColumn ? "Unvani" : "Neredengeliyor";
  const QString current = QText(hocalar_.Text(field));
  for (QAction* action : menu->actions()) {
    // Checks, and makes the default, the action whose value equals the field's current text, so
    // the menu opens on the current choice.
    const bool marked = action->data().toString() == current;
    action->setChecked(marked);
    if (marked) menu->setDefaultAction(action);
  }
  // Only the title menu is shifted, 20 pixels right and down from the cursor.
  const QPoint shift = column == core::kTitleColumn ? QPoint(20, 20) : QPoint();
  QAction* chosen = menu->exec(at + shift);
  // Dismissing the menu changes nothing.
  if (!chosen) return;
  try {
    // A row being inserted is not put into Edit, so it stays in insert state.
    if (hocalar_.State() != store::TableState::Insert) hocalar_.Edit();
    hocalar_.SetText(field, StdText(chosen->data().toString()));
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
  }
  registerGrid_->viewport()->update();
}

// For a new row, its surname, cut to 25 characters, becomes the searched surname and is copied
// into the master record and the search box. Every post, new or edited, is then checked, with a
// flag saying whether the cursor stands in the IBAN column.
void TFAna::BeforeRegisterPost() {
  if (hocalar_.State() == store::TableState::Insert) {
    const std::string surname = core::CutText(hocalar_.Text("Soyadi"), 25);
    core::SharedValues().SearchedSurname = surname;
    if (anaveriler_.Active() && !anaveriler_.IsEmpty()) {
      anaveriler_.Edit();
      anaveriler_.SetText("ArananSoyadi", surname);
      search_->ShowField();
    }
  }
  core::CheckLecturerPost(hocalar_, registerColumn_ == core::kIbanColumn);
}

}  // namespace ui
