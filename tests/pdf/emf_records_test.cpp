/*
 * Exercises the metafile record layer from both ends: pages are drawn with EmfWriter, cut back
 * into records by EmfReader and decoded by the Read* views, so each test checks that the views
 * give back what the writer put down. The helpers either draw a page and pick out its single
 * record of a type, or assemble little-endian words by hand so that sizes, counts and offsets that
 * disagree with their record can be fed straight to the reader and the views. Writer tests pin
 * header totals, handle-slot reuse and the byte size of each record kind. Reader and view tests
 * show that a broken size ends the stream and that any claim reaching past a record makes its view
 * return an empty optional. Bitmap headers are checked against their own width, height, bit count,
 * palette and masks.
 */
#include "pdf/emf_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>

using namespace pdf;

namespace {

// All records of a buffer, as the reader hands them out.
std::vector<EmfRecord> Records(const std::vector<uint8_t>& bytes) {
  std::vector<EmfRecord> out;
  // The reader only views the buffer: each record it hands out points into bytes, so the vector
  // must outlive the returned records.
  EmfReader reader(bytes.data(), bytes.size());
  // r is reused for every Next call; push_back copies its current value, so earlier entries keep
  // the records they were given. The loop ends at EOF, at the end of the bytes or at a broken
  // size.
  EmfRecord r;
  while (reader.Next(r)) out.push_back(r);
  return out;
}

// The one record of the given type in a page written by draw.
std::vector<uint8_t> Page(const std::function<void(EmfWriter&)>& draw) {
  // Every page is 100 x 50 pixels; Finish returns the whole byte stream, header first and EOF
  // last.
  EmfWriter w(100, 50);
  draw(w);
  return w.Finish();
}

// Scans the whole page instead of stopping at the first match, so that a second record of the same
// type fails the test; with none the default record comes back, with several the last one.
EmfRecord Only(const std::vector<uint8_t>& page, uint32_t type) {
  EmfRecord found;
  int count = 0;
  for (const EmfRecord& r : Records(page))
    if (r.type == type) {
      found = r;
      ++count;
    }
  EXPECT_EQ(count, 1) << "records of type " << type;
  return found;
}

// Appends value low byte first, as the reader takes its fields: 0x00000102 becomes 02 01 00 00.
void Put32(std::vector<uint8_t>& v, uint32_t value) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Bare words with no type and size in front, for records whose size field must disagree with the
// bytes that follow.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> v;
  for (uint32_t w : words) Put32(v, w);
  return v;
}

// A record assembled by hand: type, size, then the data words.
std::vector<uint8_t> HandRecord(uint32_t type, std::initializer_list<uint32_t> data) {
  std::vector<uint8_t> v;
  Put32(v, type);
  // The size counts the 8 bytes of type and size plus 4 per data word: no data gives 8, three data
  // words give 20.
  Put32(v, static_cast<uint32_t>(8 + data.size() * 4));
  for (uint32_t w : data) Put32(v, w);
  return v;
}

// Reads only the first record and fails the test if even that is refused, so a later refusal comes
// from the view and not from the reader.
EmfRecord View(const std::vector<uint8_t>& bytes) {
  EmfRecord r;
  EmfReader reader(bytes.data(), bytes.size());
  EXPECT_TRUE(reader.Next(r));
  return r;
}

}  // namespace

