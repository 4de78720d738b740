/*
 * A dialog that shows what the USB stick holds for the bank and tax-base transfers, adds the
 * current computation's files to it, erases it, and opens the report printers. Its options come
 * either from a TFHesapla, whose rows are read through a callback, or are passed in directly; its
 * report hooks come from a shared static default. On the first showing it fills in the month texts
 * and queues a full look at the stick. Mount changes and the application becoming active only look
 * up the stick's drive and label again. busy_ is set during each stick operation; while it is set,
 * adding, erasing, closing and opening reports are all refused.
 */
#include "ui/rapor_usbdisk_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/master_data/master_data.h"
#include "core/stick/outgoing_ledger.h"
#include "core/files/program_home.h"
#include "core/files/removable_disk.h"
#include "platform/mount_watcher.h"
#include "platform/viewer.h"
#include "ui/hesapla_window.h"
#include "ui/controls.h"
#include "ui/main_window.h"

namespace ui {

namespace {

// Enter must never add to the stick or erase it behind the clerk's back: MakeButton's
// buttons never press themselves.
QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  return MakeButton(parent, name, QString::fromUtf8(caption));
}

QListWidget* List(QWidget* parent, const char* name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromUtf8(name));
  // A bank line is read by its positions: never cut with "…", scrolled instead.
  list->setTextElideMode(Qt::ElideNone);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return list;
}

// Clears the list first, so an empty vector leaves the list empty rather than keeping the previous
// lines.
void Fill(QListWidget* list, const std::vector<std::string>& lines) {
  list->clear();
  for (const std::string& line : lines) list->addItem(QText(line));
}

// The rows lambda captures hesapla by reference and reads the engine's rows each time it is
// called, so adding uses the rows as they are at that moment; hesapla must outlive the dialog. The
// setup values are read only once, here.
TFrapor_USBdisk::Options OptionsOf(TFHesapla& hesapla) {
  TFrapor_USBdisk::Options o;
  const core::Recalculation::Setup& setup = hesapla.Engine().Settings();
  o.rows = [&hesapla]() -> const std::vector<core::Record>& { return hesapla.Engine().Rows(); };
  o.anaveriler = setup.anaveriler;
  o.workFolder = setup.workFolder;
  o.workDatabase = setup.workDatabase;
  // The main window's home is used first. If there is no main window, or its home is empty, the
  // core program home is made absolute instead, so stick paths name the same folder either way.
  if (const TFBORVEK2000* main = TFBORVEK2000::Instance()) o.programHome = main->ProgramHome();
  if (o.programHome.empty()) o.programHome = AbsoluteProgramHome(core::ProgramHome());
  return o;
}

}  // namespace

// A function-local static shared by the whole run; each dialog fills its reports member from it at
// construction, so hooks must be set before a dialog is built.
TransferReportHooks& TFrapor_USBdisk::DefaultReportHooks() {
  static TransferReportHooks hooks;
  return hooks;
}

// Delegates to the Options constructor, then keeps the computation window; hesapla_ is set only on
// this path.
TFrapor_USBdisk::TFrapor_USBdisk(TFHesapla& hesapla, QWidget* parent) : TFrapor_USBdisk(OptionsOf(hesapla), parent) {
  hesapla_ = &hesapla;
}

