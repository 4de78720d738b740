// Reads the first worksheet of a workbook into a text grid, as Excel would
// give each cell's value: .xls (BIFF in a compound file), .xlsx, and the two
// text forms Excel also opens when a system names them ".xls": an HTML table
// and SpreadsheetML 2003 XML. The format is told from the first bytes, never
// from the file name. Plain C++: no Qt, so the parsers can be fuzzed alone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/base/text_grid.h"

namespace platform {

struct SpreadsheetRead {
  core::TextGrid grid;
  std::string reason;  // Turkish, naming the file; empty when the read succeeded
  bool Ok() const { return reason.empty(); }
};

// Windows ask through this, so tests can hand them any grid or failure. The
// program's own is FileSpreadsheetReader (spreadsheet_reader_process.h).
class SpreadsheetReader {
 public:
  virtual ~SpreadsheetReader() = default;
  virtual SpreadsheetRead Read(const std::string& path) = 0;
};

// Excel's own bounds of a sheet: no cell the reader gives lies beyond them.
inline constexpr int kSpreadsheetMaxRows = 1048576;
inline constexpr int kSpreadsheetMaxColumns = 16384;

// No file, part or text form larger than this is unpacked or parsed, nor
// more than this of a package's parts together.
inline constexpr std::size_t kSpreadsheetPartLimit = 100u * 1024u * 1024u;

// Bounds no export of the information system comes near (a faculty's export
// holds some tens of thousands of cells, its HTML form a few hundred thousand
// tags), so that a small file which would unfold into gigabytes is refused as
// too large long before: cells holding a value, the bytes of their texts (a
// shared string counted at every cell that uses it), and the tags and
// attributes of one XML or HTML text, each of which costs its parser a node.
inline constexpr std::size_t kSpreadsheetCellLimit = 1000000;
inline constexpr std::size_t kSpreadsheetTextLimit = 64u * 1024u * 1024u;
inline constexpr std::size_t kSpreadsheetXmlMarkupLimit = 4000000;
inline constexpr std::size_t kSpreadsheetHtmlMarkupLimit = 1000000;
inline constexpr std::size_t kSpreadsheetHtmlAttributeLimit = 10000;  // of one tag

// Reads in this process: what the reader program runs, and what tests and
// the fuzz targets call directly.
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
