/*
 * Provides the shared parts of the list windows. Helpers build the radio groups, button row,
 * surname search, grid, panel edits and new-row controls, and wire their signals to the slots
 * below. The derived window calls them while laying itself out, then FinishLayout. The first show
 * queues FormShow, which runs OpenTables and then ShowOpened. A new row moves through AddRow, then
 * DBEdit3DblClick to search the register, then BitBtn9Click to fill it or BitBtn10Click to give it
 * up; busy_, closing_ and Inserting() decide what typing, sorting and closing may do at each
 * moment.
 */
#include "ui/list_task_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

#include "core/tables/initial_loads.h"
#include "core/tables/lecturer_fields.h"
#include "core/tables/lecturer_register.h"
#include "core/master_data/master_data.h"
#include "core/base/message_box.h"
#include "core/pay/recalculation.h"
#include "core/base/text_routines.h"
#include "platform/viewer.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "ui/register_pick_panel.h"
#include "ui/table_model.h"

namespace ui {

namespace {

// A key typed on a list goes on to the box that takes it, as if typed there:
// replacing what the box holds, as typing on a grid's cell would, or after it.
void TypeInto(QLineEdit* box, const QKeyEvent& key, bool replacing) {
  // Focus comes first, then either the whole text is selected or the cursor moves to the end, so
  // the forwarded key replaces the box's text or extends it.
  box->setFocus(Qt::OtherFocusReason);
  if (replacing) {
    box->selectAll();
  } else {
    box->end(false);
  }
  // The copy keeps the key's code, modifiers, text, repeat flag and count, so the box handles it
  // exactly as a key pressed in it; the original event stays with the list.
  QKeyEvent typed(QEvent::KeyPress, key.key(), key.modifiers(), key.text(), key.isAutoRepeat(), key.count());
  QCoreApplication::sendEvent(box, &typed);
}

}  // namespace

ListTaskWindow::ListTaskWindow(QWidget* parent) : QDialog(parent) {}

ListTaskWindow::~ListTaskWindow() {
  // The bound controls and models listen to the tables, which go after them.
  listening_.clear();
  // The scroll area and every control under it are deleted here, explicitly, while table1_,
  // table2_ and lookupTable_ still exist; as members, the tables are destroyed only after this
  // body ends.
  delete scroll_;
  scroll_ = nullptr;
}

QVBoxLayout* ListTaskWindow::BuildScrollingContent() { return MakeScrollingContent(this, scroll_); }

QGroupBox* ListTaskWindow::MakeRadioGroup(QWidget* parent, const char* name, const char* title,
                                          const std::vector<std::string>& items, QButtonGroup*& group, bool vertical) {
  auto* box = new QGroupBox(QString::fromUtf8(title), parent);
  box->setObjectName(QString::fromUtf8(name));
  // The cast gives both branches of the conditional the one type QBoxLayout, so the same loop
  // fills a vertical or a horizontal layout.
  QBoxLayout* layout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(box)) : new QHBoxLayout(box);
  group = new QButtonGroup(box);
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* item = new QRadioButton(QText(items[i]), box);
    // Names run as name + "Item" + index (RadioGroup1Item0, RadioGroup1Item1, ...), and each
    // button's id is its index, so checkedId() is the position of the item picked.
    item->setObjectName(QStringLiteral("%1Item%2").arg(QString::fromUtf8(name)).arg(i));
    group->addButton(item, static_cast<int>(i));
    layout->addWidget(item);
  }
  // Requires at least one item: with an empty list, button(0) returns null.
  group->button(0)->setChecked(true);
  return box;
}

QGroupBox* ListTaskWindow::MakeSortGroup(QWidget* parent, const char* title, bool vertical) {
  std::vector<std::string> items;
  // Each caption is the part of a kSortItems entry before its two-space separator;
  // RadioGroup1Click uses the same index into kSortFields, so the two lists must keep one order.
  for (auto item : core::kSortItems) items.push_back(std::string(core::TextBefore(item, "  ")));
  // sortGroup_ is set through the reference parameter, which is why the connect that follows can
  // use it.
  QGroupBox* box = MakeRadioGroup(parent, "RadioGroup1", title, items, sortGroup_, vertical);
  connect(sortGroup_, &QButtonGroup::idClicked, this, &ListTaskWindow::RadioGroup1Click);
  return box;
}

