#include "ui/hesapla_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/hesapla_fixture.h"
#include "core/base/message_box.h"
#include "core/pay/apply_day_records.h"
#include "core/files/removable_disk.h"
#include "core/base/schema.h"
#include "core/pay/month_omissions.h"
#include "platform/viewer.h"
#include "ui/table_model.h"
#include "ui_test_support.h"

namespace ui {
namespace {

using hesapla_fixture::Busy;
using hesapla_fixture::Clean;
using hesapla_fixture::Lecturer;
using hesapla_fixture::WorkFolder;

class HesaplaWindowTest : public ui::testing::WindowTest {
 protected:
  static std::vector<std::pair<std::string, std::string>> ProblemLines(TFHesapla& window) {
    auto* list = window.findChild<QTableWidget*>(QStringLiteral("ValueListEditor1"));
    std::vector<std::pair<std::string, std::string>> lines;
    if (!list) return lines;
    for (int i = 0; i < list->rowCount(); ++i) {
      lines.emplace_back(list->item(i, 0)->text().toStdString(), list->item(i, 1)->text().toStdString());
    }
    return lines;
  }

  static QString TextOf(TFHesapla& window, const char* name) {
    if (auto* label = window.findChild<QLabel*>(QString::fromUtf8(name))) return label->text();
    if (auto* edit = window.findChild<QLineEdit*>(QString::fromUtf8(name))) return edit->text();
    return QStringLiteral("<none>");
  }
};

TEST_F(HesaplaWindowTest, ListsTheProblemsAndRefusesTheReportsWhileAnErrorStands) {
  WorkFolder folder("window-error");
  Lecturer gone = Clean("00003", "Can", "DEMİR");
  gone.inRegister = false;
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), Busy("00002", "Ayşe", "KAYA"), gone});

  TFHesapla window(folder.Month());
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
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Hesapla-KAVÜ: Ror Izizirovi Varozizod          nisan2024"));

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

// Closing the check list puts away the list, not what the check found: the
// counters of the window go on telling how many errors and warnings stand.
TEST_F(HesaplaWindowTest, TheCountersKeepTheirValuesWhenTheCheckListCloses) {
  WorkFolder folder("window-counters");
  Lecturer gone = Clean("00003", "Can", "DEMİR");
  gone.inRegister = false;
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), Busy("00002", "Ayşe", "KAYA"), gone});
  TFHesapla window(folder.Month());
  window.show();
  ASSERT_TRUE(window.FormShow());
  auto* panel = window.findChild<QGroupBox*>(QStringLiteral("GroupBox1"));
  ASSERT_TRUE(panel->isVisible());
  const std::vector<std::pair<const char*, const char*>> counters = {
      {"LabelHataSayisi", "1"}, {"LabelUyariSayisi", "1"}, {"LabelSorunSayisi", "2"}};
  for (const auto& [label, count] : counters) EXPECT_EQ(TextOf(window, label), QString::fromUtf8(count)) << label;
  QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("BitBtn4")), Qt::LeftButton);
  EXPECT_FALSE(panel->isVisible());
  for (const auto& [label, count] : counters) EXPECT_EQ(TextOf(window, label), QString::fromUtf8(count)) << label;
}

TEST_F(HesaplaWindowTest, AsksBeforeTheReportsWhenOnlyWarningsStand) {
  WorkFolder folder("window-warnings");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), Busy("00002", "Ayşe", "KAYA")});

  TFHesapla window(folder.Month());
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

  TFHesapla window(folder.Month());
  EXPECT_TRUE(window.findChild<QPushButton*>(QStringLiteral("BitBtnSadeceSecili"))->isVisibleTo(&window));
  window.show();
  EXPECT_FALSE(window.FormShow());
  EXPECT_TRUE(window.ClosedAtOnce());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(core::SharedValues().ErrorFlag, 999);
  // Ali has a load: the refusal names him as left out by the switch.
  ASSERT_FALSE(box_->Shown().empty());
  const std::string& said = box_->Shown().back().message;
  EXPECT_EQ(said.rfind("Yükü olan kimse yok\r\r", 0), 0u) << said;
  EXPECT_NE(said.find("\r00001 Ali VELİ"), std::string::npos) << said;
}

