// The master-data window on a program home under ".local", as the program
// makes it, with a month worth computing in its working file.
#include "ui/ana_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/date_routines.h"
#include "core/master_data/holiday_file.h"
#include "core/tables/lecturer_register.h"
#include "core/master_data/master_data.h"
#include "core/base/message_box.h"
#include "core/files/program_home.h"
#include "core/base/record.h"
#include "core/run/startup.h"
#include "platform/text_printer.h"
#include "store/table.h"
#include "support/codepage.h"
#include "ui/hoca_denetle.h"
#include "ui/main_window.h"
#include "ui/table_model.h"
#include "quiet_month.h"
#include "ui_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using ui::TFAna;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class AnaWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::testing::App();
    root_ = ui::testing::MakeTempFolder("borvek-ana");
    home_ = root_ + "/.local/share/borvek2000";
    work_ = home_ + "/fbe";
    ASSERT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::Prepared);
    previousClock_ = core::SetClock(std::make_shared<core::FixedClock>(year_month_day{year{2016}, month{7}, day{14}}));
    savedValues_ = core::SharedValues();
    core::SharedValues() = core::ProcessValues{};
    core::SharedValues().WorkFolder = work_;
    core::SharedValues().WorkDatabase = "test.mdb";
    core::SharedValues().SearchedSurname = "";
    ASSERT_EQ(core::OpenWorkingDatabase(core::MainTables(), core::SharedValues(), home_), 0);
    store::Table& a = core::MainTables().Table2;
    ui::testing::PutQuietMonth(a);
    // The holiday file carries the dates from file to file; opening a file reads it.
    ASSERT_TRUE(core::WriteHolidayFile(work_, core::Record::FromTable(a)));
    list_ = std::make_unique<ui::TFHocaDenetle>();
  }
  void TearDown() override {
    window_.reset();
    list_.reset();
    core::MainTables().Table1.Close();
    core::MainTables().Table2.Close();
    core::SetClock(previousClock_);
    core::SharedValues() = savedValues_;
    fs::remove_all(root_);
  }

  TFAna& Open() {
    window_ = std::make_unique<TFAna>(home_);
    window_->show();
    return *window_;
  }

  template <class T>
  T* Find(const char* name) {
    T* found = window_->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QString Text(const char* name) {
    if (auto* edit = window_->findChild<QLineEdit*>(QString::fromUtf8(name))) return edit->text();
    if (auto* label = window_->findChild<QLabel*>(QString::fromUtf8(name))) return label->text();
    if (auto* button = window_->findChild<QPushButton*>(QString::fromUtf8(name))) return button->text();
    return QStringLiteral("<yok>");
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& shown : box_->Shown()) texts.push_back(shown.message);
    return texts;
  }
  static std::string Field(const char* name) { return core::MainTables().Table2.Text(name); }
  // A new register row, data entry open, its staff number typed.
  ui::TableGrid* NewRegisterRow(TFAna& window, const QString& staffNumber) {
    window.SetActivePage(4);
    ClickRadio("RadioGroupVeriGirisi", "Açık");
    auto* grid = Find<ui::TableGrid>("DBGrid1");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(grid->Model()->setData(grid->Model()->index(0, 0), staffNumber));
    return grid;
  }
  void Click(const char* name) { Find<QPushButton>(name)->click(); }
  void ClickRadio(const char* group, const char* caption) {
    for (QRadioButton* radio : Find<QWidget>(group)->findChildren<QRadioButton*>()) {
      if (radio->text() == QString::fromUtf8(caption)) radio->click();
    }
  }
  // Types text into a bound edit as the clerk does, then leaves it.
  void Type(const char* name, const QString& text) {
    auto* edit = Find<QLineEdit>(name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    emit edit->editingFinished();
  }

  std::string root_, home_, work_;
  core::ScopedScriptedMessageBox box_;
  std::shared_ptr<core::Clock> previousClock_;
  core::ProcessValues savedValues_;
  std::unique_ptr<ui::TFHocaDenetle> list_;
  std::unique_ptr<TFAna> window_;
};

TEST_F(AnaWindowTest, OpensFromTheMainWindowAndIsMadeOnce) {
  core::MainTables().Table1.Close();
  core::MainTables().Table2.Close();
  // The start of the main window reads the start-up pointer, which names this file.
  ui::MainWindowOptions options;
  options.programHome = home_;
  options.drawNumber = [] { return 1; };
  options.tasks.openMasterData = [this](QWidget* owner) { TFAna::ShowModal(owner, home_); };
  ui::TFBORVEK2000 main(options);
  main.show();
  ASSERT_TRUE(main.Started());
  ui::testing::PutQuietMonth(core::MainTables().Table2);
  box_->Clear();

  // Each opening lists the working files the folder holds then: the second
  // finds the month made after the first.
  TFAna* seen[2] = {};
  QStringList listed[2];
  for (int i = 0; i < 2; ++i) {
    if (i == 1) fs::copy_file(work_ + "/test.mdb", work_ + "/mayis.mdb");
    QTimer::singleShot(0, [&window = seen[i], &files = listed[i]] {
      window = TFAna::Instance();
      ASSERT_NE(window, nullptr);
      EXPECT_TRUE(window->isVisible());
      EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Ana veriler-KAVÜ: Ror Izizirovi Varozizod           test"));
      auto* combo = window->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
      for (int item = 0; item < combo->count(); ++item) files << combo->itemText(item);
      window->BitBtn1Click();
    });
    main.findChild<QPushButton*>(QStringLiteral("BitBtn4"))->click();
  }
  EXPECT_EQ(listed[0], QStringList{QString::fromStdString(work_ + "/test")});
  EXPECT_EQ(listed[1],
            (QStringList{QString::fromStdString(work_ + "/mayis"), QString::fromStdString(work_ + "/test")}));
  EXPECT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_FALSE(seen[0]->isVisible());
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  main.close();
}