TEST(EmfWriter, HeaderDescribesThePageAndItsTotals) {
  EmfWriter w(794, 1123);  // A4 at 96 dpi
  const uint32_t pen = w.CreatePen(PS_SOLID, 1, 0);
  const uint32_t brush = w.CreateBrush(BS_SOLID, EmfRgb(200, 200, 200));
  w.SelectObject(pen);
  w.SelectObject(brush);
  w.Rectangle({10, 10, 50, 30});
  const std::vector<uint8_t> page = w.Finish();

  const auto records = Records(page);
  // Header, two creations, two selections, the rectangle and EOF make seven.
  ASSERT_EQ(records.size(), 7u);
  EXPECT_EQ(records.front().type, EMR_HEADER);
  EXPECT_EQ(records.back().type, EMR_EOF);
  const auto header = ReadHeader(records.front());
  ASSERT_TRUE(header);
  EXPECT_EQ(header->signature, EMF_SIGNATURE);
  // The byte total in the header covers the whole page, EOF included.
  EXPECT_EQ(header->bytes, page.size());
  EXPECT_EQ(header->records, 7u);
  EXPECT_EQ(header->handles, 3);  // the metafile's own slot and two objects
  EXPECT_EQ(header->WidthPixels(), 794);
  EXPECT_EQ(header->HeightPixels(), 1123);
  // Bounds are inclusive pixels: a 794-pixel width ends at pixel 793.
  EXPECT_EQ(header->bounds, (EmfRect{0, 0, 793, 1122}));
  // " EMF" at its fixed place: other readers of the format find it there.
  EXPECT_EQ(std::memcmp(page.data() + 40, " EMF", 4), 0);
}

TEST(EmfWriter, PageSizesSurviveTheHimetricFrame) {
  // Each size goes into the header's frame and must come back as the same pixel count; the height
  // is one more than the width so that swapped axes would show.
  for (int32_t pixels : {1, 95, 96, 97, 794, 1123, 1587, 4961}) {
    SCOPED_TRACE(pixels);
    EmfWriter w(pixels, pixels + 1);
    const auto page = w.Finish();
    const auto header = ReadHeader(Records(page).front());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->WidthPixels(), pixels);
    EXPECT_EQ(header->HeightPixels(), pixels + 1);
  }
}

TEST(EmfWriter, DeletedSlotsAreReusedLowestFirst) {
  EmfWriter w(10, 10);
  const uint32_t a = w.CreatePen(PS_SOLID, 1, 0);
  const uint32_t b = w.CreateBrush(BS_SOLID, 0);
  const uint32_t c = w.CreatePen(PS_DASH, 2, 0);
  w.DeleteObject(a);
  w.DeleteObject(b);
  const uint32_t d = w.CreateFont({});
  const uint32_t e = w.CreateBrush(BS_NULL, 0);
  // Slots start at 1; after 1 and 2 are freed the font takes 1 and the null brush 2, while c keeps
  // 3.
  EXPECT_EQ(std::vector<uint32_t>({a, b, c, d, e}), std::vector<uint32_t>({1, 2, 3, 1, 2}));
  const auto header = ReadHeader(Records(w.Finish()).front());
  // Slot 0 plus the three slots ever used give 4.
  EXPECT_EQ(header->handles, 4);
}

