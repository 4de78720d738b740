/*
 * Holds the engine's UTF-8 text helpers: measuring and cutting through store's Utf8Length and
 * Utf8Cut, Turkish upper and lower casing, splitting at a separator, padding, and writing numbers
 * and amounts as Turkish words. Functions that take a maximum length cut their result to it as the
 * last step. NumberToTurkishWords reads the digits in groups of three from the right, and
 * AmountToTurkishWords splits an amount into lira and kuruş and spells each part through it. The
 * two line splitters return views into the caller's text, valid only while that text lives.
 */
#include "core/base/text_routines.h"

#include <array>

#include "store/turkish_text.h"

namespace core {

namespace {

// Standard UTF-8: one byte below 0x80, two below 0x800, three below 0x10000, four above; U'ş'
// (0x15F) becomes 0xC5 0x9F.
std::string Encode(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

std::string_view::size_type FindSeparator(std::string_view text, std::string_view separator) {
  // An empty separator is found nowhere.
  if (separator.empty()) return std::string_view::npos;
  return text.find(separator);
}

// Entry 0 is empty so that a zero digit adds no word: 10 reads kTens[1] + kOnes[0] = On.
constexpr std::array<std::string_view, 10> kOnes = {"",    "Bir",  "İki",  "Üç",    "Dört",
                                                    "Beş", "Altı", "Yedi", "Sekiz", "Dokuz"};
constexpr std::array<std::string_view, 10> kTens = {"",     "On",     "Yirmi",  "Otuz",   "Kırk",
                                                    "Elli", "Altmış", "Yetmiş", "Seksen", "Doksan"};
// One name for each group of three digits from the right; six groups cover the 18 digits allowed.
constexpr std::array<std::string_view, 6> kGroups = {"", "Bin", "Milyon", "Milyar", "Trilyon", "Katrilyon"};

}  // namespace

bool IsDigitText(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string CutText(std::string_view text, std::size_t width) { return store::Utf8Cut(text, width); }

std::size_t TextLength(std::string_view text) { return store::Utf8Length(text); }

// The bytes of the first n characters are found by cutting, then one character is cut from the
// bytes that follow.
std::string CharacterAt(std::string_view text, std::size_t n) {
  const std::string before = store::Utf8Cut(text, n);
  return store::Utf8Cut(text.substr(before.size()), 1);
}

// Dotted i maps to İ and dotless ı to I; other ASCII letters shift by 'a' - 'A', and every other
// code point is returned unchanged.
char32_t TurkishUpCaseChar(char32_t c) {
  switch (c) {
    case U'i': return U'İ';
    case U'ç': return U'Ç';
    case U'ğ': return U'Ğ';
    case U'ö': return U'Ö';
    case U'ü': return U'Ü';
    case U'ı': return U'I';
    case U'ş': return U'Ş';
    default: break;
  }
  if (c >= U'a' && c <= U'z') return c - (U'a' - U'A');
  return c;
}

// Only the first character is raised and the rest is appended unchanged: "çay" gives "Çay". A
// multi-byte first character outside the list returns the whole text as given.
std::string TurkishUpCaseChar(std::string_view oneCharacter) {
  const std::string first = CharacterAt(oneCharacter, 0);
  const std::string_view rest = oneCharacter.substr(first.size());
  static constexpr std::array<std::pair<std::string_view, char32_t>, 7> kTurkish = {
      {{"i", U'i'}, {"ç", U'ç'}, {"ğ", U'ğ'}, {"ö", U'ö'}, {"ü", U'ü'}, {"ı", U'ı'}, {"ş", U'ş'}}};
  for (const auto& [text, c] : kTurkish) {
    if (first == text) return Encode(TurkishUpCaseChar(c)) + std::string(rest);
  }
  if (first.size() == 1) return Encode(TurkishUpCaseChar(static_cast<char32_t>(first[0]))) + std::string(rest);
  return std::string(oneCharacter);
}

std::string TurkishUpperCase(std::string_view text, std::size_t maxLength) {
  return store::Utf8Cut(store::TurkishUpper(text), maxLength);
}

std::string TurkishLowerCase(std::string_view text, std::size_t maxLength) {
  return store::Utf8Cut(store::TurkishLower(text), maxLength);
}

std::string TextBefore(std::string_view text, std::string_view separator, std::size_t maxLength) {
  const auto at = FindSeparator(text, separator);
  return CutText(at == std::string_view::npos ? text : text.substr(0, at), maxLength);
}

std::string TextAfter(std::string_view text, std::string_view separator, std::size_t maxLength) {
  const auto at = FindSeparator(text, separator);
  if (at == std::string_view::npos) return "";
  return CutText(text.substr(at + separator.size()), maxLength);
}

// Example: "a;b;c" with ";" returns "a" and leaves "b;c" in text; without the separator the whole
// text is returned and text becomes empty.
std::string PopToken(std::string& text, std::string_view separator, std::size_t textMaxLength) {
  std::string token = TextBefore(text, separator);
  text = TextAfter(text, separator, textMaxLength);
  return token;
}

// Only the ASCII space is removed; tabs and other blank characters stay.
std::string RemoveBlanks(std::string_view text, std::size_t maxLength) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c != ' ') out += c;
  }
  return CutText(out, maxLength);
}

