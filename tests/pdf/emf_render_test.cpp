// The translation of metafile records into page content, record stream by record stream, each
// with the exact operators it must give; then whole files judged by the referees.
#include "pdf/emf_records.h"
#include "pdf/pdf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "core/test_folder.h"
#include "pdf/font_system.h"
#include "pdf/pdf_canvas.h"
#include "pdf/pdf_objects.h"
#include "pdf_test_support.h"
#include "referees.h"
#include "support/codepage.h"

using namespace pdf;

namespace {

// What one rendering leaves: the page's content stream as text and the report RenderMetaFile
// returned.
struct Rendered {
  std::string content;
  TPdfRenderReport report;
};

// The fields are passed to RenderMetaFile as its scale, text-positioning and text-clipping
// arguments; by aggregate order a case written {0} changes only textPositioning.
struct Options {
  uint8_t textPositioning = 1;
  double scale = 1;
  uint8_t textClipping = 0;
};

// Flushes the writer first so that buffered operators are in the string; with compression off, as
// the callers set it, the result is plain operator text.
std::string PageContent(TPdfDocument& document) {
  TPdfStream* contents = document.Canvas().GetPage()->contents;
  contents->Writer().Flush();
  return contents->Writer().ToString();
}

// The records draw writes, on a 200 x 100 pixel page (150 x 75 points), rendered on a new page.
Rendered Render(const std::function<void(EmfWriter&)>& draw, Options options = {}) {
  EmfWriter w(200, 100);
  draw(w);
  const std::vector<uint8_t> bytes = w.Finish();
  TPdfDocument document;
  document.SetCompression(false);
  // 150 x 75 points is the 200 x 100 pixel frame at 0.75 points a pixel, so x maps to 0.75x and y
  // to 75 - 0.75y: pixel (10, 10) lands at 7.5 67.5 in the expected streams.
  document.SetDefaultPageWidth(150);
  document.SetDefaultPageHeight(75);
  document.AddPage();
  Rendered r;
  r.report = document.Canvas().RenderMetaFile(bytes.data(), bytes.size(), options.scale, 0, 0, options.textPositioning,
                                              99, 101, options.textClipping);
  // Every expected stream below is wrapped in the q ... Q the rendering puts around a metafile.
  r.content = PageContent(document);
  return r;
}

EmfLogFont Arial(int32_t height, bool underline = false) {
  EmfLogFont f;
  // A negative height is the em in pixels: -12 becomes the /F0 9 Tf of the expected streams, 12 x
  // 0.75.
  f.height = height;
  f.charSet = 162;
  f.underline = underline ? 1 : 0;
  f.SetFaceName(u"Arial");
  return f;
}

// Advances of a text in Arial at an em of pixels, as the report layer lays it out: rounded
// where each character ends, so that the sum is the rounded width of the whole run.
std::vector<int32_t> Advances(std::u16string_view text, int pixels, double stretch = 1,
                              std::string_view family = "Arial", int style = 0) {
  const TFontMeasure measure(family, style);
  std::vector<int32_t> dx;
  double end = 0;
  long previous = 0;
  for (char16_t c : text) {
    // end is where the current character ends, in pixels: CharWidth is divided by 1000 and scaled
    // by the pixel size and the stretch.
    end += measure.CharWidth(c) * pixels * stretch / 1000.0;
    // Each advance is the rounded end less the rounded end before it: ends of 6.6 and 13.2 round
    // to 7 and 13 and give advances 7 and 6, whose sum 13 is the rounded width.
    dx.push_back(static_cast<int32_t>(std::lround(end) - previous));
    previous = std::lround(end);
  }
  return dx;
}

void SelectArial(EmfWriter& w, int32_t height = -12, bool underline = false) {
  // The new font is selected straight away; the rendering names it /F0.
  w.SelectObject(w.CreateFont(Arial(height, underline)));
}

}  // namespace

