// A workbook is whatever the clerk found in the working folder. Whatever its
// bytes, the reader answers a grid whose cells lie inside its extent and its
// bounds, or a reason and no cells. The first byte steers the rest into each
// format, so the parsers behind the zip are reached too.
//
// A compound file (.xls) is handed to the .xls library, which reads outside
// its buffers on damaged ones; the program only ever runs it in the reader
// program, where such a fault ends that process and the file is called broken
// (the reader program's tests hold three such files). It is not run here,
// where its faults would stop the search for ours.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/spreadsheet_reader.h"

namespace {

void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, unsigned long v) {
  Put16(out, static_cast<unsigned>(v & 0xFFFF));
  Put16(out, static_cast<unsigned>((v >> 16) & 0xFFFF));
}

// A zip of stored (uncompressed) entries.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& parts) {
  std::string out, central;
  for (const auto& [name, data] : parts) {
    const unsigned long crc = crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    const unsigned long offset = out.size();
    out += "PK\x03\x04";
    Put16(out, 20);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, crc);
    Put32(out, data.size());
    Put32(out, data.size());
    Put16(out, static_cast<unsigned>(name.size()));
    Put16(out, 0);
    out += name + data;
    central += "PK\x01\x02";
    Put16(central, 20);
    Put16(central, 20);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put32(central, crc);
    Put32(central, data.size());
    Put32(central, data.size());
    Put16(central, static_cast<unsigned>(name.size()));
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put32(central, 0);
    Put32(central, offset);
    central += name;
  }
  const unsigned long centralAt = out.size();
  out += central;
  out += "PK\x05\x06";
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<unsigned>(parts.size()));
  Put16(out, static_cast<unsigned>(parts.size()));
  Put32(out, central.size());
  Put32(out, centralAt);
  Put16(out, 0);
  return out;
}

const char* kRels =
    "<Relationships><Relationship Id=\"rId1\" Type=\"x/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
const char* kWorkbookRels =
    "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"x/styles\" Target=\"styles.xml\"/></Relationships>";
const char* kWorkbook = "<workbook xmlns:r=\"r\"><sheets><sheet r:id=\"rId1\"/></sheets></workbook>";

std::string Package(std::string_view sheet, std::string_view shared, std::string_view styles) {
  return StoredZip({{"_rels/.rels", kRels},
                    {"xl/_rels/workbook.xml.rels", kWorkbookRels},
                    {"xl/workbook.xml", kWorkbook},
                    {"xl/worksheets/sheet1.xml", std::string(sheet)},
                    {"xl/sharedStrings.xml", std::string(shared)},
                    {"xl/styles.xml", std::string(styles)}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned mode = data[0] % 7;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string bytes;
  switch (mode) {
    case 0:  // as it came
      bytes.assign(rest);
      break;
    case 1:  // the sheet of a package
      bytes = Package(rest, "<sst><si><t>a</t></si></sst>", "<styleSheet/>");
      break;
    case 2:  // its shared strings and styles, the sheet pointing into them
      bytes = Package(
          "<worksheet><sheetData><row><c t=\"s\"><v>0</v></c><c s=\"1\"><v>41897</v></c>"
          "<c t=\"s\"><v>1</v></c></row></sheetData></worksheet>",
          rest.substr(0, rest.size() / 2), rest.substr(rest.size() / 2));
      break;
    case 3:  // a package's workbook part: its sheets and their relationships
      bytes = StoredZip({{"_rels/.rels", kRels},
                         {"xl/_rels/workbook.xml.rels", std::string(rest.substr(0, rest.size() / 2))},
                         {"xl/workbook.xml", std::string(rest.substr(rest.size() / 2))},
                         {"xl/worksheets/sheet1.xml",
                          "<worksheet><sheetData><row><c><v>1</v></c></row></sheetData>"
                          "</worksheet>"}});
      break;
    case 4:  // a page
      bytes = "<table><tr><td>" + std::string(rest);
      break;
    case 5:  // SpreadsheetML
      bytes = "<Workbook><Worksheet><Table><Row><Cell>" + std::string(rest) +
              "</Cell></Row></Table></Worksheet></Workbook>";
      break;
    default:  // a package whose own parts are the input
      bytes = StoredZip({{"_rels/.rels", std::string(rest)}});
      break;
  }
  if (platform::DetectSpreadsheetFormat(bytes) == platform::SpreadsheetFormat::Xls) return 0;
  const platform::SpreadsheetRead read = platform::ReadSpreadsheetBytes(bytes, "fuzz.xls");
  if (read.Ok() == !read.reason.empty()) __builtin_trap();
  if (!read.Ok() && !read.grid.Empty()) __builtin_trap();
  for (const auto& cell : read.grid.Cells()) {
    if (cell.row < 0 || cell.column < 0 || cell.row >= read.grid.Rows() || cell.column >= read.grid.Columns())
      __builtin_trap();
    if (cell.text.empty()) __builtin_trap();
  }
  if (read.grid.Rows() > 1048576 || read.grid.Columns() > 16384) __builtin_trap();
  std::size_t text = 0;
  for (const auto& cell : read.grid.Cells()) text += cell.text.size();
  if (read.grid.Cells().size() > platform::kSpreadsheetCellLimit || text > platform::kSpreadsheetTextLimit)
    __builtin_trap();
  return 0;
}
