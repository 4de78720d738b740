// The transfer window on a temporary folder offered as the stick
// "BORVEK2000", with every message box answered by script.
#include "ui/rapor_usbdisk_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/hesapla_fixture.h"
#include "core/master_data/master_data.h"
#include "core/stick/usb_fixture.h"
#include "platform/mount_watcher.h"
#include "platform/qt_message_box.h"
#include "ui/hesapla_window.h"
#include "ui_test_support.h"

namespace {

namespace fs = std::filesystem;

using ui::TFrapor_USBdisk;

class TransferWindow : public usb_fixture::UsbTest {
 protected:
  void SetUp() override {
    ui::testing::App();
    UsbTest::SetUp();
    saved_ = core::SharedValues();
  }
  void TearDown() override {
    core::SharedValues() = saved_;
    UsbTest::TearDown();
  }

  std::unique_ptr<TFrapor_USBdisk> Open(const std::string& workDatabase = "nisansinav.mdb") {
    TFrapor_USBdisk::Options o;
    o.rows = [this]() -> const std::vector<core::Record>& { return rows; };
    o.anaveriler = settings.anaveriler;
    o.workFolder = workFolder;
    o.workDatabase = workDatabase;
    o.programHome = home().string();
    auto window = std::make_unique<TFrapor_USBdisk>(o);
    window->show();
    Settle();
    return window;
  }
  static void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  template <typename T>
  static T* Find(TFrapor_USBdisk& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  static QString Text(TFrapor_USBdisk& window, const char* label) { return Find<QLabel>(window, label)->text(); }
  static int Lines(TFrapor_USBdisk& window, const char* list) { return Find<QListWidget>(window, list)->count(); }

  std::vector<core::Record> rows = usb_fixture::ExamRows();
  core::ProcessValues saved_;
};

TEST_F(TransferWindow, EveryControlOfTheLayoutIsThereByItsName) {
  auto window = Open();
  EXPECT_EQ(window->objectName(), "Frapor_USBdisk");
  for (const char* name : {"Label19", "Label16", "Label17", "Label20", "Label23", "Label1", "Label3", "Label18",
                           "Label8", "Label12", "Label4", "Label6"}) {
    Find<QLabel>(*window, name);
  }
  for (const char* name :
       {"Button4", "Button1", "Button5", "BitBtn2", "Button6", "BitBtn1", "BitBtn26", "BitBtn3", "BitBtn4"}) {
    QPushButton* button = Find<QPushButton>(*window, name);
    EXPECT_FALSE(button->autoDefault()) << name << ": Enter must press nothing";
  }
  for (const char* name : {"ListBox1", "ListBox2", "ListBox3"}) Find<QListWidget>(*window, name);
  EXPECT_EQ(window->windowTitle(),
            QString::fromUtf8("Rapor ve USB disk hazırla, yazdır-KAVÜ: Ror Izizirovi Varozizod      nisansinav"));
  EXPECT_EQ(Text(*window, "Label19"), QString::fromUtf8("FEN BİLİMLERİ ENSTİTÜSÜ"));
  EXPECT_EQ(Text(*window, "Label16"), QString::fromUtf8("Nisan"));
  EXPECT_EQ(Text(*window, "Label20"), QString::fromUtf8("Normal Öğretim Ders Yükü"));
  // With the desktop's title bar it still fits the screen's work area.
  const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
  EXPECT_LE(window->height() + titleBar, window->screen()->availableGeometry().height());
}

TEST_F(TransferWindow, ANewStickGetsTheTemplatesAndAnAddFillsTheLists) {
  auto window = Open();
  EXPECT_TRUE(TakeShown().empty());
  EXPECT_EQ(Text(*window, "Label23"), "BORVEK2000");
  EXPECT_TRUE(fs::exists(OnStick("Giden.mdb")));
  EXPECT_TRUE(fs::exists(OnStick("Banka.Txt")));
  EXPECT_EQ(Lines(*window, "ListBox1"), 0);

  QTest::mouseClick(Find<QPushButton>(*window, "Button6"), Qt::LeftButton);
  Settle();
  const auto shown = TakeShown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "BİLGİ:");
  EXPECT_EQ(Lines(*window, "ListBox1"), 5) << "header, empty line, two paid, trailer";
  EXPECT_EQ(Lines(*window, "ListBox3"), 3);
  EXPECT_EQ(Lines(*window, "ListBox2"), 1);
  EXPECT_EQ(Text(*window, "Label1"), "2");
  EXPECT_EQ(Text(*window, "Label3"), "1200.35 TL");
  EXPECT_EQ(Text(*window, "Label4"), "3");
  EXPECT_EQ(Text(*window, "Label6"), "1800.50 TL");
  EXPECT_EQ(Text(*window, "Label18"), "TR360001000123456789012345");
  EXPECT_EQ(Text(*window, "Label8"), "1234");
  EXPECT_EQ(Text(*window, "Label12"), "000000098765");
  EXPECT_TRUE(Find<QPushButton>(*window, "BitBtn3")->isVisible());
  EXPECT_TRUE(Find<QPushButton>(*window, "BitBtn4")->isVisible());