TEST(EmfRender, RecordStreamsGiveTheirExactOperators) {
  struct Case {
    const char* name;
    std::function<void(EmfWriter&)> draw;
    const char* content;
    Options options = {};
  };
  const Case cases[] = {
      {"a line with the pen",
       [](EmfWriter& w) {
         // A 2-pixel pen gives 1.5 w; a solid pen writes an empty dash array and round caps (1 J),
         // and (10, 10) to (100, 10) lands at 7.5 67.5 to 75 67.5.
         w.SelectObject(w.CreatePen(PS_SOLID, 2, EmfRgb(255, 0, 0)));
         w.MoveTo({10, 10});
         w.LineTo({100, 10});
       },
       "q\n1 0 0 RG\n[] 0 d\n1 J\n1.5 w\n7.5 67.5 m\n75 67.5 l\nS\nQ\n"},
      {"a line with the null pen ends its path unpainted",
       [](EmfWriter& w) {
         // With the null pen the path is still built, then ended by n so nothing is painted.
         w.SelectStockObject(NULL_PEN);
         w.MoveTo({10, 10});
         w.LineTo({100, 10});
       },
       "q\n7.5 67.5 m\n75 67.5 l\nn\nQ\n"},
      {"a null-pen line leaves nothing for the next pen to stroke",
       [](EmfWriter& w) {
         w.SelectStockObject(NULL_PEN);
         w.MoveTo({10, 10});
         w.LineTo({100, 10});
         // The n has already consumed the first path, so the black pen strokes only the second
         // line, at y = 75 - 15 = 60.
         w.SelectStockObject(BLACK_PEN);
         w.MoveTo({10, 20});
         w.LineTo({20, 20});
       },
       "q\n7.5 67.5 m\n75 67.5 l\nn\n0 0 0 RG\n[] 0 d\n1 J\n0.75 w\n7.5 60 m\n15 60 l\nS\nQ\n"},
      {"a rectangle outlined and filled",
       [](EmfWriter& w) {
         w.SelectStockObject(BLACK_PEN);
         w.SelectObject(w.CreateBrush(BS_SOLID, EmfRgb(204, 204, 204)));
         // The box loses its last pixel on each side: 51 - 10 - 1 = 40 pixels wide (30 points) and
         // 41 - 20 - 1 = 20 high (15), its lower edge at pixel 40, 75 - 30 = 45; 204 / 255 = 0.8,
         // and B fills and strokes.
         w.Rectangle({10, 20, 51, 41});
       },
       "q\n0 0 0 RG\n[] 0 d\n1 J\n0.75 w\n0.8 0.8 0.8 rg\n7.5 45 30 15 re\nB\nQ\n"},
      {"a shaded cell: filled, no outline",
       [](EmfWriter& w) {
         w.SelectStockObject(NULL_PEN);
         w.SelectObject(w.CreateBrush(BS_SOLID, EmfRgb(204, 204, 204)));
         // The null pen leaves only the fill, f.
         w.Rectangle({10, 20, 51, 41});
       },
       "q\n0.8 0.8 0.8 rg\n7.5 45 30 15 re\nf\nQ\n"},
      {"a polygon, even-odd",
       [](EmfWriter& w) {
         w.SelectStockObject(BLACK_PEN);
         w.SelectStockObject(GRAY_BRUSH);
         const std::vector<EmfPoint> p{{0, 0}, {40, 0}, {20, 40}};
         // The default fill mode gives even-odd B*, and h closes the triangle before painting.
         w.Poly(EMR_POLYGON, p);
       },
       "q\n0 0 0 RG\n[] 0 d\n1 J\n0.75 w\n0.5 0.5 0.5 rg\n0 75 m\n30 75 l\n15 45 l\nh\nB*\nQ\n"},
      {"a polygon filled by the winding rule without a pen",
       [](EmfWriter& w) {
         w.SelectStockObject(NULL_PEN);
         w.SelectStockObject(BLACK_BRUSH);
         // WINDING turns the fill into f; with no pen nothing is stroked.
         w.SetPolyFillMode(WINDING);
         const std::vector<EmfPoint> p{{0, 0}, {40, 0}, {20, 40}};
         w.Poly(EMR_POLYGON16, p, true);
       },
       "q\n0 0 0 rg\n0 75 m\n30 75 l\n15 45 l\nh\nf\nQ\n"},
      {"a polyline with null pen and null brush writes nothing",
       [](EmfWriter& w) {
         w.SelectStockObject(NULL_PEN);
         const std::vector<EmfPoint> p{{0, 0}, {40, 0}};
         // A polyline is not filled, so with the null pen it paints nothing and no path is written
         // at all.
         w.Poly(EMR_POLYLINE, p);
       },
       "q\nQ\n"},
      {"a dashed pen with flat ends",
       [](EmfWriter& w) {
         // The 4-pixel width gives 3 w and the flat end cap gives butt caps, 0 J.
         w.SelectObject(w.ExtCreatePen(PS_DASH | PS_ENDCAP_FLAT | PS_GEOMETRIC, 4, 0));
         const std::vector<EmfPoint> p{{0, 0}, {40, 0}};
         w.Poly(EMR_POLYLINE, p);
       },
       "q\n0 0 0 RG\n[4 4 ] 0 d\n0 J\n3 w\n0 75 m\n30 75 l\nS\nQ\n"},
      {"a path bracket: the pen comes before the path",
       [](EmfWriter& w) {
         w.BeginPath();
         w.MoveTo({0, 0});
         w.LineTo({40, 0});
         w.LineTo({40, 40});
         w.CloseFigure();
         w.EndPath();
         // The pen is picked after EndPath, yet its settings must precede the first m, so the
         // bracket's path is held until StrokePath paints it.
         w.SelectObject(w.CreatePen(PS_SOLID, 1, EmfRgb(0, 0, 255)));
         w.StrokePath();
       },
       "q\n0 0 1 RG\n[] 0 d\n1 J\n0.75 w\n0 75 m\n0 75 m\n30 75 l\n30 45 l\nh\nS\nQ\n"},
      {"an aborted path leaves nothing",
       [](EmfWriter& w) {
         w.BeginPath();
         w.LineTo({40, 0});
         // AbortPath discards the bracket, so the FillPath after it has nothing to fill.
         w.AbortPath();
         w.FillPath();
       },
       "q\nQ\n"},
      {"text records only: one BT..ET each",
       [](EmfWriter& w) {
         SelectArial(w);
         w.SetTextAlign(TA_BASELINE);
         // Font and colour are set once outside the text objects; the baseline reference (10, 60)
         // gives 7.5 30 and (10, 80) gives 7.5 15.
         w.ExtTextOutW({10, 60}, 0, {}, u"ab", {});
         w.ExtTextOutW({10, 80}, 0, {}, u"cd", {});
       },
       "q\n/F0 9 Tf\n0 0 0 rg\nBT\n7.5 30 Td\n(ab) Tj\nET\nBT\n7.5 15 Td\n(cd) Tj\nET\nQ\n"},
      {"text colour 0x1FFFFFFF is black",
       [](EmfWriter& w) {
         SelectArial(w);
         w.SetTextAlign(TA_BASELINE);
         w.SetTextColor(EmfRgb(255, 0, 0));
         w.ExtTextOutW({10, 60}, 0, {}, u"a", {});
         // The default text colour value is drawn as black, 0 0 0 rg, as an explicit 0 would be.
         w.SetTextColor(EMF_DEFAULT_TEXT_COLOR);
         w.ExtTextOutW({10, 80}, 0, {}, u"b", {});
       },
       "q\n/F0 9 Tf\n1 0 0 rg\nBT\n7.5 30 Td\n(a) Tj\nET\n0 0 0 rg\nBT\n7.5 15 Td\n(b) Tj\nET\nQ\n"},
      {"right-aligned text stands left of its reference by its spacing sum",
       [](EmfWriter& w) {
         SelectArial(w);
         w.SetTextAlign(TA_BASELINE | TA_RIGHT);
         const int32_t dx[] = {30, 30};
         // The advances, 30 + 30 = 60 pixels or 45 points, put the run's start at 75 - 45 = 30;
         // the stretch shows as 300 Tz, set back to 100 after ET.
         w.ExtTextOutW({100, 60}, 0, {}, u"ab", dx);
       },
       "q\n/F0 9 Tf\n0 0 0 rg\n300 Tz\nBT\n30 30 Td\n(ab) Tj\nET\n100 Tz\nQ\n",
       {0}},
      {"centred text stands half its spacing sum left",
       [](EmfWriter& w) {
         SelectArial(w);
         w.SetTextAlign(TA_BASELINE | TA_CENTER);
         const auto dx = Advances(u"ab", 12);
         // 70.12 is the reference at 75 less half the advance sum in points.
         w.ExtTextOutW({100, 60}, 0, {}, u"ab", dx);
       },
       "q\n/F0 9 Tf\n0 0 0 rg\nBT\n70.12 30 Td\n(ab) Tj\nET\nQ\n",
       {0}},
      {"text whose spacing equals its width within 1% is not scaled",
       [](EmfWriter& w) {
         SelectArial(w);
         w.SetTextAlign(TA_TOP);
         const auto dx = Advances(u"Bordro", 12);
         // Advances that match the font's widths leave Tz out; TA_TOP puts the baseline 8.25
         // points below the top at 67.5, at 59.25.
         w.ExtTextOutW({10, 10}, 0, {}, u"Bordro", dx);
       },
       "q\n/F0 9 Tf\n0 0 0 rg\nBT\n7.5 59.25 Td\n(Bordro) Tj\nET\nQ\n",
       {0}},
      {"text spread by half again is scaled",
       [](EmfWriter& w) {
         SelectArial(w);
         w.SetTextAlign(TA_BOTTOM);
         const auto dx = Advances(u"Bordro", 12, 1.5);
         // Advances half as wide again as the font's give 150 Tz; TA_BOTTOM puts the baseline 2.25
         // points above the bottom at 67.5, at 69.75.
         w.ExtTextOutW({10, 10}, 0, {}, u"Bordro", dx);
       },
       "q\n/F0 9 Tf\n0 0 0 rg\n150 Tz\nBT\n7.5 69.75 Td\n(Bordro) Tj\nET\n100 Tz\nQ\n",
       {0}},
      {"justified text widens its blanks",
       [](EmfWriter& w) {
         SelectArial(w);
         w.SetTextAlign(TA_BASELINE);
         auto dx = Advances(u"ek ders", 12);
         dx[2] += 20;  // the blank takes the line's slack
         // The 20 extra pixels on the blank become 15 Tw (20 x 0.75), taken back with 0 Tw after
         // ET.
         w.ExtTextOutW({10, 60}, 0, {}, u"ek ders", dx);
       },
       "q\n/F0 9 Tf\n0 0 0 rg\n15 Tw\nBT\n7.5 30 Td\n(ek ders) Tj\nET\n0 Tw\nQ\n"},
      {"clipped text: the clip, then the scaling inside the group",
       [](EmfWriter& w) {
         SelectArial(w);
         w.SetTextAlign(TA_BASELINE);
         const int32_t dx[] = {40, 40};
         // The clip box loses its last pixel like a rectangle: 60 - 10 - 1 = 49 pixels (36.75
         // points) by 64 - 48 - 1 = 15 (11.25), lower edge 75 - 0.75 x 63 = 27.75; the scaled run
         // lives in its own q ... Q, and the unclipped text after it is drawn outside.
         w.ExtTextOutW({10, 60}, ETO_CLIPPED, {10, 48, 60, 64}, u"ab", dx);
         w.ExtTextOutW({10, 80}, 0, {}, u"cd", {});
       },
       "q\n/F0 9 Tf\n0 0 0 rg\nq\n7.5 27.75 36.75 11.25 re\nW\nn\n300 Tz\nBT\n7.5 30 Td\n"
       "(ab) Tj\nET\n100 Tz\nQ\nBT\n7.5 15 Td\n(cd) Tj\nET\nQ\n",
       {0}},
      {"opaque clipped text: its background colour before the path",
       [](EmfWriter& w) {
         SelectArial(w);
         w.SetTextAlign(TA_BASELINE);
         w.SelectObject(w.CreateBrush(BS_SOLID, EmfRgb(255, 255, 0)));
         // The opaque box is filled in the selected brush's yellow inside the clip (W, then f)
         // before the text colour is set.
         w.ExtTextOutW({10, 60}, ETO_CLIPPED | ETO_OPAQUE, {10, 48, 60, 64}, u"a", {});
       },
       "q\n/F0 9 Tf\nq\n1 1 0 rg\n7.5 27.75 36.75 11.25 re\nW\nf\n0 0 0 rg\nBT\n7.5 30 Td\n"
       "(a) Tj\nET\nQ\nQ\n"},
      {"underlined text: a line in the text colour under the run",
       [](EmfWriter& w) {
         SelectArial(w, -12, true);
         w.SetTextAlign(TA_BASELINE);
         w.SetTextColor(EmfRgb(0, 0, 255));
         const auto dx = Advances(u"ab", 12);
         // The line is in the text colour at 0.6 w, 1.12 points below the baseline at 30, from the
         // reference at 7.5 to the end of the advances at 17.25.
         w.ExtTextOutW({10, 60}, 0, {}, u"ab", dx);
       },
       "q\n/F0 9 Tf\n0 0 1 rg\nBT\n7.5 30 Td\n(ab) Tj\nET\n0 0 1 RG\n[] 0 d\n0.6 w\n7.5 28.88 m\n17.25 28.88 "
       "l\nS\nQ\n"},
      {"code-page text is Windows-1254",
       [](EmfWriter& w) {
         SelectArial(w);
         w.SetTextAlign(TA_BASELINE);
         // The character outside ASCII switches to /F1 and is written as a two-byte hex string,
         // while a stays in /F0 in the same text object.
         w.ExtTextOutA({10, 60}, 0, {}, "a\xFE", {});
       },
       "q\n/F0 9 Tf\n0 0 0 rg\nBT\n7.5 30 Td\n(a) Tj\n/F1 9 Tf\n<011F> Tj\nET\nQ\n"},
      {"spacing pairs: the x values make the sum",
       [](EmfWriter& w) {
         SelectArial(w);
         w.SetTextAlign(TA_BASELINE | TA_RIGHT);
         const int32_t dx[] = {10, 500, 10, 500};
         // Only the x values count: 10 + 10 = 20 pixels, 15 points, so the run starts at 75 - 15 =
         // 60; the y values of 500 add no move.
         w.ExtTextOutW({100, 60}, ETO_PDY, {}, u"ab", dx);
       },
       "q\n/F0 9 Tf\n0 0 0 rg\n153.85 Tz\nBT\n60 30 Td\n(ab) Tj\nET\n100 Tz\nQ\n",
       {0}},
      {"a zero window extent is ignored",
       [](EmfWriter& w) {
         w.SetMapMode(MM_ANISOTROPIC);
         // The zero window extent is dropped, so the line is drawn with the plain 0.75 mapping, as
         // in the first case.
         w.SetWindowExt({0, 100});
         w.SelectStockObject(BLACK_PEN);
         w.MoveTo({10, 10});
         w.LineTo({20, 10});
       },
       "q\n0 0 0 RG\n[] 0 d\n1 J\n0.75 w\n7.5 67.5 m\n15 67.5 l\nS\nQ\n"},
      {"a singular world matrix is ignored",
       [](EmfWriter& w) {
         // A matrix with zero determinant cannot be inverted; it is dropped and the line is drawn
         // as without it.
         w.SetWorldTransform({0, 0, 0, 0, 5, 5});
         w.SelectStockObject(BLACK_PEN);
         w.MoveTo({10, 10});
         w.LineTo({20, 10});
       },
       "q\n0 0 0 RG\n[] 0 d\n1 J\n0.75 w\n7.5 67.5 m\n15 67.5 l\nS\nQ\n"},
      {"a world matrix scales and moves",
       [](EmfWriter& w) {
         // x becomes 2x + 10 and y becomes 2y: (10, 10) goes to (30, 20), 22.5 60, and the 1-pixel
         // pen becomes 1.5 w.
         w.SetWorldTransform({2, 0, 0, 2, 10, 0});
         w.SelectStockObject(BLACK_PEN);
         w.MoveTo({10, 10});
         w.LineTo({20, 10});
       },
       "q\n0 0 0 RG\n[] 0 d\n1 J\n1.5 w\n22.5 60 m\n37.5 60 l\nS\nQ\n"},
      {"text larger than 2000 points is skipped",
       [](EmfWriter& w) {
         // -3000 pixels is 2250 points, over the limit, so not even the font is set.
         SelectArial(w, -3000);
         w.ExtTextOutW({10, 60}, 0, {}, u"a", {});
       },
       "q\nQ\n"},
      {"restores honour their count",
       [](EmfWriter& w) {
         SelectArial(w);
         w.SetTextAlign(TA_BASELINE);
         w.SetTextColor(EmfRgb(255, 0, 0));
         w.SaveDC();  // 1: red
         w.SetTextColor(EmfRgb(0, 255, 0));
         w.SaveDC();  // 2: green
         w.SetTextColor(EmfRgb(0, 0, 255));
         w.SaveDC();  // 3: blue
         w.SetTextColor(0);
         // A negative count goes back from the latest save and a positive one names a level; each
         // restore also drops the saves above it.
         w.RestoreDC(-2);  // back to green
         w.ExtTextOutW({10, 60}, 0, {}, u"g", {});
         w.RestoreDC(1);  // back to red, before the first save
         w.ExtTextOutW({10, 80}, 0, {}, u"r", {});
         w.RestoreDC(-1);  // nothing saved any more: ignored
         w.ExtTextOutW({10, 90}, 0, {}, u"r", {});
       },
       "q\n/F0 9 Tf\n0 1 0 rg\nBT\n7.5 30 Td\n(g) Tj\nET\n1 0 0 rg\nBT\n7.5 15 Td\n(r) Tj\nET\nBT\n7.5 7.5 Td\n(r) "
       "Tj\nET\nQ\n"},
      {"an object slot outside the header's count is ignored",
       [](EmfWriter& w) {
         w.SelectStockObject(BLACK_PEN);
         // Slot 99 lies beyond the header's handle count, so both selections of it and the raw
         // record between them leave the black pen in place.
         w.SelectObject(99);
         const uint8_t pen[] = {99, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0};
         w.Raw(EMR_CREATEPEN, pen);
         w.SelectObject(99);
         w.MoveTo({10, 10});
         w.LineTo({20, 10});
       },
       "q\n0 0 0 RG\n[] 0 d\n1 J\n0.75 w\n7.5 67.5 m\n15 67.5 l\nS\nQ\n"},
      {"selecting a deleted object changes nothing",
       [](EmfWriter& w) {
         const uint32_t red = w.CreatePen(PS_SOLID, 1, EmfRgb(255, 0, 0));
         w.DeleteObject(red);
         w.SelectStockObject(BLACK_PEN);
         // The deleted slot holds nothing, so selecting it keeps the black pen.
         w.SelectObject(red);
         w.MoveTo({10, 10});
         w.LineTo({20, 10});
       },
       "q\n0 0 0 RG\n[] 0 d\n1 J\n0.75 w\n7.5 67.5 m\n15 67.5 l\nS\nQ\n"},
      {"a pattern fill without a bitmap",
       [](EmfWriter& w) {
         w.SelectStockObject(LTGRAY_BRUSH);
         // Unlike Rectangle, the blit keeps its full box: 40 x 20 pixels give 0 60 30 15.
         w.PatBlt({0, 0, 40, 20});
       },
       "q\n0.67 0.67 0.67 rg\n0 60 30 15 re\nf\nQ\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case renders into a new document, so no state carries over between cases.
    const Rendered r = Render(c.draw, c.options);
    EXPECT_EQ(r.content, c.content);
  }
}

TEST(EmfRender, AfterEachGroupTheRememberedStateIsThePdfs) {
  // Three clipped texts: the first spread by word spacing and ending in a Turkish letter (the
  // Unicode companion font is selected inside its group); the second and third plain. After
  // each "Q" the PDF is back to word spacing 0, scaling 100 and the plain font, and the
  // translation must know it: no stray "Tw" later, and the companion selected again when
  // next needed.
  const Rendered r = Render([](EmfWriter& w) {
    SelectArial(w);
    w.SetTextAlign(TA_BASELINE);
    auto dx = Advances(u"ek dersş", 12);
    dx[2] += 20;
    w.ExtTextOutW({10, 30}, ETO_CLIPPED, {0, 0, 200, 40}, u"ek dersş", dx);
    w.ExtTextOutW({10, 60}, ETO_CLIPPED, {0, 40, 200, 70}, u"ab", Advances(u"ab", 12));
    w.ExtTextOutW({10, 90}, ETO_CLIPPED, {0, 70, 200, 100}, u"şa", Advances(u"şa", 12));
  });
  const std::string& c = r.content;
  const size_t firstQ = c.find("Q\n");
  ASSERT_NE(firstQ, std::string::npos);
  // Word spacing is set and taken back inside the first group only.
  EXPECT_LT(c.find(" Tw\n"), firstQ);
  EXPECT_EQ(c.find("Tw\n", firstQ), std::string::npos);
  // The first group opens after /F0 is selected, so the font stays set outside it.
  EXPECT_LT(c.find("q\n", c.find("/F0")), c.find(" Tw\n"));
  // The third text selects the companion again: the first group's selection ended with its
  // "Q". The font a text starts in is written before the text's group, the plain font after
  // it inside the group.
  const size_t secondQ = c.find("Q\n", c.find("(ab) Tj"));
  const size_t companion = c.find("/F1 9 Tf", secondQ);
  ASSERT_NE(companion, std::string::npos);
  EXPECT_LT(companion, c.rfind("q\n"));
  EXPECT_NE(c.find("/F0 9 Tf", c.rfind("q\n")), std::string::npos);
  // Every "q" has its "Q".
  size_t q = 0, Q = 0;
  // Counts lines that are exactly q or Q: the character before each newline must be the letter,
  // with a newline or the stream's start before it.
  for (size_t at = 0; (at = c.find('\n', at)) != std::string::npos; ++at) {
    if (at >= 1 && c[at - 1] == 'q' && (at == 1 || c[at - 2] == '\n')) ++q;
    if (at >= 1 && c[at - 1] == 'Q' && (at == 1 || c[at - 2] == '\n')) ++Q;
  }
  EXPECT_EQ(q, Q);
  // The outer pair plus one group for each of the three clipped texts.
  EXPECT_EQ(q, 4u);
}

TEST(EmfRender, ColoursAreSetBeforeAnyPathStarts) {
  // Nothing but path construction may stand between a path's first "m"/"re" and its painting.
  const Rendered r = Render([](EmfWriter& w) {
    // Clip, opaque underlined text, rectangle, path bracket and ellipse each have colours to set
    // where a path could be open.
    SelectArial(w, -12, true);
    w.SetTextAlign(TA_BASELINE);
    w.SelectObject(w.CreateBrush(BS_SOLID, EmfRgb(255, 255, 0)));
    w.SelectObject(w.CreatePen(PS_DOT, 1, EmfRgb(255, 0, 0)));
    w.IntersectClipRect({0, 0, 150, 90});
    w.ExtTextOutW({10, 60}, ETO_CLIPPED | ETO_OPAQUE, {10, 48, 60, 64}, u"ab", Advances(u"ab", 12));
    w.Rectangle({10, 10, 20, 20});
    w.BeginPath();
    w.MoveTo({0, 0});
    w.LineTo({10, 10});
    w.EndPath();
    w.StrokeAndFillPath();
    w.Ellipse({30, 30, 60, 50});
  });
  bool inPath = false;
  size_t lineStart = 0;
  const std::string& c = r.content;
  while (lineStart < c.size()) {
    const size_t end = c.find('\n', lineStart);
    const std::string line = c.substr(lineStart, end - lineStart);
    lineStart = end + 1;
    // The operator is the line's last space-separated token, or the whole line when it has no
    // space.
    const std::string op = line.substr(line.rfind(' ') == std::string::npos ? 0 : line.rfind(' ') + 1);
    if (op == "m" || op == "re")
      inPath = true;
    else if (op == "S" || op == "f" || op == "f*" || op == "B" || op == "B*" || op == "n")
      inPath = false;
    else if (inPath) {
      // W may stand inside a path: it marks the path as a clip before the painting operator ends
      // it.
      EXPECT_TRUE(op == "l" || op == "c" || op == "h" || op == "W") << "\"" << line << "\" inside a path:\n" << c;
    }
  }
  // The stream may not end with a path still open.
  EXPECT_FALSE(inPath);
}

TEST(EmfRender, BadRecordsAreLeftOutAndCounted) {
  const Rendered r = Render([](EmfWriter& w) {
    for (int i = 0; i < 33; ++i) w.SaveDC();  // two past the deepest state
    w.RestoreDC(-40);                         // below depth 0
    // RestoreDC(0) is filed under the same reason as -40, two in all.
    w.RestoreDC(0);
    const uint8_t shortPoly[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x0F};
    // Together with the records after it, ten records are left out; the reasons checked below
    // account for eight.
    w.Raw(EMR_POLYLINE, shortPoly);
    w.Raw(EMR_EXTTEXTOUTW, {});
    const uint8_t bookmark[] = {2, 0, 0, 0, 1, 'x', 0, 0};
    // The first bookmark named x is taken; the repeat and the nameless one below are the two
    // counted under the bookmark reason.
    w.Raw(EMR_GDICOMMENT, std::span(bookmark, 8));
    const uint8_t again[] = {2, 0, 0, 0, 1, 'x', 0, 0};  // "x" again
    w.Raw(EMR_GDICOMMENT, std::span(again, 8));
    const uint8_t empty[] = {2, 0, 0, 0, 1, 0, 0, 0};  // no name
    w.Raw(EMR_GDICOMMENT, std::span(empty, 8));
    w.Raw(200, {});  // a type nobody knows
    const std::vector<uint8_t> header = EmfWriter(10, 10).Finish();
    // The header record is 108 bytes, so bytes 8 to 108 of a page are a header's data, written
    // here as a second header mid-page.
    w.Raw(EMR_HEADER, std::span(header).subspan(8, 100));  // a second header
  });
  EXPECT_EQ(r.content, "q\nQ\n");
  // Left-out records are counted in the report without making it fail.
  EXPECT_TRUE(r.report.Ok());
  EXPECT_EQ(r.report.ignored, 10u) << r.report.Summary();
  EXPECT_EQ(r.report.reasons.at("sayfa ortasında ikinci başlık"), 1u);
  EXPECT_EQ(r.report.reasons.at("SAVEDC 31 düzeyin ötesinde"), 2u);
  EXPECT_EQ(r.report.reasons.at("RESTOREDC kaydedilmemiş bir düzeye"), 2u);
  EXPECT_EQ(r.report.reasons.at("boş ya da tekrarlanan yer imi"), 2u);
  EXPECT_EQ(r.report.reasons.at("çevrilmeyen kayıt türü"), 1u);
}

TEST(EmfRender, WithoutAHeaderNothingIsDrawn) {
  EmfWriter w(200, 100);
  w.SelectStockObject(BLACK_PEN);
  w.LineTo({10, 10});
  std::vector<uint8_t> bytes = w.Finish();
  bytes[40] = 'X';  // the signature
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {{"no signature", bytes},
                        {"records without a header", std::vector<uint8_t>(bytes.begin() + 108, bytes.end())},
                        {"nothing", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPdfDocument document;
    document.SetCompression(false);
    document.AddPage();
    const TPdfRenderReport report = document.Canvas().RenderMetaFile(c.bytes.data(), c.bytes.size());
    // Each case fails with an error text matched on a fragment naming the header, and not even q Q
    // is written.
    EXPECT_FALSE(report.Ok());
    EXPECT_NE(report.error.find("başlı"), std::string::npos);
    EXPECT_EQ(PageContent(document), "");
  }
}

TEST(EmfRender, ABrokenSizeEndsThePageButKeepsWhatCameBefore) {
  EmfWriter w(200, 100);
  w.SelectStockObject(BLACK_PEN);
  w.MoveTo({0, 0});
  w.LineTo({10, 0});
  const uint8_t junk[] = {1, 2, 3, 4};
  w.Raw(EMR_LINETO, junk);
  std::vector<uint8_t> bytes = w.Finish();
  // The EOF record is 20 bytes and the raw LINETO 12 (8 plus 4 junk bytes), so its size field
  // starts 4 bytes into the last 32; 0xFF there makes the size 255.
  bytes[bytes.size() - 20 - 12 + 4] = 0xFF;  // the last LINETO's size
  TPdfDocument document;
  document.SetCompression(false);
  document.AddPage();
  const TPdfRenderReport report = document.Canvas().RenderMetaFile(bytes.data(), bytes.size());
  // truncated marks the early stop; the stroked line before it stays and the stream still closes
  // with Q.
  EXPECT_TRUE(report.truncated);
  const std::string content = PageContent(document);
  EXPECT_NE(content.find(" l\nS\n"), std::string::npos);
  EXPECT_EQ(content.substr(content.size() - 2), "Q\n");
}

namespace {

// A 2 x 2 24-bit picture: red, green / blue, white (rows bottom-up in the bits).
std::vector<uint8_t> PictureInfo() {
  std::vector<uint8_t> v(40, 0);
  // Offsets of BITMAPINFOHEADER: size at 0, width at 4, height at 8, planes at 12, bit count at
  // 14; compression and the rest stay 0.
  v[0] = 40;
  v[4] = 2;
  v[8] = 2;
  v[12] = 1;
  v[14] = 24;
  return v;
}

// Two rows of 8 bytes, the padded size of a 2-pixel 24-bit row.
const std::vector<uint8_t> kPictureBits{255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0};

}  // namespace

TEST(EmfRender, ABitmapOnTwoPagesIsStoredOnce) {
  test_folder::TempFolder folder("borvek-emf");
  TPdfDocument document;
  document.SetCompression(false);
  for (int page = 0; page < 2; ++page) {
    EmfWriter w(200, 100);
    // The same picture record on both pages; each page's content names it /Img0.
    w.StretchDIBits({10, 10, 50, 50}, {0, 0, 2, 2}, PictureInfo(), kPictureBits);
    const auto bytes = w.Finish();
    document.AddPage();
    const auto report = document.Canvas().RenderMetaFile(bytes.data(), bytes.size());
    EXPECT_EQ(report.ignored, 0u) << report.Summary();
    EXPECT_NE(PageContent(document).find("/Img0 Do"), std::string::npos);
  }
  const std::string path = folder / "pictures.pdf";
  ASSERT_TRUE(document.SaveToFile(path)) << document.LastError();
  const std::string file = referees::ReadWhole(path);
  size_t images = 0;
  // Counts image objects by their subtype key in the uncompressed file.
  for (size_t at = file.find("/Subtype/Image"); at != std::string::npos; at = file.find("/Subtype/Image", at + 1))
    ++images;
  // One image object for two pages: the second page reuses the first one's.
  EXPECT_EQ(images, 1u);
  // Every complaint the referees raise becomes a test failure.
  for (const std::string& complaint : referees::Complaints(path)) ADD_FAILURE() << complaint;
}

// A hostile picture record whose box runs past the 32-bit coordinates: the box ends at their
// end instead of overflowing (which the sanitizers stop at), and the page is still drawn.
TEST(EmfRender, APictureBoxPastTheCoordinatesEndsAtTheirEnd) {
  EmfWriter w(200, 100);
  w.StretchDIBits({10, 10, 50, 50}, {0, 0, 2, 2}, PictureInfo(), kPictureBits);
  std::vector<uint8_t> bytes = w.Finish();
  EmfReader reader(bytes.data(), bytes.size());
  EmfRecord record;
  while (reader.Next(record) && record.type != EMR_STRETCHDIBITS) {
  }
  ASSERT_EQ(record.type, EMR_STRETCHDIBITS);
  const size_t at = static_cast<size_t>(record.bytes - bytes.data());
  for (size_t size : {at + 72, at + 76}) {  // the destination's width and height
    // Each field becomes 0x7FFFFFFF, the largest int32, so the left edge plus the size goes past
    // the coordinate range.
    bytes[size] = bytes[size + 1] = bytes[size + 2] = 0xFF;
    bytes[size + 3] = 0x7F;
  }
  TPdfDocument document;
  document.SetCompression(false);
  document.AddPage();
  const TPdfRenderReport report = document.Canvas().RenderMetaFile(bytes.data(), bytes.size());
  EXPECT_TRUE(report.Ok());
  EXPECT_EQ(report.ignored, 0u) << report.Summary();
  // Drawn from the record's left edge (10 pixels, 7.5 points) on, not from a wrapped-round one.
  const std::string content = PageContent(document);
  const size_t cm = content.find(" cm\n");
  ASSERT_NE(cm, std::string::npos) << content;
  // The numbers before cm are read from that line's start; a is the x scale and e the x offset of
  // the picture's matrix.
  std::istringstream matrix(content.substr(content.rfind('\n', cm) + 1, cm - content.rfind('\n', cm) - 1));
  double a = 0, b = 0, c = 0, d = 0, e = 0;
  matrix >> a >> b >> c >> d >> e;
  // A positive x scale shows the width did not wrap to a negative one.
  EXPECT_GT(a, 0);
  EXPECT_DOUBLE_EQ(e, 7.5);
  EXPECT_NE(content.find("/Img0 Do", cm), std::string::npos) << content;
}

TEST(EmfRender, ReportPagesPassEveryRefereeAndReadBackInTurkish) {
  // A page as the reports make it: fonts of three families, clipped and aligned cells, grid
  // lines, shaded cells, a dashed pen, a picture.
  const std::u16string lines[] = {u"ÇİZELGE: Öğretim Üyesi İŞLEMLERİ", u"Şırnak Iğdır Ağrı Çanakkale",
                                  u"12345 ŞAHİN Ayşe 1.234,56"};
  const char16_t* families[] = {u"Arial", u"Times New Roman", u"Courier New"};
  test_folder::TempFolder folder("borvek-emf");
  TPdfDocument document;
  for (int page = 0; page < 2; ++page) {
    EmfWriter w(794, 1123);
    // Transparent background, a shaded band, a dotted rule, three text lines with a rule under
    // each, and a picture.
    w.SetBkMode(BK_TRANSPARENT);
    w.SelectObject(w.CreateBrush(BS_SOLID, EmfRgb(230, 230, 230)));
    w.SelectStockObject(NULL_PEN);
    w.Rectangle({40, 40, 754, 70});
    w.SelectObject(w.CreatePen(PS_DOT, 1, 0));
    w.MoveTo({40, 200});
    w.LineTo({754, 200});
    w.SelectStockObject(BLACK_PEN);
    for (int i = 0; i < 3; ++i) {
      EmfLogFont f = Arial(-16);
      f.SetFaceName(families[i]);
      f.weight = i == 1 ? 700 : 400;
      w.SelectObject(w.CreateFont(f));
      w.SetTextAlign(TA_BASELINE | (i == 2 ? TA_RIGHT : TA_LEFT));
      const int32_t y = 100 + i * 40;
      // Advances measured in each line's own family and weight, so each run is laid out at its
      // font's own widths.
      const auto dx = Advances(lines[i], 16, 1, support::WideToUtf8Text(families[i]), i == 1 ? fsBold : 0);
      // The third line is right-aligned at 700; each clip box runs from 20 pixels above the
      // baseline to 8 below.
      w.ExtTextOutW({i == 2 ? 700 : 50, y}, ETO_CLIPPED, {40, y - 20, 754, y + 8}, lines[i], dx);
      w.MoveTo({40, y + 10});
      w.LineTo({754, y + 10});
    }
    w.StretchDIBits({600, 300, 700, 400}, {0, 0, 2, 2}, PictureInfo(), kPictureBits);
    const auto bytes = w.Finish();
    // In integer arithmetic 794 x 72 / 96 = 595 and 1123 x 72 / 96 = 842.
    document.SetDefaultPageWidth(794 * 72 / 96);
    document.SetDefaultPageHeight(1123 * 72 / 96);
    document.AddPage();
    const auto report = document.Canvas().RenderMetaFile(bytes.data(), bytes.size());
    // Each page must render with nothing left out.
    EXPECT_EQ(report.ignored, 0u) << report.Summary();
  }
  const std::string path = folder / "report.pdf";
  ASSERT_TRUE(document.SaveToFile(path)) << document.LastError();
  for (const std::string& complaint : referees::Complaints(path)) ADD_FAILURE() << complaint;
  // The text the referees extract must hold every line whole, Turkish letters included.
  const std::string text = referees::Text(path);
  for (const std::u16string& line : lines)
    EXPECT_NE(text.find(support::WideToUtf8Text(line)), std::string::npos) << text;
}

TEST(EmfRender, EllipsesAndRoundedRectanglesComeFromTheCanvas) {
  struct Case {
    const char* name;
    std::function<void(EmfWriter&)> draw;
    int curves;
    int lines;
    const char* paint;
    const char* start;  // the ellipse at the box's left, half-way up; the rounded one above its corner
  };
  const Case cases[] = {
      {"an ellipse",
       [](EmfWriter& w) {
         w.SelectStockObject(BLACK_BRUSH);
         w.SelectStockObject(NULL_PEN);
         // Box {0, 0, 41, 21} is 40 x 20 pixels, 30 x 15 points; its left middle is pixel (0, 10),
         // 0 67.5.
         w.Ellipse({0, 0, 41, 21});
       },
       4, 0, "\nf\n", "0 67.5 m\n"},
      {"a rounded rectangle",
       [](EmfWriter& w) {
         w.SelectStockObject(BLACK_PEN);
         // The path starts on the left edge at 63 = 75 - 0.75 x 16, four pixels (half the corner
         // size 8) above the lower edge at pixel 20; four arcs and at least four straight sides
         // follow.
         w.RoundRect({0, 0, 41, 21}, {8, 8});
       },
       4, 4, "\nS\n", "0 63 m\n"},
      {"an ellipse in a path bracket",
       [](EmfWriter& w) {
         w.BeginPath();
         w.Ellipse({0, 0, 41, 21});
         w.EndPath();
         w.SelectStockObject(GRAY_BRUSH);
         // The fill mode left at its default gives f* for the bracket.
         w.FillPath();
       },
       4, 0, "\nf*\n", "0 67.5 m\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string content = Render(c.draw).content;
    int curves = 0, lines = 0;
    // Counts curve and line operators by their line endings.
    for (size_t at = content.find(" c\n"); at != std::string::npos; at = content.find(" c\n", at + 1)) ++curves;
    for (size_t at = content.find(" l\n"); at != std::string::npos; at = content.find(" l\n", at + 1)) ++lines;
    EXPECT_EQ(curves, c.curves) << content;
    EXPECT_GE(lines, c.lines) << content;
    EXPECT_NE(content.find(c.paint), std::string::npos) << content;
    EXPECT_NE(content.find(c.start), std::string::npos) << content;
  }
}

TEST(EmfRender, AMappingThatMakesAUnitLargerThanThePageIsLeftOut) {
  // A dashed pen under such a mapping came out thousands of points wide, clamped to "32767 w",
  // and poppler refused to allocate its dashes. Each record that would make the mapping is
  // left out, as a zero extent is; the lines are drawn with the mapping before it.
  struct Case {
    const char* name;
    std::function<void(EmfWriter&)> map;
  };
  const Case cases[] = {
      {"a huge viewport",
       [](EmfWriter& w) {
         w.SetMapMode(MM_ANISOTROPIC);
         w.SetViewportExt({2000000000, 2000000000});
       }},
      {"a window of one unit over a large viewport",
       [](EmfWriter& w) {
         w.SetMapMode(MM_ANISOTROPIC);
         w.SetViewportExt({1000000, 1000000});
         w.SetWindowExt({1, 1});
       }},
      {"extents set in text mode, then the mode that uses them",
       [](EmfWriter& w) {
         w.SetViewportExt({2000000, 2000000});
         w.SetWindowExt({1, 1});
         w.SetMapMode(MM_ANISOTROPIC);
       }},
      {"a world transform that scales a million times",
       [](EmfWriter& w) {
         w.SetWorldTransform(EmfXForm{1e6f, 0, 0, 1e6f, 0, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_folder::TempFolder folder("borvek-emf");
    EmfWriter w(200, 100);
    c.map(w);
    w.SelectObject(w.CreatePen(PS_DASH, 1, 0));
    w.MoveTo({0, 0});
    // Lines across the whole page, two diagonals and two edges, under the mapping in force.
    const EmfPoint corners[] = {{199, 99}, {0, 99}, {199, 0}, {0, 0}};
    for (const EmfPoint& p : corners) w.LineTo(p);
    const auto bytes = w.Finish();
    TPdfDocument document;
    document.SetCompression(false);
    document.AddPage();
    const auto report = document.Canvas().RenderMetaFile(bytes.data(), bytes.size());
    // At least one mapping record is filed under the reason for a unit larger than the page.
    EXPECT_GE(report.reasons.count("bir birimi sayfadan büyük ölçek"), 1u) << report.Summary();
    // No line wider than the page (150 points).
    std::istringstream content(PageContent(document));
    std::string line;
    int widths = 0;
    while (std::getline(content, line))
      if (line.size() > 2 && line.compare(line.size() - 2, 2, " w") == 0) {
        ++widths;
        EXPECT_LE(std::stod(line), 150) << line;
      }
    // At least one width must be written, so the dashed pen really drew.
    EXPECT_GE(widths, 1);
    const std::string path = folder / "mapping.pdf";
    ASSERT_TRUE(document.SaveToFile(path)) << document.LastError();
    for (const std::string& complaint : referees::Complaints(path)) ADD_FAILURE() << complaint;
  }
}

TEST(EmfRender, GlyphIndexTextIsEmbeddedMeasuredAndReadsBack) {
  // Text that arrives shaped, as glyph ids of the font: the glyphs must be in the embedded
  // subset (MuPDF said "cannot render glyph"), have their widths and map back to their
  // characters.
  const TFontFacePtr face = TFontSystem::Instance().Face(TFontSystem::Instance().ResolveFamily("Arial"), 0);
  ASSERT_NE(face, nullptr);
  const std::u16string word = u"Şık";
  std::u16string glyphs;
  // Each character is replaced by its glyph id in the resolved Arial face.
  for (char16_t c : word) glyphs.push_back(static_cast<char16_t>(face->GlyphOf(c)));
  EmfWriter w(400, 100);
  SelectArial(w, -16);
  w.SetTextAlign(TA_BASELINE);
  // ETO_GLYPH_INDEX marks the string as glyph ids; the advances still come from the characters.
  w.ExtTextOutW({10, 50}, ETO_GLYPH_INDEX | ETO_CLIPPED, {0, 20, 400, 60}, glyphs, Advances(word, 16));
  const auto bytes = w.Finish();
  test_folder::TempFolder folder("borvek-emf");
  TPdfDocument document;
  document.SetDefaultPageWidth(300);
  document.SetDefaultPageHeight(75);
  document.AddPage();
  const auto report = document.Canvas().RenderMetaFile(bytes.data(), bytes.size());
  EXPECT_EQ(report.ignored, 0u) << report.Summary();
  const std::string path = folder / "glyphs.pdf";
  ASSERT_TRUE(document.SaveToFile(path)) << document.LastError();
  for (const std::string& complaint : referees::Complaints(path)) ADD_FAILURE() << complaint;
  // The referees must map the glyphs back to the word.
  EXPECT_NE(referees::Text(path).find("Şık"), std::string::npos);
  const std::string file = referees::ReadWhole(path);
  for (char16_t c : word) {
    // The font's width array must list each glyph as its id followed by its width in brackets.
    const std::string entry = std::to_string(face->GlyphOf(c)) + "[" + std::to_string(face->CharWidth(c)) + "]";
    EXPECT_NE(file.find(entry), std::string::npos) << entry;
  }
}

TEST(EmfRender, TextDrawnAfterAPageInItsOwnFontSetsTheFontAgain) {
  // The page's records end with a "Q" that takes their font back; text drawn on the page
  // afterwards in that very font and size must set it again, or a reader has no font for it.
  const std::u16string word = u"Sayfa";
  EmfWriter w(400, 100);
  SelectArial(w, -16);
  w.ExtTextOutW({10, 50}, 0, {}, word, Advances(word, 16));
  const auto bytes = w.Finish();
  test_folder::TempFolder folder("borvek-emf");
  TPdfDocument document;
  document.SetCompression(false);
  document.AddPage();
  TPdfCanvas& canvas = document.Canvas();
  const auto report = canvas.RenderMetaFile(bytes.data(), bytes.size());
  EXPECT_EQ(report.ignored, 0u) << report.Summary();
  // Drawn with the canvas directly, after the metafile's closing Q.
  canvas.BeginText();
  canvas.MoveTextPoint(20, 20);
  canvas.ShowText(std::u16string(u"Son"));
  canvas.EndText();
  const std::string content = PageContent(document);
  const size_t after = content.rfind("Q\n");
  ASSERT_NE(after, std::string::npos);
  // A Tf must come between that Q and the new text.
  EXPECT_LT(content.find(" Tf\n", after), content.find("(Son) Tj", after)) << content.substr(after);
  const std::string path = folder / "after.pdf";
  ASSERT_TRUE(document.SaveToFile(path)) << document.LastError();
  for (const std::string& complaint : referees::Complaints(path)) ADD_FAILURE() << complaint;
}
