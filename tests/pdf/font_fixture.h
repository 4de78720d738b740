// Builds the raw tables of a small TrueType font in memory, so the table reader can be shown
// good and damaged fonts without font files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pdf/truetype_tables.h"

namespace pdf_fixture {

// One cmap format 4 segment: with an empty glyphIds list, each code from start to end maps to code
// plus delta, taken modulo 65536.
struct Segment {
  uint16_t start;
  uint16_t end;
  int delta;
  std::vector<uint16_t> glyphIds;  // non-empty: mapped through the glyph-id array
  // A nonzero value is written as the range offset in place of the computed one; zero means
  // compute it.
  uint16_t rangeOffsetOverride = 0;
};

class TableBuilder {
 public:
  uint16_t unitsPerEm = 2048;
  std::vector<uint16_t> advances = {1000, 1366, 1366, 1366};
  // Maps codes 0x41 to 0x43 onto glyphs 1 to 3 (0x41 + 1 - 0x41 = 1), matching the four advances
  // for glyphs 0 to 3.
  std::vector<Segment> segments = {{0x41, 0x43, 1 - 0x41, {}}};
  uint16_t platform = 3;
  uint16_t encoding = 1;
  // Each override below is used only when it is zero or more; -1 keeps the computed value, so
  // tests can write damaged tables.
  int segCountX2Override = -1;
  int lengthOverride = -1;
  int subtableOffsetOverride = -1;
  std::u16string postScriptName = u"Fixture-Regular";

  pdf::TTrueTypeTables Tables() const {
    pdf::TTrueTypeTables t;
    t.head = Head();
    t.hhea = Hhea();
    for (uint16_t a : advances) {
      U16(t.hmtx, a);
      // Each hmtx record is the advance followed by a left side bearing of zero.
      U16(t.hmtx, 0);
    }
    t.cmap = Cmap();
    t.name = Name();
    return t;
  }

  static void U16(std::string& s, uint32_t v) {
    s.push_back(static_cast<char>(v >> 8 & 0xFF));
    s.push_back(static_cast<char>(v & 0xFF));
  }
  static void U32(std::string& s, uint32_t v) {
    U16(s, v >> 16);
    U16(s, v & 0xFFFF);
  }
  // Overwrites two existing bytes big-endian; the string must already hold at and at + 1.
  static void Put16(std::string& s, size_t at, uint32_t v) {
    s[at] = static_cast<char>(v >> 8 & 0xFF);
    s[at + 1] = static_cast<char>(v & 0xFF);
  }

 private:
  std::string Head() const {
    std::string h(54, '\0');
    Put16(h, 18, unitsPerEm);
    Put16(h, 36, static_cast<uint16_t>(-100));
    Put16(h, 38, static_cast<uint16_t>(-200));
    Put16(h, 40, 1500);
    Put16(h, 42, 1800);
    return h;
  }
  std::string Hhea() const {
    std::string h(36, '\0');
    Put16(h, 4, 1800);
    Put16(h, 6, static_cast<uint16_t>(-400));
    Put16(h, 10, 1366);
    // numberOfHMetrics equals the advance count, so every glyph has its own record.
    Put16(h, 34, static_cast<uint16_t>(advances.size()));
    return h;
  }
  std::string Cmap() const {
    std::vector<Segment> all = segments;
    // Format 4 requires a final 0xFFFF segment; delta 1 wraps 0xFFFF to glyph 0.
    all.push_back({0xFFFF, 0xFFFF, 1, {}});
    const size_t segCount = all.size();
    std::string sub;
    U16(sub, 4);
    U16(sub, 0);  // length, set below
    U16(sub, 0);
    U16(sub, segCountX2Override >= 0 ? segCountX2Override : segCount * 2);
    U16(sub, 0);
    U16(sub, 0);
    U16(sub, 0);
    for (const Segment& s : all) U16(sub, s.end);
    U16(sub, 0);
    for (const Segment& s : all) U16(sub, s.start);
    for (const Segment& s : all) U16(sub, static_cast<uint16_t>(s.delta));
    // Glyph-id arrays follow the range offsets, in segment order.
    size_t arrayAt = 0;
    std::vector<uint16_t> glyphArray;
    for (size_t i = 0; i < segCount; ++i) {
      const Segment& s = all[i];
      uint16_t offset = 0;
      if (s.rangeOffsetOverride) {
        offset = s.rangeOffsetOverride;
      } else if (!s.glyphIds.empty()) {
        // The offset counts bytes from this entry to the segment's first glyph id. With two
        // segments, the first segment's offset is 2 * (2 - 0) + 0 = 4.
        offset = static_cast<uint16_t>(2 * (segCount - i) + 2 * arrayAt);
        glyphArray.insert(glyphArray.end(), s.glyphIds.begin(), s.glyphIds.end());
        arrayAt += s.glyphIds.size();
      }
      U16(sub, offset);
    }
    for (uint16_t g : glyphArray) U16(sub, g);
    // The length is patched in only after the whole subtable has been built.
    Put16(sub, 2, lengthOverride >= 0 ? lengthOverride : sub.size());
    std::string c;
    U16(c, 0);
    U16(c, 1);
    U16(c, platform);
    U16(c, encoding);
    // 12 is the 4-byte cmap header plus the one 8-byte encoding record.
    U32(c, subtableOffsetOverride >= 0 ? subtableOffsetOverride : 12);
    return c + sub;
  }
  std::string Name() const {
    std::string n;
    U16(n, 0);
    U16(n, 1);
    // String storage starts after the 6-byte header and the single 12-byte name record.
    U16(n, 18);
    U16(n, 3);
    U16(n, 1);
    U16(n, 0x409);
    U16(n, 6);
    U16(n, postScriptName.size() * 2);
    U16(n, 0);
    for (char16_t c : postScriptName) U16(n, c);
    return n;
  }
};

}  // namespace pdf_fixture