TFrapor_USBdisk::TFrapor_USBdisk(Options options, QWidget* parent)
    : QDialog(parent), reports(DefaultReportHooks()), options_(std::move(options)) {
  setObjectName(QStringLiteral("Frapor_USBdisk"));
  // An empty unit code falls back to the institution's code before any stick setting is built from
  // it.
  if (options_.unitCode.empty()) options_.unitCode = core::kInstitutionUnitCode;
  setWindowTitle(QString::fromUtf8("Rapor hazırla, yazdır. Banka ve Matrah için USB hazırla"));
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(9);
  setFont(font);
  QPalette silver = palette();
  silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(silver);
  setAutoFillBackground(true);
  BuildControls();
  // Starts at 1250×820 and shrinks each dimension that does not fit the primary screen's free
  // area. For example, a free area of 1366×728 gives 1250×728.
  QSize size(1250, 820);
  if (const QScreen* screen = QApplication::primaryScreen()) size = size.boundedTo(screen->availableSize());
  resize(size);
  KeepOnScreen(this);

  watcher_ = new platform::MountWatcher(this);
  // Mount changes refresh only the drive and label, not the lists, and are ignored while an
  // operation holds busy_.
  connect(watcher_, &platform::MountWatcher::mountsChanged, this, [this] {
    if (!busy_) FormActivate();
  });
  // Coming back to the program (after plugging the stick in, say) looks for
  // it again; the program's own message boxes do not count.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive && isVisible() && !busy_) FormActivate();
  });
}

TFrapor_USBdisk::~TFrapor_USBdisk() = default;

