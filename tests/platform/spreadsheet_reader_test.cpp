/*
 * Checks reading a workbook in the same process: ReadSpreadsheetFile and ReadSpreadsheetBytes
 * yield a SpreadsheetRead whose grid is queried by At, Rows, Columns and Cells, and whose reason
 * names the file when reading fails. The cases cover .xlsx, .xls, HTML tables and SpreadsheetML
 * giving the same texts, details libxlsxwriter writes, packages zipped by hand through
 * workbook_fixture, and HTML layout with spans. They also cover telling the format from the first
 * bytes, refusals of broken, protected or oversized files, and the text helpers for numbers and
 * date serials.
 */
#include "platform/spreadsheet_reader.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/test_folder.h"
#include "platform/workbook_fixture.h"

namespace {

using platform::ReadSpreadsheetBytes;
using platform::ReadSpreadsheetFile;
using platform::SpreadsheetRead;
using test_folder::TempFolder;
using namespace workbook_fixture;

std::vector<std::string> RowTexts(const core::TextGrid& grid, int row) {
  std::vector<std::string> out;
  for (int c = 0; c < grid.Columns(); ++c) out.emplace_back(grid.At(row, c));
  return out;
}

// Returns the whole grid row by row, so a case can compare the full extent, including empty rows
// and columns.
std::vector<std::vector<std::string>> AllRows(const core::TextGrid& grid) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < grid.Rows(); ++r) rows.push_back(RowTexts(grid, r));
  return rows;
}