QWidget* ListTaskWindow::MakeButtonRow(QWidget* parent, const std::vector<ButtonSpec>& buttons) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  for (const auto& spec : buttons) {
    auto* button = MakeButton(row, spec.name, QString::fromUtf8(spec.caption), QString::fromUtf8(spec.hint));
    connect(button, &QPushButton::clicked, this, spec.click);
    layout->addWidget(button);
  }
  auto* help = MakeButton(row, "BitBtn26", QString::fromUtf8("Yardım"), QString::fromUtf8("Yardım"));
  connect(help, &QPushButton::clicked, this, [help] { ShowHelpFor(help); });
  // Help goes before the last widget: buttons A, B and C give A, B, Yardım, C. With no buttons,
  // count() - 1 is -1, and insertWidget then appends it.
  layout->insertWidget(layout->count() - 1, help);
  return row;
}

QWidget* ListTaskWindow::MakeSearch(QWidget* parent, const char* editName, bool findAsTyped) {
  auto* box = new QWidget(parent);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  search_ = new QLineEdit(box);
  search_->setObjectName(QString::fromUtf8(editName));
  // Twenty-five characters, the same length Button3Click cuts the searched text to.
  search_->setMaxLength(25);
  search_->setToolTip(QString::fromUtf8("Aranan soyadı"));
  MakeSurnameSearch(
      search_, [this] { Button3Click(); }, findAsTyped);
  // Each change copies the raw text into SearchedSurname at once; Button3Click later stores it
  // trimmed, upper-cased and cut.
  connect(search_, &QLineEdit::textChanged, this,
          [](const QString& text) { core::SharedValues().SearchedSurname = StdText(text); });
  auto* find = MakeButton(box, "Button3", QStringLiteral("BUL"), QString::fromUtf8("Soyadı aranır"));
  connect(find, &QPushButton::clicked, this, &ListTaskWindow::Button3Click);
  layout->addWidget(search_, 1);
  layout->addWidget(find);
  return box;
}

void ListTaskWindow::MakeGrid(QWidget* parent, std::vector<core::ListColumn> columns) {
  model_ = new TableModel(table1_, std::move(columns), this);
  // Only column 0 carries a hint, built from the row's Kontrol text; every other column gets an
  // empty hint.
  model_->SetHint([](const store::Table& t, int row, int column) {
    return column == 0 ? core::VerdictHint(t.RowText(row, "Kontrol")) : std::string();
  });
  grid_ = new TableGrid(model_, parent);
  grid_->setObjectName(QStringLiteral("DBCtrlGrid1"));
  // Cells never edit in place; typed keys go through typeElsewhere and whereToType instead.
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->confirmDelete = [this] { return ConfirmDeleteRow(); };
  grid_->typeElsewhere = [this](int column, QKeyEvent& key) {
    // The grid's column index selects the model column whose field names the box; with no box
    // taking typing, false is returned and the key is not consumed here.
    BoundEdit* box = BoxTakingTyping(model_->Columns()[static_cast<std::size_t>(column)].field);
    if (box == nullptr) return false;
    // Replacing, so the box's text is selected first, as typing over a cell would replace its
    // value.
    TypeInto(box, key, true);
    return true;
  };
  grid_->whereToType = [this](int column) {
    return WhereToType(model_->Columns()[static_cast<std::size_t>(column)].field);
  };
  OnKeyPress(grid_, [this](QKeyEvent& key) {
    // The keypad modifier counts as plain, so the keypad's Enter begins a row like the main Return
    // key.
    const bool plain = key.modifiers() == Qt::NoModifier || key.modifiers() == Qt::KeypadModifier;
    if (plain && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Insert)) {
      AddRow();
      return true;
    }
    // Escape is consumed only while a row is new; otherwise it goes on to the grid and the dialog.
    if (plain && key.key() == Qt::Key_Escape && Inserting()) {
      BitBtn10Click();
      return true;
    }
    return false;
  });
}

