#include "core/base/text_grid.h"

#include <algorithm>

namespace core {

namespace {
const std::string kNoText;

bool Before(const TextGrid::Cell& a, const TextGrid::Cell& b) {
  return a.row != b.row ? a.row < b.row : a.column < b.column;
}
}  // namespace

TextGrid::TextGrid(std::vector<Cell> cells) {
  std::erase_if(cells, [](const Cell& c) { return c.text.empty() || c.row < 0 || c.column < 0; });
  // Sheets come row by row nearly always; then there is nothing to order.
  const bool ordered = std::adjacent_find(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
                         return !Before(a, b);
                       }) == cells.end();
  if (!ordered) {
    std::stable_sort(cells.begin(), cells.end(), Before);
    // Keep the last of equal places: walk backwards and keep the first seen.
    std::vector<Cell> kept;
    kept.reserve(cells.size());
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
      if (!kept.empty() && kept.back().row == it->row && kept.back().column == it->column) continue;
      kept.push_back(std::move(*it));
    }
    std::reverse(kept.begin(), kept.end());
    cells = std::move(kept);
  }
  cells_ = std::move(cells);
  for (const Cell& c : cells_) columns_ = std::max(columns_, c.column + 1);
  rows_ = cells_.empty() ? 0 : cells_.back().row + 1;  // ordered by row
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

std::span<const TextGrid::Cell> TextGrid::Row(int row) const {
  auto first = std::lower_bound(cells_.begin(), cells_.end(), row,
                                [](const Cell& c, int r) { return c.row < r; });
  auto last = std::upper_bound(first, cells_.end(), row, [](int r, const Cell& c) { return r < c.row; });
  return {first, last};
}

const std::string& TextGrid::At(int row, int column) const {
  for (const Cell& c : Row(row)) {
    if (c.column == column) return c.text;
    if (c.column > column) break;
  }
  return kNoText;
}

}  // namespace core