// Widths count characters, so a multi-byte fill still adds one per missing place: PadLeftTo("7",
// U'0', 3) gives "007", while a text at or past width is cut to width.
std::string PadLeftTo(std::string_view text, char32_t fill, std::size_t width) {
  const std::size_t length = TextLength(text);
  if (length >= width) return CutText(text, width);
  std::string out;
  const std::string f = Encode(fill);
  for (std::size_t i = length; i < width; ++i) out += f;
  return out + std::string(text);
}

std::string PadRightTo(std::string_view text, char32_t fill, std::size_t width) {
  const std::size_t length = TextLength(text);
  if (length >= width) return CutText(text, width);
  std::string out(text);
  const std::string f = Encode(fill);
  for (std::size_t i = length; i < width; ++i) out += f;
  return out;
}

std::string NumberToTurkishWords(std::string_view digits) {
  // No digits at all read as zero.
  if ((!digits.empty() && !IsDigitText(digits)) || digits.size() > 18) {
    throw TextRoutineError("\"" + std::string(digits) +
                           "\" yazıyla yazılamaz: en çok 18 rakamdan oluşan bir sayı olmalıdır.");
  }
  std::string result;
  std::string_view s = digits;
  // Groups are taken from the right and prepended to the result. Example: "2015": group 0 "015"
  // gives OnBeş, group 1 "2" gives İkiBin, so İkiBinOnBeş.
  for (std::size_t group = 0; !s.empty(); ++group) {
    const std::size_t take = s.size() < 3 ? s.size() : 3;
    const std::string_view part = s.substr(s.size() - take);
    const int u = part[take - 1] - '0';
    const int t = take >= 2 ? part[take - 2] - '0' : 0;
    const int h = take == 3 ? part[0] - '0' : 0;
    std::string w = std::string(kTens[t]) + std::string(kOnes[u]);
    // A hundreds digit of 1 gives Yüz, not BirYüz.
    if (h == 1) {
      w = "Yüz" + w;
    } else if (h >= 2) {
      w = std::string(kOnes[h]) + "Yüz" + w;
    }
    if (group == 1 && w == "Bir") {
      // One thousand is "Bin", not "BirBin".
      result = "Bin" + result;
    } else if (!w.empty()) {
      // An all-zero group adds nothing, so 1000000 gives BirMilyon with no empty Bin; only the
      // thousands group drops Bir, so a million keeps it.
      result = w + std::string(kGroups[group]) + result;
    }
    s.remove_suffix(take);
  }
  // All-zero digits such as "000" also end here as Sıfır.
  return result.empty() ? "Sıfır" : result;
}

// Example: "12.5" gives "#Onİki TL Elli kr#". Without a dot the kuruş part is empty, is padded to
// "00" and reads Sıfır; an empty lira part also reads Sıfır.
std::string AmountToTurkishWords(std::string_view amount) {
  const std::string lira = TextBefore(amount, ".");
  std::string kurus = TextAfter(amount, ".");
  if ((!lira.empty() && !IsDigitText(lira)) || (!kurus.empty() && !IsDigitText(kurus))) {
    throw TextRoutineError("\"" + std::string(amount) + "\" tutarı yazıyla yazılamaz.");
  }
  // Kuruş are hundredths: ".5" is fifty, and a third decimal is cut as amounts are.
  kurus = PadRightTo(kurus, U'0', 2);
  return CutText("#" + NumberToTurkishWords(lira) + " TL " + NumberToTurkishWords(kurus) + " kr#", kBoundedTextLength);
}

// Each of \r, \n and the pair \r\n ends one line, so "a\r\n\rb" gives "a", "", "b"; a terminator
// at the very end adds no empty line.
std::vector<std::string_view> ClerkTextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Only \n splits; a \r right before it is dropped, but a lone \r stays inside its line. Empty text
// gives no lines, and a trailing \n adds no empty line.
std::vector<std::string_view> LineFeedLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    auto line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace core
