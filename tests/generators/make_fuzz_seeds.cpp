// Writes the seed corpus of every fuzz target: for each target a folder of
// small inputs of the kind the target reads, made here by the program's own
// writers (workbooks, report pages, stick files, the stick's database) or
// written out by hand. scripts/test starts every fuzz run from them, so that
// a short run reaches the deep paths of each reader at once rather than
// spending its seconds discovering the first bytes of a valid file.
//
//   make_fuzz_seeds OUT   (OUT is tests/fuzz/seeds; existing files are replaced)
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/amount.h"
#include "core/master_data/holiday_file.h"
#include "core/stick/payment_files.h"
#include "core/files/program_home.h"
#include "core/base/record.h"
#include "core/base/schema.h"
#include "pdf/emf_records.h"
#include "platform/spreadsheet_reader_process.h"
#include "platform/workbook_fixture.h"
#include "report/report_fixture.h"
#include "support/codepage.h"
#include "support/dyn_array.h"
#include "support/library.h"

namespace {

namespace fs = std::filesystem;
using namespace workbook_fixture;

// Output root for every seed, set once by main from its argument before any Seed call; each seed
// lands in gOut/<target>/<name>.
fs::path gOut;
// A recorded report page, the largest seed, is some 11 KB.
constexpr std::size_t kMostBytes = 12 * 1024;

// Checks the size cap before touching the disk, so an oversized seed throws and leaves no file.
// Otherwise it creates the target's folder if needed and truncates any earlier file of that name.
// The final stream test covers a failed open as well as a failed write. All throws reach main,
// which prints them and returns 1.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  if (bytes.size() > kMostBytes) throw std::runtime_error(target + "/" + name + " is larger than 12 KB");
  const fs::path folder = gOut / target;
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + (folder / name).string());
}

// Reads the whole file as raw bytes, with no newline translation. Used for files that the
// program's own writers put in the scratch folder or the source tree.
std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Turns UTF-8 text into single-byte code page 1254 bytes through the support library's converter,
// as the Windows-encoded inputs hold them.
std::string Win1254(const std::string& utf8) { return support::TAnsiConvert::ForCodePage(1254)->Utf8TextToAnsi(utf8); }

// Emits each UTF-16 unit low byte first. For example, U+015E becomes 0x5E then 0x01. No byte order
// mark is added, so callers prepend one when they want it.
std::string Utf16Le(const std::string& utf8) {
  const std::u16string wide = support::Utf8ToWideText(utf8);
  std::string out;
  for (char16_t c : wide) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

// High byte first: Be16(0x0130) gives 0x01 0x30, and Be32(0x00010000) gives 00 01 00 00 as two
// Be16 halves. Only the low 16 or 32 bits are kept.
std::string Be16(unsigned v) { return {static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)}; }
std::string Be32(unsigned long v) {
  return Be16(static_cast<unsigned>((v >> 16) & 0xFFFF)) + Be16(static_cast<unsigned>(v & 0xFFFF));
}
// A signed 16-bit value as the font tables hold it.
std::string BeS16(int v) { return Be16(static_cast<unsigned>(v) & 0xFFFF); }

// Big-endian UTF-16, as the name table of the font seed stores its strings.
std::string Utf16Be(const std::string& utf8) {
  std::string out;
  for (char16_t c : support::Utf8ToWideText(utf8)) out += Be16(c);
  return out;
}

// Test identities: the state's check digits and ISO 13616 hold, nobody's own.
constexpr const char* kIban1 = "TR510001000000012341234567";
constexpr const char* kIban2 = "TR220001200000098765432101";
constexpr const char* kIdentity1 = "10000000146";
constexpr const char* kIdentity2 = "10000000214";

// A header row and three data rows of fourteen cells each. Sicil 10001 appears twice with
// different codes, so readers see one person on two lines. The identity numbers are numeric cells
// rather than text.
Rows ExportRows() {
  return {HeaderRow(),
          {N(10001), std::string("Prof.Dr."), std::string("Ayşe"), std::string("ÇİFTÇİOĞLU"), N(10000000146.0),
           std::string("NÖ_T"), std::string("Teorik"), N(2), N(0), N(3), std::string(""), N(1), N(0), N(0)},
          {N(10001), std::string("Prof.Dr."), std::string("Ayşe"), std::string("ÇİFTÇİOĞLU"), N(10000000146.0),
           std::string("NÖ_TM"), std::string("Teorik zamlı"), N(1), N(0), N(0), N(0), N(0), N(2), N(0)},
          {N(10002), std::string("Öğr.Gör."), std::string("İsmail"), std::string("IŞIK"), N(10000000214.0),
           std::string("İÖ_P"), std::string("Uygulama"), N(0), N(4), N(0), N(0), N(2), N(0), N(0)}};
}

