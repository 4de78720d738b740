#include "core/base/text_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using core::TextGrid;
using core::TextGridBuilder;
using Cells = std::vector<std::tuple<int, int, std::string>>;

Cells CellsOf(const TextGrid& grid) {
  Cells out;
  for (const TextGrid::CellView cell : grid.Cells()) out.emplace_back(cell.row, cell.column, std::string(cell.text));
  return out;
}

// A reader hands its cells over as the sheet gives them: in order nearly
// always, now and then out of it (a row numbered back, a cell written twice).
// Whatever the order, the grid holds each place once, the later value of two.
TEST(TextGrid, AReadersCellsAreKeptByPlaceTheLaterOfTwoWinning) {
  struct Case {
    const char* name;
    std::vector<TextGrid::Cell> given;
    Cells kept;
    int rows;
    int columns;
  };
  const std::vector<Case> cases = {
      {"in order", {{0, 0, "a"}, {0, 2, "b"}, {3, 1, "c"}}, {{0, 0, "a"}, {0, 2, "b"}, {3, 1, "c"}}, 4, 3},
      {"a row numbered back after some in order",
       {{0, 0, "a"}, {2, 0, "b"}, {2, 1, "c"}, {1, 5, "d"}},
       {{0, 0, "a"}, {1, 5, "d"}, {2, 0, "b"}, {2, 1, "c"}},
       3,
       6},
      {"one place twice",
       {{0, 0, "a"}, {0, 1, "eski"}, {0, 1, "yeni"}, {1, 0, "c"}},
       {{0, 0, "a"}, {0, 1, "yeni"}, {1, 0, "c"}},
       2,
       2},
      {"empty texts and negative places are no values",
       {{0, 0, ""}, {-1, 0, "x"}, {0, -1, "y"}, {2, 2, "z"}},
       {{2, 2, "z"}},
       3,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextGridBuilder builder;
    for (const TextGrid::Cell& cell : c.given) builder.Add(cell.row, cell.column, cell.text);
    const TextGrid built = builder.Finish();
    EXPECT_EQ(CellsOf(built), c.kept);
    EXPECT_EQ(built.Rows(), c.rows);
    EXPECT_EQ(built.Columns(), c.columns);
    const TextGrid made(c.given);
    EXPECT_EQ(CellsOf(made), c.kept);
    for (const auto& [row, column, text] : c.kept) EXPECT_EQ(built.At(row, column), text);
  }
}

// Texts lie end to end in blocks: every text reads back whole, the ones at a
// block's edge and one larger than a block among them.
TEST(TextGrid, TextsReadBackWholeAcrossBlocks) {
  Cells given;
  std::size_t bytes = 0;
  for (int row = 0; bytes < 3 * 1024 * 1024; ++row) {
    for (int column = 0; column < 3; ++column) {
      std::string text(static_cast<std::size_t>(1 + (row * 7919 + column * 104729) % 5000),
                       static_cast<char>('a' + row % 26));
      if (row == 200 && column == 1) text = std::string(1500 * 1024, 'L');
      text += std::to_string(row) + ":" + std::to_string(column);
      bytes += text.size();
      given.emplace_back(row, column, text);
    }
  }
  TextGridBuilder builder;
  for (const auto& [row, column, text] : given) builder.Add(row, column, text);
  const TextGrid grid = builder.Finish();
  EXPECT_EQ(CellsOf(grid), given);
  EXPECT_EQ(grid.TextBytes(), bytes);
  for (const auto& [row, column, text] : given) ASSERT_EQ(grid.At(row, column), text) << row << ":" << column;
  EXPECT_EQ(grid.At(0, 3), "");
  EXPECT_EQ(grid.Row(200).size(), 3u);
  EXPECT_EQ(grid.Row(200)[1].text.size(), 1500 * 1024 + 5);
}

TEST(SheetCellName, AsExcelNamesThePlace) {
  const std::vector<std::tuple<int, int, std::string>> cases = {
      {0, 0, "A1"},
      {0, 25, "Z1"},
      {0, 26, "AA1"},
      {0, 701, "ZZ1"},
      {99999, 702, "AAA100000"},
      {65535, 255, "IV65536"},
      {1048575, 16383, "XFD1048576"},
      {-1, 0, ""},
  };
  for (const auto& [row, column, name] : cases) EXPECT_EQ(core::SheetCellName(row, column), name) << name;
}

}  // namespace
