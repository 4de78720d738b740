// The rectorate's tax bases: "RektorlukMatrah.txt" on the removable disk holds,
// line by line, a staff number and the cumulative income-tax base of the year
// before this month. Reading them zeroes every row's `Matrahi` of the
// initial-load table and writes each base into its lecturer's row. The whole
// file is read and every line judged before anything is written, and the rows
// are written in one transaction: a pulled stick or a bad line changes nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/progress.h"

namespace store {
class Table;
}

namespace core {

class VolumeProvider;

inline constexpr const char* kTaxBaseFileName = "RektorlukMatrah.txt";
// A file of bases for every lecturer of a university is a few hundred kilobytes.
inline constexpr std::size_t kTaxBaseFileLimit = 16u * 1024u * 1024u;

struct TaxBaseLine {
  int line = 0;      // 1-based line number in the file
  std::string text;  // the line as read (decoded, cut to 255 characters)
  std::string Sicilno;
  std::string Matrahi;  // amount text: two decimals, cut
};

// Why a file cannot be taken; the line(s) at fault when there are.
struct TaxBaseFault {
  enum class Kind { Unreadable, TooLarge, BadLine, TwoBases };
  Kind kind = Kind::Unreadable;
  int line = 0;
  std::string text;
  int otherLine = 0;  // TwoBases: the earlier line of the same staff number
  std::string otherText;
};

struct TaxBaseRead {
  std::vector<TaxBaseLine> bases;  // one per staff number, in the order of the file
  std::optional<TaxBaseFault> fault;
};

// A base as the rectorate writes it or the clerk types it: digits with at
// most one "." (".5" and "0012" too), as amount text of at most 12 characters
// ("1520.755" -> "1520.75", cut). Nothing for any other text.
std::optional<std::string> PlainDecimalAmount(std::string_view text);

// The lines of the file's bytes: Windows-1254 text (UTF-8 after a byte-order
// mark), lines ended by CR LF or LF, each cut to 255 characters. Every blank
// is removed; a line left empty is skipped; characters 1-5 (trimmed) are the
// staff number, which must have 5 characters, and characters 6-25 (trimmed)
// the base: digits with at most one ".", whose amount text has at most 12
// characters. The first line that breaks this is the fault. A staff number
// given twice with the same base is read once; with two different bases the
// file is refused, naming both lines.
TaxBaseRead ParseTaxBaseText(std::string_view bytes);

// Reads the stream to its end (refusing more than kTaxBaseFileLimit bytes)
// and parses it. A stream that fails on the way is Unreadable.
TaxBaseRead ReadTaxBases(std::istream& in);

// "Hata oluştu, MATRAH okuma tamamlanamadı ..." naming the file, and the line(s)
// at fault.
std::string TaxBaseFailureMessage(const std::string& path, const TaxBaseFault& fault);

// Zeroes `Matrahi` of every row of the open table and writes each base into
// the rows of its staff number (exact match), in one transaction; the cursor
// ends on the first row. Returns the number of lecturers whose base was read.
// A write the file refuses raises, with nothing written.
int WriteTaxBases(store::Table& table, const std::vector<TaxBaseLine>& bases,
                  const RecalculationProgress& progress = {});

struct TaxBaseImportHooks {
  // "USB bellek adı:" shows the label of the disk found, or "Takılı değil".
  std::function<void(const std::string& label)> showLabel;
  // Called with true before the rows are touched and false afterwards: the
  // window disables its control pane meanwhile.
  std::function<void(bool busy)> busy;
  RecalculationProgress progress;
  // Opens the file for reading; an ifstream when not set. Tests give streams
  // that fail half-way, as a stick pulled out does.
  std::function<std::unique_ptr<std::istream>(const std::string& path)> open;
};

enum class TaxBaseImportOutcome { NoDisk, NoFile, Declined, Failed, Read };

struct TaxBaseImportReport {
  TaxBaseImportOutcome outcome = TaxBaseImportOutcome::NoDisk;
  int count = 0;     // lecturers whose base was read
  std::string path;  // the file on the disk, once found
};

// From looking for the disk to the closing message: the disk (asked for once
// more when it is not there), the file, the question, the typed "OKU", then
// the whole file read and judged, and only then every base zeroed and the
// file's bases written. A write the working file refuses (full, locked) is
// said in its own words after "Hata oluştu, MATRAH okuma tamamlanamadı": the
// stick is not blamed for it. Every message is shown through TurkishMessageBox.
TaxBaseImportReport ImportTaxBases(store::Table& table, VolumeProvider& volumes, const TaxBaseImportHooks& hooks = {});

}  // namespace core
