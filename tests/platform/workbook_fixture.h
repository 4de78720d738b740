// Workbooks written by the tests themselves: .xlsx through libxlsxwriter,
// .xls through python3-xlwt, packages zipped part by part with libzip for
// what libxlsxwriter never writes, and the text forms as plain text.
#pragma once

#include <xlsxwriter.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace workbook_fixture {

// A cell: text, or a number as Excel stores it.
using Value = std::variant<std::string, double>;
using Rows = std::vector<std::vector<Value>>;

// Makes the double alternative explicit, so a call such as N(d == 0 ? 2 : 0) stores 2.0 or 0.0 as
// a number cell instead of relying on the variant's own conversion from an int.
inline Value N(double v) { return v; }

// The export's header row.
inline std::vector<Value> HeaderRow() {
  // Fourteen columns: seven for the person and the kind of line, then one per weekday from Monday
  // to Sunday, in the order CourseLine fills them.
  return {std::string("Sicil No"),       std::string("Ünvan"),  std::string("Ad"),
          std::string("Soyad"),          std::string("TCNO"),   std::string("Kısa Veri T."),
          std::string("Veri Tipi Mal."), std::string("Pztesi"), std::string("Salı"),
          std::string("Çarş"),           std::string("Perş"),   std::string("Cuma"),
          std::string("Ctesi"),          std::string("Pazar")};
}

// A course line of the export: a lecturer with two hours on Monday.
inline std::vector<Value> CourseLine(const std::string& staff, const std::string& title, const std::string& first,
                                     const std::string& surname, const std::string& code = "NÖ_T") {
  // The seven leading cells line up with the header's first seven; TCNO is a number cell, as Excel
  // holds it, and the kind is always "Ders".
  std::vector<Value> line = {staff, title, first, surname, N(12345678950.0), code, std::string("Ders")};
  // Appends the seven day cells: d == 0 (Monday) gets 2 and the other six get 0, so each line is
  // 14 cells long, like HeaderRow.
  for (int d = 0; d < 7; ++d) line.push_back(N(d == 0 ? 2 : 0));
  return line;
}

// Each value goes to the 0-based row and column of its place in rows; numbers are always written,
// zero included.
inline void WriteCells(lxw_worksheet* ws, const Rows& rows) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const auto& v = rows[r][c];
      auto row = static_cast<lxw_row_t>(r);
      auto col = static_cast<lxw_col_t>(c);
      if (const auto* s = std::get_if<std::string>(&v)) {
        // An empty string is not written, so that cell stays blank rather than holding an empty
        // text.
        if (!s->empty()) worksheet_write_string(ws, row, col, s->c_str(), nullptr);
      } else {
        worksheet_write_number(ws, row, col, std::get<double>(v), nullptr);
      }
    }
  }
}

// libxlsxwriter writes the file on close, so a failure there is raised here and a test does not go
// on with no file.
inline void Close(lxw_workbook* wb) {
  if (workbook_close(wb) != LXW_NO_ERROR) throw std::runtime_error("workbook_close");
}

// A value at a place of its own (0-based), away from the rows.
struct Stray {
  int row = 0;
  int column = 0;
  std::string text;
};

// Strays are written after all the rows, so they can sit below or beside the table at any place.
inline void WriteXlsx(const std::string& path, const Rows& rows, const std::vector<Stray>& strays = {}) {
  lxw_workbook* wb = workbook_new(path.c_str());
  lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
  WriteCells(ws, rows);
  for (const Stray& s : strays) {
    worksheet_write_string(ws, static_cast<lxw_row_t>(s.row), static_cast<lxw_col_t>(s.column), s.text.c_str(),
                           nullptr);
  }
  Close(wb);
}

// The interpreter that has python3-xlwt: the Debian one, whatever an
// environment puts first on the path.
inline std::string Python() {
#ifdef BORVEK_DEBIAN_PYTHON
  // The path can be set when building; otherwise the fixed system interpreter is used.
  return BORVEK_DEBIAN_PYTHON;
#else
  return "/usr/bin/python3";
#endif
}

// Each byte becomes a \xNN escape, so quotes, backslashes and non-ASCII text cannot break the
// script; encoding as latin-1 turns each escape back into its byte and decoding as utf-8 rebuilds
// the text, e.g. "Ü" (bytes C3 9C) becomes '\xc3\x9c'.encode('latin-1').decode('utf-8').
inline std::string PythonString(const std::string& s) {
  std::string out = "'";
  for (unsigned char c : s) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02x", c);
    out += buf;
  }
  return out + "'.encode('latin-1').decode('utf-8')";
}

// The script is saved next to the target as folderFile + ".py" and is removed before the exit code
// is checked, so a failed run leaves no script behind.
inline void RunPython(const std::string& script, const std::string& folderFile) {
  const std::string scriptPath = folderFile + ".py";
  {
    std::ofstream out(scriptPath);
    out << script;
  }
  const std::string command = Python() + " '" + scriptPath + "'";
  const int rc = std::system(command.c_str());
  std::remove(scriptPath.c_str());
  if (rc != 0) throw std::runtime_error("python3-xlwt failed: " + command);
}

