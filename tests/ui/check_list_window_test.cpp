// The two check-list windows: counters, the click that leads to a record, the
// printout, and staying usable while a task window is open.
#include <gtest/gtest.h>

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/base/message_box.h"
#include "platform/text_printer.h"
#include "ui/hata_uyari.h"
#include "ui/hoca_denetle.h"
#include "ui/main_window.h"
#include "ui_test_support.h"

namespace {

namespace fs = std::filesystem;

QString Label(const QWidget& window, const char* name) {
  return window.findChild<QLabel*>(QString::fromLatin1(name))->text();
}

QTableWidget* List(const QWidget& window) {
  return window.findChild<QTableWidget*>(QStringLiteral("ValueListEditor1"));
}

// The highest a window may start for its title bar and its lowest buttons to
// stay on the screen.
int LowestTop(const QWidget& window) {
  const QRect area = window.screen()->availableGeometry();
  return area.bottom() + 1 - window.height() - window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

// Both lists open low on the screen; on a small screen (the test's is
// 800x600) their "Yazdır" and "Kapat" must still be in reach.
TEST(CheckListWindows, StayWithinTheScreen) {
  ui::testing::App();
  ui::TFHocaDenetle lecturers;
  ui::TfHataUyari dayRecords;
  for (QWidget* window : std::initializer_list<QWidget*>{&lecturers, &dayRecords}) {
    SCOPED_TRACE(window->objectName().toStdString());
    window->show();
    const QRect area = window->screen()->availableGeometry();
    ASSERT_LT(window->height(), area.height());
    EXPECT_GE(window->y(), area.top());
    EXPECT_LE(window->y(), LowestTop(*window));
    EXPECT_LE(window->x() + window->width(), area.right() + 1);
    const QPushButton* close = window->findChild<QPushButton*>(QStringLiteral("BitBtn4"));
    EXPECT_LE(window->mapToGlobal(close->geometry().bottomLeft()).y(), area.bottom());
    window->hide();
  }
}

TEST(CheckListWindows, LecturerListCountsAndLeadsToTheLecturer) {
  ui::testing::App();
  ui::TFHocaDenetle window;
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Denetle-hata belirle"));
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(window.pos(), QPoint(40, 450));
  EXPECT_EQ(List(window)->horizontalHeaderItem(0)->text(), QStringLiteral("Sicil no"));
  EXPECT_EQ(List(window)->horizontalHeaderItem(1)->text(), QString::fromUtf8("AÇIKLAMA"));

  std::vector<std::string> located;
  std::vector<int> importRows;
  bool importShowing = false;
  window.locateLecturer = [&](const std::string& staff) { located.push_back(staff); };
  window.importWindowShowing = [&] { return importShowing; };
  window.selectImportRow = [&](int row) { importRows.push_back(row); };

  window.Clear();
  window.AddLine("12345 Ali VELİ", "HATA:Kimlik no");
  window.AddLine("23456 (7) Prof. Ayşe KAYA", "UYARI:Başlama tarihi");
  window.AddLine("", "HATA:Sicil no boş");
  window.SetTotal(40);
  window.CountLines();
  EXPECT_EQ(Label(window, "Label12"), QStringLiteral("40"));
  EXPECT_EQ(Label(window, "Label43"), QStringLiteral("2"));
  EXPECT_EQ(Label(window, "Label45"), QStringLiteral("1"));
  EXPECT_EQ(List(window)->item(0, 1)->toolTip(), QString::fromUtf8("12345 Ali VELİ Kimlik no"));

  // The fillers' call after filling leads to the first line's lecturer.
  window.ValueListEditor1Click();
  EXPECT_EQ(located, std::vector<std::string>{"12345"});
  located.clear();
  // Cleared, the list has no line to lead to.
  window.Clear();
  window.ValueListEditor1Click();
  EXPECT_TRUE(located.empty());
  window.AddLine("12345 Ali VELİ", "HATA:Kimlik no");
  window.AddLine("23456 (7) Prof. Ayşe KAYA", "UYARI:Başlama tarihi");
  window.AddLine("", "HATA:Sicil no boş");
  window.ValueListEditor1Click();
  EXPECT_EQ(located, std::vector<std::string>{"12345"});
  located.clear();

  window.show();
  // The title row leads nowhere.
  QHeaderView* titles = List(window)->horizontalHeader();
  QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                    QPoint(titles->sectionViewportPosition(1) + 5, titles->height() / 2));
  EXPECT_TRUE(located.empty());
  const auto clickRow = [&](int row) {
    QTableWidget* list = List(window);
    const QRect cell = list->visualRect(list->model()->index(row, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
  };
  clickRow(0);
  EXPECT_EQ(located, std::vector<std::string>{"12345"});
  clickRow(1);  // import window hidden: only the register moves
  EXPECT_EQ(located, (std::vector<std::string>{"12345", "23456"}));
  EXPECT_TRUE(importRows.empty());
  importShowing = true;
  clickRow(1);
  EXPECT_EQ(importRows, std::vector<int>{7});
  clickRow(0);  // no row number in the key: the grid stays
  EXPECT_EQ(importRows, std::vector<int>{7});
  const auto before = located.size();
  clickRow(2);  // empty key: nothing
  EXPECT_EQ(located.size(), before);
  EXPECT_EQ(importRows.size(), 1u);

  window.findChild<QPushButton*>(QStringLiteral("BitBtn4"))->click();
  EXPECT_FALSE(window.isVisible());
}

TEST(CheckListWindows, DayRecordListLeadsToTheRecordAndCountsKinds) {
  ui::testing::App();
  ui::TfHataUyari window;
  EXPECT_EQ(window.pos(), QPoint(40, 40));
  EXPECT_EQ(List(window)->horizontalHeaderItem(0)->text(), QString::fromUtf8("Sıra-Sicil"));
  std::vector<std::string> located;
  window.locateRecord = [&](const std::string& key) { located.push_back(key); };
  window.AddLine("3-12345 Ali VELİ", "HATA:Çakışma");
  window.AddLine("12.5-23456 Ayşe KAYA", "HATA:Ay");
  window.SetKindCounts(1, 2, 3, 4, 5);
  const char* counters[] = {"Label2", "Label4", "Label6", "Label8", "Label10"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Label(window, counters[i]), QString::number(i + 1));
  window.show();
  // Low on the screen, as low as the screen allows.
  EXPECT_EQ(window.pos(), QPoint(5, std::min(370, LowestTop(window))));
  window.SelectLine(1);
  window.ValueListEditor1Click();
  window.SelectLine(0);
  window.ValueListEditor1Click();
  EXPECT_EQ(located, (std::vector<std::string>{"12.5", "3"}));
  // The duty/leave window names its keys with the surname.
  window.SetKeyTitle("Sıra-Sicil-Soyad");
  EXPECT_EQ(List(window)->horizontalHeaderItem(0)->text(), QString::fromUtf8("Sıra-Sicil-Soyad"));
  EXPECT_EQ(List(window)->horizontalHeaderItem(1)->text(), QString::fromUtf8("AÇIKLAMA"));
}

TEST(CheckListWindows, PrintoutGoesThroughTheTextPrinter) {
  ui::testing::App();
  const std::string root = ui::testing::MakeTempFolder("borvek-checklist");
  const std::string pdf = root + "/liste.pdf";
  auto previous = platform::SetTextPrinter(std::make_shared<platform::PdfFileTextPrinter>(pdf));
  ui::TFHocaDenetle window;
  ASSERT_TRUE(window.BitBtn1Click());
  const QStringList lines = ui::testing::PdfTextLines(pdf);
  // An empty list prints only the heading and the dashes.
  EXPECT_EQ(lines, (QStringList{QString::fromUtf8("Öğretim elemanları HATA/UYARI:"), QString(29, QLatin1Char('-'))}));
  platform::SetTextPrinter(previous);

  // No printer on this computer: the clerk is told, nothing is printed.
  core::ScopedScriptedMessageBox box;
  platform::DefaultPrinterTextPrinter printer;
  if (!printer.PrintLines({"x"}, "deneme")) {
    ASSERT_EQ(box->Shown().size(), 1u);
    EXPECT_EQ(box->Shown()[0].message, platform::kNoPrinterMessage);
  }
  fs::remove_all(root);
}

// Clicks the first line through the window system, as a mouse would, while a
// task window of the given modality is open; answers whether the click arrived.
bool ClickArrivesWhileTaskWindowIsOpen(Qt::WindowModality modality) {
  ui::testing::App();
  QWidget owner;
  owner.setObjectName(QStringLiteral("FBORVEK2000"));
  owner.show();
  ui::TfHataUyari list;
  int located = 0;
  list.locateRecord = [&](const std::string&) { ++located; };
  list.AddLine("3-12345 Ali VELİ", "HATA:Çakışma");
  list.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));

  QDialog task;
  QTimer::singleShot(0, &task, [&] {
    QTableWidget* table = List(list);
    const QPoint inViewport = table->visualRect(table->model()->index(0, 1)).center();
    const QPoint inWindow = table->viewport()->mapTo(&list, inViewport);
    QTest::mouseClick(list.windowHandle(), Qt::LeftButton, {}, inWindow);
    task.accept();
  });
  if (modality == Qt::WindowModal) {
    ui::ExecTaskWindow(task, &owner);
  } else {
    task.setWindowModality(modality);
    task.exec();
  }
  return located == 1;
}

TEST(CheckListWindows, StayUsableWhileATaskWindowIsOpen) {
  EXPECT_TRUE(ClickArrivesWhileTaskWindowIsOpen(Qt::WindowModal));
  // The same click is lost under an application-wide modal window, which is
  // why the task windows are shown modal to the main window only.
  EXPECT_FALSE(ClickArrivesWhileTaskWindowIsOpen(Qt::ApplicationModal));
}

}  // namespace