  // The same file again: refused, nothing changes.
  const auto before = Snapshot();
  QTest::mouseClick(Find<QPushButton>(*window, "Button6"), Qt::LeftButton);
  Settle();
  EXPECT_EQ(Snapshot(), before);
}

// The add commits but BANKA.txt cannot be written at that moment: the
// window reads the stick again at once, which writes the pending files, so
// the lists show what the ledger holds and not the stick of before the add.
TEST_F(TransferWindow, AnAddWhoseFilesFailedIsShownFromTheStickAtOnce) {
  auto window = Open();
  TakeShown();
  int bankWrites = 0;
  core::SetStickFaultHook([&](core::StickStep step, std::string_view file) {
    return !(step == core::StickStep::Write && file == "BANKA.txt" && ++bankWrites == 1);
  });
  QTest::mouseClick(Find<QPushButton>(*window, "Button6"), Qt::LeftButton);
  Settle();
  core::SetStickFaultHook({});
  const auto shown = TakeShown();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0].message, core::kUsbFailureWarning);
  EXPECT_EQ(shown.back().message, core::kFilesRewritten);
  EXPECT_FALSE(core::ReadLedger(stick().string()).filesPending);
  EXPECT_EQ(Lines(*window, "ListBox2"), 1);
  EXPECT_EQ(Lines(*window, "ListBox1"), 5) << "header, empty line, two paid, trailer";
  EXPECT_EQ(Text(*window, "Label3"), "1200.35 TL");
  EXPECT_TRUE(Find<QPushButton>(*window, "BitBtn3")->isVisible());
}

TEST_F(TransferWindow, EraseAsksAndLeavesTheTemplateState) {
  auto window = Open();
  QTest::mouseClick(Find<QPushButton>(*window, "Button6"), Qt::LeftButton);
  Settle();
  TakeShown();
  box->QueueAnswer("H");
  QTest::mouseClick(Find<QPushButton>(*window, "BitBtn2"), Qt::LeftButton);
  EXPECT_EQ(Lines(*window, "ListBox2"), 1) << "Hayır keeps everything";

  box->QueueAnswer("E");
  QTest::mouseClick(Find<QPushButton>(*window, "BitBtn2"), Qt::LeftButton);
  Settle();
  EXPECT_EQ(Lines(*window, "ListBox1"), 0);
  EXPECT_EQ(Lines(*window, "ListBox2"), 0);
  EXPECT_FALSE(Find<QPushButton>(*window, "BitBtn3")->isVisible());
  EXPECT_FALSE(fs::exists(OnStick("BANKA.txt")));
  EXPECT_TRUE(fs::exists(OnStick("Banka.Txt"))) << "the template is back";
  EXPECT_EQ(core::ReadLedger(stick().string()).records.size(), 0u);
}