// extraRecord: a BIFF record put right after the workbook's first record
// (type, then data bytes), to make files xlwt itself never writes.
inline void WriteXls(const std::string& path, const Rows& rows, int extraType = -1, const std::string& extraData = {},
                     bool dateCell = false) {
  std::ostringstream py;
  py << "import xlwt, struct, datetime\n"
     << "from xlwt import CompoundDoc\n"
     << "wb = xlwt.Workbook(encoding='utf-8')\n"
     << "ws = wb.add_sheet('Sayfa1')\n";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const auto& v = rows[r][c];
      if (const auto* s = std::get_if<std::string>(&v)) {
        if (!s->empty()) py << "ws.write(" << r << "," << c << "," << PythonString(*s) << ")\n";
      } else {
        char buf[64];
        // %.17g gives enough digits for a double to read back unchanged; 12345678950.0 is written
        // as 12345678950.
        std::snprintf(buf, sizeof buf, "%.17g", std::get<double>(v));
        py << "ws.write(" << r << "," << c << "," << buf << ")\n";
      }
    }
  }
  // The date goes into column 0 of the row just below the last given row, with a day-month-year
  // format.
  if (dateCell) {
    py << "ws.write(" << rows.size() << ",0,datetime.date(2014,9,15),xlwt.easyxf(num_format_str='DD.MM.YYYY'))\n";
  }
  py << "data = wb.get_biff_data()\n";
  // A BIFF record starts with a two-byte type and a two-byte length, little-endian, so 4 plus the
  // first record's length is the offset just past it; a first record of 16 data bytes gives first
  // = 20, and the new record is spliced in there with its own header.
  if (extraType >= 0) {
    py << "extra = bytes([";
    // Bytes are listed in decimal; Python accepts the trailing comma.
    for (unsigned char c : extraData) py << static_cast<int>(c) << ",";
    py << "])\n"
       << "first = 4 + struct.unpack('<H', data[2:4])[0]\n"
       << "data = data[:first] + struct.pack('<HH', " << extraType << ", len(extra)) + extra + data[first:]\n";
  }
  // XlsDoc wraps the workbook stream in a compound file and saves it at path.
  py << "doc = CompoundDoc.XlsDoc()\n"
     << "doc.save(" << PythonString(path) << ", data)\n";
  RunPython(py.str(), path);
}

// A compound file like a password-protected .xlsx: its stream is named
// "EncryptedPackage" rather than holding a workbook.
inline void WriteEncryptedPackage(const std::string& path) {
  // Saves a compound file whose stream is 5000 zero bytes, then renames that stream in the saved
  // bytes.
  std::ostringstream py;
  py << "from xlwt import CompoundDoc\n"
     << "doc = CompoundDoc.XlsDoc()\n"
     << "doc.save(" << PythonString(path) << ", bytes(5000))\n"
     << "b = bytearray(open(" << PythonString(path) << ", 'rb').read())\n"
     << "old = 'Workbook'.encode('utf-16-le')\n"
     << "i = b.find(old)\n"
     << "new = 'EncryptedPackage'.encode('utf-16-le') + b'\\0\\0'\n"
     << "b[i:i+len(new)] = new\n"
     << "b[i+64:i+66] = (len(new)).to_bytes(2, 'little')\n"
     << "open(" << PythonString(path) << ", 'wb').write(bytes(b))\n";
  RunPython(py.str(), path);
}

// A zip of the given parts, stored as they are given.
inline void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& parts) {
  int error = 0;
  // ZIP_TRUNCATE makes any file already at path be replaced, not added to.
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (zip == nullptr) throw std::runtime_error("zip_open");
  for (const auto& [name, text] : parts) {
    // libzip reads sources only at zip_close, so each part gets a heap copy that outlives the
    // loop; passing 1 as the last argument hands that copy to libzip to free. The extra byte keeps
    // the allocation non-empty for an empty part.
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.data(), text.size());
    zip_source_t* src = zip_source_buffer(zip, copy, text.size(), 1);
    if (src == nullptr || zip_file_add(zip, name.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
      // Drops the archive without writing it.
      zip_discard(zip);
      throw std::runtime_error("zip_file_add " + name);
    }
  }
  // The archive is written to disk here, so write errors show up at this call.
  if (zip_close(zip) != 0) throw std::runtime_error("zip_close");
}

// The smallest package Excel opens: one worksheet with the given sheetData
// body, with the namespaces of the transitional form unless strict.
struct Package {
  std::string sheetData;      // the rows, "<row>...</row>"
  std::string sharedStrings;  // "<si>...</si>" items; no part when empty
  std::string styles;         // whole styles part; none when empty
  std::string workbookPr;     // e.g. "<workbookPr date1904=\"1\"/>"
  bool strict = false;
  std::string prefix;  // element prefix for the main namespace, e.g. "x:"