// -- workbooks ---------------------------------------------------------------

void SpreadsheetSeeds(const fs::path& scratch) {
  // No .xls: the target leaves compound files to the reader program.
  const Rows rows = ExportRows();
  // The workbook writer needs a path, so the file goes to scratch and its bytes are read back.
  const std::string xlsx = (scratch / "vrubs.xlsx").string();
  WriteXlsx(xlsx, rows);
  // The first byte steers the target: 0 reads the rest as it stands.
  const std::string asItStands(1, '\0');
  // Every whole-file seed starts with the mode byte 0, so the target reads the rest unchanged.
  Seed("fuzz_spreadsheet_reader", "export.xlsx", asItStands + FileBytes(xlsx));
  Seed("fuzz_spreadsheet_reader", "export.html", asItStands + HtmlTable(rows));
  Seed("fuzz_spreadsheet_reader", "export_spreadsheetml.xml", asItStands + SpreadsheetMl(rows));
  std::string windows = HtmlTable(rows);
  // Removes the 22-character UTF-8 charset tag before converting to 1254. The tag must be present:
  // find returning npos would make replace throw std::out_of_range, which main reports.
  windows.replace(windows.find("<meta charset=\"utf-8\">"), 22, "");
  Seed("fuzz_spreadsheet_reader", "export_1254.html", asItStands + Win1254(windows));
  // FF FE is the little-endian UTF-16 byte order mark, placed before the page's text.
  Seed("fuzz_spreadsheet_reader", "export_utf16.html", asItStands + "\xFF\xFE" + Utf16Le(HtmlTable(rows)));
  // 1: the input is a package's sheet; 2: its shared strings, then its styles.
  Seed("fuzz_spreadsheet_reader", "sheet.xml",
       "\x01<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>"
       "Ünvan</t></is></c><c r=\"C1\" s=\"1\"><v>41897.5</v></c><c r=\"D1\" t=\"b\"><v>1</v></c><c r=\"E1\" "
       "t=\"str\"><v>a_x000D_b</v></c></row><row><c><v>12345678901</v></c><c t=\"d\"><v>2024-04-30T10:00:00</v>"
       "</c><c t=\"e\"><v>#N/A</v></c></row></sheetData></worksheet>");
  // Shared strings include a rich-text item split over two runs plus a phonetic run. The styles
  // add a custom format 164 beside built-in 0 and 14.
  Seed("fuzz_spreadsheet_reader", "shared_and_styles.xml",
       std::string("\x02") +
           "<sst><si><t>Sicil No</t></si><si><r><t>Ü</t></r><r><t>nvan</t></r><rPh><t>x</t></rPh>"
           "</si></sst><styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy;@\"/></numFmts><cellXfs>"
           "<xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>");
  // 3: a workbook part's relationships, then the part, in equal halves.
  std::string rels =
      "<Relationships><Relationship Id=\"rId7\" Type=\"x/chartsheet\" Target=\"charts/c.xml\"/><Relationship "
      "Id=\"rId1\" Type=\"x/worksheet\" Target=\"./worksheets/../worksheets/sheet1.xml\"/><Relationship Id=\"rId9\" "
      "Type=\"x/worksheet\" TargetMode=\"External\" Target=\"http://x/\"/></Relationships>";
  // Its sheets refer to the relationships above by r:id. The namespace prefixes are non-default
  // and date1904 is set, so a reader that matches names literally or ignores the flag is
  // exercised.
  std::string workbook =
      "<x:workbook xmlns:x=\"m\" xmlns:r=\"r\"><x:workbookPr date1904=\"true\"/><x:sheets><x:sheet name=\"Grafik\" "
      "r:id=\"rId7\"/><x:sheet name=\"Sayfa1\" sheetId=\"1\" r:id=\"rId1\"/></x:sheets></x:workbook>";
  // Both parts are padded with blanks to the longer length, so the target can split the rest into
  // equal halves. For example, parts of 300 and 200 bytes both become 300, and the seed is 1 + 600
  // bytes.
  const std::size_t half = std::max(rels.size(), workbook.size());
  rels.resize(half, ' ');
  workbook.resize(half, ' ');
  // The mode byte 3 comes first, then the relationships, then the workbook.
  Seed("fuzz_spreadsheet_reader", "workbook_part.xml", "\x03" + rels + workbook);
  // 4: the rest of a page after "<table><tr><td>"; 5: of a SpreadsheetML cell.
  Seed("fuzz_spreadsheet_reader", "page_cells.html",
       "\x04"
       "12345</td><td colspan=\"2\">Ayşe&nbsp;<b>ÇELİK</b></td></tr><tr><td rowspan=\"2\">1</td><td>2<br>3"
       "</td><td><table><tr><td>iç</td></tr></table></td></tr><tr><td>4</td></tr></table>");
  // Starts inside an open Data element, so the target's own prefix must supply the enclosing Cell
  // and Row. Index, MergeAcross and a later Row Index make the reader skip columns and rows.
  Seed("fuzz_spreadsheet_reader", "spreadsheetml_cells.xml",
       "\x05<Data ss:Type=\"Number\">12</Data></Cell><Cell ss:Index=\"4\" ss:MergeAcross=\"2\"><Data "
       "ss:Type=\"DateTime\">2024-04-30T00:00:00.000</Data></Cell></Row><Row ss:Index=\"5\"><Cell><Data "
       "ss:Type=\"Boolean\">1</Data>");
}