// What the window showed in its caption and heading when each box came up.
class WatchingMessageBox : public core::ScriptedMessageBox {
 public:
  std::function<std::string()> watch;
  std::vector<std::pair<std::string, std::string>> seen;  // message, what watch() gave
  Button Show(const std::string& message, const std::string& title, const core::MessageBoxLayout& layout) override {
    seen.emplace_back(message, watch ? watch() : std::string());
    return core::ScriptedMessageBox::Show(message, title, layout);
  }
};

// A new month whose origin switches leave out a lecturer with a load: the
// window names him as a warning, counted, and the reports ask before they go
// on; "Uyarı: 0" never stands over him.
TEST_F(HesaplaWindowTest, ALecturerTheOriginSwitchesLeaveOutIsAWarning) {
  WorkFolder folder("window-left-out");
  core::Record master = hesapla_fixture::Master();
  master.Set("Sidu", "False");
  folder.Write(master, {Clean("00001", "Ali", "VELİ"), Clean("00002", "Ece", "SARI", "Doç. Dr.", "ŞidÜ")});
  TFHesapla window(folder.Month());
  int opened = 0;
  window.openRemovableDisk = [&](TFHesapla&) { ++opened; };
  window.show();
  ASSERT_TRUE(window.FormShow());
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"00002 Ece SARI", "UYARI:Yükü var, fakat ana verilerde ŞidÜ seçili olmadığından bu ay ödenmiyor"},
  };
  EXPECT_EQ(ProblemLines(window), expected);
  EXPECT_EQ(TextOf(window, "LabelUyariSayisi"), QStringLiteral("1"));
  EXPECT_EQ(TextOf(window, "LabelHataSayisi"), QStringLiteral("0"));

  QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton);
  EXPECT_EQ(ProblemLines(window), expected);
  box_->Clear();
  box_->QueueAnswer("H");
  QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BitBtn8")), Qt::LeftButton);
  EXPECT_EQ(Shown(core::kReportWarningsQuestion), 1);
  EXPECT_EQ(opened, 0);
}

// An exam month with a sick day and a make-up typed: the window says once
// that day records are not applied in an exam month and whom they concern,
// and keeps the lecturer's warning in every check.
TEST_F(HesaplaWindowTest, AnExamMonthWithADayRecordWarns) {
  WorkFolder folder("window-exam-day-record");
  Lecturer examiner = Clean("00001", "Ali", "VELİ");
  examiner.Sinavyuku = "12";
  folder.Write(hesapla_fixture::ExamMaster(), {examiner});
  std::filesystem::remove(folder.File("GiTRB.mdb"));
  const core::Record sick{{"Sirano", "1"},      {"Sicilno", "00001"},        {"Unvani", "Doç. Dr."},
                          {"Adi", "Ali"},       {"Soyadi", "VELİ"},          {"NeredenGeliyor", "Fi"},
                          {"GiTRB", "Raporlu"}, {"OgretimTuru", "NÖ/İÖ/YO"}, {"Yil", "2024"},
                          {"Ay", "4- Nisan"},   {"BasladigiGun", "16"},      {"BittigiGun", "16"}};
  hesapla_fixture::Fill(folder.File("GiTRB.mdb"), {core::GiTRBTableDef()}, "GiTRB", {sick});

  TFHesapla window(folder.Month());
  window.show();
  ASSERT_TRUE(window.FormShow());
  const std::string told = core::ExamMonthDayRecordsMessage({"00001 Ali VELİ"});
  EXPECT_EQ(Shown(told), 1);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"00001 Ali VELİ", "UYARI:Sınav ayında GiTRB işlenmez: R16-16"},
  };
  EXPECT_EQ(ProblemLines(window), expected);
  EXPECT_EQ(TextOf(window, "LabelUyariSayisi"), QStringLiteral("1"));
  QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton);
  EXPECT_EQ(ProblemLines(window), expected);
  EXPECT_EQ(Shown(told), 1);  // said once
}

