// The grid every list window uses, over a small register table: what it
// shows, how it follows the cursor, and that the store's rules hold for what
// the clerk types.
#include "ui/table_model.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/message_box.h"
#include "core/base/text_routines.h"
#include "store/table.h"
#include "ui_test_support.h"

namespace ui {
namespace {

store::TableDef RegisterDef() {
  return {"Hocalar",
          {{"Sicilno", store::FieldType::Text, 5},
           {"Soyadi", store::FieldType::Text, 25},
           {"Banno", store::FieldType::Text, 26},
           {"Tutar", store::FieldType::Float, 0}},
          {"Sicilno"}};
}

// The register's surname column: Turkish upper case, digits refused.
std::optional<std::string> SurnameKey(std::string_view character) {
  if (character.size() == 1 && character[0] >= '0' && character[0] <= '9') return std::nullopt;
  return core::TurkishUpperCase(character);
}

std::vector<GridColumn> Columns() {
  return {{"Sicilno", "Sicil No", 5, false, {}, "Sicil numarası"},
          {"Soyadi", "Soyadı", 10, false, SurnameKey, ""},
          {"Banno", "IBAN", 0, true, {}, ""},
          {"Tutar", "Tutar", 0, false, {}, ""}};
}

class TableModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::testing::App();
    folder_ = ui::testing::MakeTempFolder("borvek-grid");
    path_ = folder_ + "/hocalar.mdb";
    auto db = store::Database::Create(path_, {RegisterDef()});
    store::Table t;
    t.SetDatabase(db);
    t.SetTableName("Hocalar");
    t.Open();
    const std::vector<std::vector<std::string>> rows = {{"00003", "ÇELİK", "TR330006100519786457841326", "10.5"},
                                                        {"00001", "AK", "TR200000000000000000000001", "3"},
                                                        {"00002", "BAL", "TR900000000000000000000002", "7"}};
    for (const auto& r : rows) {
      t.Append();
      for (std::size_t i = 0; i < r.size(); ++i) t.SetText(RegisterDef().fields[i].name, r[i]);
      t.Post();
    }
    table_.SetConnectionString(path_);
    table_.SetTableName("Hocalar");
    table_.SetIndexFieldNames("Sicilno");
    table_.Open();
  }
  void TearDown() override {
    table_.Close();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Column of every row as the file holds it, by a second look at the file.
  std::vector<std::string> OnDisk(const std::string& field) {
    store::Table t;
    t.SetConnectionString(path_);
    t.SetTableName("Hocalar");
    t.Open();
    std::vector<std::string> out;
    for (t.First(); !t.Eof(); t.Next()) out.push_back(t.Text(field));
    return out;
  }

  static QString Cell(const TableModel& model, int row, int column) {
    return model.data(model.index(row, column), Qt::DisplayRole).toString();
  }

  // Keys as the clerk types them: the first opens the cell's editor, the rest go to it.
  static void Type(TableGrid& grid, const QString& text) {
    for (const QChar c : text) {
      QWidget* editor = qobject_cast<QLineEdit*>(grid.focusWidget());
      QTest::keyClicks(editor != nullptr ? editor : static_cast<QWidget*>(&grid), QString(c));
    }
  }

  // Enter in the open cell editor: the cell is written once the event loop runs.
  static void Enter(TableGrid& grid) {
    QTest::keyClick(grid.focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
  }

  bool Shown(const std::string& part) {
    for (const auto& m : box_->Shown()) {
      if (m.message.find(part) != std::string::npos) return true;
    }
    return false;
  }

  core::ScopedScriptedMessageBox box_;
  std::string folder_;
  std::string path_;
  store::Table table_;
};

TEST_F(TableModelTest, ShowsTheChosenFieldsUnderTheirCaptionsInTheTablesOrder) {
  TableModel model(table_, Columns());
  ASSERT_EQ(model.columnCount(), 4);
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Sicil No"));
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8("Soyadı"));
  EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), QString::fromUtf8("Sicil numarası"));
  EXPECT_EQ(model.headerData(2, Qt::Vertical, Qt::DisplayRole).toInt(), 3);
  EXPECT_EQ(Cell(model, 0, 1), QStringLiteral("AK"));
  EXPECT_EQ(Cell(model, 2, 1), QString::fromUtf8("ÇELİK"));
  EXPECT_EQ(Cell(model, 2, 3), QStringLiteral("10.5"));
  EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model.setData(model.index(0, 2), QStringLiteral("TR"), Qt::EditRole));

  // Another order and a filter are shown as soon as the table takes them.
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  table_.SetIndexFieldNames("Soyadi");
  table_.SetOnFilterRecord([](const store::Table& t) { return t.AsFloat("Tutar") > 5; });
  table_.SetFiltered(true);
  EXPECT_GE(resets.count(), 2);
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(Cell(model, 0, 1), QStringLiteral("BAL"));
  EXPECT_EQ(Cell(model, 1, 1), QString::fromUtf8("ÇELİK"));
}