void AnswerSeeds() {
  // The grid answer comes from reading an HTML table through the same reader the program uses. The
  // refused answer carries only a reason text and default other fields.
  platform::SpreadsheetRead read = platform::ReadSpreadsheetBytes(HtmlTable(ExportRows()), "vrubs.xls");
  platform::SpreadsheetRead refused;
  refused.reason = "/home/ali/.local/share/borvek2000/fbe/VRUBS.xls dosyası bozuk, okunamaz (xls yapısı okunamadı)";
  for (const auto& [name, answer] :
       {std::pair<const char*, const platform::SpreadsheetRead*>{"grid", &read}, {"reason", &refused}}) {
    std::string bytes;
    // The sink appends every piece it is given, so bytes ends up holding the complete serialized
    // answer.
    platform::WriteSpreadsheetAnswer(*answer, [&](std::string_view piece) {
      bytes += piece;
      return true;
    });
    Seed("fuzz_spreadsheet_answer", name, bytes);
  }
}

// -- the stick ---------------------------------------------------------------

std::vector<core::LedgerRecord> LedgerRecords() {
  // Record b starts as a copy of a, so the start date and heading are shared and only the listed
  // fields differ.
  core::LedgerRecord a;
  a.SicilNo = "10001";
  a.Unvani = "Prof.Dr.";
  a.Adi = "AYŞE";
  a.Soyadi = "ÇİFTÇİOĞLU";
  a.Banno = kIban1;
  a.Bankano = "1234-1234567";
  a.VergiKimlikNo = kIdentity1;
  a.iseBaslamaTarihi = "01.09.2015";
  a.Baslik = "FEN BİLİMLERİ ENSTİTÜSÜ 4/2024";
  // Dereferencing the result of Read assumes these literal amounts parse.
  a.Ucrettoplami = *core::Amount::Read("1620.75");
  a.Netelegecen = *core::Amount::Read("1377.64");
  core::LedgerRecord b = a;
  b.SicilNo = "10002";
  b.Unvani = "Öğr.Gör.";
  b.Adi = "İSMAİL";
  b.Soyadi = "IŞIK";
  b.Banno = kIban2;
  b.Bankano = "0012-9876543";
  b.VergiKimlikNo = kIdentity2;
  b.Ucrettoplami = *core::Amount::Read("980");
  b.Netelegecen = *core::Amount::Read("833.05");
  return {a, b};
}

// The same test account and number that record a carries.
const core::PaymentInstitution kInstitution{kIban1, "1234-1234567", "FBE"};

void PaymentFileSeeds() {
  const auto records = LedgerRecords();
  // Both files come from the program's own writers fed with the two ledger records.
  Seed("fuzz_payment_files", "BANKA.txt", core::BankFileBytes(records, kInstitution));
  Seed("fuzz_payment_files", "MATRAH.txt", core::TaxBaseFileBytes(records));
  Seed("fuzz_payment_files", "Aktarilanlar.txt",
       Win1254("FEN BİLİMLERİ ENSTİTÜSÜ nisan2024 Nisan/2024 2 kişi 1620.75 TL\r\n"));
  // Covers a line with a leading blank, a zero amount and CRLF ends in the 1254 encoding.
  Seed("fuzz_tax_base_file", "RektorlukMatrah.txt", Win1254("10001     1520.75\r\n10002     980.00\r\n 10003 0\r\n"));
  // A UTF-8 byte order mark, then tab and blank separators, a bare fractional amount, a repeated
  // sicil and leading zeros. The literal is split because "1" is a hex digit and would otherwise
  // be read into the preceding \x escape.
  Seed("fuzz_tax_base_file", "utf8_with_mark.txt",
       "\xEF\xBB\xBF"
       "10001\t.5\n10001 0.50\n10004 0012\n");
}

