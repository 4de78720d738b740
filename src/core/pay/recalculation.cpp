#include "core/pay/recalculation.h"

#include <algorithm>
#include <unordered_map>

#include "core/base/amount.h"
#include "core/base/message_box.h"
#include "core/base/schema.h"
#include "core/base/table_walk.h"
#include "core/base/text_routines.h"
#include "support/text.h"

namespace core {

namespace {

constexpr const char* kIlkyukler = "ilkyükler";
constexpr const char* kHocalarFile = "hocalar.mdb";
constexpr const char* kHocalar = "Hocalar";

}  // namespace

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
  register_ = nullptr;
  store::Table hocalar;
  hocalar.SetConnectionString(store::BuildConnectionString(setup_.workFolder, kHocalarFile));
  hocalar.SetTableName(kHocalar);
  hocalar.SetRequiredFields(store::FieldNames(HocalarTableDef()));
  hocalar.SetIndexFieldNames("Sicilno");
  hocalar.Open();
  register_ = RegisterLookupOf(hocalar);
  hocalar.Close();
}

std::vector<LecturerWarning> Recalculation::LeftOutByOrigin() {
  std::vector<LecturerWarning> leftOut;
  const ControlsFrozen frozen(table1_);
  for (table1_.First(); !table1_.Eof(); table1_.Next()) {
    if (OriginIncluded(switches_, table1_.Text("NeredenGeliyor"))) continue;
    if (auto warning = OriginLeftOutWarning(Record::FromTable(table1_), switches_, ExamMonth())) {
      leftOut.push_back(std::move(*warning));
    }
  }
  return leftOut;
}

void Recalculation::ReloadRows() {
  rows_.clear();
  marks_.clear();
  if (!table1_.Active()) return;
  rows_.reserve(static_cast<std::size_t>(std::max(0, table1_.RecordCount())));
  marks_.reserve(rows_.capacity());
  {
    const ControlsFrozen frozen(table1_);
    const auto layout = RecordLayout::Of(table1_);
    for (table1_.First(); !table1_.Eof(); table1_.Next()) {
      rows_.push_back(Record::FromTable(table1_, layout));
      marks_.push_back(table1_.GetBookmark());
    }
  }
  table1_.First();
}