// One faulty day record in a lesson month: the header names the month while
// the day records are reported, the label "Hata veya uyarı var" stands, the
// lecturer's line is an error and the reports stay refused after a new check.
TEST_F(HesaplaWindowTest, FaultyDayRecordIsListedAndKeepsTheReportsRefused) {
  WorkFolder folder("window-day-record");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), Clean("00002", "Ece", "SARI")});
  std::filesystem::remove(folder.File("GiTRB.mdb"));
  const core::Record leave{{"Sirano", "1"},    {"Sicilno", "00001"},     {"Unvani", "Doç. Dr."}, {"Adi", "Ali"},
                           {"Soyadi", "VELİ"}, {"NeredenGeliyor", "Fi"}, {"GiTRB", "İzin"},      {"OgretimTuru", "NÖ"},
                           {"Yil", "2024"},    {"Ay", "4- Nisan"},       {"BasladigiGun", "5"},  {"BittigiGun", "3"}};
  hesapla_fixture::Fill(folder.File("GiTRB.mdb"), {core::GiTRBTableDef()}, "GiTRB", {leave});

  auto watching = std::make_shared<WatchingMessageBox>();
  const auto previous = core::SetMessageBoxService(watching);
  {
    TFHesapla window(folder.Month());
    int opened = 0;
    window.openRemovableDisk = [&](TFHesapla&) { ++opened; };
    watching->watch = [&] {
      return window.windowTitle().toStdString() + "|" + TextOf(window, "LabelBaslik").toStdString();
    };
    window.show();
    ASSERT_TRUE(window.FormShow());

    const std::string header =
        "Hesapla-KAVÜ: Ror Izizirovi Varozizod          nisan2024|"
        "YÜKSEKÖĞRETİM EK DERS ÜCRETİ ÇİZELGESİ: Normal Öğretim Ders Yükü 2024 Nisan ayı yük "
        "bilgileri";
    bool periodShown = false;
    for (const auto& [message, shownHeader] : watching->seen) {
      SCOPED_TRACE(message);
      EXPECT_EQ(shownHeader, header);
      periodShown = periodShown || message == "NİSAN 2024 dönemi GiTRB verilerinde hatalar var";
    }
    EXPECT_TRUE(periodShown);
    EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("LabelHataVeyaUyari"))->isVisible());

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"00001 Ali VELİ", "HATA:İ5-3 başladığı-bittiği gün"},
    };
    EXPECT_EQ(ProblemLines(window), expected);
    EXPECT_EQ(TextOf(window, "LabelHataSayisi"), QStringLiteral("1"));

    // Checking again does not lift the refusal: the record is still wrong.
    window.findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    EXPECT_EQ(ProblemLines(window), expected);
    watching->Clear();
    watching->QueueAnswer("E");
    window.findChild<QPushButton*>(QStringLiteral("BitBtn8"))->click();
    ASSERT_EQ(watching->Shown().size(), 1u);
    EXPECT_EQ(watching->Shown()[0].message, core::kReportRefused);
    EXPECT_EQ(opened, 0);
    watching->watch = nullptr;
  }
  core::SetMessageBoxService(previous);
}