TEST(EmfWriter, RecordsHaveTheSizesOfTheFormat) {
  // Sizes other readers of the format rely on (type and size fields included).
  EmfLogFont font;
  font.SetFaceName(u"Arial");
  // One advance for each of the three characters of "abc", counted in the text sizes below.
  const int32_t dx[] = {7, 8, 9};
  struct Case {
    const char* name;
    std::function<void(EmfWriter&)> draw;
    uint32_t type;
    uint32_t size;
  };
  const Case cases[] = {
      {"pen", [](EmfWriter& w) { w.CreatePen(PS_SOLID, 1, 0); }, EMR_CREATEPEN, 28},
      {"brush", [](EmfWriter& w) { w.CreateBrush(BS_SOLID, 0); }, EMR_CREATEBRUSHINDIRECT, 24},
      {"font", [&](EmfWriter& w) { w.CreateFont(font); }, EMR_EXTCREATEFONTINDIRECTW, 104},
      {"select", [](EmfWriter& w) { w.SelectStockObject(NULL_PEN); }, EMR_SELECTOBJECT, 12},
      {"move",
       [](EmfWriter& w) {
         w.MoveTo({1, 2});
       },
       EMR_MOVETOEX, 16},
      {"line",
       [](EmfWriter& w) {
         w.LineTo({1, 2});
       },
       EMR_LINETO, 16},
      {"rectangle",
       [](EmfWriter& w) {
         w.Rectangle({1, 2, 3, 4});
       },
       EMR_RECTANGLE, 24},
      {"clip",
       [](EmfWriter& w) {
         w.IntersectClipRect({1, 2, 3, 4});
       },
       EMR_INTERSECTCLIPRECT, 24},
      {"save", [](EmfWriter& w) { w.SaveDC(); }, EMR_SAVEDC, 8},
      {"restore", [](EmfWriter& w) { w.RestoreDC(-1); }, EMR_RESTOREDC, 12},
      {"text W",
       [&](EmfWriter& w) {
         // 76 fixed bytes, then "abc" as three UTF-16 units (6 bytes) padded to a 4-byte boundary
         // (8), then three 4-byte advances (12).
         w.ExtTextOutW({0, 0}, 0, {}, u"abc", dx);
       },
       EMR_EXTTEXTOUTW, 76 + 8 + 12},
      {"text A",
       [&](EmfWriter& w) {
         // The three single-byte characters pad to 4.
         w.ExtTextOutA({0, 0}, 0, {}, "abc", dx);
       },
       EMR_EXTTEXTOUTA, 76 + 4 + 12},
      {"polyline",
       [](EmfWriter& w) {
         std::vector<EmfPoint> p{{0, 0}, {1, 1}};
         // 28 fixed bytes, then 8 bytes for each of the two 32-bit points.
         w.Poly(EMR_POLYLINE, p);
       },
       EMR_POLYLINE, 28 + 16},
      {"polyline16",
       [](EmfWriter& w) {
         std::vector<EmfPoint> p{{0, 0}, {1, 1}};
         // Passing true writes the 16-bit form: the type becomes EMR_POLYLINE16 and each point
         // takes 4 bytes, 28 + 2 x 4 = 36.
         w.Poly(EMR_POLYLINE, p, true);
       },
       EMR_POLYLINE16, 28 + 8},
      {"transform", [](EmfWriter& w) { w.SetWorldTransform({}); }, EMR_SETWORLDTRANSFORM, 32},
      {"pat blt",
       [](EmfWriter& w) {
         // PatBlt writes a BITBLT record with no bitmap, 100 bytes in all.
         w.PatBlt({0, 0, 5, 5});
       },
       EMR_BITBLT, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case draws on a fresh page, and Only also fails if the case wrote its type twice.
    const EmfRecord r = Only(Page(c.draw), c.type);
    EXPECT_EQ(r.size, c.size);
  }
}

TEST(EmfWriter, EveryRecordReadsBackThroughItsView) {
  EmfLogFont font;
  font.height = -15;
  font.weight = 700;
  font.italic = 1;
  font.underline = 1;
  font.charSet = 162;
  font.SetFaceName(u"Times New Roman");
  const int32_t dx[] = {9, 4, 9, 9};
  const std::vector<EmfPoint> points{{1, 2}, {3, -4}, {5, 6}, {-7, 8}};
  const std::vector<std::vector<EmfPoint>> figures{{{0, 0}, {10, 0}}, {{0, 5}, {10, 5}, {10, 9}}};

  const auto page = Page([&](EmfWriter& w) {
    // Slots are handed out from 1 in creation order: the font gets 1 and the pen 2.
    EXPECT_EQ(w.CreateFont(font), 1u);
    EXPECT_EQ(w.ExtCreatePen(PS_DASH | PS_ENDCAP_FLAT | PS_GEOMETRIC, 3, EmfRgb(1, 2, 3)), 2u);
    w.ExtTextOutW({20, 30}, ETO_CLIPPED | ETO_OPAQUE, {18, 12, 60, 34}, u"Ağ ş", dx);
    // The first three points in 16-bit form, so the record is found below as EMR_POLYBEZIERTO16
    // and its signed halves are read back.
    w.Poly(EMR_POLYBEZIERTO, std::span(points).first(3), true);
    // Two figures of 2 and 3 points: the view keeps the counts and the five points end to end, so
    // index 4 is the second figure's last point.
    w.PolyPoly(EMR_POLYPOLYGON, figures);
    w.SetWorldTransform({2, 0, 0, 0.5f, 10, -3});
    // No mode is passed to SetWorldTransform, yet its view reports MWT_SET; the modify record
    // carries the mode it was given.
    w.ModifyWorldTransform({1, 0, 0, 1, 4, 4}, MWT_LEFTMULTIPLY);
    w.RoundRect({1, 2, 30, 40}, {6, 8});
    w.SetPixel({4, 5}, EmfRgb(255, 0, 0));
    w.SetMiterLimit(4.5f);
  });

  const auto f = ReadFont(Only(page, EMR_EXTCREATEFONTINDIRECTW));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->handle, 1u);
  EXPECT_EQ(f->font.height, -15);
  EXPECT_EQ(f->font.weight, 700);
  EXPECT_EQ(f->font.italic, 1);
  EXPECT_EQ(f->font.underline, 1);
  EXPECT_EQ(f->font.charSet, 162);
  EXPECT_EQ(f->font.FaceName(), u"Times New Roman");

  const auto pen = ReadPen(Only(page, EMR_EXTCREATEPEN));
  ASSERT_TRUE(pen);
  EXPECT_EQ(pen->handle, 2u);
  EXPECT_EQ(pen->style, PS_DASH | PS_ENDCAP_FLAT);  // the geometric bit is not a dash or a cap
  EXPECT_EQ(pen->width, 3);
  EXPECT_EQ(pen->color, EmfRgb(1, 2, 3));

  const auto t = ReadText(Only(page, EMR_EXTTEXTOUTW));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->reference, (EmfPoint{20, 30}));
  EXPECT_EQ(t->options, ETO_CLIPPED | ETO_OPAQUE);
  EXPECT_EQ(t->rectangle, (EmfRect{18, 12, 60, 34}));
  EXPECT_EQ(t->text, u"Ağ ş");
  EXPECT_EQ(t->dx, std::vector<int32_t>(std::begin(dx), std::end(dx)));
  // 9 + 4 + 9 + 9 = 31.
  EXPECT_EQ(t->AdvanceSum(), 31);

  const auto bez = ReadPoly(Only(page, EMR_POLYBEZIERTO16));
  ASSERT_TRUE(bez);
  ASSERT_EQ(bez->points.size(), 3u);
  EXPECT_EQ(bez->points[1], (EmfPoint{3, -4}));  // 16-bit values keep their sign

  const auto pp = ReadPolyPoly(Only(page, EMR_POLYPOLYGON));
  ASSERT_TRUE(pp);
  EXPECT_EQ(pp->counts, std::vector<uint32_t>({2, 3}));
  EXPECT_EQ(pp->points[4], (EmfPoint{10, 9}));

  const auto set = ReadTransform(Only(page, EMR_SETWORLDTRANSFORM));
  ASSERT_TRUE(set);
  EXPECT_EQ(set->xform, (EmfXForm{2, 0, 0, 0.5f, 10, -3}));
  EXPECT_EQ(set->mode, MWT_SET);
  const auto modify = ReadTransform(Only(page, EMR_MODIFYWORLDTRANSFORM));
  ASSERT_TRUE(modify);
  EXPECT_EQ(modify->mode, MWT_LEFTMULTIPLY);

  const auto rr = ReadRoundRect(Only(page, EMR_ROUNDRECT));
  ASSERT_TRUE(rr);
  EXPECT_EQ(rr->box, (EmfRect{1, 2, 30, 40}));
  EXPECT_EQ(rr->corner, (EmfSize{6, 8}));
  const auto px = ReadSetPixel(Only(page, EMR_SETPIXELV));
  ASSERT_TRUE(px);
  // EmfRgb keeps red in the lowest byte, so pure red reads back as 0xFF.
  EXPECT_EQ(px->color, 0xFFu);
  EXPECT_EQ(ReadMiterLimit(Only(page, EMR_SETMITERLIMIT)), 4.5f);
}

