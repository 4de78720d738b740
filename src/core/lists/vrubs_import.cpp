#include "core/lists/vrubs_import.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/tables/academic_titles.h"
#include "core/base/check_digits.h"
#include "core/base/lecturer_rules.h"
#include "core/tables/initial_loads.h"
#include "core/tables/lecturer_register.h"
#include "core/lists/initial_load_checks.h"
#include "core/master_data/master_data.h"
#include "core/base/number_text.h"
#include "core/base/record.h"
#include "core/base/table_walk.h"
#include "core/base/text_routines.h"
#include "store/table.h"
#include "support/text.h"

namespace core {

namespace {

// Lines of the export: grid rows 1 .. Rows() - 1.
int LineCount(const TextGrid& grid) { return std::max(0, grid.Rows() - 1); }

// The cursor of a table the import walked goes back to its row.
class CursorKept {
 public:
  explicit CursorKept(store::Table& table) : table_(table), bookmark_(table.GetBookmark()) {}
  ~CursorKept() {
    try {
      if (table_.Active() && table_.State() == store::TableState::Browse && table_.BookmarkValid(bookmark_))
        table_.GotoBookmark(bookmark_);
    } catch (...) {
      // The row went with a rollback; the table stays where the reload put it.
    }
  }
  CursorKept(const CursorKept&) = delete;
  CursorKept& operator=(const CursorKept&) = delete;

 private:
  store::Table& table_;
  store::Table::Bookmark bookmark_;
};

// One line per staff number, whatever the number of problems a lecturer has.
class ProblemLines {
 public:
  bool Add(const std::string& staff, std::string key, std::string message) {
    if (!listed_.insert(staff).second) return false;
    lines_.push_back({std::move(key), std::move(message)});
    return true;
  }
  bool Listed(const std::string& staff) const { return listed_.count(staff) != 0; }
  std::vector<CheckListLine> Take() { return std::move(lines_); }