// A month without a problem: no panel, the month total in black; with an
// error the total label is "HATA" in red.
TEST_F(HesaplaWindowTest, MonthTotalInBlackOnlyWithoutErrors) {
  struct Case {
    const char* name;
    bool withError;
    QString total;
    QString colour;
  };
  const Case cases[] = {
      {"no problem", false, QStringLiteral("2126.92"), QStringLiteral("color: black")},
      {"an error", true, QStringLiteral("HATA"), QStringLiteral("color: red")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkFolder folder(std::string("window-total-") + (c.withError ? "error" : "clean"));
    std::vector<Lecturer> lecturers = {Clean("00001", "Ali", "VELİ")};
    if (c.withError) {
      lecturers.push_back(Clean("00003", "Can", "DEMİR"));
      lecturers.back().inRegister = false;
    }
    folder.Write(hesapla_fixture::Master(), lecturers);
    TFHesapla window(folder.Month());
    window.show();
    ASSERT_TRUE(window.FormShow());
    auto* total = window.findChild<QLabel*>(QStringLiteral("LabelToplam"));
    EXPECT_EQ(total->text(), c.total);
    EXPECT_EQ(total->styleSheet(), c.colour);
    EXPECT_EQ(window.findChild<QGroupBox*>(QStringLiteral("GroupBox1"))->isVisible(), c.withError);
    EXPECT_EQ(core::SharedValues().ErrorFlag, c.withError ? 1 : 0);
  }
}

// Posts the clerk's clicks as the window shows, ahead of what the window queues when it shows:
// clicks on a window that has just come up. A double click on the control pane first, when
// asked, which enables its buttons.
class ClickAsItShows : public QObject {
 public:
  ClickAsItShows(QWidget& window, QWidget& target, QWidget* doubleClickFirst)
      : target_(target), doubleClickFirst_(doubleClickFirst) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && !posted_) {
      posted_ = true;
      if (doubleClickFirst_) {
        Post(*doubleClickFirst_, {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease});
      }
      Post(target_, {QEvent::MouseButtonPress, QEvent::MouseButtonRelease});
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static void Post(QWidget& widget, std::initializer_list<QEvent::Type> types) {
    const QPointF at = QRectF(widget.rect()).center();
    const QPointF global = widget.mapToGlobal(at);
    for (const QEvent::Type type : types) {
      const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
      QCoreApplication::postEvent(&widget, new QMouseEvent(type, at, global, Qt::LeftButton, held, Qt::NoModifier));
    }
  }

  QWidget& target_;
  QWidget* doubleClickFirst_;
  bool posted_ = false;
};

// The window comes up before its start-up has built the month; the start-up runs from the
// queue. A click that arrives in between finds nothing ready: "Rapor/USB" there ran the report
// on a month not yet built, and "Çık" closed the window and left the start-up to run on it
// after all. The start-up runs once, and the window then answers as always.
TEST_F(HesaplaWindowTest, AClickBeforeTheStartUpHasRunDoesNothing) {
  struct Case {
    const char* button;
    bool paneEnabledFirst;  // by a double click on the control pane, as it allows
  };
  const Case cases[] = {
      {"BitBtn8", false}, {"BitBtn3", false}, {"BitBtn11", false}, {"BitBtn8", true}, {"BitBtn3", true}};
  for (const auto& [button, paneEnabledFirst] : cases) {
    SCOPED_TRACE(std::string(button) + (paneEnabledFirst ? " after a double click on the pane" : ""));
    WorkFolder folder(std::string("window-early-") + button + (paneEnabledFirst ? "-pane" : ""));
    folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), Busy("00002", "Ayşe", "KAYA")});
    TFHesapla window(folder.Month());
    int opened = 0;
    window.openRemovableDisk = [&](TFHesapla&) { ++opened; };
    box_->Clear();
    printer_->printed.clear();
    ClickAsItShows click(window, *window.findChild<QPushButton*>(QString::fromUtf8(button)),
                         paneEnabledFirst ? window.findChild<QWidget*>(QStringLiteral("Panel1")) : nullptr);
    window.show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(printer_->printed.empty());
    // The start-up ran, once, and nothing else spoke: the month is built and checked.
    std::vector<std::string> messages;
    for (const auto& shown : box_->Shown()) messages.push_back(shown.message);
    EXPECT_EQ(messages, std::vector<std::string>{core::kNoDayRecords});
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"00002 Ayşe KAYA", "UYARI:Toplam ders yükü=96 çok fazla"}};
    EXPECT_EQ(ProblemLines(window), expected);
    EXPECT_EQ(TextOf(window, "LabelToplam"), QStringLiteral("12336.52"));
    EXPECT_FALSE(folder.StoredRows().at("00001").Get("T1").empty());
    // Now the buttons act.
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BitBtn3")), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
  }
}

// Closed by the desktop before its start-up has run, the window never runs it.
TEST_F(HesaplaWindowTest, AWindowClosedBeforeItsStartUpNeverRunsIt) {
  WorkFolder folder("window-closed-early");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ")});
  TFHesapla window(folder.Month());
  window.show();
  QCloseEvent close;
  QCoreApplication::sendEvent(&window, &close);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(box_->Shown().empty()) << box_->Shown().front().message;
  EXPECT_EQ(folder.StoredRows().at("00001").Get("T1"), "");
}