QLabel* ListTaskWindow::MakePersonLabel(QWidget* parent) {
  QLabel* label = MakeLabel(parent, "LabelKisi");
  QFont font = label->font();
  font.setBold(true);
  // Two points above the label's own font size.
  font.setPointSize(font.pointSize() + 2);
  label->setFont(font);
  return label;
}

std::vector<BoundEdit*> ListTaskWindow::MakePanelEdits(QWidget* parent, const std::vector<core::ListColumn>& fields) {
  std::vector<BoundEdit*> edits;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    auto* edit = new BoundEdit(table1_, fields[i].field, parent);
    edit->setObjectName(QStringLiteral("DBEdit%1").arg(i));
    // The "tag" property carries the same index as the object name, DBEdit0, DBEdit1, and so on.
    edit->setProperty("tag", static_cast<int>(i));
    edit->setReadOnly(fields[i].readOnly);
    if (fields[i].keyFilter) edit->SetKeyFilter(fields[i].keyFilter);
    edit->setToolTip(QText(fields[i].hint));
    edit->SetEntryGate([this] { return EntryGate(); });
    // eventFilter acts only on panel1_ and surnameEdit_; events of these edits pass on to
    // QDialog's filter unchanged.
    edit->installEventFilter(this);
    edits.push_back(edit);
    // panelBoxes_ only grows, so boxes from every call are searched by BoxTakingTyping.
    panelBoxes_.push_back(edit);
  }
  return edits;
}

BoundEdit* ListTaskWindow::BoxTakingTyping(const std::string& field) const {
  for (BoundEdit* box : panelBoxes_) {
    // The first box for the field that is writable, visible and enabled at this moment wins; a box
    // that fails any test is passed over.
    if (box->Field() == field && !box->isReadOnly() && box->isVisible() && box->isEnabled()) return box;
  }
  return nullptr;
}

QLabel* ListTaskWindow::MakeCaption(QWidget* parent, const std::string& text) {
  auto* label = new QLabel(QText(text), parent);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

void ListTaskWindow::BindNewRowControls(QWidget* host, BoundEdit* surnameEdit, const std::string& originCaption) {
  // The pick panel reads table2_, the register sorted by surname that OpenRegister prepares.
  pickPanel_ = new RegisterPickPanel(table2_, originCaption, host);
  connect(pickPanel_, &RegisterPickPanel::addClicked, this, &ListTaskWindow::BitBtn9Click);
  connect(pickPanel_, &RegisterPickPanel::cancelClicked, this, &ListTaskWindow::BitBtn10Click);
  // The register is searched by the surname typed in the new row: a key
  // typed on the list goes on into that search.
  pickPanel_->Grid()->typeElsewhere = [this](int, QKeyEvent& key) {
    // The lambda reads surnameEdit_ only when a key arrives, so assigning it after this hook is
    // set is enough; not replacing, so the key extends the surname typed so far.
    if (!Inserting() || surnameEdit_->isReadOnly()) return false;
    TypeInto(surnameEdit_, key, false);
    return true;
  };

  surnameEdit_ = surnameEdit;
  // Only the surname of a new row is typed, as the search for its lecturer.
  surnameEdit_->SetEntryGate([this] { return Inserting() && EntryGate(); });
  surnameEdit_->installEventFilter(this);
  // textEdited fires only on the clerk's own typing, not on clear() or setText(), so clearing the
  // box in AddRow starts no search.
  connect(surnameEdit_, &QLineEdit::textEdited, this, [this] {
    if (Inserting()) DBEdit3DblClick();
  });
  OnKeyPress(surnameEdit_, [this](QKeyEvent& key) {
    if (!Inserting()) return false;
    if (key.key() == Qt::Key_Escape) {
      BitBtn10Click();
      return true;
    }
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
      DBEdit3DblClick();
      // After the search, focus moves to the pick panel's grid so the clerk can choose a lecturer
      // there.
      pickPanel_->Grid()->setFocus();
      return true;
    }
    return false;
  });

  // A new row that never got its lecturer is given up rather than stored.
  listening_.emplace_back(table1_.BeforePost, [](store::Table& t) {
    // The check happens at post time, so a new row with an empty Sicilno is cancelled instead of
    // posted, whatever triggered the post.
    if (t.State() == store::TableState::Insert && t.Text("Sicilno").empty()) t.Cancel();
  });
  listening_.emplace_back(table1_.AfterCancel, [this](store::Table&) {
    // This hook runs on each cancel of table1_ the store reports, including the cancel in the
    // BeforePost hook above, and puts the controls back in their list-browsing state.
    pickPanel_->hide();
    surnameEdit_->setReadOnly(true);
    SetPanel1Enabled(true);
    AfterNewRow();
  });
}

