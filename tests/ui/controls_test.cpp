// The controls every window is built from: those bound to a field of the
// current row show what the cursor is on and write what the clerk types
// through the table's rules; buttons, windows kept on the screen and laid
// out before they are drawn.
#include "ui/controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QValidator>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/base/message_box.h"
#include "core/base/text_routines.h"
#include "ui_test_support.h"

namespace ui {
namespace {

// Typed characters as a keyboard delivers them, Turkish letters included.
void TypeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(widget, &release);
  }
}

class BoundControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::testing::App();
    folder_ = ui::testing::MakeTempFolder("borvek-controls");
    path_ = folder_ + "/hocalar.mdb";
    auto db = store::Database::Create(path_, {{"Hocalar",
                                               {{"Sicilno", store::FieldType::Text, 5},
                                                {"Soyadi", store::FieldType::Text, 8},
                                                {"Sira", store::FieldType::Integer, 0}},
                                               {"Sicilno"}}});
    table_.SetDatabase(db);
    table_.SetTableName("Hocalar");
    table_.Open();
    for (const char* number : {"00001", "00002"}) {
      table_.Append();
      table_.SetText("Sicilno", number);
      table_.SetText("Soyadi", std::string("AD") + number[4]);
      table_.Post();
    }
    table_.First();
  }
  void TearDown() override {
    table_.Close();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  core::ScopedScriptedMessageBox box_;
  std::string folder_;
  std::string path_;
  store::Table table_;
};

TEST_F(BoundControlsTest, ShowTheFieldOfWhicheverRowIsCurrent) {
  BoundEdit edit(table_, "Soyadi");
  BoundLabel label(table_, "Sicilno");
  EXPECT_EQ(edit.text(), QStringLiteral("AD1"));
  EXPECT_EQ(label.text(), QStringLiteral("00001"));
  // Typing stops at the field's width (8).
  QString typed = QStringLiteral("ABCDEFGHIJ");
  int position = static_cast<int>(typed.size());
  ASSERT_NE(edit.validator(), nullptr);
  EXPECT_EQ(edit.validator()->validate(typed, position), QValidator::Acceptable);
  EXPECT_EQ(typed, QStringLiteral("ABCDEFGH"));
  table_.Next();
  EXPECT_EQ(edit.text(), QStringLiteral("AD2"));
  EXPECT_EQ(label.text(), QStringLiteral("00002"));
  // A post made elsewhere shows; a frozen walk does not, until it ends.
  table_.Edit();
  table_.SetText("Soyadi", "YENİ");
  table_.Post();
  EXPECT_EQ(edit.text(), QString::fromUtf8("YENİ"));
  table_.DisableControls();
  table_.First();
  EXPECT_EQ(edit.text(), QString::fromUtf8("YENİ"));
  table_.EnableControls();
  EXPECT_EQ(edit.text(), QStringLiteral("AD1"));
  table_.Close();
  EXPECT_EQ(edit.text(), QString());
}

// A text wider than a box that only shows it is read from its start, as a
// check's message ("HATA:...") must be.
TEST_F(BoundControlsTest, AWideTextShowsItsStart) {
  BoundEdit edit(table_, "Soyadi");
  edit.setReadOnly(true);
  edit.resize(edit.fontMetrics().horizontalAdvance(QStringLiteral("AD")), edit.sizeHint().height());
  table_.Last();
  table_.Edit();
  table_.SetText("Soyadi", "ÇARŞAMBA");
  table_.Post();
  table_.First();
  table_.Last();
  EXPECT_EQ(edit.text(), QString::fromUtf8("ÇARŞAMBA"));
  EXPECT_EQ(edit.cursorPosition(), 0) << "a box shows the text around its cursor";
}