// The close box runs the steps of "Çık" (the viewer this program started is
// closed with the window); Escape closes nothing.
TEST_F(HesaplaWindowTest, CloseBoxRunsTheStepsOfCikAndEscapeKeepsTheWindow) {
  WorkFolder folder("window-close");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ")});
  platform::PdfViewer& viewer = platform::PdfViewer::Instance();
  const QString before = viewer.ViewerProgram();
  viewer.SetViewerProgram(QStringLiteral("sleep"));
  {
    TFHesapla window(folder.Month());
    window.show();
    ASSERT_TRUE(window.FormShow());
    QTest::keyClick(&window, Qt::Key_Escape);
    QTest::keyClick(window.findChild<QTableView*>(QStringLiteral("DBCtrlGrid1")), Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());

    ASSERT_TRUE(viewer.Open(QStringLiteral("30")));
    ASSERT_TRUE(viewer.ViewerRunning());
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(viewer.ViewerRunning());
  }
  viewer.SetViewerProgram(before);
}

// The calendar grid, the condition list, the read-only cells, the search box
// and the keys of the lecturer grid.
TEST_F(HesaplaWindowTest, CalendarConditionsSearchAndGridKeys) {
  WorkFolder folder("window-controls");
  folder.Write(hesapla_fixture::Master(),
               {Clean("00003", "Can", "DEMİR"), Clean("00001", "Ali", "VELİ"), Clean("00002", "Ayşe", "KAYA")});
  TFHesapla window(folder.Month());
  window.show();
  ASSERT_TRUE(window.FormShow());

  auto* calendar = window.findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
  ASSERT_NE(calendar, nullptr);
  struct Day {
    int day;
    const char* number;
    const char* name;
    const char* mark;
    QColor colour;  // invalid: the window colour
  };
  const Day days[] = {
      {1, "1", "Pt", "N", QColor()},
      {6, "6", "Ct", "C", QColor(0xFF, 0x99, 0x00)},
      {7, "7", "Pa", "T", QColor(255, 0, 0)},
      {9, "9", "Sa", "Y", QColor(0x80, 0xFF, 0x80)},  // the feast eve
      {10, "10", "Ça", "T", QColor(255, 0, 0)},       // the feast
      {30, "30", "Sa", "N", QColor()},
      {31, "", "", "O", QColor(192, 192, 192)},
  };
  for (const auto& d : days) {
    SCOPED_TRACE(d.day);
    EXPECT_EQ(calendar->item(0, d.day - 1)->text(), QString::fromUtf8(d.number));
    EXPECT_EQ(calendar->item(1, d.day - 1)->text(), QString::fromUtf8(d.name));
    EXPECT_EQ(calendar->item(2, d.day - 1)->text(), QString::fromUtf8(d.mark));
    const QBrush brush = calendar->item(2, d.day - 1)->background();
    if (d.colour.isValid()) {
      EXPECT_EQ(brush.color(), d.colour);
    } else {
      EXPECT_EQ(brush.style(), Qt::NoBrush);
    }
  }
  auto* conditions = window.findChild<QListWidget*>(QStringLiteral("ListBox1"));
  ASSERT_EQ(conditions->count(), 9);
  EXPECT_EQ(conditions->item(0)->text(), QString::fromUtf8("Memur katsayısı: 0.354507"));
  EXPECT_EQ(conditions->item(8)->text(), QString::fromUtf8("6.vergi dilimi: 4000000-9999999999, %45"));

  // Bound cells take no key.
  auto* surname = window.findChild<QLineEdit*>(QStringLiteral("DBEdit3"));
  const QString shown = surname->text();
  QTest::keyClicks(surname, QStringLiteral("XY"));
  EXPECT_EQ(surname->text(), shown);

  // Each typed letter is upper-cased the Turkish way and looked up at once.
  auto* search = window.findChild<QLineEdit*>(QStringLiteral("DBEdit78"));
  search->clear();
  QTest::keyClicks(search, QStringLiteral("ka"));
  EXPECT_EQ(search->text(), QStringLiteral("KA"));
  EXPECT_EQ(TextOf(window, "DBEdit1"), QStringLiteral("00002"));
  EXPECT_EQ(core::SharedValues().SearchedSurname.str(), "KA");
  search->clear();
  QTest::keyClicks(search, QStringLiteral("vi"));
  EXPECT_EQ(search->text(), QString::fromUtf8("Vİ"));

  // Home and End go to the first and the last lecturer.
  auto* grid = window.findChild<QTableView*>(QStringLiteral("DBCtrlGrid1"));
  QTest::keyClick(grid, Qt::Key_End);
  EXPECT_EQ(window.CurrentRow(), 2);
  EXPECT_EQ(TextOf(window, "DBEdit1"), QStringLiteral("00002"));
  QTest::keyClick(grid, Qt::Key_Home);
  EXPECT_EQ(window.CurrentRow(), 0);
  EXPECT_EQ(TextOf(window, "DBEdit1"), QStringLiteral("00003"));
}

