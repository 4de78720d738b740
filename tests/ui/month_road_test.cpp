// A clerk's whole month, as he runs it: the program starts on an empty home,
// and from its main window he makes April 2024's working file, gives the
// rates, brackets and holidays, types one lecturer and reads another from the
// information system's workbook, gives their weekly loads (read and typed), a
// duty, a leave and a make-up, computes the month, saves the three reports as
// PDF and adds the month to the stick. Every message box is answered by
// script; the stick is a folder offered as the volume "BORVEK2000". The road
// is run twice: in a plain home, and in one whose name no path splitter may
// take apart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/date_routines.h"
#include "core/tables/lecturer_register.h"
#include "core/master_data/master_data.h"
#include "core/base/message_box.h"
#include "core/files/removable_disk.h"
#include "core/run/startup.h"
#include "platform/viewer.h"
#include "platform/workbook_fixture.h"
#include "store/table.h"
#include "support/codepage.h"
#include "ui/ana_window.h"
#include "ui/gitrb_window.h"
#include "ui/hata_uyari.h"
#include "ui/hesapla_window.h"
#include "ui/hoca_denetle.h"
#include "ui/ilkyukler_window.h"
#include "ui/main_window.h"
#include "ui/rapor_usbdisk_window.h"
#include "ui/report_window.h"
#include "ui/table_model.h"
#include "ui/vrbs_window.h"
#include "ui/vrubs_window.h"
#include "ui_test_support.h"

namespace ui {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using workbook_fixture::N;
using workbook_fixture::Value;

// The lines of a file the bank reads, back in UTF-8.
std::vector<std::string> WindowsLines(const fs::path& path) {
  const std::string text = support::Cp1254ToUtf8(workbook_fixture::ReadBytes(path.string()));
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2) {
    lines.push_back(text.substr(from, at - from));
  }
  EXPECT_EQ(from, text.size()) << path << ": every line ends with CR LF";
  return lines;
}

// Keys as typed on a Turkish keyboard: each character its own key.
void TypeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c), Qt::NoModifier);
  }
}

void Activate(QWidget& window) {
  window.activateWindow();
  QApplication::setActiveWindow(&window);
}

template <class T>
T* Find(QWidget& window, const char* name) {
  T* found = window.findChild<T*>(QString::fromUtf8(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

void Click(QWidget& window, const char* name) {
  if (auto* button = Find<QPushButton>(window, name)) button->click();
}

// The clerk clicks into an edit and types; leaving it (for the next edit)
// finishes it as focus leaves.
void TypeInto(QWidget& window, const char* name, const char* text) {
  auto* edit = Find<QLineEdit>(window, name);
  if (!edit) return;
  edit->setFocus();
  edit->selectAll();
  TypeText(edit, QString::fromUtf8(text));
}

void ChooseRadio(QWidget& window, const char* group, const char* caption) {
  for (QRadioButton* radio : Find<QWidget>(window, group)->findChildren<QRadioButton*>()) {
    if (radio->text() == QString::fromUtf8(caption)) radio->click();
  }
}

// A list item picked as the mouse does: the combo's "activated".
void Pick(QWidget& window, const char* name, const char* item) {
  auto* combo = Find<QComboBox>(window, name);
  if (!combo) return;
  int index = combo->findText(QString::fromUtf8(item));
  if (index < 0) index = combo->findText(QString::fromUtf8(item) + QLatin1Char('-'), Qt::MatchStartsWith);
  ASSERT_GE(index, 0) << name << ": " << item;
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

// Runs the clerk's steps in the window that the next action opens modally,
// once it is in front (the action may first compute, letting events run); a
// window the steps could not close is closed after them, so a failing step
// never leaves the test waiting.
template <class W>
void InNextWindow(bool& ran, std::function<void(W&)> steps, int triesLeft = 500) {
  QTimer::singleShot(triesLeft == 500 ? 0 : 10, [&ran, steps, triesLeft] {
    auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!window) {
      if (triesLeft > 0) {
        InNextWindow<W>(ran, steps, triesLeft - 1);
      } else {
        ADD_FAILURE() << W::staticMetaObject.className() << " never came in front";
        if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) other->done(QDialog::Rejected);
      }
      return;
    }
    // What the window does once shown (opening its files) comes first.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    Activate(*window);
    ran = true;
    steps(*window);
    if (window->isVisible()) {
      ADD_FAILURE() << W::staticMetaObject.className() << " stayed open";
      window->done(QDialog::Rejected);
    }
  });
}

// The grid's cell editor gets the keys once the first has opened it.
void TypeInCell(QTableView& grid, const QString& text) {
  for (const QChar c : text) {
    QWidget* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    TypeText(editor != nullptr ? editor : static_cast<QWidget*>(&grid), QString(c));
  }
}

// The title or origin menu of the register, opened by a double click, with
// the item of this value chosen.
void ChooseFromMenu(TFAna& window, QTableView& grid, int column, const char* value) {
  const char* menuName = column == core::kTitleColumn ? "PopupMenuUnvan" : "PopupMenuNereden";
  QTimer::singleShot(0, [&window, menuName, value] {
    auto* menu = window.findChild<QMenu*>(QString::fromUtf8(menuName));
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
      if (action->data().toString() == QString::fromUtf8(value)) {
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
        return;
      }
    }
    ADD_FAILURE() << "no menu item " << value;
    menu->close();
  });
  emit grid.doubleClicked(grid.model()->index(grid.currentIndex().row(), column));
  // The closed pop-up gives the window back its focus.
  Activate(window);
  grid.setFocus();
}

QWidget* FocusOr(QWidget& fallback) {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) ADD_FAILURE() << "no widget has the focus";
  return focus ? focus : &fallback;
}