// The export as the information system writes it, in every form the reader
// takes: the texts must come out the same, numbers as Excel hands them over.
TEST(SpreadsheetReader, EveryFormatGivesTheSameTexts) {
  // Row 1 mixes numbers with empty strings. Row 2 gives "01234" as text, so its leading zero
  // stays, and has only 8 values. The number 12345678950.0 must read as "12345678950" and 2.0 as
  // "2".
  Rows rows = {HeaderRow(),
               {N(12345), std::string("Prof.Dr."), std::string("Ayşe"), std::string("ÇELİK"), N(12345678950.0),
                std::string("NÖ_T"), std::string("Normal Teorik"), N(2.0), std::string(""), N(1.5), N(0), N(3), N(0.25),
                std::string("")},
               {std::string("01234"), std::string("Öğr.Gör."), std::string("İsmail"), std::string("IŞIK"),
                std::string("12345678950"), std::string("İÖ_PM"), std::string("İkinci Uygulama"), N(9)}};
  const std::vector<std::string> expectHeader = {"Sicil No",     "Ünvan",          "Ad",     "Soyad", "TCNO",
                                                 "Kısa Veri T.", "Veri Tipi Mal.", "Pztesi", "Salı",  "Çarş",
                                                 "Perş",         "Cuma",           "Ctesi",  "Pazar"};
  const std::vector<std::string> expectLine1 = {"12345",         "Prof.Dr.", "Ayşe", "ÇELİK", "12345678950", "NÖ_T",
                                                "Normal Teorik", "2",        "",     "1.5",   "0",           "3",
                                                "0.25",          ""};
  const std::vector<std::string> expectLine2 = {
      "01234", "Öğr.Gör.", "İsmail", "IŞIK", "12345678950", "İÖ_PM", "İkinci Uygulama", "9", "", "", "", "", "", ""};
  TempFolder folder("borvek-sheet");
  struct Case {
    const char* name;
    std::function<void(const std::string&)> write;
  };
  const std::vector<Case> cases = {
      {"xlsx", [&](const std::string& p) { WriteXlsx(p, rows); }},
      {"xls", [&](const std::string& p) { WriteXls(p, rows); }},
      {"html", [&](const std::string& p) { WriteBytes(p, HtmlTable(rows)); }},
      {"spreadsheetml", [&](const std::string& p) { WriteBytes(p, SpreadsheetMl(rows)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Named ".xls" whatever it holds, as the information system names them.
    const std::string path = folder / (std::string(c.name) + ".xls");
    c.write(path);
    SpreadsheetRead read = ReadSpreadsheetFile(path);
    ASSERT_TRUE(read.Ok()) << read.reason;
    EXPECT_EQ(read.grid.Rows(), 3);
    EXPECT_EQ(read.grid.Columns(), 14);
    EXPECT_EQ(RowTexts(read.grid, 0), expectHeader);
    EXPECT_EQ(RowTexts(read.grid, 1), expectLine1);
    EXPECT_EQ(RowTexts(read.grid, 2), expectLine2);
  }
}

// Opens a libxlsxwriter workbook. constant_memory makes the writer put strings inline in the sheet
// rather than in the shared table.
lxw_workbook* NewBook(const std::string& path, bool constantMemory = false) {
  lxw_workbook_options options = {};
  options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
  return workbook_new_opt(path.c_str(), &options);
}

// What real exports hold that a plain writer never shows: each case writes a
// workbook with libxlsxwriter and names the text expected in A1.
TEST(SpreadsheetReader, XlsxAsExcelGivesEachCell) {
  TempFolder folder("borvek-sheet");
  struct Case {
    const char* name;
    std::function<void(const std::string&)> write;
    std::string a1;
  };
  // The hidden sheet is first in order and is read even though the shown sheet is the active one.
  // A chart sheet is passed over for the first worksheet. Rich-text runs join with nothing between
  // them. A formula gives its stored result. A date format gives day.month.year, and a quoted unit
  // is not taken as a date.
  const std::vector<Case> cases = {
      {"hidden first sheet is still the first",
       [](const std::string& p) {
         lxw_workbook* wb = NewBook(p);
         lxw_worksheet* hidden = workbook_add_worksheet(wb, "Gizli");
         lxw_worksheet* shown = workbook_add_worksheet(wb, "Görünen");
         worksheet_write_string(hidden, 0, 0, "gizli sayfa", nullptr);
         worksheet_write_string(shown, 0, 0, "görünen sayfa", nullptr);
         worksheet_activate(shown);
         worksheet_hide(hidden);
         Close(wb);
       },
       "gizli sayfa"},
      {"chart sheet before the worksheet is skipped",
       [](const std::string& p) {
         lxw_workbook* wb = NewBook(p);
         lxw_chartsheet* chartsheet = workbook_add_chartsheet(wb, "Grafik");
         lxw_worksheet* ws = workbook_add_worksheet(wb, "Veri");
         worksheet_write_number(ws, 0, 0, 4, nullptr);
         worksheet_write_string(ws, 1, 0, "veri sayfası", nullptr);
         lxw_chart* chart = workbook_add_chart(wb, LXW_CHART_COLUMN);
         chart_add_series(chart, nullptr, "=Veri!$A$1:$A$1");
         chartsheet_set_chart(chartsheet, chart);
         Close(wb);
       },
       "4"},
      {"rich text runs joined",
       [](const std::string& p) {
         lxw_workbook* wb = NewBook(p);
         lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
         lxw_format* bold = workbook_add_format(wb);
         format_set_bold(bold);
         lxw_rich_string_tuple a = {nullptr, const_cast<char*>("Öğr.")};
         lxw_rich_string_tuple b = {bold, const_cast<char*>("Gör.")};
         lxw_rich_string_tuple* runs[] = {&a, &b, nullptr};
         worksheet_write_rich_string(ws, 0, 0, runs, nullptr);
         Close(wb);
       },
       "Öğr.Gör."},
      {"inline strings of a constant-memory writer",
       [](const std::string& p) {
         lxw_workbook* wb = NewBook(p, true);
         lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
         worksheet_write_string(ws, 0, 0, "Şükrü Ğ", nullptr);
         Close(wb);
       },
       "Şükrü Ğ"},
      {"formula text result",
       [](const std::string& p) {
         lxw_workbook* wb = NewBook(p);
         lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
         worksheet_write_formula_str(ws, 0, 0, "=\"NÖ_\"&\"T\"", nullptr, "NÖ_T");
         Close(wb);
       },
       "NÖ_T"},
      {"formula number result",
       [](const std::string& p) {
         lxw_workbook* wb = NewBook(p);
         lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
         worksheet_write_formula_num(ws, 0, 0, "=1+1", nullptr, 2.0);
         Close(wb);
       },
       "2"},
      {"eleven-digit number",
       [](const std::string& p) {
         lxw_workbook* wb = NewBook(p);
         worksheet_write_number(workbook_add_worksheet(wb, nullptr), 0, 0, 12345678901.0, nullptr);
         Close(wb);
       },
       "12345678901"},
      {"date with a day-month-year format",
       [](const std::string& p) {
         lxw_workbook* wb = NewBook(p);
         lxw_format* f = workbook_add_format(wb);
         format_set_num_format(f, "dd.mm.yyyy");
         lxw_datetime d = {2014, 9, 15, 0, 0, 0};
         worksheet_write_datetime(workbook_add_worksheet(wb, nullptr), 0, 0, &d, f);
         Close(wb);
       },
       "15.09.2014"},
      {"date with a built-in format and a time of day",
       [](const std::string& p) {
         lxw_workbook* wb = NewBook(p);
         lxw_format* f = workbook_add_format(wb);
         format_set_num_format_index(f, 22);
         lxw_datetime d = {2015, 2, 1, 8, 30, 0};
         worksheet_write_datetime(workbook_add_worksheet(wb, nullptr), 0, 0, &d, f);
         Close(wb);
       },
       "01.02.2015 08:30:00"},
      {"number with a quoted unit is no date",
       [](const std::string& p) {
         lxw_workbook* wb = NewBook(p);
         lxw_format* f = workbook_add_format(wb);
         format_set_num_format(f, "0 \"saat\"");
         worksheet_write_number(workbook_add_worksheet(wb, nullptr), 0, 0, 6, f);
         Close(wb);
       },
       "6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the same file.
    const std::string path = folder / "kitap.xlsx";
    c.write(path);
    SpreadsheetRead read = ReadSpreadsheetFile(path);
    ASSERT_TRUE(read.Ok()) << read.reason;
    EXPECT_EQ(read.grid.At(0, 0), c.a1);
  }
}

// Three cell styles, picked by s: 0 is general, 1 uses custom format 164 (day, month and year with
// escaped dots), and 2 uses built-in format 14. A number is shown as a date only through styles 1
// and 2.
const char* kDateStyles =
    "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"[$-41F]dd\\.mm\\.yyyy;@\"/></numFmts>"
    "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>";

// Packages zipped part by part for what libxlsxwriter never writes.
TEST(SpreadsheetReader, HandMadePackagesReadAsExcelReadsThem) {
  TempFolder folder("borvek-sheet");
  struct Case {
    const char* name;
    Package package;
    std::vector<std::vector<std::string>> expect;  // the whole grid
  };
  // In the first case, a row without r follows the one before it, and a cell without r follows its
  // left neighbour. The rows come out as 1, 3 and 4, and the cells after D3 land in E3, giving 5
  // columns. A number is written out to 15 significant digits, so 123456789012345678 becomes
  // 123456789012346000.
  const std::vector<Case> cases = {
      {"rows and cells without references follow each other",
       Sheet("<row><c t=\"inlineStr\"><is><t>a</t></is></c><c><v>1</v></c></row>"
             "<row r=\"3\"><c><v>2</v></c><c r=\"D3\"><v>3</v></c><c><v>4</v></c></row>"
             "<row><c><v>5</v></c></row>"),
       {{"a", "1", "", "", ""}, {"", "", "", "", ""}, {"2", "", "", "3", "4"}, {"5", "", "", "", ""}}},
      {"exponent numbers written out in full",
       Sheet("<row r=\"1\"><c r=\"A1\"><v>1.2345678901E10</v></c><c r=\"B1\"><v>2.0</v></c>"
             "<c r=\"C1\"><v>1E-7</v></c><c r=\"D1\"><v>1.5E15</v></c><c r=\"E1\"><v>-0</v></c>"
             "<c r=\"F1\"><v>123456789012345678</v></c></row>"),
       {{"12345678901", "2", "0.0000001", "1500000000000000", "0", "123456789012346000"}}},
      {"strict namespaces",
       Sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>7</v></c></row>")
           .Shared("<si><t>Sicil No</t></si>")
           .Strict(),
       {{"Sicil No", "7"}}},
      {"prefixed element names",
       Sheet("<x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>0</x:v></x:c></x:row>")
           .Shared("<x:si><x:r><x:t>Ünv</x:t></x:r><x:r><x:t>an</x:t></x:r></x:si>")
           .Prefixed("x:"),
       {{"Ünvan"}}},
      {"phonetic runs are not part of the text",
       Sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>")
           .Shared("<si><t>Ad</t><rPh sb=\"0\" eb=\"1\"><t>アド</t></rPh><phoneticPr fontId=\"1\"/></si>"),
       {{"Ad"}}},
      {"escaped characters decoded, an escaped escape kept",
       Sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"str\"><v>a_x0009_b</v></c></row>")
           .Shared("<si><t>Cuma_x000D__x000A_2 _x005F_x0041_ _xD83D__xDE00_</t></si>"),
       {{"Cuma\r\n2 _x0041_ \U0001F600", "a\tb"}}},
      {"the extent ends at the last value, not at the dimension",
       Sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\" s=\"0\"/></row>"
             "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t></t></is></c></row>"
             "<row r=\"500\"><c r=\"Z500\" s=\"0\"/></row>"),
       {{"1"}}},
      {"a blank is a value",
       Sheet("<row r=\"1\"><c r=\"B1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> </t></is></c></row>"),
       {{"", " "}}},
      {"dates by custom and built-in formats, and the 1900 leap day",
       Sheet("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>41897</v></c><c r=\"B1\" s=\"2\"><v>60</v></c>"
             "<c r=\"C1\" s=\"2\"><v>59</v></c><c r=\"D1\" s=\"0\"><v>41897</v></c>"
             "<c r=\"E1\" s=\"9\"><v>41897</v></c></row>")
           .Styled(kDateStyles),
       {{"15.09.2014", "29.02.1900", "28.02.1900", "41897", "41897"}}},
      {"dates of the 1904 system",
       Sheet("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>40435</v></c></row>")
           .Styled(kDateStyles)
           .Pr("<workbookPr date1904=\"1\"/>"),
       {{"15.09.2014"}}},
      {"booleans, errors, ISO dates and a lost shared string",
       Sheet("<row r=\"1\"><c r=\"A1\" t=\"b\"><v>1</v></c><c r=\"B1\" t=\"e\"><v>#N/A</v></c>"
             "<c r=\"C1\" t=\"d\"><v>2014-09-15T00:00:00</v></c><c r=\"D1\" t=\"s\"><v>7</v></c>"
             "<c r=\"E1\" t=\"s\"><v>0</v></c></row>")
           .Shared("<si><t>x</t></si>"),
       {{"True", "#N/A", "15.09.2014", "", "x"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / "paket.xlsx";
    WriteZip(path, PackageParts(c.package));
    SpreadsheetRead read = ReadSpreadsheetFile(path);
    ASSERT_TRUE(read.Ok()) << read.reason;
    EXPECT_EQ(AllRows(read.grid), c.expect);
  }
}

// A cell at XFD1048576 sets the extent to Excel's full size, yet only two cells are stored. XFE
// lies past the last column and is dropped.
TEST(SpreadsheetReader, AStrayCellFarAwayCostsOneCell) {
  TempFolder folder("borvek-sheet");
  const std::string path = folder / "uzak.xlsx";
  WriteZip(path, PackageParts(Sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                    "<row r=\"1048576\"><c r=\"XFD1048576\"><v>2</v></c>"
                                    "<c r=\"XFE1048576\"><v>3</v></c></row>")));
  SpreadsheetRead read = ReadSpreadsheetFile(path);
  ASSERT_TRUE(read.Ok()) << read.reason;
  EXPECT_EQ(read.grid.Rows(), 1048576);
  EXPECT_EQ(read.grid.Columns(), 16384);
  EXPECT_EQ(read.grid.Cells().size(), 2u);
  EXPECT_EQ(read.grid.At(1048575, 16383), "2");
  EXPECT_EQ(read.grid.At(500, 500), "");
}

TEST(SpreadsheetReader, TextFormsAsExcelLaysThemOut) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::vector<std::string>> expect;
  };
  // colspan 2 pushes b to column 2. Its rowspan of 2 keeps (1, 2) empty, so f lands in column 3. A
  // nested table gives its text to the outer cell, and &nbsp; and <br> become single spaces.
  // Tables one after another stack their rows. In SpreadsheetML, Row Index 2 leaves row 0 blank,
  // MergeAcross 1 takes two columns, Cell Index 6 is column 5 counted from zero, and only the
  // first worksheet is read.
  const std::vector<Case> cases = {
      {"spans push the cells to their right and below",
       "<html><body><table><tr><td colspan=\"2\">a</td><td rowspan=\"2\">b</td><td>c</td></tr>"
       "<tr><td>d</td><td>e</td><td>f</td></tr></table></body></html>",
       {{"a", "", "b", "c"}, {"d", "e", "", "f"}}},
      {"white space of a cell collapsed, a table inside a cell is its text",
       "\xEF\xBB\xBF  <table><thead><tr><th>\n  Sicil&nbsp;No </th><th>Ad<br>Soyad</th></tr></thead>"
       "<tbody><tr><td><table><tr><td>iç</td></tr></table></td><td></td></tr></tbody></table>",
       {{"Sicil No", "Ad Soyad"}, {"iç", ""}}},
      {"the Turkish code page of older exports, undeclared",
       std::string("<table><tr><td>\xC7\x61r\xFE</td><td>\xDDsmail I\xDEIK</td></tr></table>"),
       {{"Çarş", "İsmail IŞIK"}}},
      {"tables of one page one under the other",
       "<html><table><tr><td>1</td></tr></table><p>ara</p><table><tr><td>2</td></tr></table></html>",
       {{"1"}, {"2"}}},
      {"SpreadsheetML places cells by index and merges",
       "<?xml version=\"1.0\"?><ss:Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
       "<ss:Worksheet ss:Name=\"Gizli\"><ss:Table><ss:Row ss:Index=\"2\"><ss:Cell ss:MergeAcross=\"1\">"
       "<ss:Data ss:Type=\"String\">a</ss:Data></ss:Cell><ss:Cell><ss:Data ss:Type=\"Number\">1.2345678901E10"
       "</ss:Data></ss:Cell><ss:Cell ss:Index=\"6\"><ss:Data ss:Type=\"DateTime\">2014-09-15T00:00:00.000"
       "</ss:Data></ss:Cell></ss:Row><ss:Row><ss:Cell><ss:Data ss:Type=\"String\"><B>Ö</B>ğr.</ss:Data>"
       "</ss:Cell></ss:Row></ss:Table></ss:Worksheet><ss:Worksheet ss:Name=\"İkinci\"/></ss:Workbook>",
       {{"", "", "", "", "", ""}, {"a", "", "12345678901", "", "", "15.09.2014"}, {"Öğr.", "", "", "", "", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The name is used only in reasons; the format comes from the bytes.
    SpreadsheetRead read = ReadSpreadsheetBytes(c.bytes, "metin.xls");
    ASSERT_TRUE(read.Ok()) << read.reason;
    EXPECT_EQ(AllRows(read.grid), c.expect);
  }
}

TEST(SpreadsheetReader, TheFirstBytesTellTheFormatNotTheName) {
  TempFolder folder("borvek-sheet");
  const std::string xlsxNamedXls = folder / "aslında.xls";
  WriteXlsx(xlsxNamedXls, {{std::string("xlsx")}});
  const std::string xlsNamedXlsx = folder / "aslında.xlsx";
  WriteXls(xlsNamedXlsx, {{std::string("xls")}});
  // Each file holds its true format's name in A1, whatever its extension says.
  for (const auto& [path, text] : {std::pair{xlsxNamedXls, "xlsx"}, std::pair{xlsNamedXlsx, "xls"}}) {
    SCOPED_TRACE(path);
    SpreadsheetRead read = ReadSpreadsheetFile(path);
    ASSERT_TRUE(read.Ok()) << read.reason;
    EXPECT_EQ(read.grid.At(0, 0), text);
  }
  // The same .xls read from memory as from its file.
  SpreadsheetRead fromBytes = ReadSpreadsheetBytes(ReadBytes(xlsNamedXlsx), "bellek.xls");
  ASSERT_TRUE(fromBytes.Ok()) << fromBytes.reason;
  EXPECT_EQ(fromBytes.grid.At(0, 0), "xls");
}

TEST(SpreadsheetReader, XlsDatesAndNumbers) {
  TempFolder folder("borvek-sheet");
  const std::string path = folder / "tarih.xls";
  // The sign of -3 and the fraction 0.5 survive, and the second row's A1 reads as a day.month.year
  // date.
  WriteXls(path, {{N(12345678901.0), N(2.0), N(0.5), N(-3)}}, -1, {}, true);
  SpreadsheetRead read = ReadSpreadsheetFile(path);
  ASSERT_TRUE(read.Ok()) << read.reason;
  EXPECT_EQ(RowTexts(read.grid, 0), (std::vector<std::string>{"12345678901", "2", "0.5", "-3"}));
  EXPECT_EQ(read.grid.At(1, 0), "15.09.2014");
}

// Every broken or protected file is refused with a reason naming it, and
// nothing is read from it.
TEST(SpreadsheetReader, RefusesWhatItCannotReadWithAReasonNamingTheFile) {
  TempFolder folder("borvek-sheet");
  struct Case {
    const char* name;
    std::function<void(const std::string&)> write;
    std::string phrase;
  };
  // Each case writes a file at the same path and names the phrase its refusal must contain.
  const std::vector<Case> cases = {
      {"zero bytes", [](const std::string& p) { WriteBytes(p, ""); }, "boş"},
      {"random bytes named .xls",
       [](const std::string& p) {
         std::string bytes;
         unsigned seed = 7;
         // A fixed seed makes the same 4,096 bytes on every run. Setting the first byte to 'Z'
         // keeps the file from starting like any format the reader knows.
         for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
         bytes[0] = 'Z';
         WriteBytes(p, bytes);
       },
       "Excel çalışma kitabı değil"},
      {"truncated zip",
       [&](const std::string& p) {
         WriteXlsx(p, {{std::string("a")}});
         std::string bytes = ReadBytes(p);
         // Half of a valid .xlsx, so the zip is cut off in the middle.
         WriteBytes(p, bytes.substr(0, bytes.size() / 2));
       },
       "bozuk"},
      {"broken XML in the sheet",
       [](const std::string& p) {
         // The missing </c> makes the sheet XML malformed.
         Package package = Sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></row>");
         WriteZip(p, PackageParts(package));
       },
       "XML hatalı"},
      {"a compound file that is no workbook",
       [](const std::string& p) {
         // Compound-file header bytes followed only by zeros, holding no workbook stream.
         WriteBytes(p, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0'));
       },
       "bozuk"},
      {"protected .xls",
       [](const std::string& p) {
         // The same protection arguments the reader-program test uses. The refusal must say the
         // file is password protected.
         WriteXls(p, {{std::string("gizli")}}, 0x2F, std::string("\0\0\x12\x34\x56\x78", 6));
       },
       "parola ile korunuyor"},
      {"protected .xlsx", [](const std::string& p) { WriteEncryptedPackage(p); }, "parola ile korunuyor"},
      {"a part over 100 MB unpacked",
       [](const std::string& p) {
         Package package =
             Sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>" + std::string(platform::kSpreadsheetPartLimit, ' '));
         WriteZip(p, PackageParts(package));
       },
       "100 MB"},
      {"parts under 100 MB each and over it together",
       [](const std::string& p) {
         // Two parts of just over 60 MB each are each under 100 MB but over 120 MB together, which
         // trips the bound on the package total.
         const std::string blanks(60u * 1024 * 1024, ' ');
         Package package =
             Sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>" + blanks).Shared("<si><t>a</t></si>" + blanks);
         WriteZip(p, PackageParts(package));
       },
       "açılmış bölümleri toplam 100 MB'tan büyük"},
      {"a page without a table", [](const std::string& p) { WriteBytes(p, "<html><body>Rapor</body></html>"); },
       "Excel çalışma kitabı değil"},
      {"a workbook with a chart sheet only",
       [](const std::string& p) {
         auto parts = PackageParts(Sheet(""));
         for (auto& [name, text] : parts) {
           if (name == "xl/_rels/workbook.xml.rels") {
             // Changes the sheet's relationship type from "/worksheet" (10 characters) to
             // "/chartsheet", leaving the workbook with no worksheet.
             auto at = text.find("/worksheet\"");
             text.replace(at, 10, "/chartsheet");
           }
         }
         WriteZip(p, parts);
       },
       "çalışma sayfası yok"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / "VRUBS.xls";
    c.write(path);
    SpreadsheetRead read = ReadSpreadsheetFile(path);
    EXPECT_FALSE(read.Ok());
    EXPECT_NE(read.reason.find(path), std::string::npos) << read.reason;
    EXPECT_NE(read.reason.find(c.phrase), std::string::npos) << read.reason;
    EXPECT_TRUE(read.grid.Empty());
  }
  // A missing file's reason gives the cause in Turkish in parentheses, and never the C library's
  // English text for ENOENT.
  SpreadsheetRead missing = ReadSpreadsheetFile(folder / "yok.xls");
  EXPECT_FALSE(missing.Ok());
  EXPECT_NE(missing.reason.find("yok.xls dosyası açılamadı"), std::string::npos) << missing.reason;
  // Why, in the clerk's words rather than the system's English.
  EXPECT_NE(missing.reason.find("(yolun bir parçası yok)"), std::string::npos) << missing.reason;
  EXPECT_EQ(missing.reason.find(std::strerror(ENOENT)), std::string::npos) << missing.reason;
}

TEST(SpreadsheetReader, NumberTextHasFifteenDigitsAndNoExponent) {
  struct Case {
    double value;
    const char* text;
  };
  // 0.1 + 0.2 reads as "0.3" after rounding to 15 significant digits, and 1234567890123456789
  // becomes "1234567890123460000". Large numbers and small ones like 1e-7 are written without an
  // exponent. -0 reads as "0", and infinity gives "".
  for (const Case& c : std::vector<Case>{{12345678901.0, "12345678901"},
                                         {2.0, "2"},
                                         {0.1 + 0.2, "0.3"},
                                         {-1.25, "-1.25"},
                                         {1e-7, "0.0000001"},
                                         {1.5e15, "1500000000000000"},
                                         {1234567890123456789.0, "1234567890123460000"},
                                         {-0.0, "0"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(platform::SpreadsheetNumberText(c.value), c.text);
  }
  EXPECT_EQ(platform::SpreadsheetNumberText(std::numeric_limits<double>::infinity()), "");
}

TEST(SpreadsheetReader, DateTextOfSerials) {
  struct Case {
    double serial;
    bool date1904;
    const char* text;
  };
  // Serial 1 is 01.01.1900 and 60 is 29.02.1900. A fraction adds the time of day, as 41897.5 gives
  // 12:00:00, and a serial below 1 gives the time alone. 2958465 (31.12.9999) is the last day, so
  // one more gives "", as does a negative serial. In the 1904 system, serial 0 is 01.01.1904.
  for (const Case& c : std::vector<Case>{{41897, false, "15.09.2014"},
                                         {1, false, "01.01.1900"},
                                         {59, false, "28.02.1900"},
                                         {60, false, "29.02.1900"},
                                         {61, false, "01.03.1900"},
                                         {41897.5, false, "15.09.2014 12:00:00"},
                                         {0.25, false, "06:00:00"},
                                         {2958465, false, "31.12.9999"},
                                         {2958466, false, ""},
                                         {-1, false, ""},
                                         {0, true, "01.01.1904"},
                                         {40435, true, "15.09.2014"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(platform::SpreadsheetDateText(c.serial, c.date1904), c.text);
  }
}

}  // namespace
