// Small routines every window uses on bounded texts. Texts are UTF-8; widths
// and lengths count characters, never bytes. Case follows the Turkish pairs
// i/İ and ı/I for every letter of the Turkish code page, whatever the process
// locale says. Results are cut to maxLength characters (255 when not given),
// as the program's texts have always been.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/text.h"

namespace core {

inline constexpr std::size_t kBoundedTextLength = 255;

// Raised for a text a routine cannot read (a non-digit given to the number
// words); the message is Turkish and names the text.
class TextRoutineError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The lines of a text the clerk's editor wrote, whichever line ends it wrote
// (CR LF, LF or CR); a last line without its end is a line too.
std::vector<std::string_view> ClerkTextLines(std::string_view text);
// The lines of a text whose lines end in LF, a CR before the LF dropped; every
// line counts, an empty one too, and a last line without its end.
std::vector<std::string_view> LineFeedLines(std::string_view text);

// One or more of the digits 0-9 and nothing else (no sign, blank or point).
bool IsDigitText(std::string_view text);

// The first width characters of text (the whole text when it is shorter).
std::string CutText(std::string_view text, std::size_t width);
// Number of characters (code points) of a UTF-8 text.
std::size_t TextLength(std::string_view text);
// The n-th character (0-based) of a UTF-8 text, empty when it has fewer.
std::string CharacterAt(std::string_view text, std::size_t n);

// i -> İ, ı -> I, ç ğ ö ü ş -> Ç Ğ Ö Ü Ş, a..z -> A..Z; anything else unchanged.
char32_t TurkishUpCaseChar(char32_t c);
// The same on the first character of a UTF-8 text; the rest is returned unchanged.
std::string TurkishUpCaseChar(std::string_view oneCharacter);

std::string TurkishUpperCase(std::string_view text, std::size_t maxLength = kBoundedTextLength);
std::string TurkishLowerCase(std::string_view text, std::size_t maxLength = kBoundedTextLength);

// The part before the first separator, or the whole text when there is none.
std::string TextBefore(std::string_view text, std::string_view separator, std::size_t maxLength = kBoundedTextLength);
// The part after the first separator, or empty when there is none.
std::string TextAfter(std::string_view text, std::string_view separator, std::size_t maxLength = kBoundedTextLength);
// Returns the part before the first separator; text keeps the part after it
// (empty when there is no separator), cut to its maximum length.
std::string PopToken(std::string& text, std::string_view separator, std::size_t textMaxLength = kBoundedTextLength);

// The text without the blanks at its ends, where a blank is a space or any
// control character (support's one trim, which every layer uses).
using support::TrimBlanks;

// The text without any blank (character 32).
std::string RemoveBlanks(std::string_view text, std::size_t maxLength = kBoundedTextLength);

// Padded on the left (right) with fill up to width characters; a longer text is
// cut to its first width characters in both routines. Width 0 gives "".
std::string PadLeftTo(std::string_view text, char32_t fill, std::size_t width);
std::string PadRightTo(std::string_view text, char32_t fill, std::size_t width);

// Digits (at most 18) to Turkish words joined without blanks: "2016" ->
// "İkiBinOnAltı", "0" -> "Sıfır". Raises TextRoutineError for anything else.
std::string NumberToTurkishWords(std::string_view digits);

// "1250.50" -> "#BinİkiYüzElli TL Elli kr#". The kuruş are always read as two
// digits ("1250.5" is fifty kuruş, "1250.509" is fifty), so an amount that lost
// its trailing zero still prints the right words. Raises TextRoutineError for
// an amount that is not lira digits, optionally "." and kuruş digits.
std::string AmountToTurkishWords(std::string_view amount);

}  // namespace core
