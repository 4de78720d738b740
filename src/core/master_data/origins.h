// Where a lecturer comes from (`NeredenGeliyor`): the five origin codes, the
// master-data switches that include each of them in the month, and the
// texts of the computation window's origin list.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace core {

class Record;

// Where a lecturer comes from (`NeredenGeliyor`), in the order of the switches
// `Fi`, `Udf`, `Sidu`, `Sddu`, `D` and the multipliers `Carp21`..`Carp25`.
inline constexpr std::array<std::string_view, 5> OriginCodes = {"Fi", "ÜdF", "ŞidÜ", "ŞddÜ", "D"};
inline constexpr std::array<std::string_view, 5> OriginSwitchFields = {"Fi", "Udf", "Sidu", "Sddu", "D"};
// 1..5 for an origin code as written ("ÜdF" is 2), 0 for anything else.
int OriginCodeIndex(std::string_view code);

// The five origins in the order of the window's origin list, with their code,
// the master-data switch that includes them and the list text.
struct OriginEntry {
  std::string_view code;   // "Fi", "ÜdF", "ŞidÜ", "ŞddÜ", "D"
  std::string_view field;  // "Fi", "Udf", "Sidu", "Sddu", "D"
  std::string_view item;   // "Fakülte içinden (Fi)" ...
};
inline constexpr std::array<OriginEntry, 5> kOrigins = {{
    {OriginCodes[0], OriginSwitchFields[0], "Fakülte içinden (Fi)"},
    {OriginCodes[1], OriginSwitchFields[1], "Üniversitenin diğer Fakültelerinden (ÜdF)"},
    {OriginCodes[2], OriginSwitchFields[2], "Şehir içi  diğer Üniversitelerden (ŞidÜ)"},
    {OriginCodes[3], OriginSwitchFields[3], "Şehir dışı diğer Üniversitelerden (ŞddÜ)"},
    {OriginCodes[4], OriginSwitchFields[4], "Dışarıdan (D)"},
}};

// A Boolean switch of `anaveriler` as its text reads: the origin switches
// and the teaching types' (`Normal`, `Ikinci`, `Yazokulu`) alike.
bool SwitchOn(std::string_view text);

// The origin switches of the master data, in the order of kOrigins.
struct OriginSwitches {
  std::array<bool, 5> on{};
  bool AllOn() const;
};
OriginSwitches OriginSwitchesOf(const Record& anaveriler);

// An empty origin always passes; a known code passes when its switch is on;
// any other code does not pass.
bool OriginIncluded(const OriginSwitches& switches, std::string_view NeredenGeliyor);

// Whether a lecturer row takes part in the month: its origin passes, and in an
// exam month it has an exam load.
bool LecturerRowIncluded(const OriginSwitches& switches, bool examMonth, std::string_view NeredenGeliyor,
                         std::string_view Sinavyuku);

// "Öğretim elemanları:" and, for each origin switched on, a blank and its list
// text up to the "(".
std::string OriginCaption(const OriginSwitches& switches);

// Index into kOrigins of the item whose text holds "(" + code + ")"; nothing
// for an empty or unknown code.
std::optional<int> OriginItemOf(std::string_view NeredenGeliyor);

}  // namespace core