TEST(EmfWriter, AnsiTextIsWindows1254) {
  // Four single bytes in the code page and no advances; the view turns them into UTF-16 and leaves
  // dx empty.
  const auto page = Page([](EmfWriter& w) { w.ExtTextOutA({0, 0}, 0, {}, "\xDD\xFE\xF0\xFD", {}); });
  const auto t = ReadText(Only(page, EMR_EXTTEXTOUTA));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->text, u"İşğı");
  EXPECT_TRUE(t->dx.empty());
}

TEST(EmfWriter, SpacingPairsSumTheirXValues) {
  const int32_t dx[] = {10, 100, 20, 200};
  const auto page = Page([&](EmfWriter& w) { w.ExtTextOutW({0, 0}, ETO_PDY, {}, u"ab", dx); });
  const auto t = ReadText(Only(page, EMR_EXTTEXTOUTW));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->dx.size(), 4u);
  // With ETO_PDY the array holds an x, y pair per character, so the sum takes entries 0 and 2, 10
  // + 20 = 30, and Advance(1) is entry 2.
  EXPECT_EQ(t->AdvanceSum(), 30);
  EXPECT_EQ(t->Advance(1), 20);
}

TEST(EmfReader, StopsAtEofAndAtBrokenSizes) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t records;
    bool badSize;
  };
  // A bare SAVEDC is 8 bytes, the smallest size the reader takes, and stands before and after each
  // broken record.
  const std::vector<uint8_t> save = HandRecord(EMR_SAVEDC, {});
  // Concatenates the parts in order into one buffer.
  auto join = [](std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
  };
  // The counts include what is read before the stop: EOF itself is returned but nothing after it;
  // a size under 8, not a multiple of 4, past the buffer or near 4 GB ends the stream with
  // StoppedOnBadSize set; three trailing bytes, too few for a type and size, end it quietly, as an
  // empty buffer does.
  const Case cases[] = {
      {"after EOF nothing is read", join({save, HandRecord(EMR_EOF, {0, 0, 20}), save}), 2, false},
      {"size below 8", join({save, Words({EMR_SAVEDC, 4}), save}), 1, true},
      {"size not a multiple of 4", join({save, Words({EMR_SETMAPMODE, 10, 1}), save}), 1, true},
      {"size past the buffer", join({save, Words({EMR_SETMAPMODE, 16, 1})}), 1, true},
      {"size near 4 GB", join({save, Words({EMR_SETMAPMODE, 0xFFFFFFFC, 1})}), 1, true},
      {"a cut tail is the end", join({save, {1, 2, 3}}), 1, false},
      {"empty buffer", {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmfReader reader(c.bytes.data(), c.bytes.size());
    EmfRecord r;
    size_t n = 0;
    while (reader.Next(r)) ++n;
    EXPECT_EQ(n, c.records);
    EXPECT_EQ(reader.StoppedOnBadSize(), c.badSize);
  }
}

TEST(EmfViews, RefuseCountsAndOffsetsOutsideTheRecord) {
  // Each record claims more than it holds; its view must refuse it rather than read past it.
  struct Case {
    const char* name;
    std::vector<uint8_t> record;
    std::function<bool(const EmfRecord&)> readable;
  };
  // The poly cases hold four bounds words, a point count and the points: 0x20000001 points at 8
  // bytes each is 0x100000008, which wraps to 8 in 32 bits, exactly the two words that follow;
  // three 16-bit points need 12 bytes where 8 remain; no points at all, three points for a Bézier
  // and two for a Bézier-to are refused as well.
  auto poly = [](const EmfRecord& r) { return ReadPoly(r).has_value(); };
  // After the bounds come the figure count, the point total and a count per figure: 2 + 2 is 4
  // against a total of 3, and 0xFFFFFFFF + 3 wraps to 2, matching the total although the counts
  // ask for far more points; 0x40000000 figure counts cannot fit either.
  auto polyPoly = [](const EmfRecord& r) { return ReadPolyPoly(r).has_value(); };
  // The text cases put the character count in data word 9, the string offset in word 10, the
  // options in word 11 and the advance offset in word 16, offsets counted from the record's start:
  // five characters need 10 bytes from 76 in an 80-byte record; two advances at 80 need 8 bytes of
  // an 84-byte record; with ETO_PDY two characters need 16 bytes from 80 of 88; a 48-byte record
  // is shorter than the 76 bytes before the string.
  auto text = [](const EmfRecord& r) { return ReadText(r).has_value(); };
  const Case cases[] = {
      {"polyline count times 8 wraps 32 bits", HandRecord(EMR_POLYLINE, {0, 0, 0, 0, 0x20000001, 1, 2}), poly},
      {"polyline16 count beyond the record", HandRecord(EMR_POLYLINE16, {0, 0, 0, 0, 3, 0x00010001, 0x00020002}), poly},
      {"polyline without points", HandRecord(EMR_POLYLINE, {0, 0, 0, 0, 0}), poly},
      {"bezier of 3 points", HandRecord(EMR_POLYBEZIER, {0, 0, 0, 0, 3, 0, 0, 1, 1, 2, 2}), poly},
      {"bezier-to of 2 points", HandRecord(EMR_POLYBEZIERTO, {0, 0, 0, 0, 2, 0, 0, 1, 1}), poly},
      {"polypolygon counts disagree with the total",
       HandRecord(EMR_POLYPOLYGON, {0, 0, 0, 0, 2, 3, 2, 2, 0, 0, 1, 1, 2, 2, 3, 3}), polyPoly},
      {"polypolygon counts wrap to the total",
       HandRecord(EMR_POLYPOLYGON, {0, 0, 0, 0, 2, 2, 0xFFFFFFFF, 3, 0, 0, 1, 1}), polyPoly},
      {"polypolygon figure count beyond", HandRecord(EMR_POLYPOLYGON, {0, 0, 0, 0, 0x40000000, 2, 1, 1}), polyPoly},
      {"text string beyond the record",
       HandRecord(EMR_EXTTEXTOUTW, {0, 0, 0, 0, 1, 0, 0, 0, 0, 5, 76, 0, 0, 0, 0, 0, 0, 0x00410041}), text},
      {"text offset near 4 GB",
       HandRecord(EMR_EXTTEXTOUTW, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0xFFFFFFFE, 0, 0, 0, 0, 0, 0, 0}), text},
      {"text spacing beyond the record",
       HandRecord(EMR_EXTTEXTOUTW, {0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 76, 0, 0, 0, 0, 0, 80, 0x00410041, 5}), text},
      {"text spacing pairs need twice the values",
       HandRecord(EMR_EXTTEXTOUTW, {0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 76, ETO_PDY, 0, 0, 0, 0, 80, 0x00410041, 5, 5}),
       text},
      {"text record cut short", HandRecord(EMR_EXTTEXTOUTW, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}), text},
      {"comment longer than its record", HandRecord(EMR_GDICOMMENT, {9, 0x41414141}),
       [](const EmfRecord& r) { return ReadComment(r).has_value(); }},
      {"gradient index past the vertices",
       HandRecord(EMR_GRADIENTFILL, {0, 0, 0, 0, 1, 1, GRADIENT_FILL_RECT_H, 0, 0, 0, 0, 0, 1}),
       [](const EmfRecord& r) { return ReadGradient(r).has_value(); }},
      {"gradient vertex count beyond",
       HandRecord(EMR_GRADIENTFILL, {0, 0, 0, 0, 0x10000000, 0, GRADIENT_FILL_TRIANGLE}),
       [](const EmfRecord& r) { return ReadGradient(r).has_value(); }},
      {"region rectangles beyond", HandRecord(EMR_FILLRGN, {0, 0, 0, 0, 48, 1, 32, 1, 2, 32, 0, 0, 1, 1, 0, 0, 1, 1}),
       [](const EmfRecord& r) { return ReadFillRegion(r).has_value(); }},
      {"pen style entries beyond", HandRecord(EMR_EXTCREATEPEN, {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 3}),
       [](const EmfRecord& r) { return ReadPen(r).has_value(); }},
      {"short pen", HandRecord(EMR_CREATEPEN, {1, 0, 1}), [](const EmfRecord& r) { return ReadPen(r).has_value(); }},
      {"short value", HandRecord(EMR_SETMAPMODE, {}), [](const EmfRecord& r) { return ReadValue(r).has_value(); }},
  };
  // The comment, gradient, region and pen cases likewise claim lengths, indices or entry counts
  // beyond their data: the comment says 9 bytes and holds 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.readable(View(c.record)));
  }
}

