// The fields of a lecturer row as the computation window shows them: the
// bound controls of the current-row panel and the sort orders of the list.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace core {

// The 78 bound fields of a lecturer panel, by control index (`DBEdit0`..`DBEdit77`).
const std::array<std::string, 78>& BoundFields();

// The sort orders of the lecturer list, by item of the sort-order group.
inline constexpr std::array<std::string_view, 5> kSortFields = {"Sirano", "Sicilno", "Adi", "Soyadi", "Unvani"};
inline constexpr std::array<std::string_view, 5> kSortItems = {"Verilişine göre    ", "Sicile göre", "Ada göre",
                                                              "Soyada göre", "Unvana göre"};

}  // namespace core