// Everything is placed inside the scrolling content widget from MakeScrollingContent. Labels
// created here without text are filled later: the month labels by showEvent, the rest by
// ShowContents.
void TFrapor_USBdisk::BuildControls() {
  QVBoxLayout* layout = MakeScrollingContent(this, scroll_);
  QWidget* content = layout->parentWidget();

  // The month this window is about, in red as a warning not to mix months.
  auto* top = new QHBoxLayout;
  label19_ = MakeLabel(content, "Label19");
  label16_ = MakeLabel(content, "Label16");
  label17_ = MakeLabel(content, "Label17");
  label20_ = MakeLabel(content, "Label20");
  for (QLabel* l : {label19_, label16_, label17_, label20_}) {
    QFont bold = l->font();
    bold.setBold(true);
    bold.setPointSize(11);
    l->setFont(bold);
    l->setStyleSheet(QStringLiteral("color: red"));
    top->addWidget(l);
  }
  top->addStretch(1);
  layout->addLayout(top);

  auto* actions = new QHBoxLayout;
  auto* reportsBox = new QGroupBox(QString::fromUtf8("Rapor hazırla, yazdır"), content);
  reportsBox->setObjectName(QStringLiteral("GroupBoxRapor"));
  auto* reportsLayout = new QHBoxLayout(reportsBox);
  button4_ = Button(reportsBox, "Button4", "Çizelge");
  button1_ = Button(reportsBox, "Button1", "Bordro");
  button5_ = Button(reportsBox, "Button5", "Banka Listesi");
  for (QPushButton* b : {button4_, button1_, button5_}) {
    b->setMinimumWidth(110);
    reportsLayout->addWidget(b);
  }
  actions->addWidget(reportsBox);

  auto* usbBox = new QGroupBox(QString::fromUtf8("USB bellek hazırla"), content);
  usbBox->setObjectName(QStringLiteral("GroupBoxUsb"));
  auto* usbLayout = new QGridLayout(usbBox);
  usbLayout->addWidget(MakeLabel(usbBox, "LabelUsbBellekAdi", QString::fromUtf8("USB bellek adı: ")), 0, 0);
  // Shows the not-inserted text until a look at the stick finds a label.
  label23_ = MakeLabel(usbBox, "Label23", QString::fromUtf8(core::kUsbNotInserted.data()));
  QFont bold = label23_->font();
  bold.setBold(true);
  label23_->setFont(bold);
  label23_->setStyleSheet(QStringLiteral("color: red"));
  usbLayout->addWidget(label23_, 0, 1);
  bitBtn2_ = Button(usbBox, "BitBtn2", "USB belleği sil");
  button6_ = Button(usbBox, "Button6", "USB belleğe ekle");
  usbLayout->addWidget(bitBtn2_, 1, 0);
  usbLayout->addWidget(button6_, 1, 1);
  actions->addWidget(usbBox);
  actions->addStretch(1);

  bitBtn26_ = Button(content, "BitBtn26", "Yardım");
  bitBtn1_ = Button(content, "BitBtn1", "Çık");
  actions->addWidget(bitBtn26_, 0, Qt::AlignBottom);
  actions->addWidget(bitBtn1_, 0, Qt::AlignBottom);
  layout->addLayout(actions);

  auto* files = new QHBoxLayout;
  auto* bankBox = new QGroupBox(QString::fromUtf8("  Banka USB içeriği  "), content);
  bankBox->setObjectName(QStringLiteral("GroupBoxBanka"));
  auto* bankLayout = new QVBoxLayout(bankBox);
  listBox1_ = List(bankBox, "ListBox1");
  // The bank reads positions: the lines are shown in a fixed-pitch font so
  // the columns stand under each other as they do in the file.
  QFont mono(QStringLiteral("Courier New"));
  mono.setStyleHint(QFont::TypeWriter);
  mono.setFixedPitch(true);
  mono.setPointSize(9);
  listBox1_->setFont(mono);
  listBox1_->setStyleSheet(QStringLiteral("color: blue"));
  listBox1_->setMinimumHeight(260);
  bankLayout->addWidget(listBox1_);
  auto* bankTotals = new QGridLayout;
  label1_ = MakeLabel(bankBox, "Label1");
  label3_ = MakeLabel(bankBox, "Label3");
  label18_ = MakeLabel(bankBox, "Label18");
  label8_ = MakeLabel(bankBox, "Label8");
  label12_ = MakeLabel(bankBox, "Label12");
  bankTotals->addWidget(MakeLabel(bankBox, "LabelBankaKisi", QString::fromUtf8("Kişi toplamı:")), 0, 0);
  bankTotals->addWidget(label1_, 0, 1);
  bankTotals->addWidget(label3_, 0, 2);
  bankTotals->addWidget(MakeLabel(bankBox, "LabelKurumIban", QString::fromUtf8("Kurum IBAN:")), 0, 3);
  bankTotals->addWidget(label18_, 0, 4);
  bankTotals->addWidget(MakeLabel(bankBox, "LabelKurumSube", QString::fromUtf8("Kurum banka Şube No:")), 1, 3);
  bankTotals->addWidget(label8_, 1, 4);
  bankTotals->addWidget(MakeLabel(bankBox, "LabelKurumHesap", QString::fromUtf8("Kurum hesap No:")), 2, 3);
  bankTotals->addWidget(label12_, 2, 4);
  bankTotals->setColumnStretch(5, 1);
  bankLayout->addLayout(bankTotals);
  // The bank box takes three parts of the width to the tax box's one. The caption buttons below
  // use the same 3 to 1 split so that each caption sits under its box.
  files->addWidget(bankBox, 3);

  auto* taxBox = new QGroupBox(QString::fromUtf8(" Matrah USB içeriği "), content);
  taxBox->setObjectName(QStringLiteral("GroupBoxMatrah"));
  auto* taxLayout = new QVBoxLayout(taxBox);
  listBox3_ = List(taxBox, "ListBox3");
  listBox3_->setFont(mono);
  listBox3_->setMinimumHeight(260);
  taxLayout->addWidget(listBox3_);
  auto* taxTotals = new QHBoxLayout;
  label4_ = MakeLabel(taxBox, "Label4");
  label6_ = MakeLabel(taxBox, "Label6");
  taxTotals->addWidget(MakeLabel(taxBox, "LabelMatrahKisi", QString::fromUtf8("Kişi toplamı:")));
  taxTotals->addWidget(label4_);
  taxTotals->addWidget(label6_);
  taxTotals->addStretch(1);
  taxLayout->addLayout(taxTotals);
  files->addWidget(taxBox, 1);
  layout->addLayout(files, 1);

  auto* captions = new QHBoxLayout;
  bitBtn3_ = Button(content, "BitBtn3", "Bankaya giden: aşağıdaki dosyaların netlerinin toplamı");
  bitBtn4_ = Button(content, "BitBtn4", "Aşağıdaki dosyaların matrahlarının toplamı");
  // These caption buttons are flat, take no focus and start hidden. ShowContents shows them only
  // when contents_.shown is true.
  for (QPushButton* b : {bitBtn3_, bitBtn4_}) {
    b->setFlat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
  }
  captions->addWidget(bitBtn3_, 3);
  captions->addWidget(bitBtn4_, 1);
  layout->addLayout(captions);

  auto* logBox = new QGroupBox(QString::fromUtf8("  USB-belleğe eklenmiş dosyalar:  "), content);
  logBox->setObjectName(QStringLiteral("GroupBoxAktarilanlar"));
  auto* logLayout = new QVBoxLayout(logBox);
  listBox2_ = List(logBox, "ListBox2");
  listBox2_->setMinimumHeight(120);
  logLayout->addWidget(listBox2_);
  layout->addWidget(logBox);

  connect(button6_, &QPushButton::clicked, this, &TFrapor_USBdisk::Button6Click);
  connect(bitBtn2_, &QPushButton::clicked, this, &TFrapor_USBdisk::BitBtn2Click);
  connect(bitBtn1_, &QPushButton::clicked, this, &TFrapor_USBdisk::BitBtn1Click);
  connect(button4_, &QPushButton::clicked, this, &TFrapor_USBdisk::Button4Click);
  connect(button1_, &QPushButton::clicked, this, &TFrapor_USBdisk::Button1Click);
  connect(button5_, &QPushButton::clicked, this, &TFrapor_USBdisk::Button5Click);
  // Uses the help handler shared with the other windows, which is passed the pressed button.
  connect(bitBtn26_, &QPushButton::clicked, this, [this] { ShowHelpFor(bitBtn26_); });
}

