#include "core/pay/month_omissions.h"

#include "core/base/number_text.h"
#include "core/base/text_routines.h"
#include "core/pay/hesapla_texts.h"
#include "core/pay/row_checks.h"

namespace core {

namespace {

// A message box names at most this many lecturers, and how many more there are.
constexpr std::size_t kNamesShown = 10;

std::string NamesText(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i) text += "\r" + names[i];
  if (names.size() > kNamesShown) text += "\r... ve " + std::to_string(names.size() - kNamesShown) + " kişi daha";
  return text;
}

Record WhoOf(const Record& row) {
  return Record{{"Sicilno", row.Get("Sicilno")}, {"Adi", row.Get("Adi")}, {"Soyadi", row.Get("Soyadi")}};
}

}  // namespace

std::string LecturerWarning::Key() const { return who.Get("Sicilno") + " " + who.Get("Adi") + " " + who.Get("Soyadi"); }

bool HasLoadThisMonth(const Record& row, bool examMonth) {
  if (examMonth) {
    const std::string& examLoad = row.Get("Sinavyuku");
    if (examLoad.empty()) return false;
    const auto hours = ReadDigits(examLoad);
    return !hours || *hours > 0;
  }
  return WeeklyLoadSum(row) != 0;
}

std::optional<LecturerWarning> OriginLeftOutWarning(const Record& row, const OriginSwitches& switches,
                                                    bool examMonth) {
  const std::string& origin = row.Get("NeredenGeliyor");
  if (OriginIncluded(switches, origin) || !HasLoadThisMonth(row, examMonth)) return std::nullopt;
  if (OriginCodeIndex(origin) == 0) {
    return LecturerWarning{WhoOf(row), "UYARI:Yükü var, fakat nereden geldiği (" + origin +
                                           ") tanınmadığından bu ay ödenmiyor"};
  }
  return LecturerWarning{WhoOf(row), "UYARI:Yükü var, fakat ana verilerde " + origin +
                                         " seçili olmadığından bu ay ödenmiyor"};
}

std::string NobodyWithLoadText(const std::vector<LecturerWarning>& leftOut) {
  if (leftOut.empty()) return kNobodyWithLoad;
  std::vector<std::string> names;
  for (const LecturerWarning& w : leftOut) names.push_back(w.Key());
  return std::string(kNobodyWithLoad) +
         "\r\rYükü olan " + std::to_string(leftOut.size()) +
         " kişi, \"-Ana veriler\" düğmesiyle açılan pencerenin \"Ücreti ödenecek öğretim elemanları\" "
         "seçimlerinin dışında kaldı:" +
         NamesText(names);
}

}  // namespace core
