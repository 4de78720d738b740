/*
 * Checks the reader that runs as its own program against reading in the same process, and checks
 * the answer it sends back over a pipe. FileSpreadsheetReader starts the program with limits on
 * memory in MB and on seconds, and collects its answer from descriptor 3, as the shell scripts
 * here show. It turns the way the program ends into a Turkish reason that starts with the file's
 * path. WriteSpreadsheetAnswer encodes a SpreadsheetRead, ReadSpreadsheetAnswer decodes a whole
 * answer, and SpreadsheetAnswerReader decodes one given in pieces through Take and then Finish.
 * SpreadsheetReaderProgramIn finds the program in a folder.
 */
#include "platform/spreadsheet_reader_process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/test_folder.h"
#include "platform/workbook_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
// Set when GCC builds with AddressSanitizer. The check below covers Clang's __has_feature. Either
// way, one test collects the child's sanitizer reports and another is skipped.
#define READER_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define READER_UNDER_ASAN 1
#endif
#endif

namespace {

using platform::FileSpreadsheetReader;
using platform::ReadSpreadsheetAnswer;
using platform::SpreadsheetRead;
using platform::SpreadsheetReaderLimits;
using test_folder::TempFolder;
using namespace workbook_fixture;

// Path of the reader program the build made. An empty path fails the calling test without stopping
// it, and is still returned.
std::string Reader() {
  const std::string program = platform::SpreadsheetReaderProgram();
  EXPECT_FALSE(program.empty()) << "the build's reader program was not found";
  return program;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Encodes read as the reader program would. Each chunk the writer hands over is appended, and the
// sink returns true so that writing goes on to the end.
std::string Answer(const SpreadsheetRead& read) {
  std::string out;
  platform::WriteSpreadsheetAnswer(read, [&](std::string_view bytes) {
    out += bytes;
    return true;
  });
  return out;
}

// A stand-in reader: a shell script in folder.
std::string FakeReader(const TempFolder& folder, const std::string& body) {
  // The script is a shebang line plus body. The chmod to 0755 lets FileSpreadsheetReader execute
  // it in place of the real program.
  const std::string path = folder / "fake-reader";
  test_folder::WriteFile(path, "#!/bin/sh\n" + body + "\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

Rows Export() {
  return {HeaderRow(),
          {N(12345), std::string("Prof.Dr."), std::string("Ayşe"), std::string("ÇELİK"), N(10000000146.0),
           std::string("NÖ_T"), std::string("Teorik"), N(2), N(0), N(3), std::string(""), N(1), N(0), N(0)},
          {N(12346), std::string("Öğr.Gör."), std::string("İsmail"), std::string("IŞIK"), N(10000000214.0),
           std::string("İÖ_PM"), std::string("Uygulama"), N(0), N(4), N(0), N(0), N(0), N(2), N(0)}};
}

// The reader program gives what reading in the program gave: the same cells
// in every format, and a refusal in the same words.
TEST(SpreadsheetReaderProcess, GivesWhatReadingInTheProgramGives) {
  TempFolder folder("borvek-reader");
  const Rows rows = Export();
  struct Case {
    const char* name;
    std::function<void(const std::string&)> write;
  };
  // Four formats of the same rows, the protected workbook written as in the in-process refusal
  // test, and an empty file. Each one is read both ways and must agree.
  const std::vector<Case> cases = {
      {"VRUBS.xlsx", [&](const std::string& p) { WriteXlsx(p, rows); }},
      {"VRUBS.xls", [&](const std::string& p) { WriteXls(p, rows); }},
      {"sayfa.xls", [&](const std::string& p) { WriteBytes(p, HtmlTable(rows)); }},
      {"xml.xls", [&](const std::string& p) { WriteBytes(p, SpreadsheetMl(rows)); }},
      {"korumali.xls",
       [](const std::string& p) {
         WriteXls(p, {{std::string("gizli")}}, 0x2F, std::string("\0\0\x12\x34\x56\x78", 6));
       }},
      {"bos.xlsx", [](const std::string& p) { WriteBytes(p, ""); }},
  };
  // Default construction uses the program the build made and the default limits.
  FileSpreadsheetReader reader;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / c.name;
    c.write(path);
    const SpreadsheetRead here = platform::ReadSpreadsheetFile(path);
    const SpreadsheetRead apart = reader.Read(path);
    // The reasons must match word for word, so a refusal reads the same whichever way the file was
    // read.
    EXPECT_EQ(apart.reason, here.reason);
    ASSERT_EQ(apart.grid.Cells().size(), here.grid.Cells().size());
    for (std::size_t i = 0; i < here.grid.Cells().size(); ++i) {
      const auto& a = apart.grid.Cells()[i];
      const auto& b = here.grid.Cells()[i];
      EXPECT_EQ(a.row, b.row);
      EXPECT_EQ(a.column, b.column);
      EXPECT_EQ(a.text, b.text);
    }
    EXPECT_EQ(apart.grid.Rows(), here.grid.Rows());
    EXPECT_EQ(apart.grid.Columns(), here.grid.Columns());
  }
  // A missing file is refused with a reason that names its full path followed by "dosyası
  // açılamadı".
  SpreadsheetRead missing = reader.Read(folder / "yok.xls");
  EXPECT_TRUE(Contains(missing.reason, folder / "yok.xls" + " dosyası açılamadı")) << missing.reason;
}

// Damaged workbooks on which the .xls library reads outside its buffers: in
// the reader program they are refused as broken, whether the library reports
// an error or the reader dies under a sanitizer, and the next workbook reads.
TEST(SpreadsheetReaderProcess, DamagedXlsIsBrokenAndTheNextFileReads) {
  TempFolder folder("borvek-reader");
#ifdef READER_UNDER_ASAN
  // A reader that dies under the sanitizer is reported as broken like any
  // crash; so that this never hides a fault of ours, whatever the sanitizer
  // reports in the reader must lie in the .xls library.
  const char* before = std::getenv("ASAN_OPTIONS");
  // The options the test ran with are kept so that log_path can be appended after a ':' and the
  // options restored afterwards. For example, "detect_leaks=0" becomes
  // "detect_leaks=0:log_path=<folder>/asan".
  const std::string kept = before != nullptr ? before : "";
  const std::string logs = folder / "asan";
  ::setenv("ASAN_OPTIONS", (kept + (kept.empty() ? "" : ":") + "log_path=" + logs).c_str(), 1);
  // The destructor puts ASAN_OPTIONS back, or unsets it if it was unset, even when an assertion
  // returns from the test early.
  struct Restore {
    const char* before;
    std::string kept;
    ~Restore() {
      if (before != nullptr)
        ::setenv("ASAN_OPTIONS", kept.c_str(), 1);
      else
        ::unsetenv("ASAN_OPTIONS");
    }
  } restore{before, kept};
#endif
  FileSpreadsheetReader reader;
  for (const char* name : {"damaged_1.xls", "damaged_2.xls", "damaged_3.xls"}) {
    SCOPED_TRACE(name);
    const std::string path = folder / name;
    // BORVEK_PLATFORM_TEST_DATA comes from the build and names the folder holding the damaged
    // workbooks.
    std::filesystem::copy_file(std::filesystem::path(BORVEK_PLATFORM_TEST_DATA) / "damaged_xls" / name, path);
    const SpreadsheetRead read = reader.Read(path);
    EXPECT_FALSE(read.Ok());
    EXPECT_TRUE(read.grid.Empty());
    // Damaged files must say "bozuk" (broken), never "too large", whether the child reported an
    // error or died.
    EXPECT_TRUE(Contains(read.reason, path + " dosyası bozuk, okunamaz")) << read.reason;
  }
#ifdef READER_UNDER_ASAN
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    // Only sanitizer logs, whose names start with "asan.", are read. Each must mention the .xls
    // library, so no report points into the program's own code.
    if (entry.path().filename().string().rfind("asan.", 0) != 0) continue;
    const std::string report = test_folder::ReadFile(entry.path());
    EXPECT_TRUE(Contains(report, "libfreexl")) << report;
  }
#endif
  // The same reader object that just saw three failures must still read a sound file. This shows
  // that a failed child leaves nothing behind for the next read.
  const std::string good = folder / "VRUBS.xls";
  WriteXls(good, Export());
  const SpreadsheetRead read = reader.Read(good);
  ASSERT_TRUE(read.Ok()) << read.reason;
  EXPECT_EQ(read.grid.At(1, 3), "ÇELİK");
}

// Small files that would unfold into gigabytes are refused as too large by
// the reader's own bounds, within a quarter of a gigabyte and well inside the
// time, as "too large" and never as broken.
TEST(SpreadsheetReaderProcess, SmallFilesThatUnfoldAreRefusedAsTooLarge) {
  TempFolder folder("borvek-reader");
  struct Case {
    const char* name;
    std::function<void(const std::string&)> write;
    std::string bound;
  };
  // Each case builds a small file that unfolds past one of the reader's bounds, and names the
  // bound the reason must quote.
  const std::vector<Case> cases = {
      {"a 1 MB shared string used by 1,400 cells",
       [](const std::string& p) {
         std::string row;
         for (int c = 0; c < 14; ++c) row += "<c t=\"s\"><v>0</v></c>";
         std::string rows;
         for (int r = 0; r < 100; ++r) rows += "<row>" + row + "</row>";
         std::string text;
         // The text grows to 1 MB, and the 14 × 100 = 1,400 cells all point to shared string 0.
         // That is about 1.4 GB of cell text, far past the 64 MB bound.
         for (int i = 0; text.size() < 1024 * 1024; ++i) text += "Sicil No " + std::to_string(i * 7919 % 100003) + " ";
         WriteZip(p, PackageParts(Sheet(rows).Shared("<si><t>" + text + "</t></si>")));
       },
       "hücrelerdeki metin toplamı 64 MB sınırını aşıyor"},
      {"a sheet of six million tiny cells",
       [](const std::string& p) {
         std::string row = "<row>";
         // 600 cells × 10,000 rows = 6,000,000 cells, past the 4,000,000 tag bound.
         for (int c = 0; c < 600; ++c) row += "<c><v>1</v></c>";
         row += "</row>";
         std::string rows;
         rows.reserve(row.size() * 10000);
         for (int r = 0; r < 10000; ++r) rows += row;
         WriteZip(p, PackageParts(Sheet(rows)));
       },
       "etiket sayısı 4000000 sınırını aşıyor"},
      {"a 50 MB page of cells",
       [](const std::string& p) {
         std::string row = "<tr>";
         for (int c = 0; c < 20; ++c) row += "<td>1</td>";
         row += "</tr>";
         std::string page = "<html><body><table>";
         // Reserving the full 50 MB first keeps the append loop from reallocating again and again.
         page.reserve(50u * 1024 * 1024 + row.size() + 64);
         while (page.size() < 50u * 1024 * 1024) page += row;
         WriteBytes(p, page + "</table></body></html>");
       },
       "etiket sayısı"},
      {"SpreadsheetML of a million cells",
       [](const std::string& p) {
         std::string row = "<Row>";
         // 200 cells × 5,000 rows = 1,000,000 cells, each with a Data element inside it, which
         // passes the 4,000,000 tag bound.
         for (int c = 0; c < 200; ++c) row += "<Cell><Data ss:Type=\"Number\">1</Data></Cell>";
         row += "</Row>";
         std::string text =
             "<?xml version=\"1.0\"?><Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
             "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet><Table>";
         for (int r = 0; r < 5000; ++r) text += row;
         WriteBytes(p, text + "</Table></Worksheet></Workbook>");
       },
       "etiket sayısı 4000000 sınırını aşıyor"},
      {"a page of merged cells thousands of columns wide and two rows tall",
       [](const std::string& p) {
         std::string page = "<table>";
         // Each of the 20,000 cells spans 16,384 columns and 2 rows. That fills far more places
         // than the 1,000,000-cell bound allows, though the file holds only a few hundred KB.
         for (int r = 0; r < 20000; ++r) page += "<tr><td colspan=\"16384\" rowspan=\"2\">1</td></tr>";
         WriteBytes(p, page + "</table>");
       },
       "dolu hücre sayısı 1000000 sınırını aşıyor"},
      {"an .xls whose 8,000-character shared string fills 9,800 cells",
       [](const std::string& p) {
         // 700 × 14 = 9,800 cells of 8,000 characters each is 78,400,000 bytes, past the 64 MB
         // (67,108,864-byte) text bound.
         Rows rows(700, std::vector<Value>(14, std::string(8000, 'A')));
         WriteXls(p, rows);
       },
       "hücrelerdeki metin toplamı 64 MB sınırını aşıyor"},
  };
  // The first limit is memory in MB and the second is seconds, as the reasons "256 MB bellek" and
  // "1 saniyede" in the failure test show.
  FileSpreadsheetReader reader(Reader(), SpreadsheetReaderLimits{256, 30});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case overwrites the same path, so the reason always names the same file.
    const std::string path = folder / "VRUBS.xls";
    c.write(path);
    const SpreadsheetRead read = reader.Read(path);
    EXPECT_TRUE(read.grid.Empty());
    EXPECT_TRUE(Contains(read.reason, path + " dosyası çok büyük, okunamaz (")) << read.reason;
    EXPECT_TRUE(Contains(read.reason, c.bound)) << read.reason;
  }
}

// A sound workbook the reader's memory cannot hold is too large, not broken.
TEST(SpreadsheetReaderProcess, RunningOutOfMemoryIsTooLargeNotBroken) {
#ifdef READER_UNDER_ASAN
  // Limiting the address space would leave no room for the sanitizer's shadow memory, so the test
  // cannot run under it.
  GTEST_SKIP() << "the sanitizer's shadow memory leaves no room for an address-space limit";
#else
  TempFolder folder("borvek-reader");
  const std::string path = folder / "VRUBS.xls";
  std::string page = "<table>";
  // 300 rows of 100,000 characters is 30 MB of text. That is under the 64 MB text bound, but too
  // much for a child held to 64 MB of memory.
  for (int r = 0; r < 300; ++r) page += "<tr><td>" + std::string(100000, 'x') + "</td></tr>";
  WriteBytes(path, page + "</table>");
  FileSpreadsheetReader reader(Reader(), SpreadsheetReaderLimits{64, 30});
  const SpreadsheetRead read = reader.Read(path);
  EXPECT_TRUE(read.grid.Empty());
  EXPECT_TRUE(Contains(read.reason, path + " dosyası çok büyük, okunamaz")) << read.reason;
  EXPECT_FALSE(Contains(read.reason, "bozuk")) << read.reason;
  // With room enough, the same file reads.
  const SpreadsheetRead whole = FileSpreadsheetReader(Reader(), SpreadsheetReaderLimits{}).Read(path);
  ASSERT_TRUE(whole.Ok()) << whole.reason;
  EXPECT_EQ(whole.grid.Rows(), 300);
#endif
}

// However the reader ends, the program is told why in Turkish, naming the
// file, and believes no answer it cannot check.
TEST(SpreadsheetReaderProcess, AReaderThatFailsGivesTheReasonNamingTheFile) {
  TempFolder folder("borvek-reader");
  const std::string path = folder / "VRUBS.xls";
  WriteBytes(path, "<table><tr><td>1</td></tr></table>");
  struct Case {
    const char* name;
    std::string script;
    int seconds;
    std::string reason;
  };
  // Each case gives a script, its time limit in seconds, and the exact reason expected after the
  // path. Exit status 3 is taken as running out of memory and reported with the 256 MB limit. A
  // crash and exit 1 are both taken as broken. A complete answer followed by a process that will
  // not end still times out. Endless output on descriptor 3 is refused as a wrong answer instead
  // of being waited on.
  const std::vector<Case> cases = {
      {"crashes", "kill -SEGV $$", 30, " dosyası bozuk, okunamaz (Excel okuyucusu dosyayı okurken çöktü)"},
      {"ends with a failure", "exit 1", 30, " dosyası bozuk, okunamaz (Excel okuyucusu dosyayı okurken çöktü)"},
      {"runs out of memory where it cannot say so", "exit 3", 30,
       " dosyası çok büyük, okunamaz (okumaya 256 MB bellek yetmedi)"},
      {"never ends", "exec sleep 30", 1, " dosyası okunamadı: okuma 1 saniyede bitmedi (dosya çok büyük veya bozuk)"},
      {"answers and holds on", "printf 'BVKT\\001R\\001\\000\\000\\000xEND' >&3; exec 3>&-; exec sleep 30", 1,
       " dosyası okunamadı: okuma 1 saniyede bitmedi (dosya çok büyük veya bozuk)"},
      {"says nothing", "exit 0", 30, " dosyası okunamadı: Excel okuyucusunun yanıtı hatalı"},
      {"answers in another format", "printf 'PK\\003\\004' >&3", 30,
       " dosyası okunamadı: Excel okuyucusunun yanıtı hatalı"},
      {"talks without end", "exec cat /dev/zero >&3", 30, " dosyası okunamadı: Excel okuyucusunun yanıtı hatalı"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder programs("borvek-fake-reader");
    // A fresh folder per case gives each script its own path.
    FileSpreadsheetReader reader(FakeReader(programs, c.script), SpreadsheetReaderLimits{256, c.seconds});
    const SpreadsheetRead read = reader.Read(path);
    EXPECT_EQ(read.reason, path + c.reason);
    EXPECT_TRUE(read.grid.Empty());
  }
  // With an empty program path, the reason names the program expected beside the main program.
  const SpreadsheetRead missing = FileSpreadsheetReader({}, {}).Read(path);
  EXPECT_EQ(missing.reason,
            path + " dosyası okunamadı: Excel okuyucusu (borvek2000-sheet-reader) programın yanında bulunamadı");
  // A path that does not exist fails at start-up, and the system's reason follows in parentheses.
  const SpreadsheetRead gone = FileSpreadsheetReader(folder / "yok", {}).Read(path);
  EXPECT_TRUE(Contains(gone.reason, path + " dosyası okunamadı: Excel okuyucusu başlatılamadı (")) << gone.reason;
}

// The answer's every count and length is checked: whatever differs from what
// the reader writes is refused, never read past or trusted for room.
TEST(SpreadsheetReaderProcess, AnswersThatDoNotHoldAreRefused) {
  SpreadsheetRead read;
  // Cells at 1048575 and 16383, Excel's last row and column counted from zero, must survive the
  // round trip.
  read.grid = core::TextGrid({{0, 0, "Sicil No"}, {0, 13, "Pazar"}, {1, 0, "12345"}, {1048575, 16383, "son"}});
  const std::string good = Answer(read);
  const auto back = ReadSpreadsheetAnswer(good);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->grid.At(1048575, 16383), "son");
  EXPECT_EQ(back->grid.At(0, 13), "Pazar");
  EXPECT_TRUE(back->Ok());
  SpreadsheetRead refused;
  refused.reason = "VRUBS.xls dosyası bozuk, okunamaz";
  ASSERT_TRUE(ReadSpreadsheetAnswer(Answer(refused)));
  EXPECT_EQ(ReadSpreadsheetAnswer(Answer(refused))->reason, refused.reason);

  // Every answer cut short.
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_FALSE(ReadSpreadsheetAnswer(good.substr(0, cut)));
  }
  // Writes v as four bytes, least significant first, the same layout used by the answer's counts
  // and lengths.
  auto u32 = [](std::uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
  };
  // A cell record is its row, column and text length as u32 values, followed by the text bytes.
  auto cell = [&](std::uint32_t row, std::uint32_t column, const std::string& text) {
    return u32(row) + u32(column) + u32(static_cast<std::uint32_t>(text.size())) + text;
  };
  // Header of a grid answer: the "BVKT" mark, the byte after it, and kind 'G'. A reason answer
  // uses kind 'R'.
  const std::string head("BVKT\x01G", 6);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The limits these cases probe: at most 1,000,000 cells, row below 1,048,576, column below
  // 16,384, text up to 64 MB, reason up to 64 KiB. Cells must come in strictly increasing
  // row-then-column order, and neither texts nor reasons may be empty.
  const std::vector<Case> cases = {
      {"bytes after the end", good + "x"},
      {"another mark", "BVKT\x02" + good.substr(5)},
      {"an unknown kind", std::string("BVKT\x01X", 6) + u32(0) + "END"},
      {"more cells than the limit", head + u32(1000001) + "END"},
      {"more cells than the bytes hold", head + u32(1000) + cell(0, 0, "a") + "END"},
      {"a row past Excel's last", head + u32(1) + cell(1048576, 0, "a") + "END"},
      {"a column past Excel's last", head + u32(1) + cell(0, 16384, "a") + "END"},
      {"an empty text", head + u32(1) + cell(0, 0, "") + "END"},
      {"a length past the bytes", head + u32(1) + u32(0) + u32(0) + u32(0xFFFFFFF0) + "abcEND"},
      {"a length past the text limit", head + u32(1) + u32(0) + u32(0) + u32(64u * 1024 * 1024 + 1) + "END"},
      {"cells out of order", head + u32(2) + cell(1, 0, "a") + cell(0, 0, "b") + "END"},
      {"one place twice", head + u32(2) + cell(0, 3, "a") + cell(0, 3, "b") + "END"},
      {"an empty reason", std::string("BVKT\x01R", 6) + u32(0) + "END"},
      {"a reason past its limit",
       std::string("BVKT\x01R", 6) + u32(64 * 1024 + 1) + std::string(64 * 1024 + 1, 'x') + "END"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ReadSpreadsheetAnswer(c.bytes));
  }
}

