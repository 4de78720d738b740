// The check field `Kontrol` of the lecturer, initial-load and day-record rows.
#pragma once

#include <string>
#include <string_view>

namespace core {

// The check field of a record that passed its checks; otherwise the field
// holds a message beginning "HATA:" (error) or "UYARI:" (warning).
inline constexpr std::string_view KontrolPassed = ">";

// What a grid shows as the hint of a row's check field: its message, nothing
// for a row that passed.
inline std::string VerdictHint(std::string_view Kontrol) {
  return Kontrol == KontrolPassed ? std::string() : std::string(Kontrol);
}

}  // namespace core
