#include "store/turkish_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace store {
namespace {

// A byte that does not start a valid UTF-8 sequence is carried as a code
// point above the Unicode range, so it survives a round trip untouched.
constexpr char32_t kRawByteBase = 0x110000;

struct Decoded {
  char32_t cp;
  std::size_t length;
};

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

Decoded DecodeAt(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  const std::size_t left = s.size() - i;
  auto raw = Decoded{kRawByteBase + b0, 1};
  if (b0 < 0x80) return {b0, 1};
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    if (left < 2 || !IsContinuation(static_cast<unsigned char>(s[i + 1]))) return raw;
    return {static_cast<char32_t>(((b0 & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F)), 2};
  }
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (left < 3) return raw;
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    const auto b2 = static_cast<unsigned char>(s[i + 2]);
    if (!IsContinuation(b1) || !IsContinuation(b2)) return raw;
    if (b0 == 0xE0 && b1 < 0xA0) return raw;   // overlong
    if (b0 == 0xED && b1 >= 0xA0) return raw;  // surrogate
    return {static_cast<char32_t>(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F)), 3};
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (left < 4) return raw;
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    const auto b2 = static_cast<unsigned char>(s[i + 2]);
    const auto b3 = static_cast<unsigned char>(s[i + 3]);
    if (!IsContinuation(b1) || !IsContinuation(b2) || !IsContinuation(b3)) return raw;
    if (b0 == 0xF0 && b1 < 0x90) return raw;   // overlong
    if (b0 == 0xF4 && b1 >= 0x90) return raw;  // beyond U+10FFFF
    return {static_cast<char32_t>(((b0 & 0x07) << 18) | ((b1 & 0x3F) << 12) | ((b2 & 0x3F) << 6) | (b3 & 0x3F)), 4};
  }
  return raw;
}

void Append(std::string& out, char32_t cp) {
  if (cp >= kRawByteBase) {
    out.push_back(static_cast<char>(cp - kRawByteBase));
  } else if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

char32_t UpperOf(char32_t c) {
  if (c == U'i') return U'\u0130';
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c == U'\u0131') return U'I';
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  switch (c) {
    case 0xFF: return 0x178;   // ÿ
    case 0x11F: return 0x11E;  // ğ
    case 0x15F: return 0x15E;  // ş
    case 0x161: return 0x160;  // š
    case 0x153: return 0x152;  // œ
    case 0x17E: return 0x17D;  // ž
    default: return c;
  }
}

char32_t LowerOf(char32_t c) {
  if (c == U'I') return U'\u0131';
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c == U'\u0130') return U'i';
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  switch (c) {
    case 0x178: return 0xFF;
    case 0x11E: return 0x11F;
    case 0x15E: return 0x15F;
    case 0x160: return 0x161;
    case 0x152: return 0x153;
    case 0x17D: return 0x17E;
    default: return c;
  }
}

template <typename Map>
std::string MapCase(std::string_view s, Map map) {
  std::string out;
  out.reserve(s.size() + 4);
  for (std::size_t i = 0; i < s.size();) {
    const Decoded d = DecodeAt(s, i);
    Append(out, map(d.cp));
    i += d.length;
  }
  return out;
}

// The Turkish alphabet, with the letters Turkish does not use slotted where
// the Latin alphabet has them.
constexpr std::u32string_view kAlphabet = U"abc\u00e7defg\u011fh\u0131ijklmno\u00f6pqrs\u015ftu\u00fcvwxyz";

// Base letter of an accented lower-case letter that is not in the alphabet.
char32_t BaseLetter(char32_t c) {
  switch (c) {
    case 0xE0:
    case 0xE1:
    case 0xE2:
    case 0xE3:
    case 0xE4:
    case 0xE5:
    case 0xE6: return U'a';
    case 0xE8:
    case 0xE9:
    case 0xEA:
    case 0xEB: return U'e';
    case 0xEC:
    case 0xED:
    case 0xEE:
    case 0xEF: return U'i';
    case 0xF0: return U'd';
    case 0xF1: return U'n';
    case 0xF2:
    case 0xF3:
    case 0xF4:
    case 0xF5:
    case 0xF8:
    case 0x153: return U'o';
    case 0xF9:
    case 0xFA:
    case 0xFB: return U'u';
    case 0xFD:
    case 0xFF: return U'y';
    case 0xFE: return U't';
    case 0xDF:
    case 0x161: return U's';
    case 0x17E: return U'z';
    default: return 0;
  }
}

struct Weight {
  std::uint32_t primary;
  std::uint32_t secondary;
};