TEST_F(TransferWindow, ABrokenBankFileIsCalledHatali) {
  ASSERT_TRUE(Add(rows, "nisansinav.mdb").added);
  std::string bank = StickBytes("BANKA.txt");
  bank.replace(bank.rfind("T0000"), 6, "T00003");
  test_folder::WriteFile(OnStick("BANKA.txt"), bank);
  TakeShown();
  auto window = Open();
  const auto shown = TakeShown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "HATA:");
  EXPECT_EQ(shown[0].message, "USB bellekteki BANKA bilgileri hatalı, bu haliyle BANKAYA gönderilemez");
  EXPECT_EQ(Lines(*window, "ListBox1"), 5);
  EXPECT_EQ(Text(*window, "Label1"), "3");
}

TEST_F(TransferWindow, AMountEventRefreshesTheStickLabel) {
  auto window = Open();
  EXPECT_EQ(Text(*window, "Label23"), "BORVEK2000");
  Unplug();
  window->Watcher().Trigger();
  EXPECT_EQ(Text(*window, "Label23"), QString::fromUtf8("Takılı değil"));
  EXPECT_EQ(core::SharedValues().UsbVolumeLabel.str(), "Takılı değil");
}

TEST_F(TransferWindow, EnterNeitherAddsNorErases) {
  auto window = Open();
  const auto before = Snapshot();
  for (const char* name : {"Button6", "BitBtn2"}) {
    QPushButton* button = Find<QPushButton>(*window, name);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter);
  }
  Settle();
  EXPECT_TRUE(TakeShown().empty());
  EXPECT_EQ(Snapshot(), before);
  EXPECT_TRUE(window->isVisible());
}

TEST_F(TransferWindow, ReportButtonsCallTheirReportWithTheWindowMinimised) {
  auto window = Open();
  EXPECT_FALSE(Find<QPushButton>(*window, "Button4")->isEnabled()) << "no report yet";
  bool minimised = false;
  window->reports.payroll = [&](TFrapor_USBdisk& w) { minimised = w.isMinimized(); };
  window->hide();
  window->show();
  Settle();
  QPushButton* payroll = Find<QPushButton>(*window, "Button1");
  ASSERT_TRUE(payroll->isEnabled());
  QTest::mouseClick(payroll, Qt::LeftButton);
  EXPECT_TRUE(minimised);
  EXPECT_FALSE(window->isMinimized());
}