OpenReport Recalculation::Open() {
  OpenReport report;
  fileErrorCount_ = 0;
  orphans_.clear();
  standingWarnings_.clear();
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
    return refuse("Yük türü \"" + setup_.anaveriler.Get("YukTuru") + "\" okunamadı: \"" + std::string(kLessonLoadType) +
                  "\" veya \"" + kExamLoadType + "\" olmalıdır.");
  }

  try {
    table1_.Close();
    table1_.SetConnectionString(store::BuildConnectionString(setup_.workFolder, setup_.workDatabase));
    table1_.SetTableName(kIlkyukler);
    // A file missing a column the month is read or written through is refused
    // here, by name, instead of failing every row.
    table1_.SetRequiredFields(store::FieldNames(IlkyuklerTableDef()));
    table1_.SetIndexFieldNames("Sirano");
    const OriginSwitches switches = switches_;
    const bool exam = ExamMonth();
    table1_.SetOnFilterRecord([switches, exam](const store::Table& t) {
      return LecturerRowIncluded(switches, exam, t.Text("NeredenGeliyor"), t.Text("Sinavyuku"));
    });
    table1_.SetFiltered(false);
    table1_.Open();
    report.allRows = table1_.RecordCount();
    standingWarnings_ = LeftOutByOrigin();
    table1_.SetFiltered(true);
    report.activeRows = table1_.RecordCount();
    ReadRegister();
  } catch (const std::exception& failure) {
    return refuse(store::ErrorText(failure));
  }

  if (report.activeRows == 0) return refuse(NobodyWithLoadText(standingWarnings_));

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
    report.build = BuildMonth(table1_, input);
  } catch (const std::exception& failure) {
    ReloadRows();
    return refuse(store::ErrorText(failure));
  }
  fileErrorCount_ = report.build.fileErrorCount;
  orphans_ = report.build.records.orphanLines;
  standingWarnings_.insert(standingWarnings_.end(), report.build.unappliedDayRecords.begin(),
                           report.build.unappliedDayRecords.end());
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
  MonthComputation month = month_;
  month.reportRun = reportRun;
  // Before the register was read (or when reading it failed) nobody is in it.
  const RegisterLookup lookup =
      register_ ? register_ : RegisterLookup([](const std::string&) -> std::optional<Record> { return std::nullopt; });

  // What the rows held when the loop began: the window lets events through
  // between rows, and a new sort order may re-read rows_ meanwhile.
  const std::vector<store::Table::Bookmark> beforeMarks = marks_;
  std::vector<Record> computed = rows_;
  const int count = static_cast<int>(computed.size());
  std::optional<ProgressScope> bar(std::in_place, progress, std::max(0, count - 1));
  // The month total is summed in kuruş; a total that cannot be known (an
  // amount beyond what the files can carry) is shown as "HATA", never as a
  // wrong figure.
  std::optional<Amount> total = Amount();
  std::optional<std::size_t> failedAt;
  RowFailure failure;
  for (std::size_t i = 0; i < computed.size(); ++i) {
    bar->Step(static_cast<int>(i));
    Record& row = computed[i];
    if (CalculateRow(row, month, &failure) != 0) {
      failedAt = i;
      break;
    }
    ValidateRow(row, month, lookup);
    CheckRowLoads(row, month, problems_);
    const auto amount = Amount::Read(row.Get("Ucrettoplami"));
    try {
      total = total && amount ? std::optional(*total + *amount) : std::nullopt;
    } catch (const AmountOverflow&) {
      total.reset();
    }
  }

  // The rows are stored together or not at all: a month is never left half
  // recalculated in the file. Each table row takes the results of its own
  // row, found by its bookmark, in whatever order the table stands now; two
  // rows of one staff number each keep their own results. Only the fields
  // that differ from what the file holds are written.
  std::vector<Record> written;
  std::vector<store::Table::Bookmark> writtenMarks;
  // A failure of the file itself (full disk, locked or read-only file) is
  // told in its own words; no lecturer is to blame for it.
  std::optional<std::string> storeFailure;
  if (!failedAt && table1_.Active()) {
    std::unordered_map<store::Table::Bookmark, std::size_t> byMark;
    for (std::size_t k = 0; k < beforeMarks.size(); ++k) byMark.emplace(beforeMarks[k], k);
    try {
      if (beforeMarks.size() != computed.size()) throw store::StoreError("Kayıt listesi değişmiş");
      store::Transaction transaction(*table1_.GetDatabase());
      {
        const ControlsFrozen frozen(table1_);
        written.reserve(computed.size());
        writtenMarks.reserve(computed.size());
        // A row read from the table holds its fields where the table does;
        // any other is written field by field through the names.
        const auto& fields = table1_.Fields();
        const RecordLayout* checked = nullptr;
        bool tableOrder = false;
        std::vector<std::size_t> differing;
        for (table1_.First(); !table1_.Eof(); table1_.Next()) {
          const auto found = byMark.find(table1_.GetBookmark());
          if (found == byMark.end() || written.size() >= computed.size()) {
            throw store::StoreError("Kayıt listesi değişmiş: " + table1_.Text("Sicilno"));
          }
          Record& after = computed[found->second];
          if (after.Layout() != checked) {
            checked = after.Layout();
            tableOrder = checked != nullptr && checked->Size() == fields.size();
            for (std::size_t p = 0; tableOrder && p < fields.size(); ++p) {
              tableOrder = checked->Name(p) == fields[p].name;
            }
          }
          bool changed = false;
          if (tableOrder) {
            table1_.FieldsDiffering(after.Texts(), differing);
            for (const std::size_t at : differing) {
              if (!changed) table1_.Edit();
              changed = true;
              table1_.SetText(at, after.At(at));
            }
          } else {
            for (std::size_t p = 0; p < after.Size(); ++p) {
              const std::string& name = after.Layout()->Name(p);
              if (!table1_.HasField(name)) continue;
              const std::size_t at = table1_.FieldIndex(name);
              const std::string& value = after.At(p);
              if (table1_.Holds(at, value)) continue;
              if (!changed) table1_.Edit();
              changed = true;
              table1_.SetText(at, value);
            }
          }
          if (changed) table1_.Post();
          written.push_back(std::move(after));
          writtenMarks.push_back(found->first);
        }
        if (written.size() != computed.size()) throw store::StoreError("Kayıt listesi değişmiş");
      }
      transaction.Commit();
      table1_.First();
    } catch (const std::exception& e) {
      storeFailure = store::ErrorText(e);
    }
  }

  if (failedAt) {
    // Only the verdict of the row that stopped the loop is stored: the grid,
    // the problem list and the file then say the same, and the rows computed
    // before it are given up with the rest of the month.
    const Record& row = computed[*failedAt];
    const std::string line = RowFailureLine(failure, setup_.calendar);
    problems_.Clear();
    problems_.Set(row, line);
    Show(CutText(StaffAndPersonText(row) + "\r\r" + kUnexplainedFailure, 255), "HATA:", "TamamHata1");
    if (table1_.Active() && *failedAt < beforeMarks.size()) {
      try {
        StoreVerdict(beforeMarks[*failedAt], line);
      } catch (const std::exception& e) {
        storeFailure = store::ErrorText(e);
      }
    }
  }
  if (storeFailure) {
    // Nothing of this run reached the file, so nothing of it is listed.
    problems_.Clear();
    Show(*storeFailure, "HATA:", "TamamHata1");
  }
  if (failedAt || storeFailure) {
    values_.ErrorFlag = 1;
    report.failed = true;
    ReloadRows();
  } else if (table1_.Active()) {
    rows_ = std::move(written);
    marks_ = std::move(writtenMarks);
  } else {
    rows_ = std::move(computed);
  }
  bar.reset();
  if (!report.failed) {
    // A row's own line says more than the warning, and an error must not give way to it.
    for (const LecturerWarning& warning : standingWarnings_) {
      if (problems_.Find(warning.who.Get("Sicilno")) == nullptr) problems_.Set(warning.who, warning.message);
    }
  }

  const CheckListCounts counts = problems_.Counts();
  report.errors = counts.errors;
  report.warnings = counts.warnings;
  if (counts.errors + counts.warnings > 0) report.beep = true;
  values_.ErrorFlag += counts.errors;
  if (values_.ErrorFlag == 0 && total) {
    report.totalText = total->Text();
    report.totalIsError = false;
  }
  return report;
}