TEST_F(AnaWindowTest, EveryPageIsShownAndLeftWithItsEngineAnswers) {
  TFAna& window = Open();
  // The first page: the current file, its preview and the rates of the month.
  EXPECT_EQ(Find<QComboBox>("ComboBox1")->currentText(), QString::fromStdString(work_ + "/test"));
  EXPECT_TRUE(Find<QWidget>("PanelOnizleme")->isVisible());
  EXPECT_EQ(Text("LabelIlkYukSayisi"), QStringLiteral("0"));
  EXPECT_EQ(Text("LabelBaslik"), QString::fromUtf8("Temmuz 2016 Normal Öğretim Ders yükü"));
  // 300 × 0.088817 = 26.6451, cut to 26.64; with 60 % 42.63216, cut to 42.63.
  EXPECT_EQ(Text("EditUcret1"), QStringLiteral("26.64"));
  EXPECT_EQ(Text("EditUcret2"), QStringLiteral("42.63"));
  EXPECT_EQ(Text("EditUcret3"), QStringLiteral("53.29"));
  EXPECT_FALSE(Find<QPushButton>("BitBtnKatsayi")->isVisible());
  EXPECT_EQ(core::SharedValues().ErrorFlag, 0);

  QTabWidget* pages = Find<QTabWidget>("PageControl1");
  ASSERT_EQ(pages->count(), 6);
  EXPECT_EQ(pages->tabText(3), QString::fromUtf8("Vergi dilimleri-tatiller-sınav haftaları"));

  // The institution page: the unit's presets and the signatories of its file.
  window.SetActivePage(1);
  EXPECT_EQ(Field("Harcamabirimininkodu"), "400");
  EXPECT_EQ(Field("Universiteadi"), "Kayalan Vareli Üniversitesi");
  EXPECT_EQ(Find<QComboBox>("DBComboBoxItaamiri")->count(), 2);
  EXPECT_EQ(Field("Itaamiri"), "Prof. Dr. Nevin ARICAN (Müdür)");
  EXPECT_FALSE(Find<QLabel>("LabelYilUyari")->isVisible());

  // The budget page: the day list of July 2016, its feast in red.
  window.SetActivePage(2);
  auto* days = Find<QListWidget>("ListBox1");
  ASSERT_EQ(days->count(), 31);
  EXPECT_EQ(days->item(0)->text(), QString::fromUtf8("1-Cuma"));
  EXPECT_EQ(days->item(4)->background().color(), QColor(255, 0, 0));    // Ramazan
  EXPECT_EQ(days->item(1)->background().color(), QColor(255, 153, 0));  // Saturday
  EXPECT_EQ(Text("EditIlkGun"), QString::fromUtf8("Cuma"));
  EXPECT_EQ(Text("LabelAyYil"), QString::fromUtf8("Temmuz 2016"));
  EXPECT_EQ(Text("LabelAyUyari"), QString());

  // The tax/holiday page: every period measured.
  window.SetActivePage(3);
  EXPECT_EQ(Text("LabelSure1"), QString::fromUtf8("3 gün"));
  EXPECT_EQ(Text("LabelSure7"), QString::fromUtf8("13 gün"));
  EXPECT_FALSE(Find<QPushButton>("BitBtnTatil2")->isVisible());
  EXPECT_FALSE(Find<QPushButton>("BitBtnDamga")->isVisible());
  EXPECT_TRUE(Text("LabelMilliBayramlar").contains(QString::fromUtf8("19 Mayıs, 15 Temmuz, 30 Ağustos")));

  // The register page and the about page.
  window.SetActivePage(4);
  EXPECT_EQ(Text("LabelKayitSayisi"), QStringLiteral("0"));
  window.SetActivePage(5);
  window.SetActivePage(0);
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  // Leaving the tax page wrote the holiday file.
  EXPECT_NE(ReadBytes(work_ + "/tatiller.txt").find("Ramazan: 05.07.2016 07.07.2016\r\n"), std::string::npos);
}