  // Each builder copies the package and changes one field, so calls chain, e.g.
  // Sheet(rows).Shared(items).Strict(), and leave the package they start from unchanged.
  Package Shared(std::string items) const {
    Package p = *this;
    p.sharedStrings = std::move(items);
    return p;
  }
  Package Styled(std::string part) const {
    Package p = *this;
    p.styles = std::move(part);
    return p;
  }
  Package Pr(std::string element) const {
    Package p = *this;
    p.workbookPr = std::move(element);
    return p;
  }
  Package Strict() const {
    Package p = *this;
    p.strict = true;
    return p;
  }
  Package Prefixed(std::string x) const {
    Package p = *this;
    p.prefix = std::move(x);
    return p;
  }
};

inline Package Sheet(std::string sheetData) {
  Package p;
  p.sheetData = std::move(sheetData);
  return p;
}

inline std::vector<std::pair<std::string, std::string>> PackageParts(const Package& p) {
  const std::string main = p.strict ? "http://purl.oclc.org/ooxml/spreadsheetml/main"
                                    : "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string rel = p.strict ? "http://purl.oclc.org/ooxml/officeDocument/relationships"
                                   : "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string x = p.prefix;
  // The prefix must end in its colon: "x:" gives xmlns:x="..." with the last character cut off,
  // and an empty prefix makes main the default namespace.
  const std::string ns =
      x.empty() ? "xmlns=\"" + main + "\"" : "xmlns:" + x.substr(0, x.size() - 1) + "=\"" + main + "\"";
  std::vector<std::pair<std::string, std::string>> parts;
  parts.emplace_back("[Content_Types].xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                     "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
  parts.emplace_back("_rels/.rels",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                     "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
                     "Id=\"rId1\" Type=\"" +
                         rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
  // The worksheet is always rId1; shared strings take rId2 and styles rId3 only when present, so a
  // package with styles alone has rId1 and rId3.
  std::string wbRels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" +
      rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
  if (!p.sharedStrings.empty())
    wbRels += "<Relationship Id=\"rId2\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
  if (!p.styles.empty()) wbRels += "<Relationship Id=\"rId3\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/>";
  wbRels += "</Relationships>";
  parts.emplace_back("xl/_rels/workbook.xml.rels", wbRels);
  // workbookPr is put in verbatim before the sheets element, and the r: prefix uses the same
  // relationships namespace as the .rels parts.
  parts.emplace_back("xl/workbook.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + x + "workbook " + ns +
                                            " xmlns:r=\"" + rel + "\">" + p.workbookPr + "<" + x + "sheets><" + x +
                                            "sheet name=\"Sayfa1\" sheetId=\"1\" r:id=\"rId1\"/></" + x + "sheets></" +
                                            x + "workbook>");
  parts.emplace_back("xl/worksheets/sheet1.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + x + "worksheet " + ns +
                                                     "><" + x + "sheetData>" + p.sheetData + "</" + x + "sheetData></" +
                                                     x + "worksheet>");
  if (!p.sharedStrings.empty())
    parts.emplace_back("xl/sharedStrings.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + x + "sst " + ns + ">" +
                                                   p.sharedStrings + "</" + x + "sst>");
  // The styles part is stored exactly as given, with no prefix or namespace added.
  if (!p.styles.empty()) parts.emplace_back("xl/styles.xml", p.styles);
  return parts;
}

// Reads the whole file unchanged; a file that cannot be opened gives an empty string.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Binary mode keeps the bytes as given, with no newline translation.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The text forms of the same rows.
inline std::string CellText(const Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  char buf[64];
  // Numbers use the same %.17g form as WriteXls, so 2 prints as "2".
  std::snprintf(buf, sizeof buf, "%.17g", std::get<double>(v));
  return buf;
}

// Escapes only the three characters that matter in element text; quotes stay as they are, since
// values never go into attributes.
inline std::string XmlEscaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else
      out += c;
  }
  return out;
}

// Every value, numbers included, becomes the text of a td cell; the meta tag declares the bytes as
// UTF-8.
inline std::string HtmlTable(const Rows& rows) {
  std::string out = "<html><head><meta charset=\"utf-8\"></head><body><table>";
  for (const auto& row : rows) {
    out += "<tr>";
    for (const auto& v : row) out += "<td>" + XmlEscaped(CellText(v)) + "</td>";
    out += "</tr>";
  }
  return out + "</table></body></html>";
}

// The mso-application instruction marks the XML as an Excel workbook; unlike WriteCells, an empty
// string here still gives a String cell with empty data.
inline std::string SpreadsheetMl(const Rows& rows) {
  std::string out =
      "<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
      "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
      "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet ss:Name=\"Sayfa1\"><Table>";
  for (const auto& row : rows) {
    out += "<Row>";
    for (const auto& v : row) {
      // The variant's alternative decides the type: a double is a Number cell and text is a String
      // cell, even when the text looks like a number.
      const bool number = std::holds_alternative<double>(v);
      out += std::string("<Cell><Data ss:Type=\"") + (number ? "Number" : "String") + "\">" + XmlEscaped(CellText(v)) +
             "</Data></Cell>";
    }
    out += "</Row>";
  }
  return out + "</Table></Worksheet></Workbook>";
}

}  // namespace workbook_fixture
