// Arbitrary text through the JSON reader into a variant and back: no read outside the input,
// and once read, the text the writer makes reads back to an equal variant whose text is the
// same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/doc_variant.h"
#include "support/json_reader.h"

using namespace support;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  for (uint8_t options : {uint8_t{0}, uint8_t{dvoJSONObjectParseWithinString | dvoNameCaseSensitive}}) {
    TVariant first;
    if (!JsonToVariant(input, first, options)) continue;
    const std::string text = VariantToJSON(first);
    TVariant second;
    if (!JsonToVariant(text, second, options)) abort();
    const std::string again = VariantToJSON(second);
    if (again != text) abort();
    TVariant third;
    if (!JsonToVariant(again, third, options) || !(third == second)) abort();
  }
  // The skipper and the value reader on the raw bytes.
  std::string buffer = input;
  JsonCursor c(buffer.data(), buffer.data() + buffer.size());
  JsonSkipValue(c);
  buffer = input;
  JsonCursor d(buffer.data(), buffer.data() + buffer.size());
  char separator = 0;
  JsonValue v;
  while (JsonNextValue(d, v, separator) && separator == ',') {
  }
  return 0;
}
