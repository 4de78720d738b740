// Font tables from a damaged or hostile font file must be refused or read inside their bounds.
// The input is seven tables: seven 16-bit lengths, then the tables' bytes one after another.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pdf/truetype_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 14) return 0;
  pdf::TTrueTypeTables tables;
  std::string* parts[] = {&tables.cmap, &tables.head, &tables.hhea, &tables.hmtx,
                          &tables.os2,  &tables.post, &tables.name};
  size_t at = 14;
  for (int i = 0; i < 7; ++i) {
    size_t length = static_cast<size_t>(data[2 * i]) << 8 | data[2 * i + 1];
    if (length > size - at) length = size - at;
    parts[i]->assign(reinterpret_cast<const char*>(data + at), length);
    at += length;
  }
  pdf::TPdfTTF ttf;
  if (ttf.Read(tables)) {
    for (char32_t c : {U' ', U'A', U'ğ', U'\xFFFF', static_cast<char32_t>(0x1F600)}) ttf.Width1000(ttf.GlyphOf(c));
    for (const auto& [c, glyph] : ttf.charToGlyph) ttf.Width1000(glyph);
  }
  return 0;
}
