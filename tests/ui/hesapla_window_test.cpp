#include "ui/hesapla_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/hesapla_fixture.h"
#include "core/message_box.h"
#include "core/removable_disk.h"
#include "ui_test_support.h"

namespace ui {
namespace {

using hesapla_fixture::Busy;
using hesapla_fixture::Clean;
using hesapla_fixture::Lecturer;
using hesapla_fixture::WorkFolder;

// No removable disk is plugged in while the window looks for one.
class NoVolumes : public core::VolumeProvider {
 public:
  std::vector<core::Volume> ListVolumes() override { return {}; }
};

class HesaplaWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::testing::App();
    previousVolumes_ = core::SetVolumeProvider(std::make_shared<NoVolumes>());
    savedValues_ = core::SharedValues();
    core::SharedValues().ErrorFlag = 0;
    core::SharedValues().SearchedSurname = "";
  }
  void TearDown() override {
    core::SharedValues() = savedValues_;
    core::SetVolumeProvider(previousVolumes_);
  }

  static TFHesapla::Options OptionsOf(const WorkFolder& folder) {
    TFHesapla::Options o;
    o.workFolder = folder.Path();
    o.workDatabase = hesapla_fixture::kDatabase;
    o.anaveriler = folder.StoredMaster();
    o.calendar = folder.Calendar();
    return o;
  }

  static std::vector<std::pair<std::string, std::string>> ProblemLines(TFHesapla& window) {
    auto* list = window.findChild<QTableWidget*>(QStringLiteral("ValueListEditor1"));
    std::vector<std::pair<std::string, std::string>> lines;
    if (!list) return lines;
    for (int i = 0; i < list->rowCount(); ++i) {
      lines.emplace_back(list->item(i, 0)->text().toStdString(), list->item(i, 1)->text().toStdString());
    }
    return lines;
  }

  int Shown(const std::string& text) {
    int n = 0;
    for (const auto& m : box_->Shown()) n += m.message == text ? 1 : 0;
    return n;
  }

  static QString TextOf(TFHesapla& window, const char* name) {
    if (auto* label = window.findChild<QLabel*>(QString::fromUtf8(name))) return label->text();
    if (auto* edit = window.findChild<QLineEdit*>(QString::fromUtf8(name))) return edit->text();
    return QStringLiteral("<none>");
  }

  core::ScopedScriptedMessageBox box_;
  std::shared_ptr<core::VolumeProvider> previousVolumes_;
  core::ProcessValues savedValues_;
};

TEST_F(HesaplaWindowTest, ListsTheProblemsAndRefusesTheReportsWhileAnErrorStands) {
  WorkFolder folder("window-error");
  Lecturer gone = Clean("00003", "Can", "DEMİR");
  gone.inRegister = false;
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), Busy("00002", "Ayşe", "KAYA"), gone});

  TFHesapla window(OptionsOf(folder));
  int opened = 0;
  window.openRemovableDisk = [&](TFHesapla&) { ++opened; };
  window.show();
  ASSERT_TRUE(window.FormShow());

  const std::vector<std::pair<std::string, std::string>> expected = {
      {"00002 Ayşe KAYA", "UYARI:Toplam ders yükü=96 çok fazla"},
      {"00003 Can DEMİR", "HATA:Silinmiş kayıt"},
  };
  EXPECT_EQ(ProblemLines(window), expected);
  EXPECT_TRUE(window.findChild<QGroupBox*>(QStringLiteral("GroupBox1"))->isVisible());
  EXPECT_EQ(TextOf(window, "LabelToplam"), QStringLiteral("HATA"));
  // The window goes to the lecturer of the first problem line.
  EXPECT_EQ(TextOf(window, "DBEdit1"), QStringLiteral("00002"));
  EXPECT_EQ(TextOf(window, "DBEdit75"), QStringLiteral("10209.60"));
  EXPECT_EQ(window.windowTitle(),
            QString::fromUtf8("Hesapla-KAVÜ: Ror Izizirovi Varozizod          nisan2024"));

  box_->Clear();
  box_->QueueAnswer("E");  // would be the answer to a question, which must not come
  window.findChild<QPushButton*>(QStringLiteral("BitBtn8"))->click();
  EXPECT_EQ(Shown(core::kReportRefused), 1);
  EXPECT_EQ(Shown(core::kReportWarningsQuestion), 0);
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(window.isVisible());
  window.findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
  EXPECT_FALSE(window.isVisible());
}

TEST_F(HesaplaWindowTest, AsksBeforeTheReportsWhenOnlyWarningsStand) {
  WorkFolder folder("window-warnings");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), Busy("00002", "Ayşe", "KAYA")});

  TFHesapla window(OptionsOf(folder));
  int opened = 0;
  window.openRemovableDisk = [&](TFHesapla&) { ++opened; };
  window.show();
  ASSERT_TRUE(window.FormShow());
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"00002 Ayşe KAYA", "UYARI:Toplam ders yükü=96 çok fazla"},
  };
  EXPECT_EQ(ProblemLines(window), expected);
  EXPECT_EQ(TextOf(window, "LabelToplam"), QStringLiteral("12336.52"));

  auto* report = window.findChild<QPushButton*>(QStringLiteral("BitBtn8"));
  box_->Clear();
  box_->QueueAnswer("H");
  report->click();
  EXPECT_EQ(Shown(core::kReportWarningsQuestion), 1);
  EXPECT_EQ(Shown(core::kReportRefused), 0);
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(window.isVisible());

  box_->Clear();
  box_->QueueAnswer("E");
  report->click();
  EXPECT_EQ(Shown(core::kReportWarningsQuestion), 1);
  EXPECT_EQ(opened, 1);
  // The taxes were stored by the report run (10209.60 at 15 %).
  EXPECT_EQ(folder.StoredRows().at("00002").Get("Gelirvergisi"), "1531.44");
  EXPECT_FALSE(window.findChild<QGroupBox*>(QStringLiteral("GroupBox1"))->isVisible());
}

TEST_F(HesaplaWindowTest, ClosesAtOnceWhenNobodyHasALoad) {
  WorkFolder folder("window-nobody");
  core::Record master = hesapla_fixture::Master();
  master.Set("Fi", "False");
  folder.Write(master, {Clean("00001", "Ali", "VELİ")});

  TFHesapla window(OptionsOf(folder));
  EXPECT_TRUE(window.findChild<QPushButton*>(QStringLiteral("BitBtnSadeceSecili"))->isVisibleTo(&window));
  window.show();
  EXPECT_FALSE(window.FormShow());
  EXPECT_TRUE(window.ClosedAtOnce());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(core::SharedValues().ErrorFlag, 999);
  EXPECT_EQ(Shown("Yükü olan kimse yok"), 1);
}

}  // namespace
}  // namespace ui