TEST_F(AnaWindowTest, PageRulesWriteTheRecord) {
  TFAna& window = Open();
  // Yaz Okulu sets the term with it; another term afterwards warns.
  ClickRadio("DBRadioGroup1", "Yaz Okulu");
  EXPECT_EQ(Field("Ogretimturu"), "Yaz Okulu");
  EXPECT_EQ(Field("Yazokulu"), "True");
  EXPECT_EQ(Field("Normal"), "False");
  EXPECT_EQ(Field("Donemi"), "Yaz Okulu");
  EXPECT_EQ(Messages(), std::vector<std::string>{"Öğretim türünü değiştirdiniz"});
  window.SetActivePage(1);
  auto* term = Find<QComboBox>("DBComboBoxDonem");
  term->setCurrentIndex(0);
  emit term->activated(0);
  EXPECT_EQ(Field("Donemi"), "Güz yarıyılı");
  EXPECT_EQ(Text("LabelDonemUyari"), QString::fromUtf8("UYARI: Hatalı olabilir"));

  // No origin ticked: the own faculty is.
  window.SetActivePage(0);
  auto* otherFaculties = Find<QCheckBox>("DBCheckBox2");
  otherFaculties->click();
  EXPECT_EQ(Field("Udf"), "True");
  for (int i = 1; i <= 5; ++i) {
    auto* box = Find<QCheckBox>(("DBCheckBox" + std::to_string(i)).c_str());
    if (box->isChecked()) box->click();
  }
  EXPECT_EQ(Field("Udf"), "False");
  EXPECT_EQ(Field("Fi"), "True");
  EXPECT_TRUE(Find<QCheckBox>("DBCheckBox1")->isChecked());

  // A surcharge out of range is an error; the preview still uses it.
  box_->Clear();
  Type("DBEditZam", QStringLiteral("61"));
  EXPECT_EQ(Text("BitBtnZam"), QStringLiteral("HATA:Zam hatalı"));
  EXPECT_EQ(core::SharedValues().ErrorFlag, 1);
  Type("DBEditZam", QStringLiteral("60"));
  EXPECT_EQ(core::SharedValues().ErrorFlag, 0);

  // The exam indicators follow the professor's.
  Type("DBEdit36", QStringLiteral("310"));
  EXPECT_EQ(Field("GostergeSinav"), "310");
  EXPECT_EQ(Text("DBEditGostergeSinav3"), QStringLiteral("310"));

  // The month up-down writes two digits; the year stays in the teaching year.
  window.SetActivePage(2);
  Find<QSpinBox>("UpDown1")->setValue(3);
  EXPECT_EQ(Field("Aitolduguay"), "03");
  EXPECT_EQ(Find<QListWidget>("ListBox1")->count(), 31);
  EXPECT_EQ(Text("LabelAyUyari"), QString::fromUtf8("UYARI: bulunduğunuz aydan farklı  "));
  Find<QSpinBox>("UpDown2")->setValue(2017);
  EXPECT_EQ(Field("Butceyili"), "2016");
  EXPECT_EQ(Find<QSpinBox>("UpDown2")->value(), 2016);
}

// Opened from the small main window low on the screen, the tall window must
// still show its top and bottom edges.
TEST_F(AnaWindowTest, TheWindowLiesInsideTheScreen) {
  QWidget main;
  main.setGeometry(2, 250, 377, 111);
  main.show();
  window_ = std::make_unique<TFAna>(home_, &main);
  window_->show();
  const QRect area = window_->screen()->availableGeometry();
  const int titleBar = window_->style()->pixelMetric(QStyle::PM_TitleBarHeight);
  EXPECT_GE(window_->y(), area.top());
  EXPECT_LE(window_->y() + window_->height() + titleBar, area.bottom() + 1);
  EXPECT_GE(window_->x(), area.left());
  EXPECT_LE(window_->x() + window_->width(), area.right() + 1);
  window_->hide();
  window_.reset();
}

// The coefficient passed 1 in 2025: typed with its keys and left with Tab, it
// is taken, not called an error the clerk would "mend" to a tenth of it.
TEST_F(AnaWindowTest, ACoefficientAboveOneIsTaken) {
  TFAna& window = Open();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  auto* coefficient = Find<QLineEdit>("DBEdit35");
  coefficient->setFocus();
  coefficient->selectAll();
  QTest::keyClicks(coefficient, QStringLiteral("1.387871"));
  QTest::keyClick(coefficient, Qt::Key_Tab);
  EXPECT_EQ(Field("Memurkatsayisi"), "1.387871");
  // Only the budget year's own check speaks: the month is of 2016, whose
  // coefficient was 0.088817.
  EXPECT_EQ(Text("BitBtnKatsayi"), QString::fromUtf8("UYARI:hatalı olabilir"));
  EXPECT_EQ(core::SharedValues().ErrorFlag, 0);
  // 300 × 1.387871 = 416.3613, cut to 416.36.
  EXPECT_EQ(Text("EditUcret1"), QStringLiteral("416.36"));

  coefficient->setFocus();
  coefficient->selectAll();
  QTest::keyClicks(coefficient, QStringLiteral("10"));
  QTest::keyClick(coefficient, Qt::Key_Tab);
  EXPECT_EQ(Text("BitBtnKatsayi"), QString::fromUtf8("HATA:Memur katsayısı hatalı"));
  EXPECT_EQ(core::SharedValues().ErrorFlag, 1);
}

// A new home's brackets are all 0, so the table is wrong until its last edit
// is typed: moving from edit to edit must not send the clerk back.
TEST_F(AnaWindowTest, ANewBracketTableIsTypedEditByEdit) {
  store::Table& a = core::MainTables().Table2;
  a.Edit();
  for (int k = 1; k <= 6; ++k) {
    a.SetText("Dilim" + std::to_string(k), "0");
    a.SetText("Yuzde" + std::to_string(k), "0");
  }
  a.SetText("Damgavergisi", "0");  // its check takes the focus to its edit on the page's showing
  a.Post();
  TFAna& window = Open();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  Find<QLineEdit>("DBEdit35")->setFocus();
  box_->Clear();
  // The page takes the focus on (to the wrong stamp tax, or its first
  // date) and says nothing of a table nobody has typed into yet.
  window.SetActivePage(3);
  EXPECT_NE(QApplication::focusWidget(), Find<QLineEdit>("DBEdit47"));
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  const char* limits[] = {"110000", "230000", "580000", "3000000", "4000000", "9999999999"};
  const char* percents[] = {"15", "20", "27", "35", "40", "45"};
  std::vector<QLineEdit*> order;
  for (int k = 1; k <= 6; ++k) {
    order.push_back(Find<QLineEdit>(k == 1 ? "DBEdit47" : ("DBEditDilim" + std::to_string(k)).c_str()));
  }
  for (int k = 1; k <= 6; ++k) order.push_back(Find<QLineEdit>(("DBEditYuzde" + std::to_string(k)).c_str()));
  for (std::size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(i);
    QLineEdit* edit = order[i];
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(i < 6 ? limits[i] : percents[i - 6]));
    // The clerk goes on to the next edit of the table (leaving an edit
    // finishes its editing).
    if (i + 1 < order.size()) {
      order[i + 1]->setFocus();
      EXPECT_EQ(Messages(), std::vector<std::string>{});
      EXPECT_EQ(QApplication::focusWidget(), order[i + 1]);
    }
  }
  // Leaving the table checks it once; a wrong table is still told.
  Find<QLineEdit>("DBEdit41")->setFocus();
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(Field("Dilim3"), "580000");
  EXPECT_EQ(Field("Yuzde6"), "45");
  // Each lower limit shows the upper limit before it as typed.
  EXPECT_EQ(Text("DBEditAltDilim2"), QStringLiteral("110000"));
  EXPECT_EQ(Text("DBEditAltDilim6"), QStringLiteral("4000000"));

  order[1]->setFocus();
  order[1]->selectAll();
  QTest::keyClicks(order[1], QStringLiteral("100"));
  Find<QLineEdit>("DBEdit41")->setFocus();
  EXPECT_EQ(Messages(), std::vector<std::string>{"Vergi dilimi veya yüzdesi hatalı"});
  EXPECT_EQ(QApplication::focusWidget(), order[1]);
}