TEST(EmfViews, FaceNameMustEndWithinItsThirtyTwoUnits) {
  EmfLogFont font;
  font.SetFaceName(u"Arial");
  auto page = Page([&](EmfWriter& w) { w.CreateFont(font); });
  EmfRecord r = Only(page, EMR_EXTCREATEFONTINDIRECTW);
  ASSERT_TRUE(ReadFont(r));
  // Fill the whole face name with letters: no terminating zero is left.
  const size_t at = static_cast<size_t>(r.bytes - page.data()) + 40;
  // Every unit becomes 'A' stored low byte first, so no zero unit is left anywhere in the name.
  for (size_t i = 0; i < 64; i += 2) {
    page[at + i] = 'A';
    page[at + i + 1] = 0;
  }
  EXPECT_FALSE(ReadFont(Only(page, EMR_EXTCREATEFONTINDIRECTW)));
}

TEST(EmfViews, HeaderNeedsItsSignature) {
  auto page = Page([](EmfWriter&) {});
  ASSERT_TRUE(ReadHeader(Records(page).front()));
  // The signature starts at byte 40, as HeaderDescribesThePageAndItsTotals checks; one changed
  // byte must make the view refuse the header.
  page[40] = 'X';
  EXPECT_FALSE(ReadHeader(Records(page).front()));
  // A 24-byte header ends before byte 40, where the signature would start.
  EXPECT_FALSE(ReadHeader(View(HandRecord(EMR_HEADER, {0, 0, 0, 0}))));
}