Weight WeightOf(char32_t c) {
  constexpr std::uint32_t kLetters = 0x10000000;
  constexpr std::uint32_t kOther = 0x20000000;
  constexpr std::uint32_t kRaw = 0x30000000;
  if (c >= kRawByteBase) return {kRaw + static_cast<std::uint32_t>(c - kRawByteBase), 0};
  const char32_t lower = LowerOf(c);
  if (auto at = kAlphabet.find(lower); at != std::u32string_view::npos) {
    return {kLetters + static_cast<std::uint32_t>(at), 0};
  }
  if (char32_t base = BaseLetter(lower); base != 0) {
    return {kLetters + static_cast<std::uint32_t>(kAlphabet.find(base)), static_cast<std::uint32_t>(lower)};
  }
  if (c < 0x100) return {static_cast<std::uint32_t>(c), 0};  // blanks, punctuation, digits
  return {kOther + static_cast<std::uint32_t>(c), 0};
}

// Marks that sit on the letter before them: "S" + U+0327 is the one letter
// "Ş" as the clerk sees it, and a cut must never leave the bare "S".
bool IsCombiningMark(char32_t c) {
  return (c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F);
}

// Byte length of the character at i: one code point and the marks after it.
std::size_t CharacterLengthAt(std::string_view s, std::size_t i) {
  std::size_t end = i + DecodeAt(s, i).length;
  while (end < s.size()) {
    const Decoded next = DecodeAt(s, end);
    if (!IsCombiningMark(next.cp)) break;
    end += next.length;
  }
  return end - i;
}

}  // namespace

std::size_t Utf8Length(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); i += CharacterLengthAt(s, i)) ++count;
  return count;
}

std::string Utf8Cut(std::string_view s, std::size_t maxChars) {
  // No more bytes than characters allowed: nothing to count.
  if (s.size() <= maxChars) return std::string(s);
  std::size_t i = 0;
  for (std::size_t n = 0; n < maxChars && i < s.size(); ++n) i += CharacterLengthAt(s, i);
  return std::string(s.substr(0, i));
}

std::string TurkishUpper(std::string_view s) { return MapCase(s, UpperOf); }
std::string TurkishLower(std::string_view s) { return MapCase(s, LowerOf); }

namespace {

// The weights of the ASCII characters, looked up rather than worked out:
// staff numbers, names and keys are mostly made of them, and a sort of a
// faculty's rows compares them some hundred thousand times.
Weight WeightOfFast(char32_t c) {
  static const auto ascii = [] {
    std::array<Weight, 128> table{};
    for (char32_t k = 0; k < 128; ++k) table[k] = WeightOf(k);
    return table;
  }();
  return c < 128 ? ascii[c] : WeightOf(c);
}

}  // namespace

int TurkishCompare(std::string_view a, std::string_view b) {
  // A common start of plain ASCII is equal character by character: the
  // comparison begins after it.
  std::size_t same = 0;
  const std::size_t shorter = std::min(a.size(), b.size());
  while (same < shorter && a[same] == b[same] && static_cast<unsigned char>(a[same]) < 0x80) ++same;
  std::size_t i = same;
  std::size_t j = same;
  int tie = 0;
  while (i < a.size() && j < b.size()) {
    const Decoded da = DecodeAt(a, i);
    const Decoded db = DecodeAt(b, j);
    const Weight wa = WeightOfFast(da.cp);
    const Weight wb = WeightOfFast(db.cp);
    if (wa.primary != wb.primary) return wa.primary < wb.primary ? -1 : 1;
    if (tie == 0 && wa.secondary != wb.secondary) tie = wa.secondary < wb.secondary ? -1 : 1;
    i += da.length;
    j += db.length;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return tie;
}

bool TurkishEqualsCaseBlind(std::string_view a, std::string_view b) { return TurkishLower(a) == TurkishLower(b); }

bool TurkishStartsWithCaseBlind(std::string_view s, std::string_view prefix) {
  // Lower-casing maps each code point to one code point; the prefix must
  // then end where a character of s ends, so "S" does not find a "Ş" written
  // as "S" + U+0327, nor a stray lead byte the letter it would begin.
  const std::string ls = TurkishLower(s);
  const std::string lp = TurkishLower(prefix);
  return ls.compare(0, lp.size(), lp) == 0 && Utf8Cut(ls, Utf8Length(lp)).size() == lp.size();
}

bool NamesEqualCaseBlind(std::string_view a, std::string_view b) {
  auto fold = [](char32_t c) -> char32_t {
    const char32_t lower = LowerOf(c);
    return lower == U'\u0131' ? U'i' : lower;
  };
  return MapCase(a, fold) == MapCase(b, fold);
}

}  // namespace store
