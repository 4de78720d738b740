/*
 * Keeps a worksheet's non-empty cells sorted by row, then column, with their texts packed end to
 * end into large string blocks. TextGrid::Append is the one way cells enter a grid; the vector
 * constructor first drops empty and negative cells, sorts and removes duplicates when needed, then
 * appends in order. TextGridBuilder appends straight into a grid while cells arrive in order, and
 * at the first one out of order it moves to collecting Cells for that constructor. Lookups
 * binary-search the sorted places and the block start offsets.
 */
#include "core/base/text_grid.h"

#include <algorithm>
#include <limits>

namespace core {

namespace {

// Strict row-major order; two cells at the same place compare false both ways.
bool Before(const TextGrid::Cell& a, const TextGrid::Cell& b) {
  return a.row != b.row ? a.row < b.row : a.column < b.column;
}

}  // namespace

TextGrid::TextGrid(std::vector<Cell> cells) {
  std::erase_if(cells, [](const Cell& c) { return c.text.empty() || c.row < 0 || c.column < 0; });
  // Sheets come row by row nearly always; then there is nothing to order.
  const bool ordered = std::adjacent_find(cells.begin(), cells.end(),
                                          [](const Cell& a, const Cell& b) { return !Before(a, b); }) == cells.end();
  // ordered holds only when each cell is strictly before the next, which also rules out
  // duplicates; only otherwise is sorting needed.
  if (!ordered) {
    std::stable_sort(cells.begin(), cells.end(), Before);
    // Keep the last of equal places: walk backwards and keep the first seen.
    std::vector<Cell> kept;
    kept.reserve(cells.size());
    // stable_sort keeps equal places in input order, so the first seen walking backwards is the
    // latest given: (0,0,"a") then (0,0,"b") keeps "b".
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
      if (!kept.empty() && kept.back().row == it->row && kept.back().column == it->column) continue;
      kept.push_back(std::move(*it));
    }
    std::reverse(kept.begin(), kept.end());
    cells = std::move(kept);
  }
  Reserve(cells.size());
  for (const Cell& c : cells) Append(c.row, c.column, c.text);
}

TextGrid TextGrid::FromRows(const std::vector<std::vector<std::string>>& rows) {
  std::vector<Cell> cells;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      cells.push_back({static_cast<int>(r), static_cast<int>(c), rows[r][c]});
    }
  }
  return TextGrid(std::move(cells));
}

void TextGridBuilder::Add(int row, int column, std::string_view text) {
  if (text.empty() || row < 0 || column < 0) return;
  // While nothing is held back, each cell that Append accepts goes straight into grid_.
  if (unordered_.empty() && grid_.Append(row, column, text)) return;
  // At the first refused cell, the cells already in grid_ are copied out and grid_ is emptied, so
  // every later cell goes to unordered_ and the constructor sorts them all in Finish.
  if (unordered_.empty()) {
    unordered_.reserve(grid_.CellCount() + 1);
    for (const TextGrid::CellView c : grid_.Cells()) unordered_.push_back({c.row, c.column, std::string(c.text)});
    grid_ = TextGrid();
  }
  unordered_.push_back({row, column, std::string(text)});
}

TextGrid TextGridBuilder::Finish() {
  // Both members are reset, so the builder can gather the next sheet.
  TextGrid grid = unordered_.empty() ? std::move(grid_) : TextGrid(std::move(unordered_));
  grid_ = TextGrid();
  unordered_.clear();
  return grid;
}

bool TextGrid::Append(int row, int column, std::string_view text) {
  constexpr std::size_t kBlockBytes = 1024 * 1024;
  if (text.empty() || row < 0 || column < 0) return false;
  // A place must be strictly after the last one: after (2,5), both (2,5) and (1,9) are refused.
  if (!places_.empty() && (row < places_.back().row || (row == places_.back().row && column <= places_.back().column)))
    return false;
  const std::uint32_t begin = TextBytes();
  // Ends are 32-bit offsets, so the running total must not pass their maximum.
  if (text.size() > std::numeric_limits<std::uint32_t>::max() - begin) return false;
  // A new block opens whenever the text would not fit the last block's reserved capacity, so a
  // block string never reallocates and earlier views stay valid; a text over a megabyte gets a
  // block of its own size.
  if (blocks_.empty() || blocks_.back().size() + text.size() > blocks_.back().capacity()) {
    blocks_.emplace_back().reserve(std::max(kBlockBytes, text.size()));
    blockStarts_.push_back(begin);
  }
  blocks_.back().append(text);
  // end is the running byte total, so each text spans from the previous place's end to its own
  // end.
  places_.push_back({row, column, static_cast<std::uint32_t>(begin + text.size())});
  // Rows arrive in order, so the last row appended sets the row count; columns can come in any
  // order, hence the max.
  rows_ = row + 1;
  columns_ = std::max(columns_, column + 1);
  return true;
}

TextGrid::CellView TextGrid::CellAt(std::size_t i) const {
  const Place& p = places_[i];
  const std::uint32_t begin = i == 0 ? 0 : places_[i - 1].end;
  // The block a text lies in is the last to begin at or before it.
  const auto block = static_cast<std::size_t>(std::upper_bound(blockStarts_.begin(), blockStarts_.end(), begin) -
                                              blockStarts_.begin() - 1);
  // Example: with blocks starting at 0 and 1048000, a text beginning at 1048010 lies in block 1 at
  // offset 10.
  return {p.row, p.column, std::string_view(blocks_[block]).substr(begin - blockStarts_[block], p.end - begin)};
}

TextGrid::CellRange TextGrid::Row(int row) const {
  // lower_bound finds the row's first place and upper_bound the place after its last; an absent
  // row gives an empty range.
  auto first = std::lower_bound(places_.begin(), places_.end(), row, [](const Place& p, int r) { return p.row < r; });
  auto last = std::upper_bound(first, places_.end(), row, [](int r, const Place& p) { return r < p.row; });
  return {this, static_cast<std::size_t>(first - places_.begin()), static_cast<std::size_t>(last - places_.begin())};
}

std::string_view TextGrid::At(int row, int column) const {
  const auto place = std::lower_bound(places_.begin(), places_.end(), std::pair(row, column),
                                      [](const Place& p, std::pair<int, int> at) {
                                        return p.row != at.first ? p.row < at.first : p.column < at.second;
                                      });
  if (place == places_.end() || place->row != row || place->column != column) return {};
  return CellAt(static_cast<std::size_t>(place - places_.begin())).text;
}

std::string SheetCellName(int row, int column) {
  if (row < 0 || column < 0) return {};
  std::string letters;
  // Bijective base 26: column 25 gives Z; column 26 gives c = 27, whose last letter is A, then c =
  // 1 gives A again, so AA, and row 0 makes it AA1.
  for (int c = column + 1; c > 0; c = (c - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters + std::to_string(row + 1);
}

}  // namespace core