namespace {

// A BITMAPINFOHEADER (and what follows it) for the bitmap tests.
std::vector<uint8_t> BitmapInfo(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                                uint32_t colorsUsed = 0, std::initializer_list<uint32_t> tail = {}) {
  std::vector<uint8_t> v;
  // The header size, then width and height as raw 32-bit words, so a negative height keeps its
  // two's-complement bits.
  Put32(v, 40);
  Put32(v, static_cast<uint32_t>(width));
  Put32(v, static_cast<uint32_t>(height));
  // One plane, then the bit count as two little-endian bytes.
  v.push_back(1);
  v.push_back(0);
  v.push_back(static_cast<uint8_t>(bits));
  v.push_back(static_cast<uint8_t>(bits >> 8));
  Put32(v, compression);
  // Image size, two resolutions, colours used and important colours, of which only colours used is
  // ever set.
  for (uint32_t w : {0u, 0u, 0u, colorsUsed, 0u}) Put32(v, w);
  // Whatever follows the header: palette entries or bitfield masks.
  for (uint32_t w : tail) Put32(v, w);
  return v;
}

std::optional<EmfBlt> BltOf(const std::vector<uint8_t>& info, const std::vector<uint8_t>& bits) {
  // The bitmap views point into the page's bytes, so the page must outlive them.
  static std::deque<std::vector<uint8_t>> pages;
  // A deque leaves earlier pages where they are when a new one is pushed, so blits from earlier
  // calls keep pointing at live bytes; the 2 x 2 source is drawn into a 10 x 10 box.
  pages.push_back(Page([&](EmfWriter& w) { w.StretchDIBits({0, 0, 10, 10}, {0, 0, 2, 2}, info, bits); }));
  return ReadBlt(Only(pages.back(), EMR_STRETCHDIBITS));
}

}  // namespace

