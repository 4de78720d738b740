// Texts the tests build: long runs of one letter to reach a field's width.
#pragma once

#include <string>

namespace test_text {

// s written n times: Repeat("ş", 3) is "şşş", three characters of two bytes each.
inline std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace test_text
