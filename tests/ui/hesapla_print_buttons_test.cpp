// The computation window's three print buttons, on a fixture working folder, printing into a
// printer that keeps what it was given.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

#include "core/hesapla_fixture.h"
#include "core/base/message_box.h"
#include "core/files/removable_disk.h"
#include "core/base/schema.h"
#include "platform/text_printer.h"
#include "ui/hesapla_window.h"
#include "ui_test_support.h"

namespace ui {
namespace {

using hesapla_fixture::Busy;
using hesapla_fixture::Clean;
using hesapla_fixture::WorkFolder;

class HesaplaPrintButtons : public ui::testing::WindowTest {
 protected:
  // Each print button says what it does.
  static void Click(TFHesapla& window, const char* name) {
    auto* button = window.findChild<QPushButton*>(QString::fromUtf8(name));
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->toolTip(), QString::fromUtf8("Yazdır"));
    button->click();
  }
};

TEST_F(HesaplaPrintButtons, PrintTheProblemsTheTableAndTheRecordsWithoutALecturer) {
  WorkFolder folder("print-buttons");
  hesapla_fixture::Lecturer gone = Clean("00003", "Can", "DEMİR");
  gone.inRegister = false;
  folder.Write(hesapla_fixture::Master(),
               {Clean("00001", "Ali", "VELİ"), Busy("00002", "Ayşe", "KARAMUSTAFAPAŞALI"), gone});
  std::filesystem::remove(folder.File("GiTRB.mdb"));
  const core::Record stranger{{"Sirano", "1"},      {"Sicilno", "00009"},  {"Unvani", "Doç. Dr."},
                              {"Adi", "Can"},       {"Soyadi", "YOK"},     {"NeredenGeliyor", "Fi"},
                              {"GiTRB", "Görevli"}, {"OgretimTuru", "NÖ"}, {"Yil", "2024"},
                              {"Ay", "4- Nisan"},   {"BasladigiGun", "3"}, {"BittigiGun", "4"}};
  hesapla_fixture::Fill(folder.File("GiTRB.mdb"), {core::GiTRBTableDef()}, "GiTRB", {stranger});

  TFHesapla window(folder.Month());
  window.show();
  ASSERT_TRUE(window.FormShow());

  Click(window, "BitBtn7");
  ASSERT_EQ(printer_->printed.size(), 1u);
  const std::vector<std::string> problems = {"", "HESAPLA HATA/UYARI:", std::string(19, '-'),
                                             "00002 Ayşe KARAMUSTAFAPAŞALI  UYARI:Toplam ders yükü=96 çok fazla",
                                             "00003 Can DEMİR  HATA:Silinmiş kayıt"};
  EXPECT_EQ(printer_->printed[0].lines, problems);

  Click(window, "BitBtn1");
  ASSERT_EQ(printer_->printed.size(), 2u);
  const auto& orphans = printer_->printed[1].lines;
  ASSERT_EQ(orphans.size(), 4u);
  EXPECT_EQ(orphans[1], "HESAPLA LİSTESİNDE OLMAYANLAR:");
  EXPECT_EQ(orphans[2], std::string(34, '-'));
  EXPECT_EQ(orphans[3],
            window.findChild<QPlainTextEdit*>(QStringLiteral("ilkYuklerdeOlmayanGitRB1"))->toPlainText().toStdString());
  EXPECT_NE(orphans[3].find("00009"), std::string::npos);
  // The panel says what its list is, as the printout's heading does.
  EXPECT_EQ(window.findChild<QGroupBox*>(QStringLiteral("GroupBox2"))->title().toStdString(),
            "UYARI: Hesapla listesinde olmayanlar");

  Click(window, "BitBtn11");
  ASSERT_EQ(printer_->printed.size(), 3u);
  const std::vector<std::string> table = {
      "", "HESAPLA:", std::string(24, '-'), "1    00001 Doç. Dr.    Ali             VELİ            Fi   ",
      // The surname is cut to 15 characters; a row's check message follows the columns.
      "2    00002 Prof. Dr.   Ayşe            KARAMUSTAFAPAŞA Fi   ",
      "3    00003 Doç. Dr.    Can             DEMİR           Fi   HATA:Silinmiş kayıt"};
  EXPECT_EQ(printer_->printed[2].lines, table);
  // It checked again first, and the problem panel is out of the way.
  EXPECT_FALSE(window.findChild<QWidget*>(QStringLiteral("GroupBox1"))->isVisible());
}

TEST_F(HesaplaPrintButtons, TableIsNotPrintedWhenTheRecalculationFails) {
  WorkFolder folder("print-failed");
  core::Record master = hesapla_fixture::Master();
  // A professor's indicator too large to give an amount: his row cannot be computed.
  master.Set("Gostergeprof", "1e309");
  folder.Write(master, {Clean("00001", "Ali", "VELİ"), Busy("00002", "Ayşe", "KAYA")});
  TFHesapla window(folder.Month());
  window.show();
  window.FormShow();
  box_->Clear();
  Click(window, "BitBtn11");
  EXPECT_TRUE(printer_->printed.empty());
  ASSERT_FALSE(box_->Shown().empty());
  EXPECT_NE(box_->Shown().back().message.find(core::kUnexplainedFailure), std::string::npos);
}

}  // namespace
}  // namespace ui
