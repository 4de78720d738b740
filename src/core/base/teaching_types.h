// The teaching types of the master data.
#pragma once

#include <array>
#include <string_view>

namespace core {

// `Ogretimturu` values, in the order of the flags `Normal`, `Ikinci`, `Yazokulu`
// and the multipliers `Carp11`..`Carp13`.
inline constexpr std::array<std::string_view, 3> TeachingTypeNames = {"Normal Öğretim", "II. Öğretim", "Yaz Okulu"};
inline constexpr std::array<std::string_view, 3> TeachingTypeFlagFields = {"Normal", "Ikinci", "Yazokulu"};

}  // namespace core
