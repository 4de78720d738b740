// Reads the first worksheet of a workbook into a text grid, as Excel would
// give each cell's value: .xls (BIFF in a compound file), .xlsx, and the two
// text forms Excel also opens when a system names them ".xls": an HTML table
// and SpreadsheetML 2003 XML. The format is told from the first bytes, never
// from the file name. Plain C++: no Qt, so the parsers can be fuzzed alone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/text_grid.h"

namespace platform {

struct SpreadsheetRead {
  core::TextGrid grid;
  std::string reason;  // Turkish, naming the file; empty when the read succeeded
  bool Ok() const { return reason.empty(); }
};

// Windows ask through this, so tests can hand them any grid or failure.
class SpreadsheetReader {
 public:
  virtual ~SpreadsheetReader() = default;
  virtual SpreadsheetRead Read(const std::string& path) = 0;
};

class FileSpreadsheetReader final : public SpreadsheetReader {
 public:
  SpreadsheetRead Read(const std::string& path) override;
};

// No file, part or text form larger than this is unpacked or parsed.
inline constexpr std::size_t kSpreadsheetPartLimit = 100u * 1024u * 1024u;

SpreadsheetRead ReadSpreadsheetFile(const std::string& path);
// The same on bytes in memory; name stands for the file in the reasons.
SpreadsheetRead ReadSpreadsheetBytes(std::string_view bytes, const std::string& name);

enum class SpreadsheetFormat { Unknown, Xls, Xlsx, Markup };
SpreadsheetFormat DetectSpreadsheetFormat(std::string_view firstBytes);

// A number as Excel hands it over as text: at most 15 significant digits, "."
// before the decimals, never an exponent ("12345678901", "2", "0.1").
// Empty for a value that is not finite.
std::string SpreadsheetNumberText(double value);

// A date serial of the 1900 system (or the 1904 one) as "dd.mm.yyyy", with
// " hh:mm:ss" when it has a time of day; a serial below 1 is the time alone.
// Empty for a serial outside the dates Excel can show.
std::string SpreadsheetDateText(double serial, bool date1904);

}  // namespace platform