 private:
  std::unordered_set<std::string> listed_;
  std::vector<CheckListLine> lines_;
};

void RequireFields(const store::Table& table, std::initializer_list<const char*> fields) {
  for (const char* f : fields) {
    if (!table.HasField(f))
      throw store::StoreError("Alan bulunamadı: " + std::string(f) + " (" + table.TableName() + ")");
  }
}

}  // namespace

int VrubsPersonCount(const TextGrid& grid) { return LineCount(grid); }

std::optional<std::string> CheckVrubsGrid(const TextGrid& grid, const std::string& path) {
  std::string header;
  for (int c = 0; c < kVrubsColumns; ++c) header += grid.At(0, c);
  if (grid.Columns() != kVrubsColumns || CutText(header, kBoundedTextLength) != kVrubsHeader) {
    return path + " dosyasının yapısı değişmiş, okunamaz";
  }
  if (LineCount(grid) < 1) return path + " dosyasında kimse yok";
  return std::nullopt;
}

std::optional<std::string> CheckVrubsExtent(const TextGrid& grid, const std::string& path) {
  if (grid.Rows() <= kVrubsShownRows && grid.Columns() <= kVrubsShownColumns) return std::nullopt;
  for (const TextGrid::CellView cell : grid.Cells()) {
    if (cell.row < kVrubsShownRows && cell.column < kVrubsShownColumns) continue;
    return path + " dosyası gösterilemez: " + SheetCellName(cell.row, cell.column) +
           " hücresinde bir değer var; program en çok " + SheetCellName(kVrubsShownRows - 1, kVrubsShownColumns - 1) +
           " hücresine kadar (" + std::to_string(kVrubsShownRows) + " satır, " + std::to_string(kVrubsShownColumns) +
           " sütun) gösterebilir. Bu hücreyi Excel'de silip dosyayı yeniden okutunuz";
  }
  return std::nullopt;
}

bool VrubsFileOfBudgetYear(const std::string& dateText, const std::string& budgetYear) {
  return dateText.find(budgetYear) != std::string::npos;
}

bool IsValidAcademicTitle(std::string_view title) {
  if (IsDrOgrUyesi(title)) return true;
  for (std::string_view accepted : {"Prof.", "Prof.Dr.", "Doç.Dr.", "Yrd.Doç.Dr.", "Öğr.Gör.", "Okutman"}) {
    if (title == accepted) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Lecturers

namespace {

struct Registered {
  store::Table::Bookmark bookmark = 0;
  std::string title, first, surname, identity;
};

constexpr std::size_t kNameWidth = 20;      // `Adi`, `Soyadi`
constexpr std::size_t kIdentityWidth = 11;  // `VergiKimlikNo`

}  // namespace

LecturerImportResult ImportLecturers(const TextGrid& grid, store::Table& hocalar, const ImportProgress& progress) {
  LecturerImportResult result;
  const int lines = LineCount(grid);
  ProgressScope bar(progress, lines);
  {
    ControlsFrozen frozen(hocalar);
    store::HookPaused restingScroll(hocalar.AfterScroll);
    CursorKept cursor(hocalar);
    try {
      RequireFields(hocalar, {"Sicilno", "Soyadi", "VergiKimlikNo", "Adi", "Unvani", "Banno", "Bankano",
                              "Neredengeliyor", "Kontrol"});
      hocalar.Post();  // a row the window left in edit belongs to the register before the run
      store::Transaction transaction(*hocalar.GetDatabase());

      // The staff number of every line, as the walk below reads it.
      std::vector<std::string> staffOfLine(static_cast<std::size_t>(lines) + 1);
      struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
      };
      std::unordered_set<std::string, TextHash, std::equal_to<>> exported;
      for (int r = 1; r <= lines; ++r) {
        staffOfLine[static_cast<std::size_t>(r)] = TurkishUpperCase(RemoveBlanks(grid.At(r, 0)));
        exported.insert(staffOfLine[static_cast<std::size_t>(r)]);
      }
      // Each staff number is looked up in this map, never by walking the
      // register; only the register rows of the export's staff numbers are
      // read into it, so a register many times the export's size costs a
      // look at each row's number and no more.
      std::unordered_map<std::string, Registered> registered;
      registered.reserve(exported.size());
      const std::size_t sicilno = hocalar.FieldIndex("Sicilno"), unvani = hocalar.FieldIndex("Unvani"),
                        adi = hocalar.FieldIndex("Adi"), soyadi = hocalar.FieldIndex("Soyadi"),
                        kimlik = hocalar.FieldIndex("VergiKimlikNo");
      const auto inExport = [&](std::string_view staff) { return exported.find(staff) != exported.end(); };
      for (const int row : hocalar.RowsWhere(sicilno, inExport)) {
        registered.emplace(hocalar.RowText(row, sicilno),
                           Registered{hocalar.RowBookmark(row), hocalar.RowText(row, unvani), hocalar.RowText(row, adi),
                                      hocalar.RowText(row, soyadi), hocalar.RowText(row, kimlik)});
      }

      ProblemLines problems;
      std::map<store::Table::Bookmark, std::string> marks;  // register records to mark
      std::string previous;
      for (int r = 1; r <= lines; ++r) {
        bar.Step(r - 1);
        const std::string& staff = staffOfLine[static_cast<std::size_t>(r)];
        if (staff == previous) continue;  // another course line of the lecturer just handled
        // Today's assistant professor, however the export spells the title, is
        // registered in the one form the register's width holds.
        const std::string title = StoredAcademicTitle(grid.At(r, 1));
        const std::string first = TurkishUpperCase(support::TrimUtf8(std::string(grid.At(r, 2))));
        const std::string surname = TurkishUpperCase(support::TrimUtf8(std::string(grid.At(r, 3))));
        const std::string identity = RemoveBlanks(grid.At(r, 4));
        const std::string key = staff + " (" + std::to_string(r) + ") " + title + " " + first + " " + surname;

        if (TextLength(staff) != 5) {
          problems.Add(staff, key, "HATA:VRÜBS dosyasındaki Sicil no hatalı, listeye eklenmedi");
          continue;
        }
        if (!IsValidAcademicTitle(title)) {
          problems.Add(staff, key, "UYARI:Unvan geçersiz, hocalara eklenmedi");
          continue;
        }
        if (!identity.empty() && !IdentityNumberHolds(identity)) {
          problems.Add(staff, key, "HATA:VRÜBS dosyasındaki kimlik no hatalı");
        }

        if (auto found = registered.find(staff); found != registered.end()) {
          const Registered& reg = found->second;
          std::string message;
          if (title != reg.title) {
            message = "HATA:VRÜBS dosyasındaki Unvanı farklı";
          } else if (first != reg.first || surname != reg.surname || identity != reg.identity) {
            message = "UYARI:VRÜBS ile Borvek2000 bilgileri farklı";
          }
          if (!message.empty() && problems.Add(staff, key, message)) marks[reg.bookmark] = message;
          previous = staff;
          continue;
        }

        // A name cut to fit would be registered as another person's.
        if (TextLength(first) > kNameWidth || TextLength(surname) > kNameWidth) {
          problems.Add(staff, key, "HATA:VRÜBS dosyasındaki ad veya soyad 20 karakterden uzun, hocalara eklenmedi");
          previous = staff;
          continue;
        }
        const std::string added = "UYARI:Bu kişi yeni eklendi, düzeltme gerekir";
        const bool listedBefore = problems.Listed(staff);
        try {
          hocalar.Append();
          hocalar.SetText("Sicilno", staff);
          hocalar.SetText("Unvani", title);
          hocalar.SetText("Adi", first);
          hocalar.SetText("Soyadi", surname);
          // An identity number that cannot be one is left for the clerk to type,
          // rather than stored cut; its line is already in the list.
          hocalar.SetText("VergiKimlikNo", TextLength(identity) <= kIdentityWidth ? identity : "");
          hocalar.SetText("Banno", "TR");
          hocalar.SetText("Bankano", "");
          hocalar.SetText("Neredengeliyor", "");
          hocalar.SetText("Kontrol", listedBefore ? std::string(kVerdictPassed) : added);
          hocalar.Post();
          ++result.added;
          registered.emplace(staff, Registered{hocalar.GetBookmark(), title, first, surname, identity});
          problems.Add(staff, key, added);
        } catch (const store::KeyViolation& e) {
          // A key of the file refuses this one record; the change goes on.
          // Any other failure of the file ends the run, rolled back whole.
          hocalar.Cancel();
          problems.Add(staff, key, "HATA:Hocalara eklenemedi: " + store::ErrorText(e));
        }
        previous = staff;
      }

      // The reported records are marked by going to each, not by a walk of
      // the whole register.
      for (const auto& [bookmark, message] : marks) {
        hocalar.GotoBookmark(bookmark);
        hocalar.Edit();
        hocalar.SetText("Kontrol", message);
        hocalar.Post();
      }
      transaction.Commit();
      result.lines = problems.Take();
      result.counts = CountCheckListLines(result.lines);
    } catch (const std::exception& e) {
      result = LecturerImportResult{};
      result.failure = store::ErrorText(e);
    }
  }
  result.registerRows = hocalar.Active() ? hocalar.RecordCount() : 0;
  return result;
}

// ---------------------------------------------------------------------------
// Initial loads

std::optional<LoadTarget> LoadTargetOfCode(std::string_view code) {
  static const std::pair<std::string_view, LoadTarget> kCodes[] = {
      {"NÖ_T", LoadTarget::TheoryPlain}, {"NÖ_TM", LoadTarget::TheorySurcharged},
      {"NÖ_P", LoadTarget::OtherPlain},  {"NÖ_PM", LoadTarget::OtherSurcharged},
      {"İÖ_T", LoadTarget::TheoryPlain}, {"İÖ_TM", LoadTarget::TheorySurcharged},
      {"İÖ_P", LoadTarget::OtherPlain},  {"İÖ_PM", LoadTarget::OtherSurcharged},
  };
  for (const auto& [text, target] : kCodes) {
    if (code == text) return target;
  }
  return std::nullopt;
}

std::string TeachingTypeLetter(const std::string& ogretimturu) {
  const std::string first = CharacterAt(ogretimturu, 0);
  if (first == "N") return "N";
  if (first == "I") return "İ";
  if (first == "Y") return "Y";
  return {};
}

namespace {

bool IsTheory(LoadTarget t) { return t == LoadTarget::TheoryPlain || t == LoadTarget::TheorySurcharged; }
bool IsSurcharged(LoadTarget t) { return t == LoadTarget::TheorySurcharged || t == LoadTarget::OtherSurcharged; }

std::string OverflowMessage(LoadTarget target) {
  return std::string("HATA:") + (IsTheory(target) ? "Teorik" : "Diğer") +
         (IsSurcharged(target) ? " zamlı" : " zamsız") + " yükü 9 saati aştı, dikkate alınmadı";
}

}  // namespace

std::vector<std::string> MergeWeekdayHours(Record& row, const std::array<std::string, 6>& dayCells, LoadTarget target) {
  std::vector<std::string> messages;
  for (int d = 1; d <= 6; ++d) {
    const std::string cell = RemoveBlanks(dayCells[static_cast<std::size_t>(d - 1)]);
    if (cell.empty()) continue;
    // The whole cell is the day's hours: "12" is twelve, not one, and "1.5"
    // is no number of hours at all.
    const std::optional<int> hours = ReadDigits(cell, 9, Blanks::Refused);
    if (!hours) {
      messages.push_back("HATA:" + std::string(WeekDayNames[static_cast<std::size_t>(d - 1)]) +
                         " günü saati okunamadı (" + cell + "), dikkate alınmadı");
      continue;
    }
    if (*hours > 9) {
      messages.push_back(OverflowMessage(target));
      continue;
    }
    const std::string field = IsTheory(target) ? WeeklyTheoryField(d) : WeeklyOtherField(d);
    const std::string cur = CutText(row.Get(field), 3);
    int plain = 0, surcharged = 0;
    if (!cur.empty() && ParseLoadPair(cur, plain, surcharged) != 0) {
      messages.push_back("HATA:" + std::string(WeekDayNames[static_cast<std::size_t>(d - 1)]) +
                         " günü yükü okunamadı (" + cur + "), dikkate alınmadı");
      continue;
    }
    if (!IsSurcharged(target)) {
      if (cur.empty()) {
        row.Set(field, std::to_string(*hours));
        continue;
      }
      const int z = plain + *hours;
      if (z > 9) {
        messages.push_back(OverflowMessage(target));  // the cell keeps what was merged so far
        continue;
      }
      row.Set(field, TextLength(cur) == 1 ? std::to_string(z) : std::to_string(z) + "+" + std::to_string(surcharged));
    } else {
      if (cur.empty()) {
        row.Set(field, "0+" + std::to_string(*hours));
        continue;
      }
      const int m = surcharged + *hours;
      if (m > 9) {
        messages.push_back(OverflowMessage(target));
        continue;
      }
      row.Set(field, std::to_string(plain) + "+" + std::to_string(m));
    }
  }
  return messages;
}

std::optional<std::string> CollapseSaturday(Record& row, const std::string& field) {
  const std::string cell = row.Get(field);
  if (TextLength(cell) != 3 || CharacterAt(cell, 1) != "+") return std::nullopt;
  int plain = 0, surcharged = 0;
  if (ParseLoadPair(cell, plain, surcharged) != 0) return std::nullopt;
  if (plain + surcharged > 9) {
    return std::string("HATA:Cumartesi ") + (field.rfind("T", 0) == 0 ? "teorik" : "diğer") +
           " yükü 9 saati aştı, zamlı ve zamsız ayrı bırakıldı";
  }
  row.Set(field, std::to_string(plain + surcharged));
  return std::nullopt;
}

namespace {

// A row of `ilkyükler` the run fills: one made now, or one an earlier run
// made and left marked.
struct LoadRow {
  Record record;
  store::Table::Bookmark bookmark = 0;  // 0 for a row to append
  std::string key;                      // problem-list key: Sicilno Adi Soyadi
  int line = 0;                         // the export line that made it, for the order of appends
};

}  // namespace

InitialLoadImportResult ImportInitialLoads(const TextGrid& grid, store::Table& ilkyukler, store::Table& hocalar,
                                           const Record& anaveriler, const ImportProgress& progress) {
  InitialLoadImportResult result;
  const int lines = LineCount(grid);
  const std::string letter = TeachingTypeLetter(anaveriler.Get("Ogretimturu"));
  // Each row is stored with the weekly totals and fees its check reads, so
  // that a check which only judges what is stored (the tax-base read) finds
  // it whole, as "Denetle" would have left it.
  const InitialLoadChecks weeklySum(anaveriler, RegisterLookup{});
  ProgressScope bar(progress, lines);
  {
    ControlsFrozen frozenLoads(ilkyukler);
    store::HookPaused restingLoadsScroll(ilkyukler.AfterScroll);
    ControlsFrozen frozenRegister(hocalar);
    store::HookPaused restingRegisterScroll(hocalar.AfterScroll);
    CursorKept registerCursor(hocalar);
    try {
      RequireFields(hocalar, {"Sicilno", "Adi", "Soyadi", "Unvani", "VergiKimlikNo", "Banno", "Bankano",
                              "Neredengeliyor", "iseBaslamaTarihi", "Kontrol"});
      RequireFields(ilkyukler, {"Sirano", "Sicilno", "Kontrol", "Matrahi", "T01", "D06"});
      ilkyukler.Post();
      store::Transaction transaction(*ilkyukler.GetDatabase());

      // Staff numbers of the lines that may count, so that only their register
      // records are read, in one pass.
      std::unordered_set<std::string> wanted;
      for (int r = 1; r <= lines; ++r) {
        const std::string code = TurkishUpperCase(RemoveBlanks(grid.At(r, 5)));
        if (!letter.empty() && CharacterAt(code, 0) == letter)
          wanted.insert(TurkishUpperCase(RemoveBlanks(grid.At(r, 0))));
      }
      std::unordered_map<std::string, Record> registered;
      for (hocalar.First(); !hocalar.Eof(); hocalar.Next()) {
        const std::string staff = hocalar.Text("Sicilno");
        if (wanted.count(staff) != 0) registered.emplace(staff, Record::FromTable(hocalar));
      }

      // The rows already there: those of an earlier run are merged into, the
      // others left alone.
      double lastKey = 0;
      std::unordered_map<std::string, LoadRow> rows;
      std::unordered_set<std::string> others;
      for (ilkyukler.First(); !ilkyukler.Eof(); ilkyukler.Next()) {
        lastKey = std::max(lastKey, ilkyukler.AsFloat("Sirano"));
        const std::string staff = ilkyukler.Text("Sicilno");
        if (ilkyukler.Text("Kontrol") == kImportMarker) {
          rows.emplace(staff, LoadRow{Record::FromTable(ilkyukler), ilkyukler.GetBookmark(), {}, 0});
        } else {
          others.insert(staff);
        }
      }

      ProblemLines problems;
      auto keyOf = [](const Record& hoca) {
        return hoca.Get("Sicilno") + " " + hoca.Get("Adi") + " " + hoca.Get("Soyadi");
      };
      for (int r = 1; r <= lines; ++r) {
        bar.Step(r - 1);
        const std::string code = TurkishUpperCase(RemoveBlanks(grid.At(r, 5)));
        if (letter.empty() || CharacterAt(code, 0) != letter) continue;
        const std::string staff = TurkishUpperCase(RemoveBlanks(grid.At(r, 0)));
        auto hoca = registered.find(staff);
        if (hoca == registered.end()) continue;
        if (others.count(staff) != 0) continue;
        const std::string key = keyOf(hoca->second);
        const std::optional<LoadTarget> target = LoadTargetOfCode(code);
        if (!target) {
          problems.Add(staff, key,
                       "UYARI:VRÜBS dosyasındaki veri tipi " + code + " tanınmadı, satırı dikkate alınmadı");
          continue;
        }
        auto row = rows.find(staff);
        if (row == rows.end()) {
          if (hoca->second.Get("Kontrol") != kVerdictPassed) {
            problems.Add(staff, key, "HATA:Borvek2000 deki Kimlik no, IBAN,... gibi bilgileri hatalı.");
          }
          Record made;
          CopyRegisterIdentity(hoca->second, made);
          ApplyBankanoDerivation(made);
          made.Set("Matrahi", "0.00");
          made.Set("Kontrol", kImportMarker);
          row = rows.emplace(staff, LoadRow{std::move(made), 0, key, r}).first;
        }
        std::array<std::string, 6> days;
        for (int d = 0; d < 6; ++d) days[static_cast<std::size_t>(d)] = grid.At(r, 7 + d);
        for (const std::string& message : MergeWeekdayHours(row->second.record, days, *target)) {
          problems.Add(staff, key, message);
        }
      }

      // Saturday hours are all paid with the surcharge: one number per cell.
      for (auto& [staff, row] : rows) {
        for (const char* field : {"T06", "D06"}) {
          if (auto message = CollapseSaturday(row.record, field)) {
            problems.Add(staff, row.key.empty() ? keyOf(row.record) : row.key, *message);
          }
        }
        (void)weeklySum.WeeklyLoadSum(row.record);
      }

      // Earlier rows written back in one pass; new rows appended in the order
      // of their first line, each with the next ordering key.
      bool anyEarlier = false;
      for (const auto& entry : rows) anyEarlier = anyEarlier || entry.second.bookmark != 0;
      if (anyEarlier) {
        std::unordered_map<store::Table::Bookmark, const LoadRow*> byBookmark;
        for (const auto& entry : rows) {
          if (entry.second.bookmark != 0) byBookmark.emplace(entry.second.bookmark, &entry.second);
        }
        for (ilkyukler.First(); !ilkyukler.Eof(); ilkyukler.Next()) {
          auto it = byBookmark.find(ilkyukler.GetBookmark());
          if (it == byBookmark.end()) continue;
          ilkyukler.Edit();
          it->second->record.WriteTo(ilkyukler);
          ilkyukler.Post();
        }
      }
      std::vector<LoadRow*> fresh;
      for (auto& entry : rows) {
        if (entry.second.bookmark == 0) fresh.push_back(&entry.second);
      }
      std::sort(fresh.begin(), fresh.end(), [](const LoadRow* a, const LoadRow* b) { return a->line < b->line; });
      for (LoadRow* row : fresh) {
        const std::string staff = row->record.Get("Sicilno");
        try {
          ilkyukler.Append();
          lastKey += 1;
          ilkyukler.SetFloat("Sirano", lastKey);
          row->record.WriteTo(ilkyukler);
          ilkyukler.Post();
          ++result.count;
        } catch (const store::KeyViolation& e) {
          // Only a key of the file refuses one row and lets the run go on;
          // any other failure of the file ends it, rolled back whole.
          ilkyukler.Cancel();
          lastKey -= 1;
          // Never silent: the lecturer is named with the reason, even when he
          // was listed already for his hours.
          result.lines.push_back({row->key, "HATA:İlk yük satırı yapılamadı: " + store::ErrorText(e)});
        }
      }
      transaction.Commit();
      std::vector<CheckListLine> listed = problems.Take();
      listed.insert(listed.end(), result.lines.begin(), result.lines.end());
      result.lines = std::move(listed);
      result.counts = CountCheckListLines(result.lines);
    } catch (const std::exception& e) {
      result = InitialLoadImportResult{};
      result.failure = store::ErrorText(e);
    }
  }
  if (ilkyukler.Active()) {
    ilkyukler.First();
    result.rows = ilkyukler.RecordCount();
  }
  return result;
}

}  // namespace core