void ListTaskWindow::FinishLayout() {
  KeepLabelsWhole(this);
  QSize size(1400, 900);
  if (const QScreen* screen = QApplication::primaryScreen()) {
    // Each side is the smaller of the preferred size and the screen less 20 pixels: an available
    // 1366 by 728 gives 1346 by 708.
    size = size.boundedTo(screen->availableSize() - QSize(20, 20));
  }
  resize(size);
  KeepOnScreen(this);
}

void ListTaskWindow::OpenRegister(const std::string& workFolder) {
  for (store::Table* t : {&table2_, &lookupTable_}) {
    // Each table is closed before its connection and name are set, so a later call opens both
    // again on the new work folder.
    t->Close();
    t->SetConnectionString(store::BuildConnectionString(workFolder, core::kLecturerFile));
    t->SetTableName(core::kLecturerTable);
  }
  table2_.SetIndexFieldNames("Soyadi");
  // The look-up goes by staff number, and its rows are read when a check
  // first looks them up: a check refreshes it first, and a register read at
  // the opening would be read again at once.
  lookupTable_.SetIndexFieldNames("Sicilno");
  lookupTable_.SetRowsReadWhenNeeded(true);
  table2_.Open();
  lookupTable_.Open();
}

// Id 0 is the "Açık" button of the data-entry group.
bool ListTaskWindow::DataEntryOpen() const { return entryGroup_->checkedId() == 0; }

bool ListTaskWindow::Inserting() const { return table1_.Active() && table1_.State() == store::TableState::Insert; }

bool ListTaskWindow::EntryGate() const {
  // On refusal the warning is shown every time, so each blocked edit or new row tells the clerk
  // why.
  if (DataEntryOpen()) return true;
  core::TurkishMessageBox(core::kDataEntryClosed, "UYARI:", "TamamUyarı1");
  return false;
}

bool ListTaskWindow::StoredRowWithStaffNumber() const {
  // The conditions short-circuit, so Sicilno is read only from an open, non-empty table whose
  // current row is not new.
  return table1_.Active() && !table1_.IsEmpty() && !Inserting() && !table1_.Text("Sicilno").empty();
}

void ListTaskWindow::SetPanel1Enabled(bool on) {
  // findChildren reaches every descendant but not panel1_ itself, which stays enabled and can
  // still take the double-click that eventFilter uses to re-enable it.
  for (QWidget* child : panel1_->findChildren<QWidget*>()) child->setEnabled(on);
  panel1_->setToolTip(on ? QString() : QString::fromUtf8("Çift tıklayarak bu panoyu aktif edebilirsiniz"));
}

void ListTaskWindow::RestoreSort() {
  // Nothing happens when the saved sort is already the checked one.
  if (sortGroup_->checkedId() != savedSort_) SortBy(savedSort_);
}

void ListTaskWindow::SortBy(int item) {
  // setChecked emits no click signal, so the click handler is called directly to apply the sort.
  sortGroup_->button(item)->setChecked(true);
  RadioGroup1Click(item);
}

void ListTaskWindow::TintForDeleting(bool on) {
  // An empty style sheet returns the grid to its normal background.
  grid_->setStyleSheet(on ? QStringLiteral("QTableView { background: #ffd0d0; }") : QString());
}

bool ListTaskWindow::ConfirmDeleteRow() const {
  // "E" is the answer TurkishMessageBox returns for "Evet".
  return core::TurkishMessageBox(DeleteRowQuestion(core::Record::FromTable(table1_)), "SORU:", "EvetHayırSoru2") == "E";
}

bool ListTaskWindow::DeleteCurrentRow() {
  if (!ConfirmDeleteRow()) return false;
  try {
    // A failed delete is shown to the clerk; the method still returns true.
    table1_.Delete();
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
  }
  return true;
}