// Runs one or more statements and throws with SQLite's message and the failing SQL. The error text
// is copied before sqlite3_free, and "?" is used when SQLite supplies none.
void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : "?";
    sqlite3_free(error);
    throw std::runtime_error(message + " [" + sql + "]");
  }
}

// The stick's database as the program makes it, filled, in 512-byte pages so
// that the file stays a few kilobytes.
void LedgerSeeds(const fs::path& scratch) {
  // Two databases are made from the same rows; only the pending one has its status column set to
  // 'bekliyor'.
  for (const bool pending : {false, true}) {
    const fs::path path = scratch / (pending ? "pending.mdb" : "written.mdb");
    // The program's own function creates the empty schema, so the seed has the tables and columns
    // the reader expects.
    core::CreateEmptyGidenDatabase(path.string());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.string().c_str(), &db) != SQLITE_OK) throw std::runtime_error("sqlite3_open");
    for (const auto& r : LedgerRecords()) {
      // %Q wraps each value in single quotes and doubles any embedded quote. Amounts are stored as
      // the text AmountGeneralText gives.
      char* sql = sqlite3_mprintf(
          "INSERT INTO giden (SicilNo, Unvani, Adi, Soyadi, Banno, Bankano, VergiKimlikNo, iseBaslamaTarihi, "
          "Baslik, Ucrettoplami, Netelegecen) VALUES (%Q, %Q, %Q, %Q, %Q, %Q, %Q, %Q, %Q, %Q, %Q)",
          r.SicilNo.c_str(), r.Unvani.c_str(), r.Adi.c_str(), r.Soyadi.c_str(), r.Banno.c_str(), r.Bankano.c_str(),
          r.VergiKimlikNo.c_str(), r.iseBaslamaTarihi.c_str(), r.Baslik.c_str(),
          core::AmountGeneralText(r.Ucrettoplami).c_str(), core::AmountGeneralText(r.Netelegecen).c_str());
      Exec(db, sql);
      // Memory from sqlite3_mprintf has to be released with sqlite3_free.
      sqlite3_free(sql);
    }
    // The total 2600.75 is 1620.75 + 980, the two records' Ucrettoplami.
    Exec(db,
         "INSERT INTO aktarilanlar (Anahtar, Satir) VALUES ('FEN BİLİMLERİ ENSTİTÜSÜ nisan2024', "
         "'FEN BİLİMLERİ ENSTİTÜSÜ nisan2024 Nisan/2024 2 kişi 2600.75 TL')");
    if (pending) Exec(db, "UPDATE durum SET Dosyalar = 'bekliyor'");
    // On an existing database the new page size only takes effect through the VACUUM that follows,
    // which rebuilds the file in 512-byte pages.
    Exec(db, "PRAGMA page_size = 512");
    Exec(db, "VACUUM");
    // Closed before reading so the file on disk is complete.
    sqlite3_close(db);
    Seed("fuzz_outgoing_ledger", pending ? "Giden_pending.mdb" : "Giden.mdb", FileBytes(path));
  }
}

// -- the working folder's text files ------------------------------------------

void MasterDataSeeds() {
  // Kinds 1 to 7 each get a from/to pair, indexed as pairs[kind - 1]. Kinds 4 and 6 hold all-zero
  // dates, and one pair spans a single day.
  Seed("fuzz_master_data_files", "tatiller_empty.txt", core::EmptyHolidayFileText());
  core::Record dates;
  const char* const pairs[7][2] = {{"09.04.2024", "12.04.2024"}, {"16.06.2024", "19.06.2024"},
                                   {"01.05.2024", "01.05.2024"}, {"00.00.0000", "00.00.0000"},
                                   {"08.04.2024", "12.04.2024"}, {"00.00.0000", "00.00.0000"},
                                   {"03.06.2024", "14.06.2024"}};
  for (int kind = 1; kind <= 7; ++kind) {
    dates.Set(core::HolidayFields(kind).from, pairs[kind - 1][0]);
    dates.Set(core::HolidayFields(kind).to, pairs[kind - 1][1]);
  }
  Seed("fuzz_master_data_files", "tatiller.txt", core::HolidayFileBytes(dates));
  Seed("fuzz_master_data_files", "yetkililer.txt", core::DefaultSignatoryFileText());
}

