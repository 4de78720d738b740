// The register as the checks look lecturers up in it, made from records for
// a test: no file, just the staff numbers and their rows.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/record.h"
#include "core/row_checks.h"

namespace register_fixture {

inline core::RegisterLookup LookupOf(std::vector<core::Record> registered) {
  std::map<std::string, core::Record> byNumber;
  for (auto& r : registered) byNumber.emplace(r.Get("Sicilno"), std::move(r));
  return [byNumber](const std::string& sicilno) -> std::optional<core::Record> {
    auto it = byNumber.find(sicilno);
    if (it == byNumber.end()) return std::nullopt;
    return it->second;
  };
}

}  // namespace register_fixture