void ListTaskWindow::ReopenList() {
  try {
    // Close, then Open reads the rows again from the file; a failure at either step is shown, not
    // thrown.
    table1_.Close();
    table1_.Open();
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
  }
}

bool ListTaskWindow::RunCheck(const std::function<void()>& check) {
  // While busy_ is true, reject and AddRow do nothing; both the success path and the
  // std::exception path clear it before returning.
  busy_ = true;
  try {
    lookupTable_.Refresh();
    check();
  } catch (const std::exception& failure) {
    busy_ = false;
    // A check that could not finish leaves nothing to trust: it is an error.
    ShowStoreFailure(failure);
    core::SharedValues().ErrorFlag = 1;
    return false;
  }
  busy_ = false;
  return true;
}

bool ListTaskWindow::LeaveWithProblems() const {
  return core::TurkishMessageBox(core::kLeaveWithProblems, "SORU:", "EvetHayırSoru2") == "E";
}

bool ListTaskWindow::FormShow() {
  if (formShown_) return true;
  // The flag is set before the tables open, so a second show or a second queued call does nothing,
  // even after a failed opening.
  formShown_ = true;
  try {
    OpenTables();
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
    // closing_ makes reject go straight to QDialog::reject, without ReadyToClose or closing tables
    // that never opened.
    closing_ = true;
    QDialog::reject();
    return false;
  }
  ShowOpened();
  return true;
}

void ListTaskWindow::RadioGroup3Click(int item) {
  // Data entry stays open while a new row is typed.
  if (Inserting()) {
    // The "Açık" button is checked again, and DataEntrySwitched is not called.
    entryGroup_->button(0)->setChecked(true);
    return;
  }
  // dataEntryOpened_ records that entry was opened at least once; nothing here sets it back to
  // false.
  if (item == 0) dataEntryOpened_ = true;
  DataEntrySwitched(item == 0);
}

void ListTaskWindow::BitBtn1Click() {
  // The viewer is closed even when reject then refuses to close the window.
  platform::ClosePdfViewer();
  reject();
}

void ListTaskWindow::reject() {
  // Once closing_ is set, a second reject goes straight through without asking again.
  if (closing_) {
    QDialog::reject();
    return;
  }
  if (busy_) return;
  // A row that never got its lecturer is given up, not stored.
  if (Inserting()) table1_.Cancel();
  // The panel and grid are disabled while ReadyToClose asks its questions, and enabled again only
  // when it refuses.
  SetPanel1Enabled(false);
  grid_->setEnabled(false);
  if (!ReadyToClose()) {
    SetPanel1Enabled(true);
    grid_->setEnabled(true);
    return;
  }
  closing_ = true;
  // All three tables are closed before the dialog ends.
  table1_.Close();
  table2_.Close();
  lookupTable_.Close();
  QDialog::reject();
}

void ListTaskWindow::AddRow() {
  // Blocked while data entry is closed, while a row is already new, and while a check runs.
  if (!EntryGate() || Inserting() || busy_) return;
  // The current row's pending edits are posted first; a failed post or a refusal from BeforeNewRow
  // stops here, before the sort changes.
  if (!model_->PostRow() || !BeforeNewRow()) return;
  // savedSort_ is restored by RestoreSort after "Ekle" or "Vazgeç".
  savedSort_ = sortGroup_->checkedId();
  // "Araya" (id 0) inserts before the current row, but on an empty list the row is always
  // appended.
  const bool before = placementGroup_->checkedId() == 0 && !table1_.IsEmpty();
  try {
    // New rows are placed in the order the rows were given.
    SortBy(0);
    // The key is computed after the list is back in given order and before the row exists, so it
    // depends on the current row's place.
    newRowKey_ = core::NewRowOrderKey(table1_, before ? core::RowPlacement::InsertBefore : core::RowPlacement::Append);
    if (before) {
      table1_.Insert();
    } else {
      table1_.Append();
    }
    table1_.SetText("Kontrol", ">");
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
    return;
  }
  SetPanel1Enabled(false);
  AfterNewRow();
  // clear() emits no textEdited, so the register is not searched until the clerk types.
  surnameEdit_->setReadOnly(false);
  surnameEdit_->clear();
  surnameEdit_->setFocus();
}