// Built afresh for every stick call from the current options. translucent lets the core fade the
// window to 150/255 opacity (about 0.59) and return it to 1.0.
core::StickSettings TFrapor_USBdisk::Settings() {
  core::StickSettings settings;
  settings.anaveriler = options_.anaveriler;
  settings.programHome = options_.programHome;
  settings.unitCode = options_.unitCode;
  settings.translucent = [this](bool faded) { setWindowOpacity(faded ? 150.0 / 255.0 : 1.0); };
  return settings;
}

void TFrapor_USBdisk::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Buttons are enabled on every showing, so hooks set after construction still take effect before
  // the next showing. The texts and the first look below run only once.
  button4_->setEnabled(static_cast<bool>(reports.schedule));
  button1_->setEnabled(static_cast<bool>(reports.payroll));
  button5_->setEnabled(static_cast<bool>(reports.bankList));
  if (formShown_) return;
  formShown_ = true;
  const core::TransferTexts texts = core::TransferTextsOf(options_.anaveriler, options_.workDatabase);
  setWindowTitle(QText(texts.caption));
  label19_->setText(QText(texts.faculty));
  label16_->setText(QText(texts.month));
  label17_->setText(QText(texts.year));
  label20_->setText(QText(texts.load));
  // The look may ask and warn: the window is on the screen first.
  QMetaObject::invokeMethod(
      this, [this] { ShowUsbDiskContents(); }, Qt::QueuedConnection);
}

void TFrapor_USBdisk::keyPressEvent(QKeyEvent* event) {
  // Enter and Return do nothing here: no default button may add or erase.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFrapor_USBdisk::ShowUsbDiskContents() {
  // busy_ is set during the core look so that the mount and activation handlers skip FormActivate
  // while it runs.
  busy_ = true;
  contents_ = core::ShowUsbDiskContents(Settings());
  busy_ = false;
  // The drive and label are published to the shared values, where other code can read the stick
  // found by the last look.
  core::SharedValues().UsbVolumeLabel = contents_.label;
  core::SharedValues().UsbDriveRoot = contents_.drive;
  ShowContents();
  // Scrolls back to the top after every full look.
  scroll_->verticalScrollBar()->setValue(0);
}