void Recalculation::StoreVerdict(store::Table::Bookmark mark, const std::string& kontrol) {
  store::Transaction transaction(*table1_.GetDatabase());
  {
    const ControlsFrozen frozen(table1_);
    table1_.GotoBookmark(mark);
    table1_.Edit();
    table1_.SetText("Kontrol", kontrol);
    table1_.Post();
  }
  transaction.Commit();
}

ReportRunReport Recalculation::ReportRun(const RecalculationProgress& progress,
                                         const std::function<void(bool)>& translucent,
                                         const std::function<void(const RecalculationReport&)>& recalculated) {
  ReportRunReport report;
  SelectSortOrder(0);
  report.recalculation = RecalculateAll(true, progress);
  if (recalculated) recalculated(report.recalculation);
  report.decision = DecideReportRun(fileErrorCount_, values_.ErrorFlag, report.recalculation.warnings, translucent);
  return report;
}

void Recalculation::Close() {
  table1_.Close();
  rows_.clear();
  marks_.clear();
}

void Recalculation::SelectSortOrder(int item) {
  if (item < 0 || item >= static_cast<int>(kSortFields.size()) || item == sortItem_) return;
  sortItem_ = item;
  if (!table1_.Active()) return;
  table1_.SetIndexFieldNames(std::string(kSortFields[static_cast<std::size_t>(item)]));
  ReloadRows();
}

std::optional<int> Recalculation::FindSurname(const std::string& text) {
  const std::string trimmed = support::TrimUtf8(text);
  if (trimmed.empty()) return std::nullopt;
  values_.SearchedSurname = TurkishUpperCase(trimmed, 25);
  const std::string& wanted = values_.SearchedSurname.str();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].Get("Soyadi").starts_with(wanted)) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::optional<int> Recalculation::RowOfProblemKey(const std::string& key) const {
  const std::string sicilno = TurkishUpperCase(StaffNumberOfKey(key));
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].Get("Sicilno") == sicilno) return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace core