// The sort order cannot change under a recalculation that is writing the
// rows back, even when the clerk enabled the control pane meanwhile.
TEST_F(HesaplaWindowTest, SortOrderWaitsForTheRecalculation) {
  WorkFolder folder("window-sort-busy");
  folder.Write(hesapla_fixture::Master(),
               {Clean("00003", "Can", "DEMİR"), Clean("00001", "Ali", "VELİ"), Clean("00002", "Ayşe", "KAYA")});
  TFHesapla window(folder.Month());
  window.show();
  ASSERT_TRUE(window.FormShow());
  box_->Clear();
  QRadioButton* bySurname = nullptr;
  for (auto* item : window.findChildren<QRadioButton*>()) {
    if (item->text() == QString::fromUtf8("Soyada göre")) bySurname = item;
  }
  ASSERT_NE(bySurname, nullptr);
  // Runs inside the recalculation, when it lets pending events through
  // between rows (queued twice, to come after the first let-through).
  auto clickBySurname = [&] {
    window.findChild<QWidget*>(QStringLiteral("Panel1"))->setEnabled(true);
    for (auto* child : window.findChild<QWidget*>(QStringLiteral("Panel1"))->findChildren<QWidget*>()) {
      child->setEnabled(true);
    }
    bySurname->click();
  };
  QMetaObject::invokeMethod(
      &window, [&] { QMetaObject::invokeMethod(&window, clickBySurname, Qt::QueuedConnection); }, Qt::QueuedConnection);
  window.findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
  EXPECT_TRUE(box_->Shown().empty());
  EXPECT_EQ(window.Engine().SortOrder(), 0);
  EXPECT_FALSE(bySurname->isChecked());
  // Every lecturer keeps his own row.
  const auto stored = folder.StoredRows();
  for (const auto& [sicil, sirano, adi] :
       {std::tuple{"00001", "2", "Ali"}, std::tuple{"00002", "3", "Ayşe"}, std::tuple{"00003", "1", "Can"}}) {
    SCOPED_TRACE(sicil);
    EXPECT_EQ(stored.at(sicil).Get("Sirano"), sirano);
    EXPECT_EQ(stored.at(sicil).Get("Adi"), adi);
    EXPECT_EQ(stored.at(sicil).Get("Ucrettoplami"), "2126.92");
  }
  EXPECT_EQ(TextOf(window, "LabelToplam"), QStringLiteral("6380.76"));
}

// An exam month without its exam week closes the window as it is created.
TEST_F(HesaplaWindowTest, ExamMonthWithoutExamWeekClosesAtOnce) {
  WorkFolder folder("window-exam-none");
  core::Record master = hesapla_fixture::Master();
  master.Set("YukTuru", "Sınav");
  Lecturer examiner = Clean("00001", "Ali", "VELİ");
  examiner.Sinavyuku = "12";
  folder.Write(master, {examiner});
  TFHesapla window(folder.Month());
  EXPECT_EQ(core::SharedValues().ErrorFlag, 999);
  EXPECT_FALSE(box_->Shown().empty());
  window.show();
  EXPECT_FALSE(window.FormShow());
  EXPECT_FALSE(window.isVisible());
  // Nothing was rebuilt.
  EXPECT_EQ(folder.StoredRows().at("00001").Get("T1"), "");
}