TEST_F(BoundControlsTest, TypingWritesIntoTheRowThroughTheFilterAndTheGate) {
  BoundEdit edit(table_, "Soyadi");
  edit.SetKeyFilter([](std::string_view c) { return std::optional<std::string>(core::TurkishUpperCase(c)); });
  bool open = false;
  edit.SetEntryGate([&] {
    if (!open) core::TurkishMessageBox("Değişiklik için veri girişini açmalısınız", "UYARI:", "TamamUyarı1");
    return open;
  });
  QTest::keyClicks(&edit, "x");
  EXPECT_EQ(edit.text(), QStringLiteral("AD1"));
  EXPECT_EQ(table_.State(), store::TableState::Browse);
  ASSERT_FALSE(box_->Shown().empty());

  open = true;
  edit.selectAll();
  TypeText(&edit, QString::fromUtf8("kılıç"));
  EXPECT_EQ(edit.text(), QString::fromUtf8("KILIÇ"));
  EXPECT_EQ(table_.State(), store::TableState::Edit);
  EXPECT_EQ(table_.Text("Soyadi"), "KILIÇ");
  table_.Next();  // leaving the row stores it
  table_.First();
  EXPECT_EQ(edit.text(), QString::fromUtf8("KILIÇ"));

  // A number field refuses a text with the store's reason and shows the field again.
  BoundEdit order(table_, "Sira");
  box_->Clear();
  QTest::keyClicks(&order, "a");
  EXPECT_EQ(order.text(), QString());
  ASSERT_FALSE(box_->Shown().empty());
  EXPECT_NE(box_->Shown().back().message.find("Tam sayı değil"), std::string::npos);
}

TEST_F(BoundControlsTest, TypingIntoAnEmptyTableStartsARowWithoutLosingTheKey) {
  while (!table_.IsEmpty()) table_.Delete();
  BoundEdit edit(table_, "Sicilno");
  QTest::keyClicks(&edit, "00009");
  EXPECT_EQ(edit.text(), QStringLiteral("00009"));
  EXPECT_EQ(table_.State(), store::TableState::Insert);
  table_.Post();
  EXPECT_EQ(table_.RecordCount(), 1);
  EXPECT_EQ(table_.Text("Sicilno"), "00009");
}

// Typed and pasted text takes one way into a field: the key filter first,
// then the width, which cuts what came last (it stands before the cursor),
// then the rule of the whole text.
TEST(EntryValidator, FilterFirstThenTheWidthCutsWhatCameLast) {
  ui::testing::App();
  // An IBAN: digits, "T" and "R" in capitals, 26 characters.
  const KeyFilter iban = [](std::string_view c) -> std::optional<std::string> {
    const std::string upper = core::TurkishUpperCase(c);
    if (upper == "T" || upper == "R" || (upper.size() == 1 && upper[0] >= '0' && upper[0] <= '9')) return upper;
    return std::nullopt;
  };
  const auto loadCell = [](std::string_view t) { return t.size() <= 3 && t.find('x') == std::string_view::npos; };
  struct Case {
    const char* what;
    EntryRule rule;
    QString text;  // as the box holds it after the key or the paste
    int cursor;    // just after what was typed or pasted
    QValidator::State state;
    QString stands;
    int cursorAfter;
  };
  const Case cases[] = {
      {"a pasted IBAN with blanks",
       {iban, 26, {}},
       QStringLiteral("tr33 0006 1005 1978 6457 8413 26"),
       32,
       QValidator::Acceptable,
       QStringLiteral("TR330006100519786457841326"),
       26},
      {"a key in a full box",
       {iban, 26, {}},
       QStringLiteral("TR3300061005197864578413269"),
       27,
       QValidator::Acceptable,
       QStringLiteral("TR330006100519786457841326"),
       26},
      // "5 6789" pasted after "TR12" of "TR1234".
      {"a paste in the middle of a box",
       {iban, 8, {}},
       QStringLiteral("TR125 678934"),
       10,
       QValidator::Acceptable,
       QStringLiteral("TR125634"),
       6},
      {"a paste in the middle, too long",
       {{}, 6, {}},
       QStringLiteral("ab123456cd"),
       8,
       QValidator::Acceptable,
       QStringLiteral("ab12cd"),
       4},
      {"a text the rule refuses",
       {{}, 0, loadCell},
       QStringLiteral("2+x"),
       3,
       QValidator::Invalid,
       QStringLiteral("2+x"),
       3},
      {"the width before the rule",
       {{}, 3, loadCell},
       QStringLiteral("2+11"),
       4,
       QValidator::Acceptable,
       QStringLiteral("2+1"),
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntryValidator validator(c.rule, nullptr);
    QString text = c.text;
    int cursor = c.cursor;
    EXPECT_EQ(validator.validate(text, cursor), c.state);
    EXPECT_EQ(text, c.stands);
    EXPECT_EQ(cursor, c.cursorAfter);
  }
  // A paste on a grid's cell takes the whole cell: the same way, all at once.
  EXPECT_EQ(EnteredText({iban, 26, {}}, "tr33 0006 1005 1978 6457 8413 26 99"), "TR330006100519786457841326");
  EXPECT_EQ(EnteredText({{}, 0, loadCell}, "2+x"), std::nullopt);
}

// Escape gives the field back what the box showed when the clerk came to it,
// and a read-only box is passed over by Tab.
TEST_F(BoundControlsTest, EscapeGivesTheFieldBackAndReadOnlyBoxesAreNoTabStops) {
  QWidget window;
  auto* first = new BoundEdit(table_, "Soyadi", &window);
  auto* shown = new BoundEdit(table_, "Sicilno", &window);
  shown->setReadOnly(true);
  auto* last = new BoundEdit(table_, "Sira", &window);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  first->setFocus();
  first->selectAll();
  QTest::keyClicks(first, "KARA");
  EXPECT_EQ(table_.Text("Soyadi"), "KARA");
  QTest::keyClick(first, Qt::Key_Escape);
  EXPECT_EQ(first->text(), QStringLiteral("AD1"));
  EXPECT_EQ(table_.Text("Soyadi"), "AD1");
  EXPECT_TRUE(window.isVisible());

  QTest::keyClick(first, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), last);
  shown->setReadOnly(false);
  QTest::keyClick(last, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), shown);
}