// The clerk types a row of the table and goes on with Tab: the read-only
// lower limits are passed over, and the table is checked once the focus
// leaves it, not while it is half typed.
TEST_F(AnaWindowTest, TabGoesThroughTheBracketTableWhichIsCheckedOnLeaving) {
  store::Table& a = core::MainTables().Table2;
  a.Edit();
  for (int k = 1; k <= 6; ++k) {
    a.SetText("Dilim" + std::to_string(k), "0");
    a.SetText("Yuzde" + std::to_string(k), "0");
  }
  a.Post();
  TFAna& window = Open();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.SetActivePage(3);
  auto* first = Find<QLineEdit>("DBEdit47");
  first->setFocus();
  first->selectAll();
  box_->Clear();
  const std::vector<std::pair<const char*, const char*>> rows = {{"190000", "15"},  {"400000", "20"},
                                                                 {"1000000", "27"}, {"3000000", "35"},
                                                                 {"5000000", "40"}, {"9999999999", "45"}};
  for (std::size_t k = 0; k < rows.size(); ++k) {
    SCOPED_TRACE(k + 1);
    for (const char* typed : {rows[k].first, rows[k].second}) {
      auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      ASSERT_NE(box, nullptr);
      QTest::keyClicks(box, QString::fromUtf8(typed));
      QTest::keyClick(box, Qt::Key_Tab);
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    if (k + 1 < rows.size()) {
      EXPECT_EQ(QApplication::focusWidget(), Find<QLineEdit>(("DBEditDilim" + std::to_string(k + 2)).c_str()));
    }
  }
  // The last Tab left the table, which is right: nothing to say.
  EXPECT_EQ(QApplication::focusWidget(), Find<QLineEdit>("DBEdit41"));
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(Field("Dilim1"), "190000");
  EXPECT_EQ(Field("Yuzde6"), "45");
  EXPECT_EQ(Text("DBEditAltDilim2"), QStringLiteral("190000"));

  // A click on a lower limit stays in the table; a wrong table is told once
  // the focus leaves it, and the focus goes back to the box left.
  auto* second = Find<QLineEdit>("DBEditDilim2");
  second->setFocus();
  second->selectAll();
  QTest::keyClicks(second, QStringLiteral("100"));
  QTest::mouseClick(Find<QLineEdit>("DBEditAltDilim3"), Qt::LeftButton);
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  Find<QLineEdit>("DBEditAltDilim3")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  Find<QLineEdit>("DBEdit41")->setFocus();
  EXPECT_EQ(Messages(), std::vector<std::string>{"Vergi dilimi veya yüzdesi hatalı"});

  // No read-only box of the window is a Tab stop.
  for (QLineEdit* box : window.findChildren<QLineEdit*>()) {
    if (!box->isReadOnly()) continue;
    SCOPED_TRACE(box->objectName().toStdString());
    EXPECT_FALSE(box->focusPolicy() & Qt::TabFocus);
  }
}

// A wrong table left by a click on another page's tab: told once, and the
// clerk is back on the tax page in the box left, not typing into a hidden box
// under another page's tab. Once right, the other page opens.
TEST_F(AnaWindowTest, ABracketTableLeftForAnotherPageIsToldOnceOnItsOwnPage) {
  TFAna& window = Open();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.SetActivePage(3);
  auto* second = Find<QLineEdit>("DBEditDilim2");
  second->setFocus();
  second->selectAll();
  QTest::keyClicks(second, QStringLiteral("100"));
  box_->Clear();
  QTabBar* tabs = Find<QTabWidget>("PageControl1")->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center());
  QApplication::processEvents();
  EXPECT_EQ(Messages(), std::vector<std::string>{"Vergi dilimi veya yüzdesi hatalı"});
  EXPECT_EQ(window.ActivePage(), 3);
  EXPECT_EQ(QApplication::focusWidget(), second);
  EXPECT_TRUE(second->isVisible());

  second->selectAll();
  QTest::keyClicks(second, QStringLiteral("30000"));
  box_->Clear();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center());
  QApplication::processEvents();
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(window.ActivePage(), 4);
  EXPECT_TRUE(Find<QWidget>("DBGrid1")->isVisible());
  EXPECT_EQ(Field("Dilim2"), "30000");
}