// -- report pages and fonts ----------------------------------------------------

void EmfSeeds() {
  // A bank list page as the report engine records it; 1 (odd) hands it over whole.
  report_fixture::Row first;
  first.sicil = "10001";
  report_fixture::Row second;
  second.sicil = "10002";
  second.adi = "İsmail";
  second.soyadi = "IŞIK";
  second.gross = "980.00";
  second.net = "833.05";
  // The fixture rows are numbered 1 and 2; the test account and identity numbers are set on them
  // afterwards.
  std::vector<core::Record> rows = {report_fixture::Computed(first, 1), report_fixture::Computed(second, 2)};
  rows[0].Set("Banno", kIban1);
  rows[0].Set("VergiKimlikNo", kIdentity1);
  rows[1].Set("Banno", kIban2);
  rows[1].Set("VergiKimlikNo", kIdentity2);
  core::Record master = report_fixture::Master();
  master.Set("Banno", kIban1);
  const auto prepared = report::PrepareReport(report::ReportKind::BankList, report_fixture::Input(rows, master));
  // at(0) throws if the report produced no page, which main reports.
  const auto& page = prepared.pages.at(0);
  Seed("fuzz_emf_render", "bank_list_page.emf", "\x01" + std::string(page.begin(), page.end()));

  // Records after the target's own header (0, even): every kind of drawing the
  // pages use, and a few they might.
  pdf::EmfWriter w(300, 200);
  // Objects are created, then selected into the context before drawing so the records refer to
  // live handles.
  const uint32_t pen = w.CreatePen(pdf::PS_SOLID, 1, pdf::EmfRgb(0, 0, 0));
  const uint32_t brush = w.CreateBrush(pdf::BS_SOLID, pdf::EmfRgb(0xC0, 0xC0, 0xC0));
  pdf::EmfLogFont font;
  font.height = -13;
  font.weight = 700;
  font.SetFaceName(u"Arial");
  const uint32_t f = w.CreateFont(font);
  w.SelectObject(pen);
  w.SelectObject(brush);
  w.SelectObject(f);
  w.SetBkMode(pdf::BK_TRANSPARENT);
  w.SetTextColor(pdf::EmfRgb(255, 0, 0));
  // SaveDC and RestoreDC(-1) bracket the clip rectangle, so the drawing after the restore runs
  // with the earlier state.
  w.SaveDC();
  w.IntersectClipRect({10, 10, 290, 190});
  w.Rectangle({10, 10, 150, 60});
  w.MoveTo({10, 70});
  w.LineTo({290, 70});
  // One advance for each of the five letters of the wide text that follows.
  const std::vector<int32_t> dx = {8, 8, 8, 8, 8};
  w.ExtTextOutW({12, 20}, pdf::ETO_CLIPPED, {10, 10, 150, 60}, u"Şükrü", dx);
  // Three single-byte characters, with no clip rectangle and no advance list.
  w.ExtTextOutA({12, 80}, 0, {}, "\xDE\x69\x6B", {});
  const std::vector<pdf::EmfPoint> line = {{20, 100}, {60, 140}, {100, 100}};
  w.Poly(pdf::EMR_POLYLINE, line);
  w.RestoreDC(-1);
  // The font is deleted after the restore, while the writer's own handle numbering still holds it.
  w.DeleteObject(f);
  auto bytes = w.Finish();
  // The EMF header record stores its own size as a little-endian 32-bit value at bytes 4 to 7.
  const uint32_t headerSize = static_cast<uint32_t>(bytes[4]) | static_cast<uint32_t>(bytes[5]) << 8 |
                              static_cast<uint32_t>(bytes[6]) << 16 | static_cast<uint32_t>(bytes[7]) << 24;
  // Keeps only the records between the header and the last 20 bytes. The leading 0 tells the
  // target to add its own header.
  Seed("fuzz_emf_render", "drawing_records.emf",
       std::string(1, '\0') + std::string(bytes.begin() + headerSize, bytes.end() - 20));
}

