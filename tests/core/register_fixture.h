// The register as the checks look lecturers up in it, made from records for
// a test or a bench: no file, just the staff numbers and their rows.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/base/record.h"
#include "core/pay/row_checks.h"

namespace register_fixture {

// The register row of a lecturer of the initial loads: what the list copies
// from the register and compares with it.
inline core::Record RegisterOf(const core::Record& row) {
  core::Record r;
  for (const char* f :
       {"Sicilno", "Adi", "Soyadi", "Unvani", "VergiKimlikNo", "Banno", "Bankano", "iseBaslamaTarihi"}) {
    r.Set(f, row.Get(f));
  }
  r.Set("Neredengeliyor", row.Get("NeredenGeliyor"));
  r.Set("Kontrol", ">");
  return r;
}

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