TEST_F(TableModelTest, ColoursAndHintsComeFromTheCallbacks) {
  TableModel model(table_, Columns());
  model.SetPainter([](const store::Table& t, int row, int column) {
    core::CellColours colours;
    if (t.RowText(row, "Soyadi") == "BAL") colours.text = core::Rgb{255, 0, 0};
    if (column == 0) colours.back = core::Rgb{0, 128, 0};
    return colours;
  });
  model.SetHint([](const store::Table& t, int row, int) { return row == 0 ? t.RowText(row, "Banno") : std::string(); });
  EXPECT_EQ(model.data(model.index(1, 3), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
  EXPECT_FALSE(model.data(model.index(0, 3), Qt::ForegroundRole).isValid());
  EXPECT_EQ(model.data(model.index(2, 0), Qt::BackgroundRole).value<QColor>(), QColor(0, 128, 0));
  EXPECT_EQ(model.data(model.index(0, 1), Qt::ToolTipRole).toString(), QStringLiteral("TR200000000000000000000001"));
  EXPECT_FALSE(model.data(model.index(1, 1), Qt::ToolTipRole).isValid());
}

TEST_F(TableModelTest, TheCurrentRowFollowsTheCursorBothWays) {
  TableModel model(table_, Columns());
  TableGrid grid(&model);
  grid.show();
  EXPECT_EQ(grid.currentIndex().row(), 0);
  // The table moves: the grid follows.
  table_.Last();
  EXPECT_EQ(grid.currentIndex().row(), 2);
  ASSERT_TRUE(table_.Locate("Sicilno", "00002"));
  EXPECT_EQ(grid.currentIndex().row(), 1);
  // The clerk moves: the table follows.
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(table_.Text("Sicilno"), "00003");
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(model.index(0, 1)).center());
  EXPECT_EQ(table_.Text("Sicilno"), "00001");
  EXPECT_EQ(grid.currentIndex().column(), 1);

  // While the table's controls are frozen the grid stays; the freeze's end
  // brings it to the cursor.
  table_.DisableControls();
  table_.Last();
  EXPECT_EQ(grid.currentIndex().row(), 0);
  table_.EnableControls();
  EXPECT_EQ(grid.currentIndex().row(), 2);
}

TEST_F(TableModelTest, AKeyViolationIsShownAndTheRowKeptWithWhatWasTyped) {
  TableModel model(table_, Columns());
  TableGrid grid(&model);
  grid.show();
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(model.index(1, 0)).center());
  ASSERT_EQ(table_.Text("Sicilno"), "00002");
  // The clerk types the staff number of another lecturer and leaves the row.
  Type(grid, QStringLiteral("00001"));
  Enter(grid);
  EXPECT_EQ(table_.State(), store::TableState::Edit);
  QTest::keyClick(&grid, Qt::Key_Down);
  QCoreApplication::processEvents();

  EXPECT_TRUE(Shown("aynı anahtar değeri tabloda zaten var")) << box_->Shown().size();
  EXPECT_EQ(table_.State(), store::TableState::Edit);
  EXPECT_EQ(table_.CurrentRow(), 1);
  EXPECT_EQ(grid.currentIndex().row(), 1);
  EXPECT_EQ(Cell(model, 1, 0), QStringLiteral("00001"));
  EXPECT_EQ(OnDisk("Sicilno"), (std::vector<std::string>{"00003", "00001", "00002"}));

  // Mended, the row is stored when the clerk leaves it.
  ASSERT_TRUE(model.setData(model.index(1, 0), QStringLiteral("00004"), Qt::EditRole));
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(table_.State(), store::TableState::Browse);
  EXPECT_EQ(OnDisk("Sicilno"), (std::vector<std::string>{"00003", "00001", "00004"}));
}

TEST_F(TableModelTest, PaintingARowBeingEditedNeitherPostsNorMovesIt) {
  TableModel model(table_, Columns());
  TableGrid grid(&model);
  grid.resize(600, 300);
  grid.show();
  ASSERT_TRUE(table_.MoveTo(1));
  table_.Edit();
  table_.SetText("Soyadi", "BALCI");
  int scrolls = 0;
  store::Listening counting(table_.AfterScroll, [&](store::Table&) { ++scrolls; });
  grid.grab();  // paints every visible cell
  grid.FitColumns();
  EXPECT_EQ(Cell(model, 1, 1), QStringLiteral("BALCI"));
  EXPECT_EQ(scrolls, 0);
  EXPECT_EQ(table_.State(), store::TableState::Edit);
  EXPECT_EQ(OnDisk("Soyadi"), (std::vector<std::string>{"ÇELİK", "AK", "BAL"}));
}

