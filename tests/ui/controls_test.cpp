// Controls bound to a field of the current row: they show what the cursor is
// on and write what the clerk types through the table's rules.
#include "ui/controls.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include <filesystem>
#include <string>

#include "core/message_box.h"
#include "core/text_routines.h"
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
    auto db = store::Database::Create(
        path_, {{"Hocalar", {{"Sicilno", store::FieldType::Text, 5}, {"Soyadi", store::FieldType::Text, 8},
                             {"Sira", store::FieldType::Integer, 0}}, {"Sicilno"}}});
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
  EXPECT_EQ(edit.maxLength(), 8);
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

TEST(Controls, ButtonsNeverPressThemselvesOnEnter) {
  ui::testing::App();
  QWidget parent;
  QPushButton* button = MakeButton(&parent, "BitBtn2", QStringLiteral("Denetle"), QStringLiteral("ipucu"));
  EXPECT_EQ(button->objectName(), QStringLiteral("BitBtn2"));
  EXPECT_FALSE(button->autoDefault());
  EXPECT_EQ(button->toolTip(), QStringLiteral("ipucu"));
  EXPECT_EQ(MakeLabel(&parent, "Label1", QStringLiteral("x"))->objectName(), QStringLiteral("Label1"));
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