// Keeps another window the active one as a window shows, ahead of whatever the window queues
// when it shows.
class KeepActiveAsItShows : public QObject {
 public:
  KeepActiveAsItShows(QWidget& showing, QWidget& active) : active_(active) { showing.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      QMetaObject::invokeMethod(
          &active_, [this] { QApplication::setActiveWindow(&active_); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget& active_;
};

// "Rapor/USB" with a stick that holds another month: the transfer window says so in a box as it
// opens, while the computation window has just gone to the taskbar. The box stands in front of
// the transfer window at once; one left behind a window, or with the minimised one, holds
// every window and leaves the clerk clicking buttons that do not answer.
TEST_F(TransferWindow, ABoxRaisedAsTheWindowOpensStandsInFrontOfIt) {
  hesapla_fixture::WorkFolder folder("transfer-other-month");
  folder.Write(hesapla_fixture::Master(), {hesapla_fixture::Clean("00001", "Ali", "VELİ")});
  // The stick holds March of the same faculty; April is computed.
  core::StickSettings march = settings;
  march.anaveriler = folder.StoredMaster();
  march.anaveriler.Set("Aitolduguay", "3");
  march.anaveriler.Set("Banno", "TR360001000123456789012345");
  march.anaveriler.Set("Bankasubekodu", "1234-98765");
  ASSERT_TRUE(core::AddComputation(usb_fixture::LessonRows(), march, workFolder, "mart2024.mdb").added);
  TakeShown();

  const char* homeBefore = std::getenv("BORVEK2000_HOME");
  const std::string savedHome = homeBefore ? homeBefore : "";
  ::setenv("BORVEK2000_HOME", home().c_str(), 1);
  const auto boxBefore = core::SetMessageBoxService(std::make_shared<platform::QtMessageBox>());

  struct Seen {
    QString text;
    bool shown = false;
    std::string owner;  // the class of the window the box belongs to
    bool ownerMinimised = false;
    bool ownerIsTheTransferWindow = false;
  };
  std::vector<Seen> boxes;
  QString stickLabel;
  int ticks = 0;
  std::size_t answeredBefore = 0;  // boxes of the computation window's own start-up
  QTimer clerk;
  // The clerk reads each box that comes up and answers it with a click; once the transfer
  // window stands alone he leaves it with "Çık".
  QObject::connect(&clerk, &QTimer::timeout, [&] {
    ++ticks;
    QWidget* modal = QApplication::activeModalWidget();
    TFrapor_USBdisk* transfer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* t = qobject_cast<TFrapor_USBdisk*>(w); t && t->isVisible()) transfer = t;
    }
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      QWidget* owner = box->parentWidget();
      boxes.push_back({box->text(), box->isVisible(), owner ? owner->metaObject()->className() : "none",
                       owner && owner->isMinimized(), owner && owner == transfer});
      QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
    } else if (transfer && modal == transfer && boxes.size() > answeredBefore) {
      stickLabel = transfer->findChild<QLabel*>(QStringLiteral("Label23"))->text();
      QTest::mouseClick(transfer->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    } else if (ticks > 200 && modal) {
      modal->close();  // nothing came: end the test rather than hang it
    }
  });
  {
    ui::TFHesapla hesapla(folder.Month());
    // As "Rapor/USB" opens it, on a desktop that hands a new window the focus only a while
    // after it shows (as desktops that guard against windows stealing the focus do): until
    // then the window active before stays so, here the computation window gone to the taskbar.
    hesapla.openRemovableDisk = [](ui::TFHesapla& computation) {
      TFrapor_USBdisk window(computation);
      KeepActiveAsItShows keep(window, computation);
      window.exec();
    };
    clerk.start(20);
    hesapla.show();
    ASSERT_TRUE(hesapla.FormShow());
    answeredBefore = boxes.size();
    ticks = 0;
    QTest::mouseClick(hesapla.findChild<QPushButton*>(QStringLiteral("BitBtn8")), Qt::LeftButton);
    clerk.stop();
  }
  boxes.erase(boxes.begin(), boxes.begin() + static_cast<std::ptrdiff_t>(answeredBefore));
  core::SetMessageBoxService(boxBefore);
  if (homeBefore) {
    ::setenv("BORVEK2000_HOME", savedHome.c_str(), 1);
  } else {
    ::unsetenv("BORVEK2000_HOME");
  }

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains(QString::fromUtf8("USB bellekteki bilgiler bu aya ait değil")))
      << boxes[0].text.toStdString();
  EXPECT_TRUE(boxes[0].shown);
  EXPECT_TRUE(boxes[0].ownerIsTheTransferWindow) << "the box belongs to " << boxes[0].owner;
  EXPECT_FALSE(boxes[0].ownerMinimised);
  EXPECT_EQ(stickLabel, "BORVEK2000");
}

TEST_F(TransferWindow, RaporUsbOfTheComputationWindowOpensIt) {
  auto& opener = ui::TFHesapla::DefaultRemovableDiskOpener();
  const auto before = opener;
  ui::InstallRemovableDiskWindow();
  EXPECT_TRUE(static_cast<bool>(opener));
  opener = before;
}

}  // namespace