// The list is the shared grid over the lecturer rows: headed as the reports
// head it, following the cursor both ways, with net pay and taxes shown once
// the report run has computed them.
TEST_F(HesaplaWindowTest, TheListReadsAsTheReportsDoAndFollowsTheCurrentLecturer) {
  WorkFolder folder("window-list");
  folder.Write(hesapla_fixture::Master(),
               {Clean("00001", "Ali", "VELİ"), Clean("00002", "Ayşe", "KAYA"), Clean("00003", "Can", "DEMİR")});
  TFHesapla window(folder.Month());
  window.openRemovableDisk = [](TFHesapla&) {};
  window.show();
  ASSERT_TRUE(window.FormShow());
  auto* grid = window.findChild<TableGrid*>(QStringLiteral("DBCtrlGrid1"));
  ASSERT_NE(grid, nullptr);
  TableModel* model = grid->Model();
  const auto column = [&](const char* field) { return model->ColumnOf(field); };
  const auto caption = [&](const char* field) {
    return model->headerData(column(field), Qt::Horizontal, Qt::DisplayRole).toString();
  };
  EXPECT_EQ(caption("Sicilno"), QStringLiteral("Sicil No"));
  EXPECT_EQ(caption("Soyadi"), QString::fromUtf8("Soyadı"));
  EXPECT_EQ(caption("Unvani"), QString::fromUtf8("Unvanı"));
  EXPECT_EQ(caption("T1"), QStringLiteral("T1\nPt"));
  EXPECT_EQ(caption("Netelegecen"), QString::fromUtf8("Net Ele Geçen TL"));

  // The clerk picks a lecturer in the list: the panel shows him.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model->index(2, column("Adi"))).center());
  EXPECT_EQ(TextOf(window, "DBEdit1"), QStringLiteral("00003"));
  EXPECT_EQ(TextOf(window, "LabelKisi"), QString::fromUtf8("Doç. Dr. Can DEMİR"));
  // The search moves the table: the list follows.
  auto* search = window.findChild<QLineEdit*>(QStringLiteral("DBEdit78"));
  search->setText(QStringLiteral("KAY"));
  window.Button1Click();
  EXPECT_EQ(grid->currentIndex().row(), 1);
  EXPECT_EQ(TextOf(window, "DBEdit1"), QStringLiteral("00002"));

  // Net pay and taxes stand in every row once the report run computed them.
  box_->Clear();
  window.findChild<QPushButton*>(QStringLiteral("BitBtn8"))->click();
  const auto stored = folder.StoredRows();
  for (int row = 0; row < model->rowCount(); ++row) {
    const std::string sicilno =
        model->data(model->index(row, column("Sicilno")), Qt::DisplayRole).toString().toStdString();
    SCOPED_TRACE(sicilno);
    for (const char* field : {"Gelirvergisi", "Damgavergisi", "Netelegecen"}) {
      const QString shown = model->data(model->index(row, column(field)), Qt::DisplayRole).toString();
      EXPECT_FALSE(shown.isEmpty()) << field;
      EXPECT_EQ(shown.toStdString(), stored.at(sicilno).Get(field)) << field;
    }
  }
}

// On a 1366×768 screen the window is shorter than its rows: a label must not
// be squeezed below its text, or the dots of "Ö" and "İ" are cut away and
// "ÖZTÜRK" reads "OZTURK".
TEST_F(HesaplaWindowTest, LabelsKeepTheirWholeHeightOnASmallScreen) {
  WorkFolder folder("window-labels");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ayşe", "ÖZTÜRK")});
  TFHesapla window(folder.Month());
  window.show();
  ASSERT_TRUE(window.FormShow());
  window.resize(1346, 748);
  QCoreApplication::processEvents();
  auto* person = window.findChild<QLabel*>(QStringLiteral("LabelKisi"));
  ASSERT_NE(person, nullptr);
  EXPECT_TRUE(person->text().contains(QString::fromUtf8("ÖZTÜRK")));
  for (QLabel* label : window.findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty() || label->wordWrap()) continue;
    SCOPED_TRACE(label->objectName().toStdString() + ": " + label->text().toStdString());
    EXPECT_GE(label->height(), label->fontMetrics().tightBoundingRect(label->text()).height());
  }
}