// Redraws every list and label from contents_ without reading the stick.
void TFrapor_USBdisk::ShowContents() {
  label23_->setText(QText(contents_.label));
  Fill(listBox1_, contents_.bank.lines);
  Fill(listBox3_, contents_.taxBase.lines);
  Fill(listBox2_, contents_.logLines);
  label1_->setText(QText(contents_.bank.countText));
  label3_->setText(QText(contents_.bank.totalText));
  label18_->setText(QText(contents_.bank.iban));
  label8_->setText(QText(contents_.branch));
  label12_->setText(QText(contents_.bank.account));
  label4_->setText(QText(contents_.taxBase.countText));
  label6_->setText(QText(contents_.taxBase.totalText));
  bitBtn3_->setVisible(contents_.shown);
  bitBtn4_->setVisible(contents_.shown);
}

// Looks up only the drive and label. The lists keep what the last full look showed until another
// one runs.
void TFrapor_USBdisk::FormActivate() {
  std::string drive;
  std::string label;
  core::FindUsbDisk(drive, label);
  core::SharedValues().UsbVolumeLabel = label;
  core::SharedValues().UsbDriveRoot = drive;
  contents_.label = label;
  label23_->setText(QText(label));
}

void TFrapor_USBdisk::Button6Click() {
  // Refused while busy_ is set, or when the erase button holds focus.
  if (busy_ || bitBtn2_->hasFocus()) return;
  busy_ = true;
  static const std::vector<core::Record> kNoRows;
  // Without a rows callback, an empty static vector takes its place, so the reference stays valid
  // through the call.
  const std::vector<core::Record>& rows = options_.rows ? options_.rows() : kNoRows;
  const core::AddResult result = core::AddComputation(rows, Settings(), options_.workFolder, options_.workDatabase);
  busy_ = false;
  // The label the add returned is shown even when nothing was added or rewritten, in which case
  // the lists are left as they are.
  label23_->setText(QText(result.label));
  // Whatever became of the files, the stick changed: the lists show it as it
  // is now, and a look writes again the files a failed write left pending.
  if (result.added || result.rewritten) ShowUsbDiskContents();
}

void TFrapor_USBdisk::BitBtn2Click() {
  // Refused while busy_ is set, or when the exit button has focus. After the erase, the screen is
  // redrawn from contents_, which the erase call is given, without a new look at the stick.
  if (busy_ || bitBtn1_->hasFocus()) return;
  busy_ = true;
  core::EraseUsbDisk(Settings(), contents_);
  busy_ = false;
  ShowContents();
}

// Goes through reject, so the exit button follows the same busy rule as Escape and the title-bar
// close.
void TFrapor_USBdisk::BitBtn1Click() { reject(); }

// Escape and the title-bar close both come here through QDialog. While busy_ is set, the dialog
// stays open; otherwise the PDF viewer is closed before the dialog rejects.
void TFrapor_USBdisk::reject() {
  if (busy_) return;
  platform::ClosePdfViewer();
  QDialog::reject();
}

void TFrapor_USBdisk::OpenReport(const std::function<void(TFrapor_USBdisk&)>& report) {
  // Does nothing when the hook is not set or an operation is running. Otherwise the report runs
  // inside MinimisedWhile, which is given this window.
  if (!report || busy_) return;
  MinimisedWhile(this, [this, &report] { report(*this); });
}

void TFrapor_USBdisk::Button4Click() { OpenReport(reports.schedule); }
void TFrapor_USBdisk::Button1Click() { OpenReport(reports.payroll); }
void TFrapor_USBdisk::Button5Click() { OpenReport(reports.bankList); }

void InstallRemovableDiskWindow() {
  // Registers the default opener that TFHesapla uses. Each call builds the dialog on the stack
  // from that computation and runs it modally until it closes.
  TFHesapla::DefaultRemovableDiskOpener() = [](TFHesapla& hesapla) {
    TFrapor_USBdisk window(hesapla);
    window.exec();
  };
}

}  // namespace ui