void ListTaskWindow::DBEdit3DblClick() {
  if (!Inserting()) return;
  // The typed surname is trimmed and upper-cased the Turkish way; when it is empty, the surname
  // search box's text is used instead.
  std::string text = core::TurkishUpperCase(StdText(surnameEdit_->text().trimmed()));
  if (text.empty()) text = core::TurkishUpperCase(StdText(search_->text().trimmed()));
  // Next to the new row, over the list.
  pickPanel_->Search(text, grid_->geometry().topLeft() + QPoint(40, 30));
}

void ListTaskWindow::BitBtn9Click() {
  const std::optional<core::Record> picked = pickPanel_->Picked();
  // Nothing is done without a picked register row or a new row in table1_.
  if (!Inserting() || !picked) return;
  core::AddLecturerOutcome outcome = core::AddLecturerOutcome::Added;
  try {
    outcome = FillNewRow(*picked);
  } catch (const std::exception& failure) {
    // The row stays as filled; the clerk may try again or give it up.
    ShowStoreFailure(failure);
    return;
  }
  // An incomplete lecturer keeps the row new and the pick panel open, with focus back on the
  // panel's grid.
  if (outcome == core::AddLecturerOutcome::Incomplete) {
    core::TurkishMessageBox(core::kIncompleteLecturer, "HATA:", "TamamHata1");
    pickPanel_->Grid()->setFocus();
    return;
  }
  if (outcome == core::AddLecturerOutcome::StaffNumberTaken) {
    // A taken staff number and an added lecturer both end the new-row state below; only an added
    // lecturer updates the search box.
    core::TurkishMessageBox(KeyTakenMessage(), "HATA:", "TamamHata1");
  } else {
    core::SharedValues().SearchedSurname = picked->Get("Soyadi");
    // setText fires textChanged, which stores the same surname in SearchedSurname again.
    search_->setText(QText(core::SharedValues().SearchedSurname.str()));
  }
  pickPanel_->hide();
  RestoreSort();
  SetPanel1Enabled(true);
  surnameEdit_->setReadOnly(true);
  AfterNewRow();
  grid_->setFocus();
}

void ListTaskWindow::BitBtn10Click() {
  // The steps after Cancel also run when no row was new, so "Vazgeç" always leaves the controls in
  // their browsing state.
  if (Inserting()) table1_.Cancel();
  RestoreSort();
  pickPanel_->hide();
  surnameEdit_->setReadOnly(true);
  SetPanel1Enabled(true);
  grid_->setFocus();
}

void ListTaskWindow::Button3Click() {
  // No search while a row is new or while the list is closed.
  if (Inserting() || !table1_.Active()) return;
  // Trimmed, upper-cased the Turkish way and cut to 25 characters, matching the search box's
  // maximum length.
  const std::string text = core::CutText(core::TurkishUpperCase(StdText(search_->text().trimmed())), 25);
  core::SharedValues().SearchedSurname = text;
  // An empty text is still stored as the searched surname before the method returns.
  if (text.empty()) return;
  try {
    table1_.Locate("Soyadi", text, {true, false});
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
  }
}

void ListTaskWindow::RadioGroup1Click(int item) {
  // Ids outside kSortFields, and clicks while the list is closed, are ignored.
  if (item < 0 || item >= static_cast<int>(core::kSortFields.size()) || !table1_.Active()) return;
  // A new row keeps the order it was placed in.
  if (Inserting() && item != 0) return;
  try {
    // The list's order follows the index fields of the chosen sort.
    table1_.SetIndexFieldNames(std::string(core::kSortFields[static_cast<std::size_t>(item)]));
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
  }
}

void ListTaskWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!formShown_)
    QMetaObject::invokeMethod(
        this, [this] { FormShow(); }, Qt::QueuedConnection);
}

bool ListTaskWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == panel1_ && event->type() == QEvent::MouseButtonDblClick) {
    // Double-clicking panel1_ re-enables its children and consumes the event.
    SetPanel1Enabled(true);
    return true;
  }
  if (watched == surnameEdit_ && event->type() == QEvent::MouseButtonDblClick) {
    // A double-click on the surname edit searches the register and is consumed.
    DBEdit3DblClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace ui
