// The walk's text: a run placed, spread to its advances, clipped and underlined.
#include <algorithm>
#include <cmath>

#include "pdf/metafile_walk_p.h"

namespace pdf {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Counts U+0020 only; the result divides the extra width for word spacing.
int Blanks(const std::u16string& text) { return static_cast<int>(std::count(text.begin(), text.end(), u' ')); }

// Copies the EMF font field by field. pitchAndFamily is the measured value that Objects stored
// when the font was created.
TLogFont ToLogFont(const EmfLogFont& f) {
  TLogFont lf;
  lf.height = f.height;
  lf.width = f.width;
  lf.escapement = f.escapement;
  lf.orientation = f.orientation;
  lf.weight = f.weight;
  lf.italic = f.italic;
  lf.underline = f.underline;
  lf.strikeOut = f.strikeOut;
  lf.charSet = f.charSet;
  lf.outPrecision = f.outPrecision;
  lf.clipPrecision = f.clipPrecision;
  lf.quality = f.quality;
  lf.pitchAndFamily = f.pitchAndFamily;
  lf.faceName = f.FaceName();
  return lf;
}

}  // namespace

// ---------------------------------------------------------------- text

void TMetafileWalk::Text(const EmfRecord& r) {
  const auto t = ReadText(r);
  if (!t) return Ignore("yazı kaydı okunamadı");
  if (t->text.empty()) return;
  State& s = Dc();
  const Font& font = s.font;
  const EmfLogFont& lf = font.logFont;

  // The signs track flipped axes, and the factors are the magnitudes from logical units to page
  // units.
  const double xSign = mapping.worldFactorX < 0 ? -1 : 1;
  const double ySign = mapping.worldFactorY < 0 ? -1 : 1;
  const double xFactor = std::fabs(mapping.worldFactorX * mapping.deviceFactorX * scale);
  const double yFactor = std::fabs(mapping.worldFactorY * mapping.deviceFactorY * scale);
  if (!(xFactor > 0) || !(yFactor > 0) || !Finite(xFactor) || !Finite(yFactor))
    return Ignore("yazı ölçeği sıfır ya da sonsuz");
  const double lfHeight = std::fabs(static_cast<double>(lf.height));
  // A negative height is used as is. A positive one uses the measured em height. For example,
  // height -12 with yFactor 0.75 gives 9.
  const double fontSize = (lf.height < 0 ? lfHeight : std::fabs(static_cast<double>(font.emHeight))) * yFactor;
  if (!Finite(fontSize) || fontSize < 0 || fontSize > 2000) return Ignore("yazı boyu 0-2000 dışında");

  if (pathOpen_) Paint(false, false, false);  // a text cannot start inside a path
  // Text is drawn even inside a path bracket; its own paths go straight to the page.
  const bool bracket = bracket_;
  bracket_ = false;
  // The destructor puts bracket_ back on every return from here on, the early Ignore returns
  // included.
  struct BracketBack {
    bool& flag;
    bool value;
    ~BracketBack() { flag = value; }
  } bracketBack{bracket_, bracket};
  if (!surface.SetFontFromLogFont(ToLogFont(lf), fontSize)) return Ignore("yazı tipi bulunamadı");
  const bool glyphs = t->options & ETO_GLYPH_INDEX;
  // The font the text starts in is written now, outside the clipping group, so that the next
  // text in it needs no "Tf" of its own.
  surface.SelectFontFor(t->text, glyphs);
  // Modes as used below: 0 stretches the run horizontally, 1 widens its blanks, and 2 places each
  // character by its advance.
  int mode = placement.textPositioning;

  double textWidth = 0;
  int64_t logicalWidth = 0;
  // Glyph-index runs are not measured; their width stays 0, which selects mode 1 below.
  if (!glyphs) {
    textWidth = surface.UnicodeTextWidth(t->text);
    logicalWidth = std::llround(textWidth / xFactor);
  }
  int64_t spacing = 0;
  const int64_t boundsWidth = static_cast<int64_t>(t->bounds.right) - t->bounds.left;
  // The record's advances are used only when their sum reaches the bounds width. Otherwise the
  // measured width is used, and per-character placement falls back to word spacing.
  if (!t->dx.empty() && t->AdvanceSum() >= boundsWidth) {
    spacing = t->AdvanceSum();
  } else {
    spacing = logicalWidth;
    if (mode == 2) mode = 1;
  }
  const int blanks = Blanks(t->text);
  if (logicalWidth == 0) {
    mode = 1;
  } else if (mode == 1 && (blanks == 0 || blanks > spacing - logicalWidth)) {
    mode = 0;
  } else if (mode == 2 && font.angle != 0) {
    mode = 0;
  }

  // Alignment, in logical units.
  double offsetX = 0, offsetY = 0;
  // The TA_CENTER mask covers both horizontal bits, so TA_RIGHT and TA_CENTER are told apart and
  // anything else stays left-aligned.
  switch (s.textAlign & (TA_CENTER)) {
    case TA_RIGHT: offsetX = static_cast<double>(spacing); break;
    case TA_CENTER: offsetX = static_cast<double>(spacing) / 2; break;
    default: break;
  }
  switch (s.textAlign & TA_BASELINE) {
    case TA_BASELINE: offsetY = lfHeight - std::fabs(static_cast<double>(font.emHeight)); break;
    case TA_BOTTOM: offsetY = std::fabs(static_cast<double>(font.descent)); break;
    default: offsetY = -std::fabs(static_cast<double>(font.ascent)); break;
  }
  // A flipped axis moves the anchor to the other edge of the run: the width in x, the height in y.
  if (ySign < 0) offsetY += lfHeight;
  if (xSign < 0) offsetX += static_cast<double>(spacing);
  const EmfPoint reference = (s.textAlign & TA_UPDATECP) ? s.position : t->reference;

  // Clipping and background.
  const EmfRect& rc = t->rectangle;
  // The record's rectangle clips only when the placement allows text clipping and the rectangle
  // has area.
  const bool clipToRect = placement.textClipping == 0 && rc.right > rc.left && rc.bottom > rc.top;
  // A background is painted only for a non-null, non-white brush, and only when the text is opaque
  // or the opaque background colour equals the brush colour.
  const bool background = !s.brushIsNull && (s.brushColor & kColorMask) != 0xFFFFFF &&
                          ((t->options & ETO_OPAQUE) || (s.bkMode == BK_OPAQUE && s.bkColor == s.brushColor));
  Box backgroundBox;
  if (clipToRect) {
    backgroundBox = MapBox(rc);
  } else {
    // Without a clip rectangle, the background box spans the run's spacing and the font height
    // from the reference point.
    const double x1 = MapX(reference.x), y1 = MapY(reference.y);
    const double x2 = MapX(reference.x + static_cast<double>(spacing)), y2 = MapY(reference.y + lfHeight);
    backgroundBox = {std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1)};
  }
  // Any clip puts the run in a saved graphics state; the cache snapshot taken with it keeps the
  // caches true after the restore.
  const bool group = clipToRect || !s.clipIsNull;
  // The text colour before the group, so that it outlives the group's restore, as the font does.
  if (!background) SetFill(s.textColor);
  Snapshot snapshot{};
  bool backgroundDone = false;
  if (group) {
    Save(snapshot);
    surface.SaveGraphicsState();
    if (!s.clipIsNull) {
      // The state clip becomes the clip path, and a P::None paint ends that path.
      surface.Rectangle(s.clip.x, s.clip.y, s.clip.width, s.clip.height);
      surface.Clip();
      pathOpen_ = true;
      Paint(false, false, false);
    }
    if (clipToRect) {
      if (background) SetFill(s.brushColor);  // before the path, never inside it
      PathRect(backgroundBox);
      surface.Clip();
      // The same rectangle clips the run and, with a background, is also filled.
      Paint(false, background, false);
      backgroundDone = true;
    }
  }
  if (background && !backgroundDone) FillBox(backgroundBox, s.brushColor);
  SetFill(s.textColor);

  // Spreading the run to its spacing sum: inside the group, so that its restore takes it back.
  bool scaled = false, spaced = false;
  if (mode == 0 && logicalWidth != 0) {
    // Percentage stretch; for example, spacing 120 over width 100 gives 120. It is used only
    // outside the kerning band and only for unrotated fonts.
    const double h = static_cast<double>(spacing) * 100.0 / static_cast<double>(logicalWidth);
    if ((h < placement.kerningBottom || h > placement.kerningTop) && font.angle == 0 && Finite(h)) {
      surface.SetHorizontalScaling(h);
      scaled = true;
    }
  } else if (mode == 1 && blanks > 0 && spacing > logicalWidth) {
    // Extra width per blank in page units; for example, (110−100)·0.75/5 gives 1.5.
    surface.SetWordSpace(static_cast<double>(spacing - logicalWidth) * xFactor / blanks);
    spaced = true;
  }

  const double baseX = reference.x - offsetX, baseY = reference.y - offsetY;
  double originX = MapX(baseX), originY = MapY(baseY);
  const double radians = font.angle * kPi / 180;
  surface.BeginText();
  if (font.angle != 0) {
    // The offsets turn with the font.
    const double c = std::cos(radians), sn = std::sin(radians);
    // The alignment offsets are scaled to page units and then rotated with the text matrix about
    // the reference point.
    const double ox = -offsetX * xFactor, oy = offsetY * yFactor;
    originX = MapX(reference.x) + ox * c - oy * sn;
    originY = MapY(reference.y) + ox * sn + oy * c;
    surface.SetTextMatrix(c, sn, -sn, c, originX, originY);
  } else {
    surface.MoveTextPoint(originX, originY);
  }
  if (glyphs) {
    // Glyph ids are the UTF-16 code units of the run.
    std::vector<uint16_t> ids(t->text.begin(), t->text.end());
    surface.ShowGlyphs(ids.data(), ids.size());
  } else if (mode == 2 && !t->dx.empty()) {
    for (size_t i = 0; i < t->text.size(); ++i) {
      // Each character after the first moves by the previous advance; for example, advances 10 and
      // 12 at xFactor 0.5 move 5 and then 6.
      if (i) surface.MoveTextPoint(t->Advance(i - 1) * xFactor * xSign, 0);
      surface.ShowText(std::u16string_view(&t->text[i], 1));
    }
  } else {
    surface.ShowText(t->text);
  }
  surface.EndText();
  // Scaling and word spacing are reset by hand, because without a group no restore would undo
  // them.
  if (scaled) surface.SetHorizontalScaling(100);
  if (spaced) surface.SetWordSpace(0);

  if (lf.underline || lf.strikeOut) {
    // The line is a fifteenth of the font size, so 15 gives 1.
    const double lineWidth = fontSize / 15;
    const double length = static_cast<double>(spacing) * xFactor;
    SetStroke(s.textColor);
    // A pen dash would break the line, so it is cleared.
    if (lastPenStyle != PS_SOLID) {
      surface.SetDash({}, 0);
      lastPenStyle = -1;  // the cap stays as the last pen set it: rewrite both next time
    }
    if (lineWidth != lastWidth) {
      lastWidth = lineWidth;
      surface.SetLineWidth(lineWidth);
    }
    const double c = std::cos(radians), sn = std::sin(radians);
    auto line = [&](double below) {
      // Lines start off the origin across the baseline direction: fontSize/8 for the underline and
      // fontSize/3 on the opposite side for the strike.
      const double x1 = originX + below * sn, y1 = originY - below * c;
      PathMove(x1, y1);
      PathLine(x1 + length * c, y1 + length * sn);
      Paint(true, false, false);
    };
    if (lf.underline) line(fontSize / 8);
    if (lf.strikeOut) line(-fontSize / 3);
  }
  if (group) {
    surface.RestoreGraphicsState();
    // The caches go back with the surface's restore.
    Restore(snapshot);
  }

  if (s.textAlign & TA_UPDATECP) {
    // The current position moves past the run, as the device moves it.
    if ((s.textAlign & TA_CENTER) == TA_LEFT)
      s.position.x = reference.x + static_cast<int32_t>(spacing);
    else if ((s.textAlign & TA_CENTER) == TA_RIGHT)
      s.position.x = reference.x - static_cast<int32_t>(spacing);
  }
}

}  // namespace pdf
