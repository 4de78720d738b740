/*
 * Drives one month of initial loads for the computation window. Open checks the load type, opens
 * `ilkyükler` filtered by the origin switches, reads the register, checks the signatory file and
 * holiday ranges, and builds the month's cells. RecalculateAll then computes, validates and
 * load-checks each row in memory and writes the changed fields back in one transaction. rows_ and
 * marks_ mirror the table's current order, one bookmark per row, and are re-read after a sort
 * change or a failed write. values_.ErrorFlag ends as 999 for a refused open, or as 1 for a failed
 * recalculation plus the number of error lines.
 */
#include "core/recalculation.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "core/amount.h"
#include "core/message_box.h"
#include "core/signatories.h"
#include "core/table_walk.h"
#include "core/text_routines.h"
#include "store/file_names.h"

namespace core {

namespace {

constexpr const char* kIlkyukler = "ilkyükler";
constexpr const char* kHocalarFile = "hocalar.mdb";
constexpr const char* kHocalar = "Hocalar";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Blanks and control characters off both ends, as the old string trim did.
std::string Trim(std::string_view text) {
  // Any byte up to the blank counts as blank. Through the unsigned char cast, bytes of multi-byte
  // characters lie above that and are kept.
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return std::string(text.substr(first, last - first));
}

// A "\r", a "\n" or a "\r\n" each end one line, so "a\r\nb" gives {"a","b"} and "a\r\rb" gives
// {"a","","b"}. A trailing terminator adds no empty line, and a final unterminated line is kept
// only when it is not empty.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

bool OriginSwitches::AllOn() const {
  return std::all_of(on.begin(), on.end(), [](bool b) { return b; });
}

// Builds one switch per kOrigins entry, in kOrigins order, from that entry's master-data field.
OriginSwitches OriginSwitchesOf(const Record& anaveriler) {
  OriginSwitches switches;
  for (std::size_t i = 0; i < kOrigins.size(); ++i) {
    switches.on[i] = SwitchOn(anaveriler.Get(std::string(kOrigins[i].field)));
  }
  return switches;
}

// An empty origin is always included. Otherwise OriginCodeIndex gives a 1-based position, where 0
// means unknown and excludes the row, and the switch at index-1 decides; e.g. 3 reads on[2].
bool OriginIncluded(const OriginSwitches& switches, std::string_view NeredenGeliyor) {
  if (NeredenGeliyor.empty()) return true;
  const int index = OriginCodeIndex(NeredenGeliyor);
  return index != 0 && switches.on[static_cast<std::size_t>(index - 1)];
}

// In an exam month a row with an empty `Sinavyuku` is dropped before its origin is even looked at.
bool LecturerRowIncluded(const OriginSwitches& switches, bool examMonth, std::string_view NeredenGeliyor,
                         std::string_view Sinavyuku) {
  if (examMonth && Sinavyuku.empty()) return false;
  return OriginIncluded(switches, NeredenGeliyor);
}

// Adds each switched-on origin's item text up to its "(".
std::string OriginCaption(const OriginSwitches& switches) {
  std::string caption = "Öğretim elemanları:";
  for (std::size_t i = 0; i < kOrigins.size(); ++i) {
    if (switches.on[i]) caption += " " + TextBefore(kOrigins[i].item, "(");
  }
  return caption;
}

// Matches the code written in parentheses inside an item text and returns the 0-based index of the
// first such item.
std::optional<int> OriginItemOf(std::string_view NeredenGeliyor) {
  if (NeredenGeliyor.empty()) return std::nullopt;
  const std::string marked = "(" + std::string(NeredenGeliyor) + ")";
  for (std::size_t i = 0; i < kOrigins.size(); ++i) {
    if (kOrigins[i].item.find(marked) != std::string_view::npos) return static_cast<int>(i);
  }
  return std::nullopt;
}

// Bracket k runs from Dilim(k-1) to Dilimk at Yuzdek, and bracket 1 starts at 0. For k=3 the line
// reads "3.vergi dilimi: " followed by Dilim2, "-", Dilim3, ", %" and Yuzde3.
std::vector<std::string> ConditionLines(const Record& a) {
  std::vector<std::string> lines = {
      "Memur katsayısı: " + a.Get("Memurkatsayisi"),
      "Damga vergisi: " + a.Get("Damgavergisi"),
      "Mesai dışı dersler Zam: %" + a.Get("Zam"),
      "1.vergi dilimi: 0-" + a.Get("Dilim1") + ", %" + a.Get("Yuzde1"),
  };
  for (int k = 2; k <= 6; ++k) {
    const std::string n = std::to_string(k);
    lines.push_back(n + ".vergi dilimi: " + a.Get("Dilim" + std::to_string(k - 1)) + "-" + a.Get("Dilim" + n) +
                    ", %" + a.Get("Yuzde" + n));
  }
  return lines;
}

HesaplaTexts HesaplaTextsOf(const Record& a, const MonthCalendar& calendar, std::string_view workDatabase) {
  HesaplaTexts t;
  // The caption takes the work database name up to ".mdb".
  t.windowCaption = kHesaplaCaption + TextBefore(workDatabase, ".mdb");
  t.universityFaculty = a.Get("Universiteadi") + " " + a.Get("Fakulteadi");
  t.monthName = calendar.AccrualMonthName;
  t.budgetYear = a.Get("Butceyili");
  t.loadLabel = a.Get("Ogretimturu") + " " + a.Get("YukTuru") + " Yükü";
  t.heading = CutText("YÜKSEKÖĞRETİM EK DERS ÜCRETİ ÇİZELGESİ: " + t.loadLabel + " " + t.budgetYear + " " +
                          t.monthName + " ayı yük bilgileri",
                      255);
  t.loadColumnHeading = a.Get("YukTuru") + " yükü/Ay Zamsız+Zamlı";
  return t;
}

// The signatory file's name is resolved case-blind inside the work folder. A path that is not a
// regular file, or that fails to open, costs one error and shows the name as written. The 0 or 1
// returned is added to fileErrorCount_ by Open.
int CheckHesaplaFiles(const std::string& workFolder, const Record& anaveriler) {
  const std::string written = workFolder + "/" + kSignatoryFileName;
  const std::string path = store::ResolveCaseBlind(written);
  std::error_code ec;
  std::ifstream file;
  if (std::filesystem::is_regular_file(std::filesystem::path(path), ec)) file.open(path, std::ios::binary);
  if (!file.is_open() || !file) {
    TurkishMessageBox(written + " dosyası bulunamadı", "HATA:", "TamamHata1");
    return 1;
  }
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Each of the three must stand on a line of its own: a name written twice
  // must not stand in for a missing one, and one person holding two of the
  // offices needs one line only.
  const std::array<std::string, 3> names = {anaveriler.Get("Itaamiri"), anaveriler.Get("Fakultesekreteri"),
                                            anaveriler.Get("Tahakkuksefi")};
  // A line counts for an office only when, once trimmed, it equals that office's name exactly.
  std::array<bool, 3> found{};
  for (const std::string& raw : SplitLines(SignatoryFileText(bytes))) {
    const std::string line = Trim(raw);
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (line == names[i]) found[i] = true;
    }
  }
  if (std::all_of(found.begin(), found.end(), [](bool b) { return b; })) return 0;
  // A single message names all three offices, whichever of them are missing.
  TurkishMessageBox(CutText(names[0] + " veya \r\r" + names[1] + " veya \r\r" + names[2] + "\r\r" + path +
                                " dosyasında bulunamadı",
                            255),
                    "HATA:", "TamamHata1");
  return 1;
}

// translucent, when given, is called with true before each box and with false after it. A file
// error or a set error flag refuses without asking; warnings ask; no warnings proceeds silently.
ReportRunDecision DecideReportRun(int fileErrorCount, int errorFlag, int warnings,
                                  const std::function<void(bool)>& translucent) {
  auto boxed = [&](const char* text, const char* title, const char* spec) {
    if (translucent) translucent(true);
    std::string answer = TurkishMessageBox(text, title, spec);
    if (translucent) translucent(false);
    return answer;
  };
  if (fileErrorCount != 0 || errorFlag != 0) {
    boxed(kReportRefused, "HATA:", "TamamHata1");
    return ReportRunDecision::Refused;
  }
  if (warnings > 0) {
    // Only "Evet" leads on: a box closed without an answer is taken as "Hayır".
    if (boxed(kReportWarningsQuestion, "SORU:", "EvetHayırSoru2") != "E") return ReportRunDecision::Declined;
  }
  return ReportRunDecision::Proceed;
}

// The base colour follows `Kontrol`'s first character: "H" is red, a day-record letter is green,
// anything else black. From accrual month 2 on, a base that does not read or is zero paints
// `Matrahi` red, and also the identity-to-bank columns when the row is still black. The header is
// blue only for a `Kontrol` of exactly ">".
RowPaint RowPaintOf(const Record& row, int accrualMonth) {
  RowPaint paint;
  const std::string& kontrol = row.Get("Kontrol");
  const std::string first = CharacterAt(kontrol, 0);
  PaintColour c = PaintColour::Black;
  if (first == "H") {
    c = PaintColour::Red;
  } else if (first == "B" || first == "G" || first == "R" || first == "T" || first == "İ") {
    c = PaintColour::Green;
  }
  paint.identity = c;
  paint.sicilToBank = PaintColour::Black;
  paint.matrahi = PaintColour::Black;
  if (accrualMonth > 1) {
    const auto base = Amount::Read(row.Get("Matrahi"));
    if (!base || base->IsZero()) {
      paint.matrahi = PaintColour::Red;
      if (c == PaintColour::Black) paint.sicilToBank = PaintColour::Red;
    }
  }
  // Red when the two texts are equal, which marks a fee that got no surcharge.
  paint.surchargedFee = row.Get("Ucretzamli") == row.Get("Ucret") ? PaintColour::Red : PaintColour::Black;
  paint.header = kontrol == ">" ? PaintColour::Blue : c;
  return paint;
}

std::string CurrentPersonText(const Record& row) {
  return row.Get("Unvani") + " " + row.Get("Adi") + " " + row.Get("Soyadi");
}

// Layout: indexes 0-6 hold the head fields, 7-37 hold T1..T31 (6+d), 38-68 hold D1..D31 (37+d),
// and 69-77 hold the tail, giving 7+31+31+9 = 78 fields.
const std::array<std::string, 78>& BoundFields() {
  static const std::array<std::string, 78> fields = [] {
    std::array<std::string, 78> f;
    const char* head[] = {"Kontrol", "Sicilno", "Adi", "Soyadi", "Unvani", "Bankano", "Matrahi"};
    for (int i = 0; i < 7; ++i) f[i] = head[i];
    for (int d = 1; d <= 31; ++d) {
      f[6 + d] = "T" + std::to_string(d);
      f[37 + d] = "D" + std::to_string(d);
    }
    const char* tail[] = {"Teoriktoplam", "Digertoplam",  "Ucret", "Ucretzamli",   "TeorikTutari",
                          "Digertutari",  "Ucrettoplami", "Banno", "VergiKimlikNo"};
    for (int i = 0; i < 9; ++i) f[69 + i] = tail[i];
    return f;
  }();
  return fields;
}

// month_ is prepared once without taxes; each RecalculateAll works on a copy with reportRun set
// for that call.
Recalculation::Recalculation(Setup setup, ProcessValues& values) : setup_(std::move(setup)), values_(values) {
  switches_ = OriginSwitchesOf(setup_.anaveriler);
  texts_ = HesaplaTextsOf(setup_.anaveriler, setup_.calendar, setup_.workDatabase);
  month_ = PrepareMonthComputation(setup_.anaveriler, setup_.calendar, false);
}

Recalculation::~Recalculation() = default;

bool Recalculation::ExamMonth() const { return setup_.anaveriler.Get("YukTuru") == kExamLoadType; }
bool Recalculation::LessonMonth() const { return setup_.anaveriler.Get("YukTuru") == kLessonLoadType; }

void Recalculation::Show(const std::string& text, const std::string& title, const std::string& spec) const {
  if (setup_.showMessages) TurkishMessageBox(text, title, spec);
}

// Only an exam month needs an exam week. A week of kind 0 shows the notices, sets ErrorFlag to 999
// and returns true.
bool Recalculation::ExamWeekMissingAtCreate() {
  if (!ExamMonth()) return false;
  CalendarNotices notices;
  const ExamWeek week = FindExamWeek(CalendarMasterDataFrom(setup_.anaveriler), notices);
  if (week.kind != 0) return false;
  if (setup_.showMessages) ShowCalendarMessages(notices);
  values_.ErrorFlag = 999;
  return true;
}

void Recalculation::ReadRegister() {
  // Cleared first, so that if opening throws, RecalculateAll falls back to the empty look-up. The
  // table is closed afterwards because the look-up keeps its own copies of the rows.
  register_ = nullptr;
  store::Table hocalar;
  hocalar.SetConnectionString(store::BuildConnectionString(setup_.workFolder, kHocalarFile));
  hocalar.SetTableName(kHocalar);
  hocalar.SetIndexFieldNames("Sicilno");
  hocalar.Open();
  register_ = RegisterLookupOf(hocalar);
  hocalar.Close();
}

// Rebuilds rows_ and marks_ side by side in the table's current order and filter, with controls
// frozen during the walk; the cursor ends on the first row.
void Recalculation::ReloadRows() {
  rows_.clear();
  marks_.clear();
  if (!table1_.Active()) return;
  rows_.reserve(static_cast<std::size_t>(std::max(0, table1_.RecordCount())));
  marks_.reserve(rows_.capacity());
  {
    const ControlsFrozen frozen(table1_);
    for (table1_.First(); !table1_.Eof(); table1_.Next()) {
      rows_.push_back(Record::FromTable(table1_));
      marks_.push_back(table1_.GetBookmark());
    }
  }
  table1_.First();
}

// Every piece of state is reset first, so a refused open leaves no rows from an earlier month.
// refuse sets ErrorFlag to 999 and a beep, and shows its text only when that text is not empty.
OpenReport Recalculation::Open() {
  OpenReport report;
  fileErrorCount_ = 0;
  orphans_.clear();
  problems_.Clear();
  rows_.clear();
  marks_.clear();
  auto refuse = [&](const std::string& text) {
    report.beep = true;
    values_.ErrorFlag = 999;
    if (!text.empty()) Show(text, "HATA:", "TamamHata1");
    return report;
  };

  // Any other load type would build the cells as for lessons, skip the day
  // records and pay the exam indicator: a month nobody asked for.
  if (!ExamMonth() && !LessonMonth()) {
    return refuse("Yük türü \"" + setup_.anaveriler.Get("YukTuru") + "\" okunamadı: \"" +
                  std::string(kLessonLoadType) + "\" veya \"" + kExamLoadType + "\" olmalıdır.");
  }

  try {
    table1_.Close();
    table1_.SetConnectionString(store::BuildConnectionString(setup_.workFolder, setup_.workDatabase));
    table1_.SetTableName(kIlkyukler);
    table1_.SetIndexFieldNames("Sirano");
    const OriginSwitches switches = switches_;
    const bool exam = ExamMonth();
    // The filter captures copies of the switches and the month kind, so it does not reach back
    // into this object.
    table1_.SetOnFilterRecord([switches, exam](const store::Table& t) {
      return LecturerRowIncluded(switches, exam, t.Text("NeredenGeliyor"), t.Text("Sinavyuku"));
    });
    table1_.SetFiltered(false);
    table1_.Open();
    // allRows is counted before the filter is switched on and activeRows after it.
    report.allRows = table1_.RecordCount();
    table1_.SetFiltered(true);
    report.activeRows = table1_.RecordCount();
    ReadRegister();
  } catch (const std::exception& failure) {
    return refuse(store::ErrorText(failure));
  }

  if (report.activeRows == 0) return refuse(kNobodyWithLoad);

  // Signatory and holiday-range errors add up, and any of them refuses the open after their own
  // messages were shown.
  fileErrorCount_ += CheckHesaplaFiles(setup_.workFolder, setup_.anaveriler);
  CalendarNotices notices;
  fileErrorCount_ += ValidateHolidayRanges(CalendarMasterDataFrom(setup_.anaveriler), notices);
  if (setup_.showMessages) ShowCalendarMessages(notices);
  if (fileErrorCount_ != 0) return refuse("");

  MonthBuildInput input;
  input.workFolder = setup_.workFolder;
  input.calendar = setup_.calendar;
  input.YukTuru = setup_.anaveriler.Get("YukTuru");
  input.Normal = SwitchOn(setup_.anaveriler.Get("Normal"));
  input.Ikinci = SwitchOn(setup_.anaveriler.Get("Ikinci"));
  input.Yazokulu = SwitchOn(setup_.anaveriler.Get("Yazokulu"));
  const OriginSwitches switches = switches_;
  input.includeOrigin = [switches](const std::string& origin) { return OriginIncluded(switches, origin); };
  input.fileErrorCount = fileErrorCount_;
  input.showMessages = setup_.showMessages;
  try {
    // When building throws, the rows are re-read so they match whatever the table now holds.
    report.build = BuildMonth(table1_, input);
  } catch (const std::exception& failure) {
    ReloadRows();
    return refuse(store::ErrorText(failure));
  }
  fileErrorCount_ = report.build.fileErrorCount;
  orphans_ = report.build.records.orphanLines;
  // Day-record problems are raised only in a lesson month, and only when records were applied.
  if (LessonMonth() && report.build.dayRecordsApplied && report.build.records.fileErrorCount != 0) {
    report.dayRecordProblems = true;
    report.beep = true;
  }
  ReloadRows();
  report.opened = true;
  return report;
}

RecalculationReport Recalculation::RecalculateAll(bool reportRun, const RecalculationProgress& progress) {
  RecalculationReport report;
  report.totalText = "HATA";
  problems_.Clear();
  values_.ErrorFlag = 0;
  // ErrorFlag is reset to 0 above and rebuilt from this run alone.
  MonthComputation month = month_;
  month.reportRun = reportRun;
  // Before the register was read (or when reading it failed) nobody is in it.
  const RegisterLookup lookup =
      register_ ? register_ : RegisterLookup([](const std::string&) -> std::optional<Record> { return std::nullopt; });

  // What the rows held when the loop began: the window lets events through
  // between rows, and a new sort order may re-read rows_ meanwhile.
  const std::vector<Record> before = rows_;
  const std::vector<store::Table::Bookmark> beforeMarks = marks_;
  // computed is the working copy; before keeps the loaded values so only changed fields are
  // written.
  std::vector<Record> computed = rows_;
  const int count = static_cast<int>(computed.size());
  // With no rows, begin is still called, with 0.
  if (progress.begin) progress.begin(std::max(0, count - 1));
  // The month total is summed in kuruş; a total that cannot be known (an
  // amount beyond what the files can carry) is shown as "HATA", never as a
  // wrong figure.
  std::optional<Amount> total = Amount();
  std::optional<std::size_t> failedAt;
  for (std::size_t i = 0; i < computed.size(); ++i) {
    if (progress.step) progress.step(static_cast<int>(i));
    Record& row = computed[i];
    // CalculateRow comes first because the checks read the hours and fee it writes. A row it
    // cannot compute ends the loop, and then nothing is written back.
    if (CalculateRow(row, month) != 0) {
      // The loop stops here; the row's line names it in the problem list, so
      // the clerk can go to it from there as from any other error.
      problems_.Set(row, kUnexplainedRowError);
      failedAt = i;
      break;
    }
    // ValidateRow must precede CheckRowLoads, which reads the `Kontrol` it leaves.
    ValidateRow(row, month, lookup);
    CheckRowLoads(row, month, problems_);
    const auto amount = Amount::Read(row.Get("Ucrettoplami"));
    try {
      // Once total is nothing, because of an unreadable amount or an overflow, it stays nothing
      // for the rest of the loop.
      total = total && amount ? std::optional(*total + *amount) : std::nullopt;
    } catch (const AmountOverflow&) {
      total.reset();
    }
  }

  // The rows are stored together or not at all: a month is never left half
  // recalculated in the file. Each table row takes the results of its own
  // row, found by its bookmark, in whatever order the table stands now; two
  // rows of one staff number each keep their own results.
  std::vector<Record> written;
  std::vector<store::Table::Bookmark> writtenMarks;
  if (!failedAt && table1_.Active()) {
    std::unordered_map<store::Table::Bookmark, std::size_t> byMark;
    for (std::size_t k = 0; k < beforeMarks.size(); ++k) byMark.emplace(beforeMarks[k], k);
    std::size_t i = 0;
    try {
      // Any disagreement in sizes, in bookmarks or in row counts throws before Commit, so the
      // transaction is never committed.
      if (beforeMarks.size() != before.size()) throw store::StoreError("Kayıt listesi değişmiş");
      store::Transaction transaction(*table1_.GetDatabase());
      {
        const ControlsFrozen frozen(table1_);
        written.reserve(computed.size());
        writtenMarks.reserve(computed.size());
        for (table1_.First(); !table1_.Eof(); table1_.Next()) {
          const auto found = byMark.find(table1_.GetBookmark());
          if (found == byMark.end() || written.size() >= computed.size()) {
            throw store::StoreError("Kayıt listesi değişmiş: " + table1_.Text("Sicilno"));
          }
          i = found->second;
          const Record& old = before[i];
          const Record& after = computed[i];
          bool changed = false;
          for (const auto& [field, value] : after.Fields()) {
            // Only fields that changed and exist in the table are set. Edit runs once per row, and
            // Post runs only for a row that was edited.
            if (value == old.Get(field) || !table1_.HasField(field)) continue;
            if (!changed) table1_.Edit();
            changed = true;
            table1_.SetText(field, value);
          }
          if (changed) table1_.Post();
          written.push_back(after);
          writtenMarks.push_back(found->first);
        }
        if (written.size() != computed.size()) throw store::StoreError("Kayıt listesi değişmiş");
      }
      transaction.Commit();
      table1_.First();
    } catch (const std::exception&) {
      // The failure points at the last row that was matched, or at 0, clamped to the last row of
      // computed.
      failedAt = std::min(i, computed.empty() ? 0 : computed.size() - 1);
    }
  }

  // On failure ErrorFlag becomes 1, the message names the row, and the rows are re-read from the
  // table.
  if (failedAt) {
    values_.ErrorFlag = 1;
    const Record& row = computed.empty() ? Record() : computed[*failedAt];
    Show(CutText(row.Get("Sicilno") + " " + row.Get("Unvani") + " " + row.Get("Adi") + " " + row.Get("Soyadi") +
                     "\r\r" + kUnexplainedFailure,
                 255),
         "HATA:", "TamamHata1");
    report.failed = true;
    ReloadRows();
  } else if (table1_.Active()) {
    // On success the rows take the table's order as written, together with their bookmarks.
    rows_ = std::move(written);
    marks_ = std::move(writtenMarks);
  } else {
    rows_ = std::move(computed);
  }
  if (progress.end) progress.end();

  const CheckListCounts counts = problems_.Counts();
  report.errors = counts.errors;
  report.warnings = counts.warnings;
  if (counts.errors + counts.warnings > 0) report.beep = true;
  // Error lines add to ErrorFlag. The total replaces "HATA" only when the flag is 0 and the sum is
  // known.
  values_.ErrorFlag += counts.errors;
  if (values_.ErrorFlag == 0 && total) {
    report.totalText = total->Text();
    report.totalIsError = false;
  }
  return report;
}

ReportRunReport Recalculation::ReportRun(const RecalculationProgress& progress,
                                         const std::function<void(bool)>& translucent) {
  ReportRunReport report;
  // Sort order 0 is selected first (a no-op when it is already current), then the month is
  // recalculated with taxes and the decision taken.
  SelectSortOrder(0);
  report.recalculation = RecalculateAll(true, progress);
  report.decision = DecideReportRun(fileErrorCount_, values_.ErrorFlag, report.recalculation.warnings, translucent);
  return report;
}

void Recalculation::Close() {
  table1_.Close();
  rows_.clear();
  marks_.clear();
}

void Recalculation::SelectSortOrder(int item) {
  // An out-of-range item or the current item is ignored; with an open table the rows are re-read
  // in the new order.
  if (item < 0 || item >= static_cast<int>(kSortFields.size()) || item == sortItem_) return;
  sortItem_ = item;
  if (!table1_.Active()) return;
  table1_.SetIndexFieldNames(std::string(kSortFields[static_cast<std::size_t>(item)]));
  ReloadRows();
}

std::optional<int> Recalculation::FindSurname(const std::string& text) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return std::nullopt;
  // The trimmed text is Turkish upper-cased and kept in SearchedSurname. The result is the first
  // row, in the current order, whose `Soyadi` begins with it.
  values_.SearchedSurname = TurkishUpperCase(trimmed, 25);
  const std::string& wanted = values_.SearchedSurname.str();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (StartsWith(rows_[i].Get("Soyadi"), wanted)) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::optional<int> Recalculation::RowOfProblemKey(const std::string& key) const {
  // The staff number taken from the key is upper-cased and compared exactly with `Sicilno`; the
  // first matching row wins.
  const std::string sicilno = TurkishUpperCase(StaffNumberOfKey(key));
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].Get("Sicilno") == sicilno) return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace core