TEST_F(AnaWindowTest, ANewWorkingFileIsMadeAndOpened) {
  Open();
  // The clerk types this month's surcharge and the new indicator, then makes next month's file.
  for (const auto& [name, typed] : {std::pair{"DBEditZam", "50"}, std::pair{"DBEditGostergeYrdDoc", "205"}}) {
    auto* edit = Find<QLineEdit>(name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(typed));
    QTest::keyClick(edit, Qt::Key_Tab);
  }
  box_->Clear();
  box_->QueueAnswer("E");
  auto* combo = Find<QComboBox>("ComboBox1");
  combo->setFocus();
  combo->lineEdit()->selectAll();
  QTest::keyClicks(combo->lineEdit(), QStringLiteral("Agustos2016"));
  EXPECT_FALSE(Find<QWidget>("PanelOnizleme")->isVisible());
  Click("BitBtn3");
  EXPECT_TRUE(fs::exists(work_ + "/agustos2016.mdb"));
  EXPECT_EQ(core::SharedValues().WorkDatabase.str(), "agustos2016.mdb");
  EXPECT_EQ(combo->currentText(), QString::fromStdString(work_ + "/agustos2016"));
  EXPECT_TRUE(Find<QWidget>("PanelOnizleme")->isVisible());
  EXPECT_TRUE(window_->windowTitle().endsWith(QStringLiteral("agustos2016")));
  // Made on today's month, with the holidays of the folder's file.
  EXPECT_EQ(Field("Aitolduguay"), "7");
  EXPECT_EQ(Field("Ogretimyili"), "2015-2016");
  EXPECT_EQ(Field("Tatiller61"), "05.07.2016");
  EXPECT_NE(combo->findText(QString::fromStdString(work_ + "/agustos2016")), -1);
  // The rates of the month open before come along: no field to type again,
  // no warning on the first page.
  EXPECT_EQ(Field("Memurkatsayisi"), "0.088817");
  EXPECT_EQ(Field("Zam"), "50");
  EXPECT_EQ(Field("GostergeYrdDoc"), "205");
  EXPECT_EQ(Field("Damgavergisi"), "0.00759");
  EXPECT_EQ(Field("Dilim2"), "30000");
  EXPECT_EQ(Find<QLineEdit>("DBEditGostergeYrdDoc")->text(), QStringLiteral("205"));
  EXPECT_FALSE(Find<QWidget>("BitBtnKatsayi")->isVisible());
  ASSERT_EQ(box_->Shown().size(), 2u);
  EXPECT_EQ(box_->Shown()[1].message, work_ +
                                          "/agustos2016 veri dosyası hazırlandı.\n\rAna verileri gözden "
                                          "geçiriniz ve\n\rgerekli düzeltmeleri yapınız");
  // The combo refuses a blank.
  box_->Clear();
  QTest::keyClick(combo->lineEdit(), Qt::Key_Space);
  EXPECT_EQ(combo->currentText(), QString::fromStdString(work_ + "/agustos2016"));
}

// An exam month pays no surcharge, but the lesson surcharge the clerk typed is
// not lost with it: the lesson month made after it pays it again untyped.
TEST_F(AnaWindowTest, ALessonMonthMadeAfterAnExamMonthPaysTheSurchargeTyped) {
  // January 2016 holds the week of the final exams.
  store::Table& a = core::MainTables().Table2;
  a.Edit();
  a.SetText("Aitolduguay", "01");
  a.Post();
  Open();
  Type("DBEditZam", QStringLiteral("60"));
  ClickRadio("DBRadioGroup2", "Sınav");
  EXPECT_EQ(Field("YukTuru"), "Sınav");
  EXPECT_EQ(Text("BitBtnZam"), QString::fromUtf8("UYARI:Zamsız hesaplıyorsunuz"));
  // The exam indicator without surcharge: 300 × 0.088817 = 26.6451 either way.
  EXPECT_EQ(Text("EditUcret1"), QStringLiteral("26.64"));
  EXPECT_EQ(Text("EditUcret2"), QStringLiteral("26.64"));
  EXPECT_EQ(core::SharedValues().ErrorFlag, 0);

  box_->Clear();
  box_->QueueAnswer("E");
  auto* combo = Find<QComboBox>("ComboBox1");
  combo->setFocus();
  combo->lineEdit()->selectAll();
  QTest::keyClicks(combo->lineEdit(), QStringLiteral("Subat2016"));
  QTest::keyClick(combo, Qt::Key_Return);
  ASSERT_EQ(core::SharedValues().WorkDatabase.str(), "subat2016.mdb");
  EXPECT_EQ(Field("YukTuru"), "Ders");
  EXPECT_EQ(Field("Zam"), "60");
  EXPECT_EQ(Text("DBEditZam"), QStringLiteral("60"));
  EXPECT_FALSE(Find<QPushButton>("BitBtnZam")->isVisible());
  // 300 × 0.088817 × 1.6 = 42.63216.
  EXPECT_EQ(Text("EditUcret2"), QStringLiteral("42.63"));
  // The exam month's own file keeps it as well.
  store::Table exam;
  exam.SetConnectionString(work_ + "/test.mdb");
  exam.SetTableName("anaveriler");
  exam.Open();
  EXPECT_EQ(exam.Text("YukTuru"), "Sınav");
  EXPECT_EQ(exam.Text("Zam"), "60");
}

TEST_F(AnaWindowTest, AFileNameTypedButNotOpenedKeepsTheWindow) {
  TFAna& window = Open();
  auto* combo = Find<QComboBox>("ComboBox1");
  combo->lineEdit()->selectAll();
  QTest::keyClicks(combo->lineEdit(), QStringLiteral("eylul"));
  box_->Clear();
  window.BitBtn1Click();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(Messages(), std::vector<std::string>{"Dosya adını değiştirdiniz, fakat açmadınız"});
  EXPECT_FALSE(fs::exists(work_ + "/eylul.mdb"));
}

