/*
 * Tests the holiday master data: writing a record's seven holiday date pairs to tatiller.txt and
 * reading them back, judging each period's length and years, summing those judgements for a whole
 * record, and the day-list helpers that place days in periods and colour the budget month. Each
 * file test works in its own TempFolder and installs a ScopedScriptedMessageBox, whose Shown()
 * list records the messages raised during the call, so a test can demand none or exactly one.
 * Records start from AllUnset or Term2015, which fill the fourteen Tatiller fields that
 * HolidayFields names for kinds 1 to 7.
 */
#include "core/master_data/holiday_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/message_box.h"
#include "core/base/record.h"
#include "core/test_folder.h"

namespace core {
namespace {

namespace fs = std::filesystem;
using test_folder::ReadFile;
using test_folder::TempFolder;
using test_folder::WriteFile;

// Every field of all seven kinds is given the zero date, so a read that leaves a field alone can
// be told apart from one that set it, and the writer finds every field it needs.
Record AllUnset() {
  Record r;
  // Kinds run from 1 to 7; HolidayFields throws std::out_of_range for 8, so the loop must not go
  // further.
  for (int kind = 1; kind <= 7; ++kind) {
    r.Set(HolidayFields(kind).from, "00.00.0000");
    r.Set(HolidayFields(kind).to, "00.00.0000");
  }
  return r;
}

// Five kinds are filled: kinds 1, 2, 3, 5 and 7, which are the fields Tatiller6x, 7x, 8x, 10x and
// 12x. Kinds 4 (Tatiller9x) and 6 (Tatiller11x) keep the zero date, which is why the expected file
// shows 2.Tatil and 2.Ara as 00.00.0000.
Record Term2015() {
  Record r = AllUnset();
  r.Set("Tatiller61", "05.07.2016");
  r.Set("Tatiller62", "07.07.2016");
  r.Set("Tatiller71", "12.09.2016");
  r.Set("Tatiller72", "15.09.2016");
  r.Set("Tatiller81", "01.01.2016");
  r.Set("Tatiller82", "01.01.2016");
  r.Set("Tatiller101", "09.11.2015");
  r.Set("Tatiller102", "14.11.2015");
  r.Set("Tatiller121", "04.01.2016");
  r.Set("Tatiller122", "16.01.2016");
  return r;
}

// Field names follow kind k to "Tatiller" + (k + 5) + "1" or "2". For example, kind 4 gives
// Tatiller91 and Tatiller92. Both lookups reject a kind outside 1..7 by throwing rather than by
// returning an empty name.
TEST(HolidayFile, FieldsAndLabelsOfEachKind) {
  EXPECT_EQ(HolidayFields(1).from, "Tatiller61");
  EXPECT_EQ(HolidayFields(4).to, "Tatiller92");
  EXPECT_EQ(HolidayFields(7).from, "Tatiller121");
  EXPECT_EQ(HolidayFields(7).to, "Tatiller122");
  EXPECT_EQ(HolidayFileLabel(3), "1.Tatil:");
  EXPECT_THROW(HolidayFields(8), std::out_of_range);
  EXPECT_THROW(HolidayFileLabel(0), std::out_of_range);
}

// The referee: the twelve lines written out by hand in Windows-1254 with CR LF
// (Ö D6, ö F6, ü FC, ş FE, ı FD).
TEST(HolidayFile, WrittenAsTwelveWindows1254LinesWithCrLf) {
  // A fresh folder per test keeps the fixed name tatiller.txt from colliding between tests.
  TempFolder folder("borvek-holiday");
  ScopedScriptedMessageBox box;
  // WriteHolidayFile takes the folder as a string and reports success as a bool; it picks the file
  // name itself.
  ASSERT_TRUE(WriteHolidayFile(folder.path().string(), Term2015()));
  // The headings and blank separators are fixed text; only the seven date lines carry the record,
  // each written as label, blank, start date, blank, end date.
  const std::string expected =
      "Dini bayramlar:\r\n"
      "Ramazan: 05.07.2016 07.07.2016\r\n"
      "Kurban: 12.09.2016 15.09.2016\r\n"
      "\r\n"
      "\xD6ng\xF6r\xFClmemi\xFE tatiller:\r\n"
      "1.Tatil: 01.01.2016 01.01.2016\r\n"
      "2.Tatil: 00.00.0000 00.00.0000\r\n"
      "\r\n"
      "S\xFDnav haftalar\xFD:\r\n"
      "1.Ara: 09.11.2015 14.11.2015\r\n"
      "2.Ara: 00.00.0000 00.00.0000\r\n"
      "Final: 04.01.2016 16.01.2016\r\n";
  // With no file present, the lower-case name is the one created.
  EXPECT_EQ(ReadFile(folder.path() / "tatiller.txt"), expected);
  // A successful write raises no message at all.
  EXPECT_TRUE(box->Shown().empty());
}

// An existing file whose name differs only in case is the one replaced: no second lower-case file
// appears, and its mode bits survive the rewrite.
TEST(HolidayFile, RewriteReplacesTheFileFoundCaseBlindAndKeepsItsPermissions) {
  TempFolder folder("borvek-holiday");
  ScopedScriptedMessageBox box;
  WriteFile(folder.path() / "Tatiller.TXT", "eski");
  // Mode 0640 is set so that a rewrite which made a fresh file with default permissions would fail
  // the check at the end.
  fs::permissions(folder.path() / "Tatiller.TXT", fs::perms(0640));
  ASSERT_TRUE(WriteHolidayFile(folder.path().string(), Term2015()));
  EXPECT_FALSE(fs::exists(folder.path() / "tatiller.txt"));
  // HolidayFileBytes yields the same bytes the writer puts on disk, so this check need not repeat
  // the twelve lines.
  EXPECT_EQ(ReadFile(folder.path() / "Tatiller.TXT"), HolidayFileBytes(Term2015()));
  // The mask with perms::all drops any bits outside the nine permission bits before comparing.
  EXPECT_EQ(fs::status(folder.path() / "Tatiller.TXT").permissions() & fs::perms::all, fs::perms(0640));
  // Nothing but the file is left in the folder: no temporary beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// A write that cannot replace the target returns false, raises one HATA message naming the file,
// and leaves both the blocking folder and the rest of the directory as they were.
TEST(HolidayFile, AFailedWriteIsReportedAndLeavesNoTemporary) {
  TempFolder folder("borvek-holiday");
  ScopedScriptedMessageBox box;
  // A folder in the file's place cannot be replaced by a file.
  fs::create_directories(folder.path() / "tatiller.txt" / "içinde");
  // The directory already occupies the file's name, so the write must fail.
  EXPECT_FALSE(WriteHolidayFile(folder.path().string(), Term2015()));
  ASSERT_EQ(box->Shown().size(), 1u);
  EXPECT_EQ(box->Shown()[0].title, "HATA:");
  // Only containment is checked, so the message may carry further text around this phrase.
  EXPECT_NE(box->Shown()[0].message.find("tatiller.txt dosyası yazılamadı"), std::string::npos);
  // The failed write must not have removed or emptied the folder that stood in the way.
  EXPECT_TRUE(fs::is_directory(folder.path() / "tatiller.txt" / "içinde"));
  // The single entry counted is the tatiller.txt folder itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// The read starts from AllUnset, so the field-by-field equality proves every pair came from the
// file, including the two zero-date pairs.
TEST(HolidayFile, WrittenFileReadsBackToTheSamePairs) {
  TempFolder folder("borvek-holiday");
  ScopedScriptedMessageBox box;
  ASSERT_TRUE(WriteHolidayFile(folder.path().string(), Term2015()));
  Record read = AllUnset();
  // The record is updated in place; the result tells whether the file was found and, in keptKinds,
  // which kinds kept their old dates because their line was unusable or absent.
  const HolidayFileRead result = ReadHolidayFile(folder.path().string(), read);
  EXPECT_TRUE(result.found);
  // An empty list means all seven lines were accepted, zero-date pairs included.
  EXPECT_TRUE(result.keptKinds.empty());
  EXPECT_EQ(read.Fields(), Term2015().Fields());
  EXPECT_TRUE(box->Shown().empty());
}

// With no file, found is false, the record is left as it was, and one UYARI warning with layout
// TamamUyarı1 reports the path.
TEST(HolidayFile, MissingFileIsReportedWithItsPathAndTheRecordKeepsItsDates) {
  TempFolder folder("borvek-holiday");
  ScopedScriptedMessageBox box;
  Record dates = Term2015();
  const HolidayFileRead result = ReadHolidayFile(folder.path().string(), dates);
  EXPECT_FALSE(result.found);
  EXPECT_EQ(dates.Fields(), Term2015().Fields());
  ASSERT_EQ(box->Shown().size(), 1u);
  // The path in the message is the folder joined with the lower-case name, followed directly by
  // the text.
  EXPECT_EQ(box->Shown()[0].message, (folder.path() / "tatiller.txt").string() + " bulunamadı");
  EXPECT_EQ(box->Shown()[0].title, "UYARI:");
  EXPECT_EQ(box->Shown()[0].layout.spec, "TamamUyarı1");
}

// A file of 100 MB is no holiday file: it is not loaded, the clerk is told
// why, and the record keeps every date.
TEST(HolidayFile, AFileNoRealOneReachesIsRefusedUnread) {
  // The size limit is checked before any content is read.
  TempFolder folder("borvek-holiday");
  ScopedScriptedMessageBox box;
  WriteFile(folder.path() / "tatiller.txt", "Ramazan: 01.01.2019 03.01.2019\r\n");
  // resize_file pads the file with zero bytes up to 100 MiB, so the valid Ramazan line at its head
  // must stay unread for the test to pass.
  fs::resize_file(folder.path() / "tatiller.txt", 100u * 1024 * 1024);
  Record dates = Term2015();
  const HolidayFileRead result = ReadHolidayFile(folder.path().string(), dates);
  // The file counts as found even though it is refused, and all seven kinds keep their dates.
  EXPECT_TRUE(result.found);
  EXPECT_EQ(result.keptKinds, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(dates.Fields(), Term2015().Fields());
  ASSERT_EQ(box->Shown().size(), 1u);
  EXPECT_EQ(box->Shown()[0].title, "UYARI:");
  // rfind with a start position of 0 is a starts-with test, so the message may go on after the
  // stated reason.
  EXPECT_EQ(box->Shown()[0].message.rfind(
                (folder.path() / "tatiller.txt").string() + " dosyası okunmadı: 64 kilobayttan büyük.", 0),
            0u)
      << box->Shown()[0].message;
}

// Each case writes raw bytes and reads them into a record seeded with marker dates, so any kind
// the reader keeps still shows its marker afterwards. Across the rows, labels are matched
// case-blind (the dotted capital İ included), in any order, with headings and blank lines skipped.
// A line is refused when a date lacks two-digit day and month, has a letter, lacks its second date
// or is followed by a third word. An empty file keeps all seven kinds.
TEST(HolidayFile, EachPairIsReadByItsOwnLabelInEveryEncoding) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> kept;
    // Expected 2.Tatil (kind 4) and Final (kind 7) start dates after the read.
    const char* secondHoliday;
    const char* finals;
  };
  // The base text holds all seven labelled lines and no headings, so every later variant is built
  // from it.
  const std::string crlf =
      "Ramazan: 01.01.2019 03.01.2019\r\nKurban: 01.02.2019 04.02.2019\r\n1.Tatil: 01.03.2019 01.03.2019\r\n"
      "2.Tatil: 02.03.2019 02.03.2019\r\n1.Ara: 01.04.2019 06.04.2019\r\n2.Ara: 01.05.2019 06.05.2019\r\n"
      "Final: 01.06.2019 13.06.2019\r\n";
  // Each byte is widened to two bytes behind a byte-order mark, high byte first for big-endian;
  // this gives real UTF-16 only because crlf holds nothing but ASCII.
  const auto utf16 = [](const std::string& ascii, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
      out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return out;
  };
  std::string lf = crlf;
  // Each pass finds the next CR and erases it, ending when none is left; at is assigned in the
  // condition before it is used.
  for (std::size_t at; (at = lf.find('\r')) != std::string::npos;) lf.erase(at, 1);
  const std::vector<Case> cases = {
      {"Windows-1254 with CR LF", crlf, {}, "02.03.2019", "01.06.2019"},
      {"LF only", lf, {}, "02.03.2019", "01.06.2019"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + crlf, {}, "02.03.2019", "01.06.2019"},
      {"UTF-16 little-endian with its mark", utf16(crlf, false), {}, "02.03.2019", "01.06.2019"},
      {"UTF-16 big-endian with its mark", utf16(crlf, true), {}, "02.03.2019", "01.06.2019"},
      {"lines in another order, headings and blank lines between",
       "Sınav:\nFinal: 01.06.2019 13.06.2019\n\n2.Tatil: 02.03.2019 02.03.2019\nRamazan: 01.01.2019 03.01.2019\n"
       "1.Ara: 01.04.2019 06.04.2019\nKurban: 01.02.2019 04.02.2019\n2.Ara: 01.05.2019 06.05.2019\n"
       "1.Tatil: 01.03.2019 01.03.2019",
       {},
       "02.03.2019",
       "01.06.2019"},
      {"dates split by tabs and runs of blanks, label in other case",
       "ramazan:\t01.01.2019   03.01.2019\nKURBAN: 01.02.2019\t\t04.02.2019\n1.tatil:  01.03.2019 01.03.2019\n"
       "2.TATİL: 02.03.2019 02.03.2019 \n1.Ara: 01.04.2019 06.04.2019\n2.Ara: 01.05.2019 06.05.2019\n"
       "   Final:   01.06.2019 13.06.2019   ",
       {},
       "02.03.2019",
       "01.06.2019"},
      // Once the second unforeseen holiday was read from whatever line followed
      // the first; at the end of the file that emptied it. Now it keeps its dates.
      {"1.Tatil on the last line, no 2.Tatil line",
       "Ramazan: 01.01.2019 03.01.2019\nKurban: 01.02.2019 04.02.2019\n1.Ara: 01.04.2019 06.04.2019\n"
       "2.Ara: 01.05.2019 06.05.2019\nFinal: 01.06.2019 13.06.2019\n1.Tatil: 01.03.2019 01.03.2019",
       {4},
       "09.09.2009",
       "01.06.2019"},
      {"a date without leading zeros and a missing second date",
       "Ramazan: 01.01.2019 03.01.2019\nKurban: 1.2.2019 04.02.2019\n1.Tatil: 01.03.2019 01.03.2019\n"
       "2.Tatil: 02.03.2019 02.03.2019\n1.Ara: 01.04.2019 06.04.2019\n2.Ara: 01.05.2019 06.05.2019\n"
       "Final: 01.06.2019\n",
       {2, 7},
       "02.03.2019",
       "08.08.2008"},
      {"a date with letters and a third word",
       "Ramazan: 01.0a.2019 03.01.2019\nKurban: 01.02.2019 04.02.2019 fazla\n1.Tatil: 01.03.2019 01.03.2019\n"
       "2.Tatil: 02.03.2019 02.03.2019\n1.Ara: 01.04.2019 06.04.2019\n2.Ara: 01.05.2019 06.05.2019\n"
       "Final: 01.06.2019 13.06.2019\n",
       {1, 2},
       "02.03.2019",
       "01.06.2019"},
      {"an empty file", "", {1, 2, 3, 4, 5, 6, 7}, "09.09.2009", "08.08.2008"},
  };
  // SCOPED_TRACE labels any failure with the case's description.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder("borvek-holiday");
    WriteFile(folder.path() / "tatiller.txt", c.bytes);
    ScopedScriptedMessageBox box;
    Record dates = AllUnset();
    // The markers 07.07.2007 (kinds 1 and 2), 09.09.2009 (kind 4) and 08.08.2008 (kind 7) differ
    // from every date in the files, so a kept start date is unmistakable.
    dates.Set("Tatiller61", "07.07.2007");
    dates.Set("Tatiller71", "07.07.2007");
    dates.Set("Tatiller91", "09.09.2009");
    dates.Set("Tatiller121", "08.08.2008");
    const HolidayFileRead result = ReadHolidayFile(folder.path().string(), dates);
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.keptKinds, c.kept);
    // Tatiller91 is kind 4's start and Tatiller121 kind 7's, matching the secondHoliday and finals
    // columns.
    EXPECT_EQ(dates.Get("Tatiller91"), c.secondHoliday);
    EXPECT_EQ(dates.Get("Tatiller121"), c.finals);
    // When nothing is kept, three spot checks confirm the values read: kind 1's start, kind 2's
    // end and kind 6's end.
    if (c.kept.empty()) {
      EXPECT_EQ(dates.Get("Tatiller61"), "01.01.2019");
      EXPECT_EQ(dates.Get("Tatiller72"), "04.02.2019");
      EXPECT_EQ(dates.Get("Tatiller112"), "06.05.2019");
      EXPECT_TRUE(box->Shown().empty());
    } else {
      // One message for all the lines, naming the file.
      ASSERT_EQ(box->Shown().size(), 1u);
      // Even two bad lines, as in the letters case, produce a single warning.
      EXPECT_EQ(box->Shown()[0].title, "UYARI:");
      // The warning starts with the file's full path.
      EXPECT_EQ(box->Shown()[0].message.rfind((folder.path() / "tatiller.txt").string(), 0), 0u);
    }
  }
}

// The label is the signed day count with both ends included: 05.06 to 07.06 gives "3 gün", and
// 06.04 back to 01.04 gives "-6 gün". In these rows Ramazan must be 3 days and Kurban 4.
// Unforeseen holidays may be unset but only warn past 5 days. Midterm weeks warn below 6 days and
// finals below 13. A date's year may be either year of the teaching year. An impossible date such
// as 31 February gives no label. Beep is set only in the finals rows that carry errors.
TEST(HolidayPeriod, LabelMarkerAndCountByKind) {
  struct Case {
    const char* what;
    int kind;
    const char* from;
    const char* to;
    const char* teachingYear;
    int errors;
    const char* label;
    const char* marker;  // "" = hidden
    // The default false lets most rows omit the field.
    bool beep = false;
  };
  const Case cases[] = {
      {"Ramazan of 3 days", 1, "05.06.2019", "07.06.2019", "2018-2019", 0, "3 gün", ""},
      {"Ramazan of 4 days", 1, "05.06.2019", "08.06.2019", "2018-2019", 1, "4 gün", "Hatalı"},
      {"Kurban of 4 days", 2, "11.08.2019", "14.08.2019", "2018-2019", 0, "4 gün", ""},
      {"Kurban in a year of either side", 2, "11.08.2019", "14.08.2019", "2019-2020", 0, "4 gün", ""},
      // A fault for each date's year and one for the period.
      {"Kurban in a year of neither side", 2, "20.07.2021", "23.07.2021", "2018-2019", 3, "4 gün", "Hatalı"},
      {"Ramazan unset", 1, "00.00.0000", "00.00.0000", "2018-2019", 4, "", "Hatalı"},
      {"unforeseen holiday unset", 3, "00.00.0000", "00.00.0000", "2018-2019", 0, "", ""},
      {"second unforeseen holiday unset", 4, "00.00.0000", "00.00.0000", "2018-2019", 0, "", ""},
      {"unforeseen holiday of 1 day", 3, "01.03.2019", "01.03.2019", "2018-2019", 0, "1 gün", ""},
      {"unforeseen holiday of 5 days", 4, "01.03.2019", "05.03.2019", "2018-2019", 0, "5 gün", ""},
      {"unforeseen holiday of 6 days only warns", 3, "01.03.2019", "06.03.2019", "2018-2019", 0, "6 gün",
       "Hatalı olabilir"},
      {"unforeseen holiday with one date unset", 3, "01.03.2019", "00.00.0000", "2018-2019", 3, "", "Hatalı"},
      {"midterm week of 6 days", 5, "01.04.2019", "06.04.2019", "2018-2019", 0, "6 gün", ""},
      {"midterm week of 5 days only warns", 6, "01.04.2019", "05.04.2019", "2018-2019", 0, "5 gün", "Hatalı olabilir"},
      {"midterm week ending before it starts", 5, "06.04.2019", "01.04.2019", "2018-2019", 2, "-6 gün", "Hatalı"},
      {"finals of 13 days", 7, "01.06.2019", "13.06.2019", "2018-2019", 0, "13 gün", ""},
      {"finals of 12 days only warn", 7, "01.06.2019", "12.06.2019", "2018-2019", 0, "12 gün", "Hatalı olabilir"},
      {"finals ending before they start", 7, "13.06.2019", "01.06.2019", "2018-2019", 2, "-13 gün", "Hatalı", true},
      {"finals unset", 7, "00.00.0000", "00.00.0000", "2018-2019", 4, "", "Hatalı", true},
      // Whatever the clerk typed is judged, never raised.
      {"finals of letters", 7, "abc", "", "2018-2019", 4, "", "Hatalı", true},
      {"31 February", 1, "31.02.2019", "02.03.2019", "2018-2019", 2, "", "Hatalı"},
      {"an empty teaching year", 1, "05.06.2019", "07.06.2019", "", 3, "3 gün", "Hatalı"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The strings go in exactly as typed; malformed text is scored as errors, never thrown.
    const HolidayPeriodCheck check = CheckHolidayPeriod(c.kind, c.from, c.to, c.teachingYear);
    EXPECT_EQ(check.errors, c.errors);
    EXPECT_EQ(check.label, c.label);
    // markerVisible is expected to be true exactly when the marker text is non-empty.
    EXPECT_EQ(check.markerVisible(), std::string(c.marker) != "");
    EXPECT_EQ(check.marker, c.marker);
    EXPECT_EQ(check.beep, c.beep);
  }
}

// Only zero against non-zero is compared; the two counts themselves may differ for the same pair.
TEST(HolidayPeriod, CountsAgreeWithTheCalendarsCheckOfTheSamePair) {
  // Both judge by one measure: a pair the calendar refuses is an error on the
  // page too, and a pair it takes has no error there (at most a warning).
  const struct {
    int kind;
    const char* from;
    const char* to;
  } pairs[] = {{1, "05.06.2019", "07.06.2019"}, {1, "05.06.2019", "09.06.2019"}, {2, "11.08.2019", "14.08.2019"},
               {3, "01.03.2019", "09.03.2019"}, {5, "01.04.2019", "01.04.2019"}, {7, "13.06.2019", "01.06.2019"},
               {7, "01.06.2017", "13.06.2017"}, {4, "00.00.0000", "00.00.0000"}, {6, "xx", "01.04.2019"}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(std::to_string(p.kind) + " " + p.from + " " + p.to);
    CalendarNotices notices;
    // ValidateHolidayRange returns its fault count and appends any messages to notices.
    const int calendarFaults = ValidateHolidayRange(p.kind, p.from, p.to, "2018-2019", notices);
    const HolidayPeriodCheck page = CheckHolidayPeriod(p.kind, p.from, p.to, "2018-2019");
    // Agreement is required in both directions.
    EXPECT_EQ(calendarFaults == 0, page.errors == 0);
  }
}

// CheckHolidays adds up the errors of the seven periods, indexed 0 to 6 for kinds 1 to 7, plus one
// more when an exam month has no exam week starting in it.
TEST(HolidayChecks, SumsTheSevenPeriodsAndTheMissingExamWeek) {
  CalendarMasterData data;
  // The month is February 2016 of the 2015-2016 teaching year.
  data.Aitolduguay = "02";
  data.Butceyili = "2016";
  data.Ogretimyili = "2015-2016";
  data.YukTuru = "Ders";
  data.Tatiller61 = "05.07.2016";
  data.Tatiller62 = "07.07.2016";
  data.Tatiller71 = "12.09.2016";
  data.Tatiller72 = "16.09.2016";  // 5 days: 1 error
  data.Tatiller101 = "09.11.2015";
  data.Tatiller102 = "13.11.2015";  // 5 days: a warning only
  data.Tatiller121 = "04.01.2016";
  data.Tatiller122 = "16.01.2016";
  HolidayChecks checks = CheckHolidays(data);
  EXPECT_EQ(checks.errors, 1);
  EXPECT_FALSE(checks.examWeekMissing);
  // Index 1 is Kurban, which at 5 days is the single error.
  EXPECT_EQ(checks.periods[1].marker, "Hatalı");
  // Index 4 is the first midterm week; at 5 days it only warns.
  EXPECT_EQ(checks.periods[4].marker, "Hatalı olabilir");
  // Index 2, the first unforeseen holiday, is left unset and shows no marker.
  EXPECT_FALSE(checks.periods[2].markerVisible());
  EXPECT_TRUE(checks.notices.messages.empty());

  // February is paid for exam duty, yet no exam week starts in it.
  data.YukTuru = "Sınav";
  // As an exam month, February 2016 contains no exam week: the midterm falls in November 2015 and
  // finals in January 2016, so the count rises from 1 to 2.
  checks = CheckHolidays(data);
  EXPECT_EQ(checks.errors, 2);
  EXPECT_TRUE(checks.examWeekMissing);
  ASSERT_EQ(checks.notices.messages.size(), 1u);
  EXPECT_EQ(checks.notices.messages[0].text,
            "Sınav ücretlerini hesaplamak istiyorsunuz, fakat\n\rŞubat 2016 içinde tanımlı sınav haftası yok");

  // A second midterm week of 15 to 20 February 2016 starts in the month and is 6 days long, so
  // only the Kurban error remains.
  data.Tatiller111 = "15.02.2016";
  data.Tatiller112 = "20.02.2016";
  checks = CheckHolidays(data);
  EXPECT_EQ(checks.errors, 1);
  EXPECT_FALSE(checks.examWeekMissing);
}

// A day counts only when it lies in the asked month and year and between the two dates inclusive.
// A period that crosses a month boundary yields just its days in that month, while unset, half-set
// or reversed periods yield none.
TEST(DayList, DaysInAPeriodByTheCalendarsRule) {
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    int month;
    int year;
    std::vector<int> days;
  };
  const Case cases[] = {
      {"inside the month", "05.07.2016", "07.07.2016", 7, 2016, {5, 6, 7}},
      {"ending in the month", "30.06.2016", "02.07.2016", 7, 2016, {1, 2}},
      {"starting in the month, running past its end", "30.06.2016", "02.07.2016", 6, 2016, {30}},
      {"another month", "05.07.2016", "07.07.2016", 8, 2016, {}},
      {"the same month of another year", "05.07.2015", "07.07.2015", 7, 2016, {}},
      {"unset", "00.00.0000", "00.00.0000", 7, 2016, {}},
      {"one date unset", "05.07.2016", "00.00.0000", 7, 2016, {}},
      {"end before start", "07.07.2016", "05.07.2016", 7, 2016, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> days;
    // All 31 day numbers are tried even for 30-day months; in the June row, day 31 must not count.
    for (int d = 1; d <= 31; ++d) {
      if (IsDayInPeriod(d, c.month, c.year, c.from, c.to)) days.push_back(d);
    }
    EXPECT_EQ(days, c.days);
  }
}

// DayListColours returns one optional colour per day of the budget month, indexed from day 1: none
// for plain weekdays, orange for Saturday and red for Sunday and holidays. In these rows a holiday
// on a Saturday is red, not orange.
TEST(DayList, ColoursOfTheBudgetMonth) {
  const Rgb red{255, 0, 0};
  const Rgb orange{255, 153, 0};
  CalendarMasterData data;
  data.Aitolduguay = "04";
  data.Butceyili = "2016";
  data.Ogretimyili = "2015-2016";
  data.YukTuru = "Sınav";  // the exam month's unpaid days are no holidays of the list
  // 1 April 2016 is a Friday; the first unforeseen holiday falls on Saturday 9
  // and Sunday 10 and Monday 11 April.
  data.Tatiller81 = "09.04.2016";
  data.Tatiller82 = "11.04.2016";
  const auto colours = DayListColours(data);
  // April has 30 days, so there are 30 entries.
  ASSERT_EQ(colours.size(), 30u);
  EXPECT_EQ(colours[0], std::nullopt);  // Friday
  EXPECT_EQ(colours[1], orange);        // Saturday 2
  EXPECT_EQ(colours[2], red);           // Sunday 3
  EXPECT_EQ(colours[8], red);           // a Saturday that is a holiday
  EXPECT_EQ(colours[10], red);          // Monday 11, the holiday's last day
  EXPECT_EQ(colours[11], std::nullopt);
  // 23 April is red although no Tatiller field of data covers it.
  EXPECT_EQ(colours[22], red);  // 23 April
  EXPECT_EQ(colours[21], std::nullopt);

  // A month text that is not a number yields an empty list instead of throwing.
  data.Aitolduguay = "ab";
  EXPECT_TRUE(DayListColours(data).empty());
}

}  // namespace
}  // namespace core
