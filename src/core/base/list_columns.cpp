#include "core/base/list_columns.h"

#include <algorithm>

namespace core {

namespace {

// Length of the UTF-8 sequence a byte begins; a stray byte stands alone.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

}  // namespace

std::string FilterText(const KeyFilter& filter, std::string_view text) {
  if (!filter) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
    if (const auto kept = filter(text.substr(i, length))) out += *kept;
    i += length;
  }
  return out;
}

}  // namespace core
