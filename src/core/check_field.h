// The check field `Kontrol` of the lecturer, initial-load and day-record rows.
#pragma once

#include <string_view>

namespace core {

// The check field of a record that passed its checks; otherwise the field
// holds a message beginning "HATA:" (error) or "UYARI:" (warning).
inline constexpr std::string_view KontrolPassed = ">";

}  // namespace core