// The seven tables (cmap, head, hhea, hmtx, OS/2, post, name) of a font with
// a space, "A", "ğ" and "İ", each preceded by its 16-bit length.
void TrueTypeSeeds() {
  // cmap: one Windows Unicode BMP map, format 4, three segments and the end.
  const unsigned codes[][2] = {{0x20, 1}, {0x41, 2}, {0x11F, 3}, {0x130, 4}};
  // Four one-character segments plus the closing 0xFFFF segment make five.
  const unsigned segments = 5;
  std::string ends, starts, deltas, offsets;
  for (const auto& c : codes) {
    ends += Be16(c[0]);
    starts += Be16(c[0]);
    // The delta is glyph minus code mod 65536. For "A", 2 - 0x41 gives 0xFFC1, and 0x41 + 0xFFC1
    // wraps back to glyph 2.
    deltas += Be16((c[1] - c[0]) & 0xFFFF);
    offsets += Be16(0);
  }
  ends += Be16(0xFFFF);
  starts += Be16(0xFFFF);
  // Delta 1 maps 0xFFFF to glyph 0, as the closing segment requires.
  deltas += Be16(1);
  offsets += Be16(0);
  // The length is the 16 bytes of header and reserved pad plus four arrays of 2 × 5 bytes, which
  // is 56. segCountX2 is 10, searchRange 8, entrySelector 2 and rangeShift 10 - 8 = 2.
  const std::string format4 = Be16(4) + Be16(16 + 8 * segments) + Be16(0) + Be16(segments * 2) + Be16(8) + Be16(2) +
                              Be16(2) + ends + Be16(0) + starts + deltas + offsets;
  // Version 0 with one encoding record (platform 3, encoding 1). Its subtable starts at 12, after
  // 4 header bytes and one 8-byte record.
  const std::string cmap = Be16(0) + Be16(1) + Be16(3) + Be16(1) + Be32(12) + format4;
  // head: version, revision, checksum adjustment, magic, flags, unitsPerEm,
  // two dates, the box, macStyle (bold), smallest size, direction, formats.
  const std::string head = Be32(0x00010000) + Be32(0x00010000) + Be32(0) + Be32(0x5F0F3CF5) + Be16(0) + Be16(2048) +
                           std::string(16, '\0') + BeS16(-200) + BeS16(-400) + Be16(1800) + Be16(1900) + Be16(1) +
                           Be16(8) + Be16(2) + Be16(0) + Be16(0);
  // hhea: version, ascender, descender, line gap, widest advance, ..., five long metrics.
  const std::string hhea =
      Be32(0x00010000) + Be16(1854) + BeS16(-434) + Be16(67) + Be16(2000) + std::string(22, '\0') + Be16(5);
  std::string hmtx;  // the five long metrics
  // Five metrics for glyph 0 and the four mapped glyphs, matching hhea's count of 5; each left
  // side bearing is 0.
  for (unsigned advance : {1000u, 569u, 1366u, 1139u, 569u}) hmtx += Be16(advance) + Be16(0);
  // OS/2 version 4: average width, weight, width class, type, sub- and
  // superscript sizes, family class, PANOSE, ranges, vendor, selection, first
  // and last character, typographic metrics, Windows metrics, code pages,
  // x-height, cap height, default and break characters, context.
  const std::string os2 = Be16(4) + Be16(904) + Be16(700) + Be16(5) + Be16(0) + std::string(20, '\0') + Be16(0x0805) +
                          std::string(10, '\x02') + std::string(16, '\0') + "NONE" + Be16(0x20) + Be16(0x20) +
                          Be16(0x130) + Be16(1491) + BeS16(-431) + Be16(307) + Be16(1854) + Be16(434) + Be32(1) +
                          Be32(0) + Be16(1062) + Be16(1467) + Be16(0) + Be16(0x20) + Be16(0);
  // post version 3: italic angle -12, underline, not fixed pitch.
  const std::string post =
      Be32(0x00030000) + Be32(0xFFF40000ul) + BeS16(-217) + Be16(150) + Be32(0) + std::string(16, '\0');
  // name: family (1) and PostScript name (6), Windows Unicode.
  const std::string family = Utf16Be("Tohum Sans");
  const std::string postScript = Utf16Be("TohumSans-Bold");
  // The strings start at 6 + 12 × 2 = 30, after the header and two records. The family is 10
  // characters, so 20 UTF-16 bytes, and the PostScript name starts at offset 20.
  const std::string name = Be16(0) + Be16(2) + Be16(6 + 12 * 2) + Be16(3) + Be16(1) + Be16(0x409) + Be16(1) +
                           Be16(static_cast<unsigned>(family.size())) + Be16(0) + Be16(3) + Be16(1) + Be16(0x409) +
                           Be16(6) + Be16(static_cast<unsigned>(postScript.size())) +
                           Be16(static_cast<unsigned>(family.size())) + family + postScript;
  const std::vector<const std::string*> tables = {&cmap, &head, &hhea, &hmtx, &os2, &post, &name};
  std::string input;
  // Seven 16-bit lengths, 14 bytes in all, come before the tables, which then follow back to back
  // in the same order.
  for (const std::string* t : tables) input += Be16(static_cast<unsigned>(t->size()));
  for (const std::string* t : tables) input += *t;
  Seed("fuzz_truetype_tables", "four_glyphs.ttf-tables", input);
}

