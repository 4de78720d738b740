// Names, surnames and search texts reach the Turkish text helpers from typed
// fields, imported workbooks and old files, valid UTF-8 or not. None of them
// may crash, and they must agree with each other: a cut is a prefix of whole
// characters, case mapping keeps the character count, and the alphabetical
// order is a true order (a sort over a broken one misplaces rows).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/turkish_text.h"

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t cutAt = data[0] % 32;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  // Three texts, so that the order can be checked for transitivity.
  const std::size_t third = rest.size() / 3;
  const std::string_view a = rest.substr(0, third);
  const std::string_view b = rest.substr(third, third);
  const std::string_view c = rest.substr(2 * third);

  for (const std::string_view s : {a, b, c, rest}) {
    const std::size_t chars = store::Utf8Length(s);
    Check(store::Utf8Cut(s, chars) == s);
    const std::string cut = store::Utf8Cut(s, cutAt);
    Check(s.substr(0, cut.size()) == cut);
    Check(store::Utf8Length(cut) == (cutAt < chars ? cutAt : chars));
    // What is left after a cut starts a character of its own.
    Check(store::Utf8Length(cut) + store::Utf8Length(s.substr(cut.size())) == chars);

    const std::string upper = store::TurkishUpper(s);
    const std::string lower = store::TurkishLower(s);
    Check(store::Utf8Length(upper) == chars);
    Check(store::Utf8Length(lower) == chars);
    Check(store::TurkishLower(upper) == lower);
    Check(store::TurkishUpper(lower) == upper);
    Check(store::TurkishEqualsCaseBlind(s, upper));
    Check(store::TurkishCompare(upper, lower) == 0);
    Check(store::NamesEqualCaseBlind(s, upper));
    Check(store::TurkishStartsWithCaseBlind(s, cut));
    Check(store::TurkishStartsWithCaseBlind(upper, store::TurkishLower(cut)));
    Check(store::TurkishCompare(s, s) == 0);
    if (cut.size() < s.size()) Check(store::TurkishCompare(cut, s) < 0);
  }

  const int ab = store::TurkishCompare(a, b);
  const int bc = store::TurkishCompare(b, c);
  const int ac = store::TurkishCompare(a, c);
  Check(Sign(ab) == -Sign(store::TurkishCompare(b, a)));
  Check(Sign(bc) == -Sign(store::TurkishCompare(c, b)));
  if (ab <= 0 && bc <= 0) Check(ac <= 0);
  if (ab == 0 && bc == 0) Check(ac == 0);
  if (store::TurkishEqualsCaseBlind(a, b)) Check(ab == 0);
  return 0;
}
