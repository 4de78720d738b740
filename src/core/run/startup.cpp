#include "core/run/startup.h"

#include <climits>
#include <exception>
#include <stdexcept>
#include <filesystem>
#include <system_error>

#include "core/base/date_routines.h"
#include "core/base/message_box.h"
#include "core/base/number_text.h"
#include "core/files/program_home.h"
#include "core/base/record.h"
#include "core/base/schema.h"
#include "core/base/text_routines.h"
#include "core/run/working_files.h"
#include "store/file_names.h"

namespace core {

namespace {

void OpenOn(store::Table& table, const std::string& folder, const std::string& file, const char* tableName) {
  table.Close();
  table.SetConnectionString(store::BuildConnectionString(folder, file));
  table.SetTableName(tableName);
  // A file without a column the program reads (an empty budget year would
  // follow) is refused by name when it opens.
  const bool lecturerRows = std::string_view(tableName) == kIlkyuklerTable;
  const store::TableDef def = lecturerRows ? IlkyuklerTableDef() : AnaveriTableDef();
  table.SetRequiredFields(store::FieldNames(def));
  // The main window only counts the lecturer rows, at every activation: they
  // are read when a window first looks at them, so the start does not grow
  // with the faculty.
  table.SetRowsReadWhenNeeded(lecturerRows);
  table.Open();
}

// The month and year the day names are built for; an unreadable one gives an
// empty calendar, and the accrual month's own check reports it.
int NumberOr0(const std::string& text) {
  const auto value = ReadInteger(RemoveBlanks(text));
  return value && *value >= INT_MIN && *value <= INT_MAX ? static_cast<int>(*value) : 0;
}

void ApplyNotices(const CalendarNotices& notices, ProcessValues& values) {
  ShowCalendarMessages(notices);
  if (notices.errorFlag != 0) values.ErrorFlag = notices.errorFlag;
}

}  // namespace

SharedTables& MainTables() {
  static SharedTables tables;
  return tables;
}

MonthCalendar& AccrualCalendar() {
  static MonthCalendar calendar;
  return calendar;
}

int OpenWorkingDatabase(SharedTables& tables, ProcessValues& values, const std::string& programHome) {
  const std::string folder = values.WorkFolder;
  const std::string file = values.WorkDatabase;
  // An empty folder or name is no file at all: opening it would try "/" or
  // the folder itself, and the message would name neither.
  const bool recorded = !folder.empty() && !file.empty();
  const std::string failedPath = folder + "/" + file;
  std::string reason;
  try {
    if (tables.Table2.Active()) {
      // Pending edits (today's date among them) belong to the file being left.
      tables.Table2.Edit();
      tables.Table2.Post();
    }
    if (recorded) {
      // Both tables open before anything is written: a file without its
      // initial-load table is left as it was, not stamped and then abandoned.
      OpenOn(tables.Table2, folder, file, kAnaverilerTable);
      OpenOn(tables.Table1, folder, file, kIlkyuklerTable);
      tables.Table1.SetIndexFieldNames("Sirano");
      tables.Table2.First();
      tables.Table2.Edit();
      tables.Table2.SetText("Yol", folder);
      tables.Table2.SetText("Veritabani", file);
      tables.Table2.Post();
      return 0;
    }
  } catch (const std::exception& failure) {
    reason = store::ErrorText(failure);
  }
  tables.Table2.Close();
  tables.Table1.Close();
  const std::string fallbackFolder = WorkFolderOf(programHome);
  const std::string fallbackPath = store::ResolveCaseBlind(fallbackFolder + "/" + kFallbackDatabase);
  std::error_code ec;
  const std::string resolvedFailed = recorded ? store::ResolveCaseBlind(failedPath) : std::string();
  const bool failedExists = recorded && std::filesystem::is_regular_file(resolvedFailed, ec);
  if (failedExists && std::filesystem::equivalent(resolvedFailed, fallbackPath, ec) && !ec) {
    // Falling back onto the file that just failed would only fail again, and
    // tell the clerk he now works in the file he could not open.
    throw std::runtime_error(failedPath + " dosyası açılamadı.\r" + reason +
                             "\rBu dosya programın yedek çalışma dosyası olduğu için program başlatılamıyor.");
  }
  values.WorkFolder = fallbackFolder;
  values.WorkDatabase = kFallbackDatabase;
  const std::string inUse = values.WorkFolder.str() + "/" + values.WorkDatabase.str();
  try {
    OpenOn(tables.Table2, values.WorkFolder, values.WorkDatabase, kAnaverilerTable);
    tables.Table2.First();
    OpenOn(tables.Table1, values.WorkFolder, values.WorkDatabase, kIlkyuklerTable);
    tables.Table1.SetIndexFieldNames("Sirano");
  } catch (const std::exception& failure) {
    tables.Table2.Close();
    tables.Table1.Close();
    throw std::runtime_error(inUse + " dosyası açılamadı.\r" + store::ErrorText(failure));
  }
  // The clerk must know which file he computes in, and why not in his own.
  std::string what = "Kayıtlı çalışma dosyası yok.";
  if (recorded) {
    what = failedPath + " dosyası açılamadı.";
    if (failedExists && !reason.empty()) what += "\r" + reason;
  }
  TurkishMessageBox(what + "\r\r" + "Şimdi " + inUse + " dosyası ile çalışıyorsunuz.", "UYARI:", "TamamUyarı1");
  return 1;
}

CalendarMasterData MasterDataOf(const store::Table& anaveriler) {
  return CalendarMasterDataFrom(Record::FromTable(anaveriler));
}

CalendarStatus RebuildAccrualCalendar(const SharedTables& tables, ProcessValues& values, MonthCalendar& calendar) {
  CalendarBuild build = ComputeAccrualMonth(MasterDataOf(tables.Table2));
  calendar = build.calendar;
  ApplyNotices(build.notices, values);
  return build.status;
}

bool ExamWeekMissing(const SharedTables& tables) {
  const CalendarMasterData data = MasterDataOf(tables.Table2);
  if (data.YukTuru != kExamLoadType) return false;
  CalendarNotices notices;
  const ExamWeek week = FindExamWeek(data, notices);
  ShowCalendarMessages(notices);
  return week.kind == 0;
}

StartupReport RunStartup(const std::string& programHome, SharedTables& tables, ProcessValues& values,
                         MonthCalendar& calendar) {
  StartupReport report;
  const std::string workFolder = WorkFolderOf(programHome);
  // A cut path would name another folder: refuse a home too long to remember.
  if (const std::string refusal = CheckPathFits(workFolder, decltype(values.WorkFolder)::kWidth); !refusal.empty()) {
    report.status = StartupStatus::Failed;
    report.failure = refusal;
    return report;
  }
  try {
    report.homePrepared = PrepareProgramHome(programHome) == HomePreparation::Prepared;
    values.ProgramFolder = programHome;
    tables.Table2.Close();
    values.WorkFolder = workFolder;
    if (!CheckRequiredDataFiles(workFolder)) {
      TurkishMessageBox("BORVEK2000 programı durdurulacak", "HATA:", "TamamHata1");
      report.status = StartupStatus::MissingRequiredFile;
      return report;
    }
    // What a run killed while it made a month file left, before the files
    // are listed or archived.
    RemoveLeftoverTemporaries(workFolder);
    values.WorkDatabase = kStartupDatabase;
    const StartupPointer pointer = ReadStartupPointer(workFolder);
    const std::string database = TurkishLowerCase(pointer.Veritabani);
    std::string refusal = CheckPathFits(pointer.Yol, decltype(values.WorkFolder)::kWidth);
    if (refusal.empty()) refusal = CheckPathFits(database, decltype(values.WorkDatabase)::kWidth);
    // The pointer is a file's like any other: it may not lead the program to
    // work in a folder outside the working folder.
    if (refusal.empty() && !pointer.Yol.empty()) refusal = store::OutsideFolderReason(pointer.Yol, workFolder);
    if (refusal.empty() && !pointer.Yol.empty() && !database.empty()) {
      refusal = store::OutsideFolderReason(pointer.Yol + "/" + database, workFolder);
    }
    if (refusal.empty()) {
      values.WorkFolder = pointer.Yol;
      values.WorkDatabase = database;
    } else {
      TurkishMessageBox(refusal, "HATA:", "TamamHata1");
      values.WorkFolder = workFolder;
      values.WorkDatabase = "";
    }
    tables.Table2.Close();
    tables.Table1.Close();
    values.ErrorFlag = OpenWorkingDatabase(tables, values, programHome);
    report.calendar = RebuildAccrualCalendar(tables, values, calendar);
    values.SearchedSurname = tables.Table2.Text("ArananSoyadi");
  } catch (const std::exception& failure) {
    report.status = StartupStatus::Failed;
    report.failure = store::ErrorText(failure);
  }
  return report;
}

void ActivateMainRecord(SharedTables& tables, ProcessValues& values) {
  if (!tables.Table2.Active() || tables.Table2.IsEmpty()) return;
  std::string monthName;
  int days = 0;
  BuildMonthDayNames(NumberOr0(tables.Table2.Text("Aitolduguay")), NumberOr0(tables.Table2.Text("Butceyili")),
                     monthName, days);
  (void)values;
  TodayParts today;
  GetTodayParts(today);
  tables.Table2.Edit();
  tables.Table2.SetText("Gun", std::to_string(today.day));
  tables.Table2.SetText("Ay", std::to_string(today.month));
  tables.Table2.SetText("Yil", std::to_string(today.year));
  tables.Table2.SetText("Tarih", today.dateText);
  tables.Table2.SetText("Gunadi", today.dayName);
}

StatusBarTexts ReadStatusBarTexts(SharedTables& tables, const MonthCalendar& calendar, StatusBarCount count) {
  StatusBarTexts texts;
  texts.monthName = calendar.AccrualMonthName;
  texts.yearText = calendar.BudgetYearText;
  if (tables.Table2.Active()) {
    const std::string file = tables.Table2.Text("Veritabani");
    texts.fileName = file.substr(0, file.find(".mdb"));
  }
  if (tables.Table1.Active()) {
    if (count == StatusBarCount::Reopened) {
      tables.Table1.Close();
      tables.Table1.Open();
    }
    texts.rowCount = std::to_string(tables.Table1.RecordCount());
  }
  return texts;
}

std::string RememberWorkingFile(SharedTables& tables, const ProcessValues& values, const std::string& programHome) {
  try {
    tables.Table1.Close();
    tables.Table2.Close();
    WriteStartupPointer(WorkFolderOf(programHome), {values.WorkFolder, values.WorkDatabase});
    return {};
  } catch (const std::exception& failure) {
    return store::ErrorText(failure);
  }
}

std::string NotRememberedMessage(const std::string& failure) {
  return "Çalışılan dosya sonraki açılış için kaydedilemedi.\r\r" + failure;
}

}  // namespace core