TEST(EmfViews, BitmapsAreCheckedAgainstTheirOwnSizes) {
  const std::vector<uint8_t> rowOf24(8, 0);  // 2 pixels of 3 bytes, padded to 8
  struct Case {
    const char* name;
    std::vector<uint8_t> info;
    std::vector<uint8_t> bits;
    bool readable;
  };
  // Two rows of 8 bytes, the whole 2 x 2 picture at 24 bits.
  std::vector<uint8_t> twoRows24(16, 0);
  // Rows round up to 4 bytes: a 2-pixel row is 8 bytes at 24 bits and 4 at 1 or 8 bits, so 8 bytes
  // hold both rows at the smaller depths; 0x10000 x 0x10000 is 2^32 pixels; a JPEG picture is
  // taken with its 4 bytes as they stand.
  const Case cases[] = {
      {"24-bit 2 x 2", BitmapInfo(2, 2, 24, BI_RGB), twoRows24, true},
      {"24-bit 2 x 2 top-down", BitmapInfo(2, -2, 24, BI_RGB), twoRows24, true},
      {"bits one row short", BitmapInfo(2, 2, 24, BI_RGB), rowOf24, false},
      {"1-bit needs its two palette entries", BitmapInfo(2, 2, 1, BI_RGB, 0, {0}), std::vector<uint8_t>(8, 0), false},
      {"1-bit with its palette", BitmapInfo(2, 2, 1, BI_RGB, 0, {0, 0xFFFFFF}), std::vector<uint8_t>(8, 0), true},
      {"8-bit colours used cut the palette", BitmapInfo(2, 2, 8, BI_RGB, 2, {0, 0xFFFFFF}), std::vector<uint8_t>(8, 0),
       true},
      // Taken here means drawn in the PDF: what its bitmap reader refuses is refused here.
      {"1-bit claiming three colours", BitmapInfo(2, 2, 1, BI_RGB, 3, {0, 0xFFFFFF, 0}), std::vector<uint8_t>(8, 0),
       false},
      {"bit count 7", BitmapInfo(2, 2, 7, BI_RGB), twoRows24, false},
      {"zero width", BitmapInfo(0, 2, 24, BI_RGB), twoRows24, false},
      {"height of INT32_MIN", BitmapInfo(2, INT32_MIN, 24, BI_RGB), twoRows24, false},
      {"width x height past the bound", BitmapInfo(0x10000, 0x10000, 1, BI_RGB, 0, {0, 0}), twoRows24, false},
      {"run-length pictures are not read", BitmapInfo(2, 2, 8, BI_RLE8, 2, {0, 0}), twoRows24, false},
      {"bitfields without masks", BitmapInfo(2, 2, 32, BI_BITFIELDS), twoRows24, false},
      {"bitfields with masks", BitmapInfo(2, 2, 32, BI_BITFIELDS, 0, {0xFF0000, 0xFF00, 0xFF}), twoRows24, true},
      {"jpeg keeps its bytes", BitmapInfo(2, 2, 0, BI_JPEG), {0xFF, 0xD8, 0xFF, 0xD9}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto blt = BltOf(c.info, c.bits);
    EXPECT_EQ(blt.has_value(), c.readable);
    // Only readable cases that were read go on to check the decoded bitmap; any mismatch has
    // already failed above.
    if (blt && c.readable) {
      EXPECT_TRUE(blt->dib.has_value());
    }
  }
}

TEST(EmfViews, BitBltWithoutBitmapIsAPatternFill) {
  const auto page = Page([](EmfWriter& w) { w.PatBlt({1, 2, 11, 22}); });
  const auto blt = ReadBlt(Only(page, EMR_BITBLT));
  ASSERT_TRUE(blt);
  EXPECT_FALSE(blt->dib);
  EXPECT_EQ(blt->rop, PATCOPY);
  EXPECT_EQ(blt->dest, (EmfPoint{1, 2}));
  // The box is read as an origin and a size: 11 - 1 = 10 and 22 - 2 = 20.
  EXPECT_EQ(blt->destSize, (EmfSize{10, 20}));
}

TEST(EmfViews, TransparentBltCarriesItsColourInPlaceOfTheRop) {
  const auto info = BitmapInfo(2, 2, 24, BI_RGB);
  const std::vector<uint8_t> bits(16, 0);
  // A 2 x 2 source drawn into a 4 x 4 box with a transparent colour; the view keeps the source's
  // own size.
  const auto page = Page([&](EmfWriter& w) { w.TransparentBlt({0, 0, 4, 4}, {0, 0, 2, 2}, info, bits, 0x00FF00FF); });
  const auto blt = ReadBlt(Only(page, EMR_TRANSPARENTBLT));
  ASSERT_TRUE(blt);
  EXPECT_EQ(blt->transparentColor, 0x00FF00FF);
  EXPECT_EQ(blt->sourceSize, (EmfSize{2, 2}));
}