void GoToColumn(QTableView& grid, int column) {
  grid.setCurrentIndex(grid.model()->index(grid.currentIndex().row(), column));
}

// A program home of 200 bytes that holds what a connection text or a path
// splitter might take apart: ";", "=", both quotes, blanks at both ends,
// Turkish letters, and letters of four bytes each (Old Turkic), so that the
// 200 bytes still fit the 80 characters the program keeps of a folder.
std::string HostileHomeName() {
  std::string name = " ;=\"' şİğü";
  for (char32_t letter = U'\U00010C00'; letter < U'\U00010C00' + 46; ++letter) {
    name += static_cast<char>(0xF0 | (letter >> 18));
    name += static_cast<char>(0x80 | ((letter >> 12) & 0x3F));
    name += static_cast<char>(0x80 | ((letter >> 6) & 0x3F));
    name += static_cast<char>(0x80 | (letter & 0x3F));
  }
  return name + "a ";
}

struct Home {
  const char* what;
  bool hostile;
};
void PrintTo(const Home& home, std::ostream* out) { *out << home.what; }

class MonthRoadTest : public ::testing::TestWithParam<Home> {
 protected:
  void SetUp() override {
    testing::App();
    if (GetParam().hostile) {
      // Right under /tmp: the home's name takes the room a longer TMPDIR would.
      std::string pattern = "/tmp/bmr-XXXXXX";
      ASSERT_NE(mkdtemp(pattern.data()), nullptr);
      root_ = pattern;
      home_ = root_ + "/" + HostileHomeName();
      ASSERT_EQ(HostileHomeName().size(), 200u);
    } else {
      root_ = testing::MakeTempFolder("borvek-month-road");
      home_ = root_ + "/home";
    }
    work_ = home_ + "/fbe";
    stick_ = root_ + "/stick";
    fs::create_directories(home_);  // made by the clerk, still empty
    fs::create_directories(stick_);
    previousClock_ = core::SetClock(std::make_shared<core::FixedClock>(year_month_day{year{2024}, month{4}, day{30}}));
    previousVolumes_ = core::SetVolumeProvider(std::make_shared<testing::StickFolder>(stick_));
    savedValues_ = core::SharedValues();
    savedPrinting_ = CurrentReportPrinting();
    CurrentReportPrinting().printer = [] { return std::unique_ptr<QPrinter>(); };
    CurrentReportPrinting().paper = [](const QPrinter*) { return std::string(); };
    viewerBefore_ = platform::PdfViewer::Instance().ViewerProgram();
    platform::PdfViewer::Instance().SetViewerProgram(QStringLiteral("true"));
  }
  void TearDown() override {
    platform::ClosePdfViewer();
    platform::PdfViewer::Instance().SetViewerProgram(viewerBefore_);
    CurrentReportPrinting() = savedPrinting_;
    core::SharedValues() = savedValues_;
    core::SetVolumeProvider(previousVolumes_);
    core::SetClock(previousClock_);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // The information system's export: Mehmet ÖZTÜRK of another city's
  // university teaches theory on Tuesday and Wednesday (2 hours each) and one
  // other hour on Thursday.
  void WriteWorkbook() {
    const auto line = [](const char* kind, std::vector<double> days) {
      std::vector<Value> cells = {std::string("10002"),  std::string("Doç.Dr."), std::string("Mehmet"),
                                  std::string("Öztürk"), N(23456789060.0),       std::string(kind),
                                  std::string("Ders")};
      days.resize(7, 0);
      for (double d : days) cells.push_back(N(d));
      return cells;
    };
    workbook_fixture::WriteXlsx(work_ + "/VRUBS.xlsx",
                                {workbook_fixture::HeaderRow(), line("NÖ_T", {0, 2, 2}), line("NÖ_P", {0, 0, 0, 1})});
  }

  // A new working file of April 2024 made on the first page and given the
  // year's rates, brackets and holidays; the final exams' week as given.
  void GiveMasterData(TFAna& w, const char* file, const char* finalFrom, const char* finalTo, bool exam = false) {
    w.SetActivePage(0);
    auto* combo = Find<QComboBox>(w, "ComboBox1");
    combo->setFocus();
    combo->lineEdit()->selectAll();
    TypeText(combo, QString::fromUtf8(file));
    box_->QueueAnswer("E");  // a new working file
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(core::SharedValues().WorkDatabase.str(), std::string(file) + ".mdb");

    const char* rates[][2] = {{"DBEdit35", "0.354507"},
                              {"DBEdit36", "300"},
                              {"DBEditGostergedoc", "250"},
                              {"DBEditGostergeYrdDoc", "200"},
                              {"DBEditGostergeogrgor", "160"},
                              {"DBEditGostergeokutman", "140"},
                              {"DBEditZam", "60"}};
    for (const auto& [name, text] : rates) TypeInto(w, name, text);
    for (int i = 1; i <= 5; ++i) {
      auto* origin = Find<QCheckBox>(w, ("DBCheckBox" + std::to_string(i)).c_str());
      if (!origin->isChecked()) origin->click();
    }
    Find<QLineEdit>(w, "DBEdit35")->setFocus();

    w.SetActivePage(1);
    Pick(w, "DBComboBoxDonem", "Bahar Yarıyılı");
    w.SetActivePage(2);
    w.SetActivePage(3);
    const char* taxes[][2] = {{"DBEdit47", "110000"},
                              {"DBEditYuzde1", "15"},
                              {"DBEditDilim2", "230000"},
                              {"DBEditYuzde2", "20"},
                              {"DBEditDilim3", "870000"},
                              {"DBEditYuzde3", "27"},
                              {"DBEditDilim4", "3000000"},
                              {"DBEditYuzde4", "35"},
                              {"DBEditDilim5", "4000000"},
                              {"DBEditYuzde5", "40"},
                              {"DBEditDilim6", "9999999999"},
                              {"DBEditYuzde6", "45"},
                              {"DBEdit41", "0.00759"},
                              {"DBEditTatiller61", "10.04.2024"},
                              {"DBEditTatiller62", "12.04.2024"},
                              {"DBEditTatiller71", "16.06.2024"},
                              {"DBEditTatiller72", "19.06.2024"},
                              {"DBEditTatiller121", finalFrom},
                              {"DBEditTatiller122", finalTo}};
    for (const auto& [name, text] : taxes) TypeInto(w, name, text);
    Find<QLineEdit>(w, "DBEdit41")->setFocus();
    if (exam) {
      w.SetActivePage(0);
      ChooseRadio(w, "DBRadioGroup2", "Sınav");
    }
  }

  std::string root_, home_, work_, stick_;
  core::ScopedScriptedMessageBox box_;
  std::shared_ptr<core::Clock> previousClock_;
  std::shared_ptr<core::VolumeProvider> previousVolumes_;
  core::ProcessValues savedValues_;
  ReportPrinting savedPrinting_;
  QString viewerBefore_;
};

TEST_P(MonthRoadTest, AprilFromAnEmptyHomeToTheBankFile) {
  // The program as it starts, with the windows it makes at start.
  MainWindowOptions options;
  options.programHome = home_;
  options.drawNumber = [] { return 1; };  // no tip, no release check
  options.tasks.openComputation = [](QWidget* owner) {
    TFHesapla window(owner);
    ExecTaskWindow(window, owner);
  };
  options.tasks.openMasterData = [this](QWidget* owner) { TFAna::ShowModal(owner, home_); };
  options.tasks.openInitialLoads = [](QWidget* owner) {
    TFilkyukler window(owner);
    ExecTaskWindow(window, owner);
  };
  options.tasks.openDutyLeave = [](QWidget* owner) {
    TFGiTRB window(owner);
    ExecTaskWindow(window, owner);
  };
  const auto savedDiskOpener = TFHesapla::DefaultRemovableDiskOpener();
  const TransferReportHooks savedReportHooks = TFrapor_USBdisk::DefaultReportHooks();
  InstallRemovableDiskWindow();
  InstallReportWindows();
  TVRUBS vrubs;
  TVRBS vrbs;
  TfHataUyari hataUyari;
  TFHocaDenetle hocaDenetle;
  vrubs.ReportInto(hocaDenetle);
  const auto savedLecturerImport = TFAna::DefaultLecturerImportOpener();
  const auto savedLoadImport = DefaultInitialLoadImportOpener();
  TFAna::DefaultLecturerImportOpener() = [&vrubs](store::Table& hocalar, const std::string& workFolder,
                                                  const std::string& budgetYear, QWidget* owner) {
    vrubs.Open(hocalar, {workFolder, budgetYear}, owner);
  };
  DefaultInitialLoadImportOpener() = [&vrbs](InitialLoadImportTarget& target, QWidget* owner) {
    vrbs.Open(target, owner);
  };
  struct Restore {
    std::function<void()> undo;
    ~Restore() { undo(); }
  } restore{[&] {
    TFAna::DefaultLecturerImportOpener() = savedLecturerImport;
    DefaultInitialLoadImportOpener() = savedLoadImport;
    TFHesapla::DefaultRemovableDiskOpener() = savedDiskOpener;
    TFrapor_USBdisk::DefaultReportHooks() = savedReportHooks;
  }};

  TFBORVEK2000 main(options);
  main.show();
  ASSERT_TRUE(main.Started());
  ASSERT_TRUE(fs::exists(work_ + "/Bos.mdb"));

  // ---- "-Ana veriler": April's file, its rates, brackets, holidays, lecturers.
  WriteWorkbook();
  bool masterRan = false, importRan = false;
  InNextWindow<TFAna>(masterRan, [&](TFAna& w) {
    GiveMasterData(w, "nisan2024", "03.06.2024", "15.06.2024");

    // The register: Mehmet ÖZTÜRK from the workbook, Ayşe YILMAZ by hand.
    w.SetActivePage(4);
    ChooseRadio(w, "RadioGroupVeriGirisi", "Açık");
    InNextWindow<TVRUBS>(importRan, [](TVRUBS& import) {
      Click(import, "BitBtn1");  // "Oku"
      Click(import, "BitBtn2");  // "Çık"
    });
    box_->QueueAnswer("E");  // read the workbook
    Click(w, "BitBtnVrubs");
    ASSERT_TRUE(w.Table1().Locate("Sicilno", "10002"));

    auto* grid = Find<QTableView>(w, "DBGrid1");
    Activate(w);
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(w.Table1().CurrentRow(), core::kIbanColumn));
    TypeInCell(*grid, QStringLiteral("TR970006400000119876543210"));
    QTest::keyClick(FocusOr(*grid), Qt::Key_Tab);
    ChooseFromMenu(w, *grid, core::kOriginColumn, "ŞddÜ");
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_Down);

    QTest::keyClick(grid, Qt::Key_Return);  // a new row at the end
    const char* typed[] = {"10001", "12345678950", nullptr, "ayşe", "yılmaz", "TR290006400000112345678901"};
    for (const char* text : typed) {
      if (text) TypeInCell(*grid, QString::fromUtf8(text));
      QTest::keyClick(FocusOr(*grid), Qt::Key_Tab);
    }
    ChooseFromMenu(w, *grid, core::kTitleColumn, "Prof.Dr.");
    ChooseFromMenu(w, *grid, core::kOriginColumn, "Fi");
    GoToColumn(*grid, 0);
    QTest::keyClick(grid, Qt::Key_Down);  // stores the row
    EXPECT_EQ(w.Table1().RecordCount(), 2);
    Click(w, "BitBtnDenetle");
    for (const char* staff : {"10001", "10002"}) {
      SCOPED_TRACE(staff);
      ASSERT_TRUE(w.Table1().Locate("Sicilno", staff));
      EXPECT_EQ(w.Table1().Text("Kontrol"), ">");
    }
    EXPECT_EQ(w.Table1().Text("Bankano"), "1987-6543210");
    EXPECT_EQ(w.Table1().Text("Neredengeliyor"), "ŞddÜ");
    EXPECT_EQ(w.Table1().Text("Adi"), "MEHMET");
    w.BitBtn1Click();
  });
  Click(main, "BitBtn4");
  ASSERT_TRUE(masterRan);
  ASSERT_TRUE(importRan);
  {
    store::Table& a = core::MainTables().Table2;
    EXPECT_EQ(a.Text("Aitolduguay"), "4");
    EXPECT_EQ(a.Text("Butceyili"), "2024");
    EXPECT_EQ(a.Text("Memurkatsayisi"), "0.354507");
    EXPECT_EQ(a.Text("Dilim3"), "870000");
    EXPECT_EQ(a.Text("Yuzde6"), "45");
    EXPECT_EQ(a.Text("Sddu"), "True");
  }

  // ---- "-İlk yükler": Mehmet's week from the workbook, Ayşe's typed.
  bool loadsRan = false, loadImportRan = false;
  InNextWindow<TFilkyukler>(loadsRan, [&](TFilkyukler& w) {
    EXPECT_TRUE(w.DataEntryOpen());
    InNextWindow<TVRBS>(loadImportRan, [](TVRBS& import) {
      Click(import, "BitBtn1");  // "Oku"
      Click(import, "BitBtn2");  // "Çık"
    });
    box_->QueueAnswer("E");
    Click(w, "BitBtn24");
    QTest::keyClick(Find<QTableView>(w, "DBCtrlGrid1"), Qt::Key_Insert);
    TypeText(Find<QLineEdit>(w, "DBEdit3"), QStringLiteral("yıl"));
    Click(w, "BitBtn9");  // "Ekle"
    // Monday 2+1 and Wednesday 3 theory, Thursday 2 other, 1 theory hour on
    // the feast eve.
    TypeInto(w, "DBEdit11", "2+1");
    TypeInto(w, "DBEdit13", "3");
    TypeInto(w, "DBEdit21", "2");
    TypeInto(w, "DBEdit7", "1");
    Find<QLineEdit>(w, "DBEdit11")->setFocus();
    Click(w, "BitBtn4");  // "Denetle-hata belirle"
    Click(w, "BitBtn1");  // "Çık"
  });
  Click(main, "BitBtn5");
  ASSERT_TRUE(loadsRan);
  ASSERT_TRUE(loadImportRan);

  // ---- "-Görev-İzin...": Ayşe on duty 15-16 April and making up 2 theory
  // hours on Friday 19 April; Mehmet on leave on 24 April.
  bool dayRecordsRan = false;
  InNextWindow<TFGiTRB>(dayRecordsRan, [&](TFGiTRB& w) {
    ChooseRadio(w, "RadioGroup3", "Açık");
    auto* grid = Find<QTableView>(w, "DBCtrlGrid1");
    const auto record = [&](const char* surname, const char* kind, const char* first, const char* last) {
      QTest::keyClick(grid, Qt::Key_Insert);
      TypeText(Find<QLineEdit>(w, "DBEdit3"), QString::fromUtf8(surname));
      Click(w, "BitBtn9");  // "Ekle"
      Pick(w, "DBComboBox1", kind);
      Pick(w, "DBComboBox5", first);
      if (last) Pick(w, "DBComboBox6", last);
    };
    record("yıl", "Görevli", "15", "16");
    record("özt", "İzinli", "24", "24");
    record("yıl", "Telafi", "19", nullptr);
    TypeInto(w, "DBEdit5", "2");
    TypeInto(w, "DBEdit6", "0");
    TypeInto(w, "DBEdit7", "0");
    TypeInto(w, "DBEdit8", "0");
    Find<QLineEdit>(w, "DBEdit5")->setFocus();
    Click(w, "BitBtn4");
    Click(w, "BitBtn1");
  });
  Click(main, "BitBtn3");
  ASSERT_TRUE(dayRecordsRan);

  // ---- "-Hesapla" and "Rapor/USB": the three reports and the stick.
  bool computationRan = false, transferRan = false;
  int reportsRan = 0;
  InNextWindow<TFHesapla>(computationRan, [&](TFHesapla& w) {
    InNextWindow<TFrapor_USBdisk>(transferRan, [&](TFrapor_USBdisk& t) {
      for (const char* report : {"Button4", "Button1", "Button5"}) {
        bool ran = false;
        InNextWindow<TReportWindow>(ran, [&](TReportWindow& r) {
          Click(r, "BitBtn11");  // "Göster/yaz"
          Click(r, "BitBtn6");   // "Çık"
        });
        Click(t, report);
        reportsRan += ran ? 1 : 0;
      }
      Click(t, "Button6");  // "USB belleğe ekle"
      Click(t, "BitBtn1");
    });
    box_->QueueAnswer("E");  // only warnings stand: go on to the reports
    Click(w, "BitBtn8");
    Click(w, "BitBtn3");
  });
  Click(main, "BitBtn2");
  // What the program said on the way, should a step have gone wrong.
  const auto saidSoFar = [this] {
    std::string said;
    for (const auto& shown : box_->Shown()) said += shown.title + shown.message + "\n";
    return said;
  };
  SCOPED_TRACE(saidSoFar());
  ASSERT_TRUE(computationRan);
  ASSERT_TRUE(transferRan);
  EXPECT_EQ(reportsRan, 3);

  // The month worked out by hand. April 2024 begins on a Monday; the
  // Ramazan feast is 10-12 April, so 9 April is its eve; 23 April is a
  // national holiday.
  //
  // Ayşe YILMAZ, Prof.Dr. of the own faculty: 300 × 0.354507 = 106.3521,
  // fee 106.35; × 1.6 = 170.16336, surcharged fee 170.16.
  //   theory: Mondays 1, 8, 22, 29 "2+1" (15th on duty) -> 8 plain, 4 surcharged
  //           Tuesday 9, the eve, "1"                    -> 1 plain
  //           Wednesdays 3, 17, 24 "3" (10th a holiday)  -> 9 plain
  //           Friday 19, the make-up                     -> 2 plain
  //           20 plain, 4 surcharged: 20 × 106.35 + 4 × 170.16 = 2127.00 + 680.64 = 2807.64
  //   other:  Thursdays 4, 18, 25 "2" (11th a holiday)  -> 6 plain: 638.10
  //   gross 3445.74; income tax 15 % of a base from 0: 516.861, cut 516.86;
  //   stamp tax 3445.74 × 0.00759 = 26.153166, cut 26.15; net 3445.74 - 543.01 = 2902.73.
  //
  // Mehmet ÖZTÜRK, Doç.Dr. from another city: 250 × 0.354507 × 2 = 177.2535, fee 177.25.
  //   theory: Tuesdays 2, 16, 30 "2" (9th the eve without an eve load, 23rd
  //           a holiday) and Wednesdays 3, 17 "2" (10th a holiday, 24th on leave)
  //           -> 10 plain: 1772.50
  //   other:  Thursdays 4, 18, 25 "1" -> 3 plain: 531.75
  //   gross 2304.25; income tax 345.6375, cut 345.63; stamp tax 17.4892575,
  //   cut 17.48; net 2304.25 - 363.11 = 1941.14.
  //
  // The bank is paid 2902.73 + 1941.14 = 4843.87.
  const std::vector<std::string> bank = WindowsLines(fs::path(stick_) / "BANKA.txt");
  ASSERT_EQ(bank.size(), 5u);
  EXPECT_EQ(bank[1], "");
  EXPECT_EQ(bank[2].substr(0, 54), "D012345678901TR290006400000112345678901000000002902.73");
  EXPECT_EQ(bank[3].substr(0, 54), "D019876543210TR970006400000119876543210000000001941.14");
  EXPECT_NE(bank[2].find("AYŞE YILMAZ"), std::string::npos);
  EXPECT_EQ(bank[4], "T00002000000004843.87");
  EXPECT_EQ(WindowsLines(fs::path(stick_) / "MATRAH.txt"),
            (std::vector<std::string>{"10001   3445.74", "10002   2304.25"}));
  const std::vector<std::string> log = WindowsLines(fs::path(stick_) / "Aktarilanlar.txt");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("nisan2024"), std::string::npos);

  // The reports as saved, read back from the PDF files.
  const auto pdfText = [this](const char* name) {
    return testing::PdfTextLines(work_ + "/" + name).join(QLatin1Char('\n')).toStdString();
  };
  const std::string schedule = pdfText("ÇİZELGE.pdf");
  const std::string payroll = pdfText("BORDRO.pdf");
  const std::string bankList = pdfText("BANKALİSTESİ.pdf");
  for (const std::string* text : {&schedule, &payroll, &bankList}) {
    EXPECT_NE(text->find("YILMAZ"), std::string::npos);
    EXPECT_NE(text->find("ÖZTÜRK"), std::string::npos);
  }
  for (const char* amount : {"3445.74", "2304.25", "5749.99"}) {
    EXPECT_NE(schedule.find(amount), std::string::npos) << amount;
    EXPECT_NE(payroll.find(amount), std::string::npos) << amount;
  }
  for (const char* amount : {"516.86", "26.15", "2902.73", "1941.14", "4843.87"}) {
    EXPECT_NE(payroll.find(amount), std::string::npos) << amount;
  }
  for (const char* text : {"TR290006400000112345678901", "2902.73", "1941.14", "4843.87"}) {
    EXPECT_NE(bankList.find(text), std::string::npos) << text;
  }

  // ---- The same month's exams, in a file of their own added to the same
  // stick. The final exams are 15-27 April; Ayşe gives 12 exam hours and
  // Mehmet 5.
  bool examMasterRan = false, examLoadsRan = false, examComputationRan = false, examTransferRan = false;
  InNextWindow<TFAna>(examMasterRan, [&](TFAna& w) {
    GiveMasterData(w, "nisan2024sinav", "15.04.2024", "27.04.2024", true);
    w.BitBtn1Click();
  });
  Click(main, "BitBtn4");
  ASSERT_TRUE(examMasterRan);
  EXPECT_EQ(core::MainTables().Table2.Text("YukTuru"), "Sınav");
  InNextWindow<TFilkyukler>(examLoadsRan, [&](TFilkyukler& w) {
    for (const auto& [surname, hours] : {std::pair{"yıl", "12"}, std::pair{"özt", "5"}}) {
      QTest::keyClick(Find<QTableView>(w, "DBCtrlGrid1"), Qt::Key_Insert);
      TypeText(Find<QLineEdit>(w, "DBEdit3"), QString::fromUtf8(surname));
      Click(w, "BitBtn9");  // "Ekle"
      TypeInto(w, "DBEdit29", hours);
      Find<QLineEdit>(w, "DBEdit3")->setFocus();
    }
    Click(w, "BitBtn4");
    Click(w, "BitBtn1");
  });
  Click(main, "BitBtn5");
  ASSERT_TRUE(examLoadsRan);
  InNextWindow<TFHesapla>(examComputationRan, [&](TFHesapla& w) {
    InNextWindow<TFrapor_USBdisk>(examTransferRan, [&](TFrapor_USBdisk& t) {
      box_->QueueAnswer("E");  // add to what the stick holds
      Click(t, "Button6");
      Click(t, "BitBtn1");
    });
    box_->QueueAnswer("E");
    Click(w, "BitBtn8");
    Click(w, "BitBtn3");
  });
  Click(main, "BitBtn2");
  SCOPED_TRACE(saidSoFar());
  ASSERT_TRUE(examComputationRan);
  ASSERT_TRUE(examTransferRan);

  // Exam fees come from the exam indicator for every title, without
  // surcharge: 300 × 0.354507 = 106.3521, 106.35 for Ayşe; × 2 from another
  // city = 212.7042, 212.70 for Mehmet. The hours fill the exam days from the
  // first, 9 a day: Ayşe 9 on the 15th and 3 on the 16th, Mehmet 5 on the 15th.
  //   Ayşe:   12 × 106.35 = 1276.20; tax 191.43; stamp 9.686358 -> 9.68; net 1075.09
  //   Mehmet:  5 × 212.70 = 1063.50; tax 159.525 -> 159.52; stamp 8.071965 -> 8.07; net 895.91
  // The stick adds them to April's lessons:
  //   Ayşe   net 2902.73 + 1075.09 = 3977.82, base 3445.74 + 1276.20 = 4721.94
  //   Mehmet net 1941.14 +  895.91 = 2837.05, base 2304.25 + 1063.50 = 3367.75
  //   the bank is paid 6814.87.
  const std::vector<std::string> both = WindowsLines(fs::path(stick_) / "BANKA.txt");
  ASSERT_EQ(both.size(), 5u);
  EXPECT_EQ(both[2].substr(0, 54), "D012345678901TR290006400000112345678901000000003977.82");
  EXPECT_EQ(both[3].substr(0, 54), "D019876543210TR970006400000119876543210000000002837.05");
  EXPECT_EQ(both[4], "T00002000000006814.87");
  EXPECT_EQ(WindowsLines(fs::path(stick_) / "MATRAH.txt"),
            (std::vector<std::string>{"10001   4721.94", "10002   3367.75"}));
  const std::vector<std::string> added = WindowsLines(fs::path(stick_) / "Aktarilanlar.txt");
  ASSERT_EQ(added.size(), 2u);
  EXPECT_NE(added[1].find("nisan2024sinav"), std::string::npos);
  main.close();
}

INSTANTIATE_TEST_SUITE_P(Homes, MonthRoadTest, ::testing::Values(Home{"Plain", false}, Home{"OfAnyName", true}),
                         [](const ::testing::TestParamInfo<Home>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace ui