// -- inputs written by hand --------------------------------------------------

void HandWrittenSeeds() {
  // Seeds cover sign, exponent and 18 significant digits, plus the short specification strings the
  // target also parses.
  for (const auto& [name, text] :
       std::vector<std::pair<const char*, std::string>>{{"amount", "1620.75"},
                                                        {"negative", "-0.05"},
                                                        {"exponent", "1.5e3"},
                                                        {"long_digits", "123456789012345.678"},
                                                        {"load_pair", "2+1"},
                                                        {"make_up", "3T0"},
                                                        {"message_box_spec", "EvetHayırSoru2"},
                                                        {"ok_box_spec", "Tamamİnformation1"}}) {
    Seed("fuzz_amount_text", name, text);
  }

  // The 1254 seed below leaves out the last part of this text.
  const std::string turkish = "Çağrı IŞIK, İğdır'da ölçüm: ğüşöçİı ÂÎÛ €";
  Seed("fuzz_codepage", "turkish.utf8", turkish);
  Seed("fuzz_codepage", "turkish.1254", Win1254("Çağrı IŞIK, İğdır'da ölçüm: ğüşöçİı"));
  Seed("fuzz_codepage", "turkish.utf16", Utf16Le(turkish) + "\x3D\xD8\x00\xDE");  // and a pair of surrogates
  Seed("fuzz_codepage", "dates_and_numbers", "2024-04-30T12:34:56 20240430 -1.5e-3 ÉCOLE");

  // The provider takes strings from the front (a backslash and another
  // character end one) and numbers from the back.
  Seed("fuzz_day_record_month", "october_duty",
       std::string("10- Ekim\\a2+1\\a") + "Görevli\\aNÖ\\a10- Ekim\\a3\\a4\\a1\\a0\\a2\\a1\\a" +
           std::string("\x01\x00\x02\x01\x03\x00\x01\x04\x02\x00\x01\x01\x05\x00\x02", 15));
  // The explicit lengths keep the embedded zero bytes, which a plain char pointer would cut off at
  // the first NUL.
  Seed(
      "fuzz_day_record_month", "exam_load",
      std::string("1- Ocak\\a0T1\\a\\a\\a12\\a") + std::string("\x03\x02\x01\x00\x00\x01\x02\x03\x04\x05\x06\x07", 12));

  Seed("fuzz_json_reader", "record",
       R"({"Sicilno":"10001","Adi":"Ayşe","Tutar":1620.75,"Liste":[1,-2,3e2],"Var":true,"Yok":null,)"
       R"("Ic":{"a":"\u00c7\n\"x\""}})");
  Seed("fuzz_json_reader", "array", R"([1,"iki",{"üç":[]},[],false,-0.5,1e400,"\ud83d\ude00"])");
  // One member for each value kind the record reads, looked up by name, plus an object under a
  // name of its own.
  Seed("fuzz_json_record", "outer",
       R"({"flag":true,"byte":200,"word":60000,"cardinal":4000000000,"id":12345,"money":1620.7512,)"
       R"("real":0.1,"single":1.5,"json":{"a":[1,2]},"bytes":"AAEC","ansi":"Ayşe","wide":"ÇELİK",)"
       R"("when":"2024-04-30T10:00:00","guid":"{01234567-89AB-CDEF-0123-456789ABCDEF}","log":7,)"
       R"("any":[1,"x",{"y":null}],"inner":{"a":1,"s":"iç","list":[1,2,3]},"items":[{"a":2},{"s":"b"}],)"
       R"("unknown":{"skip":[1,2]}})");

  {
    // 2147483647 is the largest int32_t. Each array is written by the same SaveTo the program
    // uses, so the load target gets its own format.
    std::vector<int32_t> numbers = {1, -2, 1620, 2147483647};
    Seed("fuzz_dyn_array_load", "int32s", support::TDynArray<int32_t>(numbers).SaveTo());
    // The empty string tests a zero-length element.
    std::vector<std::string> names = {"Ayşe", "ÇİFTÇİOĞLU", ""};
    Seed("fuzz_dyn_array_load", "strings", support::TDynArray<std::string>(names).SaveTo());
    std::vector<std::u16string> wide = {u"İsmail", u"IŞIK"};
    Seed("fuzz_dyn_array_load", "wide_strings", support::TDynArray<std::u16string>(wide).SaveTo());
    std::vector<double> amounts = {1620.75, -0.05, 0};
    Seed("fuzz_dyn_array_load", "doubles", support::TDynArray<double>(amounts).SaveTo());
  }

  // Lines in the kernel's mountinfo layout: ids, device, root, mount point, options, optional
  // fields, "-", file system type and source. The \040 in one mount point is the kernel's escape
  // for a blank.
  Seed("fuzz_mountinfo", "mountinfo",
       "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw,errors=remount-ro\n"
       "25 22 0:22 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
       "81 22 8:17 / /media/ali/BORVEK2000 rw,nosuid,nodev,relatime shared:44 - vfat /dev/sdb1 "
       "rw,uid=1000,gid=1000,fmask=0022,dmask=0022,codepage=437,iocharset=utf8\n"
       "82 22 8:33 / /media/ali/USB\\040BELLEK rw,nosuid,nodev shared:45 - exfat /dev/sdc1 rw\n"
       "83 22 0:48 / /run/user/1000 rw,nosuid,nodev,relatime shared:46 - tmpfs tmpfs rw,size=801232k\n");
  // An escaped label written out as four plain characters, backslash included.
  Seed("fuzz_mountinfo", "label_link", "BORVEK\\x202000");

  // The second paragraph carries lone bytes that are not valid UTF-8 between ASCII letters.
  Seed("fuzz_release_name", "release_page.html",
       "<html><body>\n<p>FBE son sürüm</p>\n<a href=\"/indir/Borvek2000_FBE_2024_05.zip\">indir</a>\n"
       "<p>MMF son s\xFCr\xFCm</p>\n<a href=\"/indir/Borvek2000_MMF_2024_04.zip\">indir</a>\n</body></html>\n");

  Seed("fuzz_turkish_text", "names",
       "\x07"
       "Şükrü ÇELİK"
       "ığdır İSTANBUL"
       "Iİıi çÇ ğĞ öÖ");
  // The literal is split so the hex escape does not take in "abc". What follows holds an invalid
  // continuation, a truncated three-byte sequence and then a complete four-byte one.
  Seed("fuzz_turkish_text", "mixed_bytes",
       "\x03"
       "abcABC\xC3\x28\xE2\x82"
       "ÇAĞRI\xF0\x9F\x98\x80");

  // Exercises comments, bold, code, bracketed and braced words, an escaped pipe inside a table
  // cell, a numbered item continued on the next line, a note, a fenced block and a picture link.
  Seed("fuzz_guide_source", "table_and_picture.md",
       "# Bölüm\n\n<!-- pencere: TFHesapla -->\nBir **kalın** ve `sabit` metin, [[Hesapla]] ve {{Toplam kayıt:}}.\n\n"
       "## Kısım\n\n| sayfa | ne girilir |\n|---|---|\n| {{Kurum bilgileri}} | ad\\|soyad |\n\n"
       "1. Birinci\n2. İkinci\n   devamı\n\n- madde\n\n> Not: dikkat\n\n```\nBANKA.txt\n```\n\n"
       "![Pencere](../main-window.png)\n");
}

}  // namespace

// Exits with 2 on wrong usage and 1 on any thrown error. The support library object is constructed
// before any seed is made and lives until main returns.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_fuzz_seeds OUT\n";
    return 2;
  }
  support::SupportLibrary library;
  gOut = argv[1];
  try {
    // The process id in the name keeps parallel runs from sharing a scratch folder.
    const fs::path scratch = fs::temp_directory_path() / ("borvek-seeds-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    SpreadsheetSeeds(scratch);
    AnswerSeeds();
    PaymentFileSeeds();
    LedgerSeeds(scratch);
    MasterDataSeeds();
    EmfSeeds();
    TrueTypeSeeds();
    HandWrittenSeeds();
    // Two chapters of the program's own guide.
    for (const char* chapter : {"13-matrah.md", "15-kontrol-listesi.md"})
      Seed("fuzz_guide_source", chapter, FileBytes(fs::path(BORVEK_SOURCE_DIR) / "docs" / "yardim" / chapter));
    // Reached only when every step succeeds; a thrown error leaves the scratch folder in place.
    fs::remove_all(scratch);
  } catch (const std::exception& e) {
    std::cerr << "make_fuzz_seeds: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