TEST_F(HesaplaWindowTest, IdentityAndIbanAreShownWhole) {
  WorkFolder folder("window-whole");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ")});
  TFHesapla window(folder.Month());
  window.resize(1400, 900);
  window.show();
  ASSERT_TRUE(window.FormShow());
  const auto whole = [&](const char* name, const QString& expected) {
    SCOPED_TRACE(name);
    auto* edit = window.findChild<QLineEdit*>(QString::fromUtf8(name));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), expected);
    EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(expected));
  };
  whole("DBEdit77", QStringLiteral("12345678196"));
  whole("DBEdit76", QStringLiteral("TR510001000000012341234567"));
  whole("DBEdit5", QStringLiteral("1234-1234567"));
  auto* grid = window.findChild<TableGrid*>(QStringLiteral("DBCtrlGrid1"));
  TableModel* model = grid->Model();
  for (const char* field : {"Banno", "VergiKimlikNo", "Adi", "Soyadi", "Unvani", "Kontrol"}) {
    SCOPED_TRACE(field);
    const int c = model->ColumnOf(field);
    const QString text = model->data(model->index(0, c), Qt::DisplayRole).toString();
    EXPECT_GE(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(text));
  }
  // The check field is readable on the list: ">" in black on the list's own colour.
  const QModelIndex kontrol = model->index(0, model->ColumnOf("Kontrol"));
  EXPECT_EQ(model->data(kontrol, Qt::DisplayRole).toString(), QStringLiteral(">"));
  EXPECT_FALSE(model->data(kontrol, Qt::BackgroundRole).isValid());
}

// A row that cannot be computed stops the recalculation; the list, the
// problem panel and the file then say the same about it.
TEST_F(HesaplaWindowTest, AStoppedRecalculationLeavesListProblemsAndFileInAgreement) {
  WorkFolder folder("window-stopped");
  Lecturer broken = Clean("00002", "Ece", "SARI");
  broken.weekly["T03"] = "3x";  // every Wednesday: "3x" cannot be read
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), broken});
  TFHesapla window(folder.Month());
  window.show();
  ASSERT_TRUE(window.FormShow());
  EXPECT_EQ(Shown("00002 Doç. Dr. Ece SARI\r\rNedeni belirlenemeyen hata oluştu. Programcıya bildiriniz"), 1);
  const std::string verdict = "HATA:Nedeni Belirlenemedi: 3 Çarşamba teorik yük \"3x\" okunamadı (T3)";
  const std::vector<std::pair<std::string, std::string>> expected = {{"00002 Ece SARI", verdict}};
  EXPECT_EQ(ProblemLines(window), expected);
  EXPECT_EQ(folder.StoredRows().at("00002").Get("Kontrol"), verdict);
  auto* grid = window.findChild<TableGrid*>(QStringLiteral("DBCtrlGrid1"));
  TableModel* model = grid->Model();
  bool listed = false;
  for (int row = 0; row < model->rowCount(); ++row) {
    if (model->data(model->index(row, model->ColumnOf("Sicilno")), Qt::DisplayRole).toString() != "00002") continue;
    listed = true;
    EXPECT_EQ(model->data(model->index(row, model->ColumnOf("Kontrol")), Qt::DisplayRole).toString().toStdString(),
              verdict);
  }
  EXPECT_TRUE(listed);
  // The window went to the stopping row; its check box says the same.
  EXPECT_EQ(TextOf(window, "DBEdit1"), QStringLiteral("00002"));
  EXPECT_EQ(TextOf(window, "DBEdit0").toStdString(), verdict);
  EXPECT_EQ(TextOf(window, "LabelToplam"), QStringLiteral("HATA"));
}

}  // namespace
}  // namespace ui