// The keys the clerk types reach the file box itself, which hands them on to
// its edit: the box refuses a blank and opens the file on Enter as "AÇ" does.
TEST_F(AnaWindowTest, EnterInTheFileBoxOpensTheFile) {
  Open();
  auto* combo = Find<QComboBox>("ComboBox1");
  box_->QueueAnswer("E");
  combo->setFocus();
  combo->lineEdit()->selectAll();
  QTest::keyClicks(combo, QStringLiteral("mayis 2016"));
  EXPECT_EQ(combo->currentText(), QStringLiteral("mayis2016"));
  EXPECT_FALSE(Find<QWidget>("PanelOnizleme")->isVisible());
  QTest::keyClick(combo, Qt::Key_Return);
  EXPECT_TRUE(fs::exists(work_ + "/mayis2016.mdb"));
  EXPECT_EQ(core::SharedValues().WorkDatabase.str(), "mayis2016.mdb");
  EXPECT_TRUE(Find<QWidget>("PanelOnizleme")->isVisible());
}

TEST_F(AnaWindowTest, TheRegisterIsKeptAndCheckedOnItsPage) {
  TFAna& window = Open();
  window.SetActivePage(4);
  auto* grid = Find<ui::TableGrid>("DBGrid1");
  ui::TableModel* model = grid->Model();
  box_->Clear();

  // Data entry closed: a key is answered, nothing is added.
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Değişiklik için veri girişini açmalısınız"});
  EXPECT_EQ(window.Table1().RecordCount(), 0);

  // Open: Enter adds a row, ready for its staff number.
  box_->Clear();
  ClickRadio("RadioGroupVeriGirisi", "Açık");
  ASSERT_TRUE(window.DataEntryOpen());
  QTest::keyClick(grid, Qt::Key_Return);
  ASSERT_EQ(window.Table1().State(), store::TableState::Insert);
  EXPECT_EQ(window.Table1().Text("Kontrol"), ">");
  // A key in another column before the staff number goes back to it.
  grid->setCurrentIndex(model->index(0, 3));
  QTest::keyClick(grid, Qt::Key_A);
  QApplication::processEvents();
  EXPECT_EQ(grid->currentIndex().column(), 0);

  EXPECT_TRUE(model->setData(model->index(0, 0), QStringLiteral("1234")));
  EXPECT_TRUE(model->setData(model->index(0, 4), QString::fromUtf8("öztürk")));
  EXPECT_EQ(window.Table1().Text("Soyadi"), "ÖZTÜRK");
  EXPECT_FALSE(model->PostRow());
  EXPECT_EQ(Messages(), std::vector<std::string>{"Sicilno yetersiz"});
  EXPECT_EQ(window.Table1().State(), store::TableState::Insert);

  box_->Clear();
  EXPECT_TRUE(model->setData(model->index(0, 0), QStringLiteral("12345")));
  EXPECT_TRUE(model->setData(model->index(0, 3), QStringLiteral("ali")));
  EXPECT_TRUE(model->PostRow());
  EXPECT_EQ(window.Table1().RecordCount(), 1);
  EXPECT_EQ(Text("LabelKayitSayisi"), QStringLiteral("1"));
  EXPECT_EQ(core::SharedValues().SearchedSurname.str(), "ÖZTÜRK");

  // "Denetle" lists the lecturer's first fault.
  window.DenetleClick();
  ASSERT_EQ(list_->Lines().size(), 1u);
  EXPECT_EQ(list_->Lines()[0].key, "12345 ALİ ÖZTÜRK");
  EXPECT_EQ(list_->Lines()[0].message, "HATA:Kimlik no");
  EXPECT_TRUE(list_->isVisible());
  EXPECT_EQ(window.Table1().Text("Kontrol"), "HATA:Kimlik no");

  // The title menu writes its value; the IBAN gives the branch and account.
  EXPECT_TRUE(model->setData(model->index(0, 5), QStringLiteral("tr410006100000012345678901")));
  grid->setCurrentIndex(model->index(0, 5));
  grid->setCurrentIndex(model->index(0, 6));
  EXPECT_EQ(window.Table1().Text("Banno"), "TR410006100000012345678901");
  EXPECT_EQ(window.Table1().Text("Bankano"), "1234-5678901");
  EXPECT_TRUE(model->PostRow());

  // Leaving the grid stores the row being typed.
  EXPECT_TRUE(model->setData(model->index(0, 8), QStringLiteral("01.09.2010")));
  ASSERT_EQ(window.Table1().State(), store::TableState::Edit);
  grid->setFocus();
  Find<QLineEdit>("DBEditArananSoyadi")->setFocus();
  EXPECT_EQ(window.Table1().State(), store::TableState::Browse);
  EXPECT_EQ(window.Table1().Text("iseBaslamaTarihi"), "01.09.2010");

  // Delete asks first.
  box_->Clear();
  box_->QueueAnswer("E");
  window.SilClick();
  EXPECT_EQ(window.Table1().RecordCount(), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"12345 ALİ ÖZTÜRK\n\rKayıtlardan silinecek, devam edeyim mi?"});
}

// The first key typed on a cell opens its editor; the rest go to the editor.
void TypeKeys(QWidget* first, const QString& keys) {
  QTest::keyClicks(first, keys.left(1));
  QApplication::processEvents();
  QTest::keyClicks(QApplication::focusWidget(), keys.mid(1));
}

