// The texts of one worksheet as the imports read it: every cell holding a
// value, with the extent of the used range (from A1 to the last row and the
// last column that hold a value). Only the cells present are kept, so a sheet
// with one stray cell far down and to the right costs one cell, not a
// million empty ones.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace core {

class TextGrid {
 public:
  struct Cell {
    int row = 0;     // 0-based: row 0 is the sheet's first row
    int column = 0;  // 0-based: column 0 is column A
    std::string text;
  };

  TextGrid() = default;
  // Cells in any order; an empty text is no value and is dropped, and of two
  // cells at one place the later wins. Negative places are dropped.
  explicit TextGrid(std::vector<Cell> cells);
  // Dense rows, as tests and small sheets are most easily written.
  static TextGrid FromRows(const std::vector<std::vector<std::string>>& rows);

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  bool Empty() const { return cells_.empty(); }

  // The text at a place, empty for a place without a value or outside the extent.
  const std::string& At(int row, int column) const;
  // The cells of one row, by column.
  std::span<const Cell> Row(int row) const;
  const std::vector<Cell>& Cells() const { return cells_; }

 private:
  std::vector<Cell> cells_;  // by row, then column
  int rows_ = 0;
  int columns_ = 0;
};

}  // namespace core
