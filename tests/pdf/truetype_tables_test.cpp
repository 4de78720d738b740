/*
 * Checks that TPdfTTF reads the tables TableBuilder assembles. It maps characters to glyphs
 * through cmap segments, rounds advances to thousandths of an em, extends the last long metric to
 * later glyphs, marks symbol maps and filters the PostScript name. Each test builds or damages a
 * set of tables, calls Read and then queries GlyphOf, Width1000 or AdvanceOf. A failed Read must
 * leave a reason and answer 0 for every lookup.
 */
#include "pdf/truetype_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/font_fixture.h"

namespace {

using pdf::TPdfTTF;
using pdf_fixture::TableBuilder;

TEST(TrueTypeTables, ReadsSegmentsWithDeltasAndGlyphArrays) {
  TableBuilder font;
  // 'A'-'C' by delta, 'a'-'b' through the glyph-id array (the second entry 0 stays missing).
  font.segments = {{0x41, 0x43, 1 - 0x41, {}}, {0x61, 0x62, 10, {5, 0}}};
  TPdfTTF ttf;
  ASSERT_TRUE(ttf.Read(font.Tables())) << ttf.Reason();
  EXPECT_EQ(ttf.GlyphOf(U'A'), 1);
  EXPECT_EQ(ttf.GlyphOf(U'C'), 3);
  EXPECT_EQ(ttf.GlyphOf(U'a'), 15);
  EXPECT_EQ(ttf.GlyphOf(U'b'), 0);
  EXPECT_EQ(ttf.GlyphOf(U'D'), 0);
  // Only A, B, C and a enter the map: an array entry of 0 adds nothing, and neither does the
  // closing 0xFFFF segment.
  ASSERT_EQ(ttf.charToGlyph.size(), 4u);  // the closing 0xFFFF segment maps nothing
}

TEST(TrueTypeTables, WidthsRoundToThousandthsOfAnEm) {
  struct Case {
    const char* what;
    uint16_t unitsPerEm;
    uint16_t advance;
    int width;
  };
  // Width is advance × 1000 / unitsPerEm rounded to nearest, with halves going up. For example, 9
  // × 1000 / 16 = 562.5 gives 563, and 1555 / 2000 = 777.5 gives 778.
  const Case cases[] = {
      {"Arial's G: 1593 / 2048 = 777.83", 2048, 1593, 778},
      {"a unitsPerEm that is no power of two: 1555 / 2000 = 777.5", 2000, 1555, 778},
      {"1000 units: advance is the width", 1000, 556, 556},
      {"just below a half: 1023 / 2048 = 499.51", 2048, 1023, 500},
      {"16 units per em", 16, 9, 563},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableBuilder font;
    font.unitsPerEm = c.unitsPerEm;
    // Two advances give glyph 1 its own long metric, so Width1000(1) reads c.advance directly.
    font.advances = {c.advance, c.advance};
    TPdfTTF ttf;
    ASSERT_TRUE(ttf.Read(font.Tables())) << ttf.Reason();
    EXPECT_EQ(ttf.Width1000(1), c.width);
  }
}

TEST(TrueTypeTables, GlyphsPastTheLongMetricsTakeTheLastAdvance) {
  TableBuilder font;
  font.advances = {100, 200, 300};
  TPdfTTF ttf;
  ASSERT_TRUE(ttf.Read(font.Tables()));
  EXPECT_EQ(ttf.AdvanceOf(0), 100);
  EXPECT_EQ(ttf.AdvanceOf(2), 300);
  // Three long metrics cover glyphs 0 to 2. Glyph 3, and even glyph 60000, reuse the last advance,
  // 300.
  EXPECT_EQ(ttf.AdvanceOf(3), 300);
  EXPECT_EQ(ttf.AdvanceOf(60000), 300);
}

TEST(TrueTypeTables, TablesThatDoNotFitMakeTheFontUnusable) {
  struct Case {
    const char* what;
    void (*damage)(TableBuilder&, pdf::TTrueTypeTables&);
  };
  const Case cases[] = {
      {"no cmap", [](TableBuilder&, pdf::TTrueTypeTables& t) { t.cmap.clear(); }},
      {"no head", [](TableBuilder&, pdf::TTrueTypeTables& t) { t.head.clear(); }},
      {"short hhea", [](TableBuilder&, pdf::TTrueTypeTables& t) { t.hhea.resize(20); }},
      {"hmtx shorter than 4 x numberOfHMetrics",
       [](TableBuilder&, pdf::TTrueTypeTables& t) { t.hmtx.resize(t.hmtx.size() - 1); }},
      {"unitsPerEm 15",
       [](TableBuilder& b, pdf::TTrueTypeTables& t) {
         b.unitsPerEm = 15;
         t = b.Tables();
       }},
      {"unitsPerEm 16385",
       [](TableBuilder& b, pdf::TTrueTypeTables& t) {
         b.unitsPerEm = 16385;
         t = b.Tables();
       }},
      {"segCountX2 odd",
       [](TableBuilder& b, pdf::TTrueTypeTables& t) {
         b.segCountX2Override = 5;
         t = b.Tables();
       }},
      {"segCountX2 zero",
       [](TableBuilder& b, pdf::TTrueTypeTables& t) {
         b.segCountX2Override = 0;
         t = b.Tables();
       }},
      {"segment arrays past the subtable",
       [](TableBuilder& b, pdf::TTrueTypeTables& t) {
         b.segCountX2Override = 200;
         t = b.Tables();
       }},
      {"subtable length past the table",
       [](TableBuilder& b, pdf::TTrueTypeTables& t) {
         b.lengthOverride = 60000;
         t = b.Tables();
       }},
      {"glyph-id index past the subtable",
       [](TableBuilder& b, pdf::TTrueTypeTables& t) {
         b.segments = {{0x41, 0x41, 0, {}, 4000}};
         t = b.Tables();
       }},
      {"segments out of order",
       [](TableBuilder& b, pdf::TTrueTypeTables& t) {
         b.segments = {{0x61, 0x62, 0, {}}, {0x41, 0x42, 0, {}}};
         t = b.Tables();
       }},
      {"overlapping segments (a character twice)",
       [](TableBuilder& b, pdf::TTrueTypeTables& t) {
         b.segments = {{0x41, 0x45, 0, {}}, {0x45, 0x46, 0, {}}};
         t = b.Tables();
       }},
      {"segment start after its end",
       [](TableBuilder& b, pdf::TTrueTypeTables& t) {
         b.segments = {{0x45, 0x41, 0, {}}};
         t = b.Tables();
       }},
      {"odd subtable offset",
       [](TableBuilder& b, pdf::TTrueTypeTables& t) {
         b.subtableOffsetOverride = 13;
         t = b.Tables();
       }},
      {"subtable offset past the table",
       [](TableBuilder& b, pdf::TTrueTypeTables& t) {
         b.subtableOffsetOverride = 70000;
         t = b.Tables();
       }},
      {"encoding records past the table", [](TableBuilder&, pdf::TTrueTypeTables& t) { t.cmap[3] = 50; }},
      {"only a Macintosh map",
       [](TableBuilder& b, pdf::TTrueTypeTables& t) {
         b.platform = 1;
         t = b.Tables();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableBuilder builder;
    pdf::TTrueTypeTables tables = builder.Tables();
    // Table-only damage edits the built tables in place. Builder damage changes the builder and
    // rebuilds them, so each case differs from a valid font by one thing.
    c.damage(builder, tables);
    TPdfTTF ttf;
    EXPECT_FALSE(ttf.Read(tables));
    EXPECT_FALSE(ttf.Reason().empty());
    EXPECT_EQ(ttf.GlyphOf(U'A'), 0);
    EXPECT_EQ(ttf.Width1000(1), 0);
  }
}

TEST(TrueTypeTables, SymbolMapIsMarked) {
  TableBuilder font;
  font.encoding = 0;
  // Encoding 0 under platform 3 is the symbol encoding. The delta sends 0xF020 to 3, so 0xF041
  // maps to 3 + 0x21 = 36.
  font.segments = {{0xF020, 0xF07E, static_cast<int>(3 - 0xF020), {}}};
  TPdfTTF ttf;
  ASSERT_TRUE(ttf.Read(font.Tables()));
  EXPECT_TRUE(ttf.symbol);
  EXPECT_EQ(ttf.GlyphOf(0xF041), 3 + 0x21);
}

TEST(TrueTypeTables, PostScriptNameKeepsOnlyNameCharacters) {
  TableBuilder font;
  font.postScriptName = u"My Font/(Bold)#1";
  TPdfTTF ttf;
  ASSERT_TRUE(ttf.Read(font.Tables()));
  // The space, slash, parentheses and hash are dropped; letters and digits stay.
  EXPECT_EQ(ttf.postScriptName, "MyFontBold1");
}

}  // namespace