// A new lecturer typed with the keys, left with Down while the cursor is in
// the IBAN column: the register's rules refuse a short or taken staff number
// and keep the row for the clerk to mend; a row they take is stored with the
// branch and account its IBAN gives.
TEST_F(AnaWindowTest, ARowTypedIntoTheRegisterIsStoredOrRefusedByItsRules) {
  TFAna& window = Open();
  window.SetActivePage(4);
  store::Table& hocalar = window.Table1();
  hocalar.Append();
  hocalar.SetText("Sicilno", "12345");
  hocalar.SetText("Soyadi", "KAYA");
  hocalar.Post();
  ClickRadio("RadioGroupVeriGirisi", "Açık");
  auto* grid = Find<ui::TableGrid>("DBGrid1");
  grid->setFocus();
  struct Case {
    const char* sicil;
    const char* message;  // empty: stored
  };
  const Case cases[] = {{"1234", core::kStaffNumberTooShort}, {"12345", core::kStaffNumberRefused}, {"54321", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sicil);
    box_->Clear();
    QTest::keyClick(grid, Qt::Key_Return);  // a new row at the end, the cursor on its staff number
    ASSERT_EQ(hocalar.State(), store::TableState::Insert);
    ASSERT_EQ(grid->currentIndex().column(), 0);
    TypeKeys(grid, QString::fromUtf8(c.sicil));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    for (int column = 1; column < core::kIbanColumn; ++column) QTest::keyClick(grid, Qt::Key_Tab);
    ASSERT_EQ(grid->currentIndex().column(), core::kIbanColumn);
    TypeKeys(grid, QStringLiteral("tr410006100000012345678901"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(hocalar.Text("Banno"), "TR410006100000012345678901");
    QTest::keyClick(grid, Qt::Key_Down);
    if (*c.message) {
      ASSERT_EQ(box_->Shown().size(), 1u);
      EXPECT_EQ(box_->Shown()[0].message, c.message);
      EXPECT_EQ(box_->Shown()[0].title, "HATA:");
      EXPECT_EQ(box_->Shown()[0].layout.spec, "TamamHata1");
      EXPECT_EQ(hocalar.State(), store::TableState::Insert);  // kept for mending
      EXPECT_EQ(hocalar.Text("Sicilno"), c.sicil);
      QTest::keyClick(grid, Qt::Key_Escape);
      EXPECT_EQ(hocalar.State(), store::TableState::Browse);
    } else {
      EXPECT_TRUE(box_->Shown().empty());
      EXPECT_EQ(hocalar.State(), store::TableState::Browse);
    }
  }
  store::Table stored;
  stored.SetConnectionString(store::BuildConnectionString(work_, core::kLecturerFile));
  stored.SetTableName(core::kLecturerTable);
  stored.Open();
  EXPECT_EQ(stored.RecordCount(), 2);
  ASSERT_TRUE(stored.Locate("Sicilno", "54321"));
  EXPECT_EQ(stored.Text("Banno"), "TR410006100000012345678901");
  EXPECT_EQ(stored.Text("Bankano"), "1234-5678901");
}

TEST_F(AnaWindowTest, ClosingWithRegisterErrorsAsksAndHayirKeepsTheWindow) {
  TFAna& window = Open();
  window.SetActivePage(4);
  ClickRadio("RadioGroupVeriGirisi", "Açık");
  store::Table& hocalar = window.Table1();
  hocalar.Append();
  hocalar.SetText("Sicilno", "54321");
  hocalar.SetText("Adi", "AYŞE");
  hocalar.SetText("Soyadi", "KAYA");
  hocalar.Post();

  box_->Clear();
  box_->QueueAnswer("H");
  window.BitBtn1Click();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(Messages().back(), "Öğretim elemanları bilgilerinde Hata/Uyarı var, çıkayım mı?");
  EXPECT_TRUE(list_->isVisible());

  box_->Clear();
  box_->QueueAnswer("E");
  window.BitBtn1Click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(list_->isVisible());
  EXPECT_FALSE(hocalar.Active());
  EXPECT_EQ(window.ActivePage(), 0);
}

TEST_F(AnaWindowTest, ARowTheFileRefusesKeepsTheWindowOpen) {
  TFAna& window = Open();
  NewRegisterRow(window, QStringLiteral("123"));
  box_->Clear();
  window.BitBtn1Click();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(Messages().back(), "Sicilno yetersiz");
  EXPECT_EQ(window.Table1().State(), store::TableState::Insert);
  EXPECT_TRUE(window.Table1().Active());
}

// Today's assistant professor: the indicator's caption names him beside the
// title he replaced, the register's title menu offers him, and the register's
// check passes him.
TEST_F(AnaWindowTest, TheTitleMenuOffersTodaysAssistantProfessor) {
  TFAna& window = Open();
  bool captioned = false;
  for (QLabel* label : window.findChildren<QLabel*>()) {
    captioned = captioned || label->text() == QString::fromUtf8("Dr. Öğr. Üyesi / Yrd. Doç.");
  }
  EXPECT_TRUE(captioned);

  window.SetActivePage(4);
  store::Table& hocalar = window.Table1();
  hocalar.Append();
  for (const auto& [field, value] :
       {std::pair{"Sicilno", "54321"}, std::pair{"VergiKimlikNo", "10000000146"}, std::pair{"Unvani", "Yrd.Doç.Dr."},
        std::pair{"Adi", "AYŞE"}, std::pair{"Soyadi", "KAYA"}, std::pair{"Banno", "TR410006100000012345678901"},
        std::pair{"Bankano", "1234-5678901"}, std::pair{"Neredengeliyor", "Fi"},
        std::pair{"iseBaslamaTarihi", "01.09.2010"}}) {
    hocalar.SetText(field, value);
  }
  hocalar.Post();
  ClickRadio("RadioGroupVeriGirisi", "Açık");
  auto* grid = Find<ui::TableGrid>("DBGrid1");
  grid->setFocus();
  grid->setCurrentIndex(grid->Model()->index(0, core::kTitleColumn));
  QStringList offered;
  QTimer::singleShot(0, [&window, &offered] {
    auto* menu = window.findChild<QMenu*>(QStringLiteral("PopupMenuUnvan"));
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
      offered << action->data().toString();
      if (action->data().toString() == QString::fromUtf8("Dr.Öğr.Üy.")) menu->setActiveAction(action);
    }
    QTest::keyClick(menu, Qt::Key_Return);
  });
  // The clerk double-clicks the title cell (the view answers a double click
  // only on the cell its first press went to).
  const QPoint titleCell = grid->visualRect(grid->Model()->index(0, core::kTitleColumn)).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, titleCell);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, titleCell);
  EXPECT_TRUE(offered.contains(QString::fromUtf8("Dr.Öğr.Üy."))) << offered.join(QStringLiteral(", ")).toStdString();
  EXPECT_TRUE(offered.contains(QStringLiteral("Yrd.Doç.Dr.")));
  EXPECT_EQ(hocalar.Text("Unvani"), "Dr.Öğr.Üy.");

  box_->Clear();
  window.DenetleClick();
  EXPECT_TRUE(list_->Lines().empty());
  EXPECT_EQ(hocalar.Text("Unvani"), "Dr.Öğr.Üy.");
  EXPECT_EQ(hocalar.Text("Kontrol"), ">");
}