TEST_F(TableModelTest, RefreshedAfterPostDeleteAndRollback) {
  TableModel model(table_, Columns());
  TableGrid grid(&model);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

  // A post through another part of the window shows at once.
  ASSERT_TRUE(table_.Locate("Sicilno", "00002"));
  table_.Edit();
  table_.SetText("Tutar", "8.25");
  table_.Post();
  EXPECT_GE(changed.count(), 1);
  EXPECT_EQ(Cell(model, 1, 3), QStringLiteral("8.25"));

  // A delete takes the row away and the grid stays on the cursor.
  table_.Delete();
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(Cell(model, 1, 0), QStringLiteral("00003"));
  EXPECT_EQ(grid.currentIndex().row(), table_.CurrentRow());

  // A change given up by a rollback vanishes from the grid as from the file.
  {
    store::Transaction transaction(*table_.GetDatabase());
    table_.First();
    table_.Edit();
    table_.SetText("Soyadi", "YOK");
    table_.Post();
    EXPECT_EQ(Cell(model, 0, 1), QStringLiteral("YOK"));
  }
  EXPECT_EQ(Cell(model, 0, 1), QStringLiteral("AK"));
  EXPECT_EQ(model.rowCount(), 2);
}

// Enter gives a new row only when none is being typed, so the row typed last
// must be stored by Down, or the next one is typed over it.
TEST_F(TableModelTest, DownOnTheLastRowStoresTheRowBeingTyped) {
  TableModel model(table_, Columns());
  TableGrid grid(&model);
  grid.show();
  table_.Append();
  table_.SetText("Sicilno", "00004");
  table_.SetText("Soyadi", "DAL");
  ASSERT_EQ(grid.currentIndex().row(), 3);
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(table_.State(), store::TableState::Browse);
  EXPECT_EQ(OnDisk("Sicilno"), (std::vector<std::string>{"00003", "00001", "00002", "00004"}));
  EXPECT_EQ(grid.currentIndex().row(), 3);

  // A row refused by the store stays as typed, with the store's words shown.
  table_.Append();
  table_.SetText("Sicilno", "00001");
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(table_.State(), store::TableState::Insert);
  EXPECT_EQ(table_.Text("Sicilno"), "00001");
  EXPECT_FALSE(box_->Shown().empty());
}

TEST_F(TableModelTest, TypingAndPastingPassTheGateAndTheKeyFilter) {
  TableModel model(table_, Columns());
  bool open = false;
  int asked = 0;
  model.SetEntryGate([&] {
    ++asked;
    if (!open) core::TurkishMessageBox("Değişiklik için veri girişini açmalısınız", "UYARI:", "TamamUyarı1");
    return open;
  });
  TableGrid grid(&model);
  grid.show();
  const QModelIndex surname = model.index(0, 1);
  grid.setCurrentIndex(surname);

  // Closed: a key opens no editor and changes nothing.
  QTest::keyClick(&grid, Qt::Key_X);
  EXPECT_GE(asked, 1);
  EXPECT_EQ(qobject_cast<QLineEdit*>(grid.focusWidget()), nullptr);  // no cell editor opened
  EXPECT_TRUE(Shown("veri girişini açmalısınız"));
  QApplication::clipboard()->setText(QStringLiteral("kaya"));
  QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Cell(model, 0, 1), QStringLiteral("AK"));
  EXPECT_EQ(table_.State(), store::TableState::Browse);

  // Open: pasted and typed text is upper-cased by Turkish rules, digits dropped.
  open = true;
  QApplication::clipboard()->setText(QString::fromUtf8("ışık2\tyan sütun"));
  QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Cell(model, 0, 1), QString::fromUtf8("IŞIK"));
  Type(grid, QStringLiteral("i9z"));
  auto* editor = qobject_cast<QLineEdit*>(grid.focusWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), QString::fromUtf8("İZ"));
  Enter(grid);
  EXPECT_TRUE(model.PostRow());
  EXPECT_EQ(OnDisk("Soyadi"), (std::vector<std::string>{"ÇELİK", "İZ", "BAL"}));

  // A text that is no number for a number field is refused with the store's reason.
  box_->Clear();
  EXPECT_FALSE(model.setData(model.index(0, 3), QStringLiteral("12,5"), Qt::EditRole));
  EXPECT_TRUE(Shown("Sayı değil"));
}

