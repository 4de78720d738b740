#include "core/signatories.h"

#include <string_view>

#include "support/codepage.h"

namespace core {

namespace {

// Whether the bytes are well-formed UTF-8 with at least one character beyond ASCII.
bool IsUtf8WithLetters(const std::string& bytes) {
  bool multiByte = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    std::size_t extra = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
    } else {
      return false;
    }
    if (i + extra >= bytes.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    multiByte = true;
    i += extra + 1;
  }
  return multiByte;
}

}  // namespace

std::string SignatoryFileText(const std::string& bytes) {
  // A file saved as "Unicode" or "UTF-8 with BOM" by an editor names the same
  // people; its mark must not hide the first name, nor its zero bytes all of them.
  const auto startsWith = [&](std::string_view mark) { return std::string_view(bytes).substr(0, mark.size()) == mark; };
  if (startsWith("\xFF\xFE") || startsWith("\xFE\xFF")) {
    const bool bigEndian = bytes[0] == '\xFE';
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const auto first = static_cast<unsigned char>(bytes[i]);
      const auto second = static_cast<unsigned char>(bytes[i + 1]);
      units.push_back(static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    return support::WideToUtf8Text(units);
  }
  if (startsWith("\xEF\xBB\xBF")) return SignatoryFileText(bytes.substr(3));
  if (IsUtf8WithLetters(bytes)) return bytes;
  return support::Cp1254ToUtf8(bytes);
}

}  // namespace core
