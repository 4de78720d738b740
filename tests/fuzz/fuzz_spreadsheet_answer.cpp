// The reader program's answer is all the program believes of a workbook, and
// a reader that a hostile file took over may say anything. Whatever the bytes,
// an answer taken holds cells in order inside Excel's bounds and the program's
// limits, or a reason, and written again gives the same bytes back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/spreadsheet_reader_process.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto read = platform::ReadSpreadsheetAnswer(bytes);
  if (!read) return 0;
  if (read->Ok() == !read->reason.empty()) __builtin_trap();
  std::size_t text = 0;
  for (const auto& cell : read->grid.Cells()) {
    if (cell.row < 0 || cell.row >= 1048576 || cell.column < 0 || cell.column >= 16384 || cell.text.empty())
      __builtin_trap();
    text += cell.text.size();
  }
  if (read->grid.Cells().size() > platform::kSpreadsheetCellLimit || text > platform::kSpreadsheetTextLimit)
    __builtin_trap();
  std::string again;
  platform::WriteSpreadsheetAnswer(*read, [&](std::string_view piece) {
    again += piece;
    return true;
  });
  if (again != bytes) __builtin_trap();
  return 0;
}