TEST_F(TableModelTest, DeletesAreConfirmedAndARefusalIsReported) {
  TableModel model(table_, Columns());
  TableGrid grid(&model);
  grid.show();
  int asked = 0;
  bool agree = false;
  grid.confirmDelete = [&] {
    ++asked;
    return agree;
  };
  QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(model.rowCount(), 3);

  store::Listening refuse(table_.BeforeDelete, [](store::Table& t) {
    if (t.Text("Sicilno") == "00001") throw store::StoreError("Yükü olan öğretim elemanı silinemez");
  });
  agree = true;
  QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_TRUE(Shown("Yükü olan öğretim elemanı silinemez"));
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(OnDisk("Sicilno").size(), 3u);

  ASSERT_TRUE(table_.Locate("Sicilno", "00002"));
  QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(OnDisk("Sicilno"), (std::vector<std::string>{"00003", "00001"}));
}

TEST_F(TableModelTest, NoTextIsCutByItsColumn) {
  TableModel model(table_, Columns());
  TableGrid grid(&model);
  grid.show();
  // In the grid's own font, then in a larger one (a desktop's larger text):
  // the texts measured in the first are measured again.
  for (const bool larger : {false, true}) {
    SCOPED_TRACE(larger ? "larger" : "own font");
    if (larger) {
      QFont font = grid.font();
      font.setPixelSize(2 * QFontInfo(font).pixelSize());
      grid.setFont(font);
      QCoreApplication::processEvents();
    }
    const QFontMetrics metrics = grid.fontMetrics();
    for (int column = 0; column < model.columnCount(); ++column) {
      for (int row = 0; row < model.rowCount(); ++row) {
        SCOPED_TRACE(Cell(model, row, column).toStdString());
        EXPECT_GE(grid.columnWidth(column), metrics.horizontalAdvance(Cell(model, row, column)));
      }
      const QString caption = model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
      EXPECT_GE(grid.columnWidth(column), grid.horizontalHeader()->fontMetrics().horizontalAdvance(caption));
    }
  }
}

// A width the clerk gave a column stays through whatever refreshes the grid;
// a wider text coming into sight widens its column, never cut.
TEST_F(TableModelTest, AWidthTheClerkGaveStaysAndATextComingIntoSightIsWhole) {
  TableModel model(table_, Columns());
  TableGrid grid(&model);
  grid.resize(600, 200);
  grid.show();
  QCoreApplication::processEvents();
  const int surname = model.ColumnOf("Soyadi");
  const int wider = grid.columnWidth(surname) + 120;
  grid.horizontalHeader()->resizeSection(surname, wider);  // as the clerk drags it
  struct Refresh {
    const char* name;
    std::function<void()> run;
  };
  const std::vector<Refresh> refreshes = {
      {"a refresh", [&] { table_.Refresh(); }},
      {"a freeze and its end",
       [&] {
         table_.DisableControls();
         table_.Last();
         table_.EnableControls();
       }},
      {"another order", [&] { table_.SetIndexFieldNames("Soyadi"); }},
      {"a filter",
       [&] {
         table_.SetOnFilterRecord([](const store::Table& t) { return t.Text("Sicilno") != "00002"; });
         table_.SetFiltered(true);
       }},
      {"the filter off", [&] { table_.SetFiltered(false); }},
  };
  for (const Refresh& r : refreshes) {
    SCOPED_TRACE(r.name);
    r.run();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.columnWidth(surname), wider);
  }

  // Far down the list, out of sight, a surname as long as its field.
  table_.SetIndexFieldNames("Sicilno");
  const QString longest = QStringLiteral("ŞÜKRÜOĞLU-WWWWWWWWWMMMMMM");
  for (int i = 10; i < 200; ++i) {
    table_.Append();
    table_.SetText("Sicilno", "00" + std::to_string(100 + i));
    table_.SetText("Soyadi", i == 198 ? longest.toStdString() : "AK");
    table_.Post();
  }
  table_.Refresh();
  QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
  QCoreApplication::processEvents();
  bool seen = false;
  for (int r = grid.rowAt(0); r >= 0 && r <= grid.rowAt(grid.viewport()->height() - 1); ++r) {
    seen = seen || Cell(model, r, surname) == longest;
  }
  ASSERT_TRUE(seen);
  EXPECT_GE(grid.columnWidth(surname), grid.fontMetrics().horizontalAdvance(longest));
}

}  // namespace
}  // namespace ui