// The program takes the answer as the pipe hands it over, in pieces cut
// anywhere, a cell's text now and then longer than a piece: however it is
// cut, the grid is the one the reader sent.
TEST(SpreadsheetReaderProcess, AnAnswerTakenInPiecesIsTheAnswerTakenWhole) {
  // Flattens a grid into (row, column, text) tuples so two grids can be compared whole.
  const auto cells = [](const core::TextGrid& grid) {
    std::vector<std::tuple<int, int, std::string>> out;
    for (const auto cell : grid.Cells()) out.emplace_back(cell.row, cell.column, std::string(cell.text));
    return out;
  };
  SpreadsheetRead small;
  small.grid = core::TextGrid({{0, 0, "Sicil No"}, {0, 13, "Pazar"}, {1, 0, "12345"}, {1048575, 16383, "son"}});
  SpreadsheetRead large;
  // The 200,000-character text is longer than the largest 64 KiB piece, so one cell's text has to
  // be collected across several Take calls.
  large.grid = core::TextGrid({{0, 0, "Sicil No"}, {1, 2, std::string(200000, 'x')}, {1, 3, "ÇELİK"}});
  SpreadsheetRead refused;
  refused.reason = "VRUBS.xls dosyası bozuk, okunamaz";
  for (const SpreadsheetRead* sent : {&small, &large, &refused}) {
    const std::string bytes = Answer(*sent);
    const std::string_view answer = bytes;
    // Each cutting: where the pieces end, the last at the answer's end.
    std::vector<std::vector<std::size_t>> cuttings;
    // Pieces of fixed length, with the last end clamped to the answer's size. For example, a
    // 20-byte answer cut every 7 bytes ends its pieces at 7, 14 and 20.
    for (std::size_t length : {std::size_t{1}, std::size_t{7}, std::size_t{64 * 1024}}) {
      cuttings.emplace_back();
      for (std::size_t end = length; end < answer.size() + length; end += length)
        cuttings.back().push_back(std::min(end, answer.size()));
    }
    // Two pieces split at every offset, or every 4,099th offset for answers over 1,000 bytes. At 0
    // the first piece is empty, and at the answer's size the second piece is empty.
    for (std::size_t at = 0; at <= answer.size(); at += answer.size() > 1000 ? 4099 : 1)
      cuttings.push_back({at, answer.size()});
    for (const auto& cutting : cuttings) {
      SCOPED_TRACE(::testing::Message() << answer.size() << " bytes, the first piece " << cutting.front());
      platform::SpreadsheetAnswerReader reader;
      std::size_t at = 0;
      for (const std::size_t end : cutting) {
        // Every piece, empty ones included, must be accepted. Finish then decodes what was taken.
        ASSERT_TRUE(reader.Take(answer.substr(at, end - at)));
        at = end;
      }
      const auto back = reader.Finish();
      ASSERT_TRUE(back);
      EXPECT_EQ(back->reason, sent->reason);
      EXPECT_EQ(cells(back->grid), cells(sent->grid));
      EXPECT_EQ(back->grid.Rows(), sent->grid.Rows());
      EXPECT_EQ(back->grid.Columns(), sent->grid.Columns());
    }
  }
}

// The program looks for the reader beside itself; the tests, elsewhere in
// the build, find the one the build made.
TEST(SpreadsheetReaderProcess, TheReaderIsFoundBesideTheProgram) {
  TempFolder folder("borvek-reader");
  // An empty folder yields nothing, and so does a file that is not executable. After chmod, the
  // file's full path is returned.
  EXPECT_FALSE(platform::SpreadsheetReaderProgramIn(folder.path().string()));
  const std::string program = folder / "borvek2000-sheet-reader";
  test_folder::WriteFile(program, "#!/bin/sh\n");
  EXPECT_FALSE(platform::SpreadsheetReaderProgramIn(folder.path().string())) << "not executable";
  ::chmod(program.c_str(), 0755);
  EXPECT_EQ(platform::SpreadsheetReaderProgramIn(folder.path().string()), program);
  EXPECT_FALSE(Reader().empty());
}

}  // namespace
