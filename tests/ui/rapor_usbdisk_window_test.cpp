// The transfer window on a temporary folder offered as the stick
// "BORVEK2000", with every message box answered by script.
#include "ui/rapor_usbdisk_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/master_data/master_data.h"
#include "core/stick/usb_fixture.h"
#include "platform/mount_watcher.h"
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
  for (const char* name : {"Button4", "Button1", "Button5", "BitBtn2", "Button6", "BitBtn1", "BitBtn26", "BitBtn3",
                           "BitBtn4"}) {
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

TEST_F(TransferWindow, RaporUsbOfTheComputationWindowOpensIt) {
  auto& opener = ui::TFHesapla::DefaultRemovableDiskOpener();
  const auto before = opener;
  ui::InstallRemovableDiskWindow();
  EXPECT_TRUE(static_cast<bool>(opener));
  opener = before;
}

}  // namespace