TEST(Controls, ButtonsNeverPressThemselvesOnEnter) {
  ui::testing::App();
  QWidget parent;
  QPushButton* button = MakeButton(&parent, "BitBtn2", QStringLiteral("Denetle"), QStringLiteral("ipucu"));
  EXPECT_EQ(button->objectName(), QStringLiteral("BitBtn2"));
  EXPECT_FALSE(button->autoDefault());
  EXPECT_EQ(button->toolTip(), QStringLiteral("ipucu"));
  EXPECT_EQ(MakeLabel(&parent, "Label1", QStringLiteral("x"))->objectName(), QStringLiteral("Label1"));
}

// A wrapping label keeps the heights it measured, and never one its text,
// font or margins have since made wrong: each change asks for the same widths
// again, beside a plain wrapping label changed the same way.
TEST(Controls, AWrappingLabelIsAsTallAsItsTextAfterEveryChange) {
  ui::testing::App();
  QWidget parent;
  const QString shortText = QStringLiteral("Zamlı ücret");
  const QString longText =
      QStringLiteral("Şehir dışından gelenin zamlı ücreti, sınav haftalarında ve yaz okulunda ayrıca hesaplanır");
  QLabel* kept = MakeWrappingLabel(&parent, "Label1", shortText);
  QLabel plain(shortText, &parent);
  plain.setWordWrap(true);
  EXPECT_EQ(kept->objectName(), QStringLiteral("Label1"));
  EXPECT_TRUE(kept->wordWrap());
  struct Case {
    const char* what;
    std::function<void(QLabel*)> change;
  };
  const Case cases[] = {
      {"as made", [](QLabel*) {}},
      {"a longer text", [&](QLabel* label) { label->setText(longText); }},
      {"a larger font",
       [](QLabel* label) {
         QFont font = label->font();
         font.setPointSize(font.pointSize() * 2);
         label->setFont(font);
       }},
      {"wider margins", [](QLabel* label) { label->setContentsMargins(30, 4, 30, 4); }},
      {"a margin and an indent",
       [](QLabel* label) {
         label->setMargin(12);
         label->setIndent(20);
       }},
      {"the short text again", [&](QLabel* label) { label->setText(shortText); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(kept);
    c.change(&plain);
    for (const int width : {60, 120, 400, 60}) {
      SCOPED_TRACE(width);
      EXPECT_EQ(kept->heightForWidth(width), plain.heightForWidth(width));
    }
  }
}

// Counts the paints a widget receives.
class PaintCount : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

// A window whose opening changes what its pages hold, as every task window's
// does: the pages, laid out a round after their groups, are drawn once, laid
// out, not once half laid out and again after.
TEST(Controls, AWindowIsDrawnOnceLaidOut) {
  ui::testing::App();
  LayOutBeforeDrawing();
  class Window : public QDialog {
   public:
    Window() {
      QScrollArea* scroll = nullptr;
      QVBoxLayout* layout = MakeScrollingContent(this, scroll);
      pages = new QTabWidget(layout->parentWidget());
      auto* page = new QWidget;
      auto* pageLayout = new QVBoxLayout(page);
      auto* group = new QGroupBox(QStringLiteral("Dosya"), page);
      auto* groupLayout = new QVBoxLayout(group);
      label = new QLabel(group);
      groupLayout->addWidget(label);
      pageLayout->addWidget(group);
      pages->addTab(page, QStringLiteral("Ana veriler"));
      layout->addWidget(pages);
    }
    QTabWidget* pages;
    QLabel* label;

   protected:
    void showEvent(QShowEvent* event) override {
      QDialog::showEvent(event);
      label->setText(QStringLiteral("Çalışma dosyası: /home/tahakkuk/.local/share/borvek2000/fbe/nisan2024"));
    }
  };
  Window window;
  PaintCount paints;
  window.pages->installEventFilter(&paints);
  window.show();
  for (int i = 0; i < 10; ++i) {
    QTest::qWait(10);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(paints.count, 1);
}

// A window minimised behind another is back, and drawn again, once the other
// is done, however it ended.
TEST(Controls, AWindowMinimisedWhileAnotherRunsComesBack) {
  ui::testing::App();
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the other failed" : "the other closed");
    QWidget window;
    window.show();
    bool minimised = false;
    const auto run = [&] {
      minimised = window.isMinimized();
      if (fails) throw std::runtime_error("disk gone");
    };
    if (fails) {
      EXPECT_THROW(MinimisedWhile(&window, run), std::runtime_error);
    } else {
      MinimisedWhile(&window, run);
    }
    EXPECT_TRUE(minimised);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.updatesEnabled());
  }
}
}  // namespace
// A window, with the desktop's title bar above it, lies inside the screen's
// work area whatever size and place it asked for; one that fits stays put.
TEST(Controls, KeepOnScreenBringsEveryEdgeInside) {
  ui::testing::App();
  struct Case {
    const char* what;
    QRect asked;
    bool moved;
  };
  QWidget probe;
  const QRect area = probe.screen()->availableGeometry();
  const int titleBar = probe.style()->pixelMetric(QStyle::PM_TitleBarHeight);
  const Case cases[] = {
      {"as tall as the screen, low down", QRect(0, 97, 600, area.height()), true},
      {"taller and wider than the screen", QRect(20, 20, area.width() + 300, area.height() + 200), true},
      {"past the right edge", QRect(area.width() - 100, 10, 300, 200), true},
      {"small and inside", QRect(40, 40 + titleBar, 300, 200), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget window;
    window.setGeometry(c.asked);
    ui::KeepOnScreen(&window);
    EXPECT_GE(window.x(), area.left());
    EXPECT_GE(window.y(), area.top());
    EXPECT_LE(window.x() + window.width(), area.right() + 1);
    EXPECT_LE(window.y() + window.height() + titleBar, area.bottom() + 1);
    if (!c.moved) {
      EXPECT_EQ(window.geometry(), c.asked);
    }
  }
}

}  // namespace ui
