// The texts of one worksheet as the imports read it: every cell holding a
// value, with the extent of the used range (from A1 to the last row and the
// last column that hold a value). Only the cells present are kept, so a sheet
// with one stray cell far down and to the right costs one cell, not a
// million empty ones; and their texts lie end to end in blocks of a
// megabyte, each cell costing its text and twelve bytes, so a sheet of a
// million short values is not a million strings, and a text once in the grid
// never moves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class TextGrid {
  struct Place {
    std::int32_t row;
    std::int32_t column;
    // Where its text ends, counting the texts end to end; it begins where the
    // one before ends, in the same block or at the start of the next.
    std::uint32_t end;
  };

 public:
  // A cell as a reader gathers it.
  struct Cell {
    int row = 0;     // 0-based: row 0 is the sheet's first row
    int column = 0;  // 0-based: column 0 is column A
    std::string text;
  };
  // A cell as the grid holds it; its text lives as long as the grid, unchanged.
  struct CellView {
    int row = 0;
    int column = 0;
    std::string_view text;
  };
  // Cells in order (by row, then column), as a range of CellView.
  class CellRange {
   public:
    class Iterator {
     public:
      using value_type = CellView;
      using difference_type = std::ptrdiff_t;
      Iterator() = default;
      Iterator(const TextGrid* grid, std::size_t at) : grid_(grid), at_(at) {}
      CellView operator*() const { return grid_->CellAt(at_); }
      Iterator& operator++() {
        ++at_;
        return *this;
      }
      Iterator operator++(int) {
        Iterator before = *this;
        ++at_;
        return before;
      }
      bool operator==(const Iterator& other) const { return at_ == other.at_; }

     private:
      const TextGrid* grid_ = nullptr;
      std::size_t at_ = 0;
    };

    CellRange(const TextGrid* grid, std::size_t first, std::size_t last) : grid_(grid), first_(first), last_(last) {}
    Iterator begin() const { return {grid_, first_}; }
    Iterator end() const { return {grid_, last_}; }
    std::size_t size() const { return last_ - first_; }
    bool empty() const { return first_ == last_; }
    CellView operator[](std::size_t i) const { return grid_->CellAt(first_ + i); }

   private:
    const TextGrid* grid_;
    std::size_t first_;
    std::size_t last_;
  };

  TextGrid() = default;
  // Cells in any order; an empty text is no value and is dropped, and of two
  // cells at one place the later wins. Negative places are dropped.
  explicit TextGrid(std::vector<Cell> cells);
  // Dense rows, as tests and small sheets are most easily written.
  static TextGrid FromRows(const std::vector<std::vector<std::string>>& rows);

  // Building a grid whose cells come in order, as the reader program sends
  // them: room for the cells made once, then each cell after the one before
  // it (by row, then column), its text not empty. A cell that breaks the
  // order, or would take the texts past 4 GB, is refused (false) and the grid
  // stays as it was.
  void Reserve(std::size_t cells) { places_.reserve(cells); }
  bool Append(int row, int column, std::string_view text);

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  bool Empty() const { return places_.empty(); }
  std::size_t CellCount() const { return places_.size(); }
  std::size_t TextBytes() const { return places_.empty() ? 0 : places_.back().end; }

  // The text at a place, empty for a place without a value or outside the extent.
  std::string_view At(int row, int column) const;
  // The cells of one row, by column.
  CellRange Row(int row) const;
  CellRange Cells() const { return {this, 0, places_.size()}; }

 private:
  CellView CellAt(std::size_t i) const;

  std::vector<std::string> blocks_;         // never grown past their first room: a text's view stays put
  std::vector<std::uint32_t> blockStarts_;  // where each block's first text begins, end to end
  std::vector<Place> places_;               // by row, then column
  int rows_ = 0;
  int columns_ = 0;
};

// Gathers the cells a reader finds, as TextGrid's constructor takes them.
// While they come in order, as sheets nearly always give them, each goes
// straight into the grid: a reader never holds every text twice.
class TextGridBuilder {
 public:
  void Add(int row, int column, std::string_view text);
  TextGrid Finish();

 private:
  TextGrid grid_;
  std::vector<TextGrid::Cell> unordered_;  // every cell, once one came out of order
};

// The name Excel gives a place: "A1", "IV65536", "XFD1048576" (0-based row
// and column); empty for a negative place.
std::string SheetCellName(int row, int column);

}  // namespace core