// A box that takes the focus while it shows, as the real one does, and gives
// it back when answered.
class FocusTakingBox : public core::ScriptedMessageBox {
 public:
  Button Show(const std::string& message, const std::string& title, const core::MessageBoxLayout& layout) override {
    const Button answer = core::ScriptedMessageBox::Show(message, title, layout);
    QWidget* owner = QApplication::activeWindow();
    QWidget box;
    box.setWindowTitle(QString::fromStdString(title));
    box.show();
    box.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
    box.hide();
    if (owner) {
      owner->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(owner));
    }
    return answer;
  }
};

// The row the file refuses is said once: the box its refusal opens takes the
// focus from the grid, which is no leaving of the grid to store the row again.
TEST_F(AnaWindowTest, ARefusedRegisterRowIsSaidOnce) {
  TFAna& window = Open();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ui::TableGrid* grid = NewRegisterRow(window, QStringLiteral("1234"));
  ASSERT_TRUE(grid->hasFocus());

  auto box = std::make_shared<FocusTakingBox>();
  auto previous = core::SetMessageBoxService(box);
  QTest::keyClick(grid, Qt::Key_Down);
  core::SetMessageBoxService(previous);

  ASSERT_EQ(box->Shown().size(), 1u);
  EXPECT_EQ(box->Shown()[0].message, "Sicilno yetersiz");
  EXPECT_EQ(window.Table1().State(), store::TableState::Insert);
  // Leaving the grid for another control of the window still stores the row.
  ASSERT_TRUE(grid->Model()->setData(grid->Model()->index(0, 0), QStringLiteral("12345")));
  grid->setFocus();
  Find<QLineEdit>("DBEditArananSoyadi")->setFocus();
  EXPECT_EQ(window.Table1().State(), store::TableState::Browse);
  EXPECT_EQ(window.Table1().RecordCount(), 1);
}

TEST_F(AnaWindowTest, TheRegulationIsLookedForInTheHomesHelpFolder) {
  Open();
  box_->Clear();
  QTest::mouseClick(Find<QLabel>("Memo1"), Qt::LeftButton);
  ASSERT_EQ(box_->Shown().size(), 1u);
  EXPECT_EQ(box_->Shown()[0].message, home_ + "/Yardım/EkDersYonetmeligi.pdf dosyası bulunamadı");
  EXPECT_EQ(box_->Shown()[0].title, "HATA:");
}

TEST_F(AnaWindowTest, TheRegisterPrintoutReadsBackFromItsPdf) {
  const std::string pdf = root_ + "/hocalar.pdf";
  auto previous = platform::SetTextPrinter(std::make_shared<platform::PdfFileTextPrinter>(pdf));
  TFAna& window = Open();
  window.SetActivePage(4);
  store::Table& hocalar = window.Table1();
  hocalar.Append();
  hocalar.SetText("Sicilno", "20002");
  hocalar.SetText("Unvani", "Prof.Dr.");
  hocalar.SetText("Adi", "MEHMET");
  hocalar.SetText("Soyadi", "ŞAHİN");
  hocalar.SetText("Neredengeliyor", "ŞddÜ");
  hocalar.Post();
  window.YazdirClick();
  platform::SetTextPrinter(previous);

  QStringList lines;
  for (const QString& line : ui::testing::PdfTextLines(pdf)) lines << line.simplified();
  EXPECT_EQ(lines, (QStringList{QString::fromUtf8("ÖĞRETİM ELEMANLARI:"), QString(29, QLatin1Char('-')),
                                QString::fromUtf8("20002 Prof.Dr. MEHMET ŞAHİN ŞddÜ HATA:Kimlik no")}));
}

TEST_F(AnaWindowTest, AnUnreadableRegisterIsSaidAndShowsEmpty) {
  fs::remove(work_ + "/hocalar.mdb");
  std::ofstream(work_ + "/hocalar.mdb") << "bu bir veritabanı değil";
  TFAna& window = Open();
  box_->Clear();
  window.SetActivePage(4);
  ASSERT_FALSE(box_->Shown().empty());
  EXPECT_EQ(box_->Shown()[0].title, "HATA:");
  EXPECT_FALSE(window.Table1().Active());
  EXPECT_EQ(Text("LabelKayitSayisi"), QStringLiteral("0"));
  ClickRadio("RadioGroupVeriGirisi", "Açık");
  EXPECT_FALSE(window.DataEntryOpen());
  EXPECT_EQ(ReadBytes(work_ + "/hocalar.mdb"), "bu bir veritabanı değil");
}

}  // namespace
