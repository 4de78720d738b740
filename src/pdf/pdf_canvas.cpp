/*
 * Writes PDF content-stream operators for paths, text and images, and keeps the text state for one
 * page. TPdfPage holds the media box, which stores its width and height as rounded integers, along
 * with the font, font size, word spacing and horizontal scaling. TPdfCanvas is bound to a page by
 * SetPage, which caches that page's font resource dictionary and content stream; every operator
 * method writes only when a stream exists and does nothing otherwise. Text is split one character
 * at a time into runs. A character that has a WinAnsi byte and a glyph in the base font goes out
 * in a literal string. Any other character goes out as a hex glyph ID in the Unicode companion of
 * whichever font holds the glyph. SelectFont writes Tf only when the font or size changes.
 */
#include "pdf/pdf_canvas.h"

#include <cmath>

#include "pdf/pdf_fonts.h"
#include "pdf/pdf_images.h"
#include "support/codepage.h"
#include "support/text.h"

namespace pdf {
namespace {

// Control points of a quarter circle drawn with one Bézier curve.
constexpr double kBezier = 0.5522847771644592;

}  // namespace

// ASCII code points pass through as their own byte, and all others are mapped by the codepage
// helper; callers treat any result below 32 as not drawable as an ANSI byte.
int WinAnsiByte(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  return support::WideCharToWinAnsiByte(c);
}

// ---------------------------------------------------------------------------------------------

TPdfPage::TPdfPage(TPdfDocument* doc) : TPdfDictionary(doc->Xref()), document(doc) {
  // The array is kept through mediaBox so the setters can edit entries 2 and 3 in place after the
  // dictionary takes ownership.
  auto box = TPdfArray::OfIntegers({0, 0, doc->DefaultPageWidth(), doc->DefaultPageHeight()});
  // The raw pointer must be taken before the move, because box is empty afterwards.
  mediaBox = box.get();
  AddItem("MediaBox", std::move(box));
}

void TPdfPage::SetPageWidth(double width) {
  // std::lround rounds halves away from zero, so a width of 595.5 is stored as 596.
  static_cast<TPdfNumber*>(mediaBox->Item(2))->value = static_cast<int32_t>(std::lround(width));
}

void TPdfPage::SetPageHeight(double height) {
  static_cast<TPdfNumber*>(mediaBox->Item(3))->value = static_cast<int32_t>(std::lround(height));
}

double TPdfPage::PageWidth() const { return static_cast<TPdfNumber*>(mediaBox->Item(2))->value; }

double TPdfPage::PageHeight() const { return static_cast<TPdfNumber*>(mediaBox->Item(3))->value; }

void TPdfPage::SetFontSize(double size) {
  // Written as a negation so that NaN fails both comparisons and throws; 0 and 2000 are both
  // accepted.
  if (!(size >= 0 && size <= 2000)) throw EPdfInvalidValue("SetFontSize");
  fontSize = size;
}

void TPdfPage::SetWordSpace(double space) {
  // A negative value or NaN throws; there is no upper bound.
  if (!(space >= 0)) throw EPdfInvalidValue("SetWordSpace");
  wordSpace = space;
}

void TPdfPage::SetHorizontalScaling(double scaling) {
  // Clamps to the range 10 to 300, so 5 becomes 10 and 500 becomes 300.
  horizontalScaling = scaling < 10 ? 10 : scaling > 300 ? 300 : scaling;
}

// ---------------------------------------------------------------------------------------------

TPdfCanvas::TPdfCanvas(TPdfDocument* document) : document_(document) {}

TPdfCanvas::~TPdfCanvas() = default;

// The cached pointers are cleared first, so a null page leaves the canvas with no output. A page
// without Resources/Font leaves pageFonts_ null, and SelectFont then registers no fonts.
void TPdfCanvas::SetPage(TPdfPage* page) {
  page_ = page;
  pageFonts_ = nullptr;
  contents_ = nullptr;
  if (page) {
    if (TPdfDictionary* resources = page->DictionaryByName("Resources"))
      pageFonts_ = resources->DictionaryByName("Font");
    contents_ = page->contents;
  }
}

TPdfPage* TPdfCanvas::GetPage() const {
  if (!page_) throw EPdfInvalidOperation("GetPage");
  return page_;
}

TPdfDocument* TPdfCanvas::GetDoc() const {
  if (!document_) throw EPdfInvalidOperation("GetDoc");
  return document_;
}

double TPdfCanvas::PageWidth() const { return GetPage()->PageWidth(); }

double TPdfCanvas::PageHeight() const { return GetPage()->PageHeight(); }

// Every operator method below tests this pointer, which makes it a no-op while no content stream
// is bound.
TPdfWrite* TPdfCanvas::Out() const { return contents_ ? &contents_->Writer() : nullptr; }

void TPdfCanvas::SaveGraphicsState() {
  if (TPdfWrite* w = Out()) w->Add("q\n");
}

void TPdfCanvas::RestoreGraphicsState() {
  if (TPdfWrite* w = Out()) w->Add("Q\n");
}

// Each operand is written with the given number of decimals; the image placement code passes 6.
void TPdfCanvas::ConcatToCTM(double a, double b, double c, double d, double e, double f, int decimals) {
  if (TPdfWrite* w = Out()) {
    w->AddRealDecimals(a, decimals).AddRealDecimals(b, decimals).AddRealDecimals(c, decimals);
    w->AddRealDecimals(d, decimals).AddRealDecimals(e, decimals).AddRealDecimals(f, decimals).Add("cm\n");
  }
}

void TPdfCanvas::SetLineCap(int cap) {
  if (TPdfWrite* w = Out()) w->AddInteger(cap).Add(" J\n");
}

void TPdfCanvas::SetDash(const std::vector<int>& dash, int phase) {
  if (TPdfWrite* w = Out()) {
    w->Add('[');
    for (int v : dash) w->AddIntegerWithSpace(v);
    w->Add("] ").AddInteger(phase).Add(" d\n");
  }
}

void TPdfCanvas::SetLineWidth(double width) {
  if (TPdfWrite* w = Out()) w->AddRealWithSpace(width).Add("w\n");
}

void TPdfCanvas::SetMiterLimit(double limit) {
  if (TPdfWrite* w = Out()) w->AddRealWithSpace(limit).Add("M\n");
}

void TPdfCanvas::MoveTo(double x, double y) {
  if (TPdfWrite* w = Out()) w->AddRealWithSpace(x).AddRealWithSpace(y).Add("m\n");
}

void TPdfCanvas::LineTo(double x, double y) {
  if (TPdfWrite* w = Out()) w->AddRealWithSpace(x).AddRealWithSpace(y).Add("l\n");
}

void TPdfCanvas::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  if (TPdfWrite* w = Out()) {
    w->AddRealWithSpace(x1).AddRealWithSpace(y1).AddRealWithSpace(x2).AddRealWithSpace(y2);
    w->AddRealWithSpace(x3).AddRealWithSpace(y3).Add("c\n");
  }
}

void TPdfCanvas::Rectangle(double x, double y, double width, double height) {
  if (TPdfWrite* w = Out())
    w->AddRealWithSpace(x).AddRealWithSpace(y).AddRealWithSpace(width).AddRealWithSpace(height).Add("re\n");
}

void TPdfCanvas::ClosePath() {
  if (TPdfWrite* w = Out()) w->Add("h\n");
}

void TPdfCanvas::NewPath() {
  if (TPdfWrite* w = Out()) w->Add("n\n");
}

void TPdfCanvas::Stroke() {
  if (TPdfWrite* w = Out()) w->Add("S\n");
}

void TPdfCanvas::Fill() {
  if (TPdfWrite* w = Out()) w->Add("f\n");
}

void TPdfCanvas::EoFill() {
  if (TPdfWrite* w = Out()) w->Add("f*\n");
}

void TPdfCanvas::FillStroke() {
  if (TPdfWrite* w = Out()) w->Add("B\n");
}

void TPdfCanvas::EoFillStroke() {
  if (TPdfWrite* w = Out()) w->Add("B*\n");
}

void TPdfCanvas::Clip() {
  if (TPdfWrite* w = Out()) w->Add("W\n");
}

// Repeating the current value writes nothing. A negative value or NaN reaches the page setter,
// which throws before Tw is written.
void TPdfCanvas::SetWordSpace(double wordSpace) {
  if (!page_ || wordSpace == page_->wordSpace) return;
  page_->SetWordSpace(wordSpace);
  if (TPdfWrite* w = Out()) w->AddRealWithSpace(wordSpace).Add("Tw\n");
}

void TPdfCanvas::SetHorizontalScaling(double scaling) {
  if (!page_) return;
  // Clamping happens before the comparison, so after a call with 300, a call with 400 also
  // resolves to 300 and writes nothing.
  const double clamped = scaling < 10 ? 10 : scaling > 300 ? 300 : scaling;
  if (clamped == page_->horizontalScaling) return;
  page_->SetHorizontalScaling(clamped);
  if (TPdfWrite* w = Out()) w->AddReal(page_->horizontalScaling).Add(" Tz\n");
}

void TPdfCanvas::SetFontAndSize(std::string_view resourceName, double size) {
  if (TPdfWrite* w = Out()) w->AddEscapedName(resourceName).Add(' ').AddRealWithSpace(size).Add("Tf\n");
}

void TPdfCanvas::BeginText() {
  if (TPdfWrite* w = Out()) w->Add("BT\n");
}

void TPdfCanvas::EndText() {
  if (TPdfWrite* w = Out()) w->Add("ET\n");
}

void TPdfCanvas::MoveTextPoint(double x, double y) {
  if (TPdfWrite* w = Out()) w->AddRealWithSpace(x).AddRealWithSpace(y).Add("Td\n");
}

void TPdfCanvas::SetTextMatrix(double a, double b, double c, double d, double x, double y) {
  if (TPdfWrite* w = Out()) {
    w->AddRealWithSpace(a).AddRealWithSpace(b).AddRealWithSpace(c).AddRealWithSpace(d);
    w->AddRealWithSpace(x).AddRealWithSpace(y).Add("Tm\n");
  }
}

void TPdfCanvas::MoveToNextLine() {
  if (TPdfWrite* w = Out()) w->Add("T*\n");
}

void TPdfCanvas::ExecuteXObject(std::string_view name) {
  if (TPdfWrite* w = Out()) w->AddEscapedName(name).Add(" Do\n");
}

void TPdfCanvas::SetRGBFillColor(TColor color) {
  if (TPdfWrite* w = Out()) w->AddColor(color).Add("rg\n");
}

void TPdfCanvas::SetRGBStrokeColor(TColor color) {
  if (TPdfWrite* w = Out()) w->AddColor(color).Add("RG\n");
}

// ---------------------------------------------------------------------------------------------
// Fonts and text

TPdfFont* TPdfCanvas::CurrentFont() const { return page_ ? page_->font : nullptr; }

double TPdfCanvas::CurrentFontSize() const { return page_ ? page_->fontSize : 0; }

// The font is always recorded as chosen. Tf is written only when the font or size differs from
// what was last written, and the font's Data() is added to the page's Font resources the first
// time its resource name is used there.
void TPdfCanvas::SelectFont(TPdfFont* font, double size) {
  if (!font || !page_) return;
  ChooseFont(font, size);
  if (page_->writtenFont == font && page_->writtenFontSize == size) return;
  if (pageFonts_ && !pageFonts_->ValueByName(font->resourceName)) pageFonts_->AddItem(font->resourceName, font->Data());
  SetFontAndSize(font->resourceName, size);
  page_->writtenFont = font;
  page_->writtenFontSize = size;
}

void TPdfCanvas::ChooseFont(TPdfFont* font, double size) {
  // SetFontSize throws for a size outside 0 to 2000 before font is assigned, which leaves the
  // previous font in place.
  page_->SetFontSize(size);
  page_->font = font;
}

TPdfFont* TPdfCanvas::SetFont(std::string_view family, double size, int style, int charSet, int fontIndex,
                              bool fixedWidth) {
  TFontSystem& fonts = TFontSystem::Instance();
  // A negative fontIndex means the family is resolved by name. The last name, fixed flag and index
  // are cached, so repeated calls with the same family skip ResolveFamily; a negative resolved
  // index is never reused from the cache.
  int index = fontIndex;
  if (index < 0) {
    if (family == lastFamilyName_ && fixedWidth == lastFamilyFixed_ && lastFamilyIndex_ >= 0) {
      index = lastFamilyIndex_;
    } else {
      index = fonts.ResolveFamily(family, fixedWidth);
      lastFamilyName_ = family;
      lastFamilyIndex_ = index;
      lastFamilyFixed_ = fixedWidth;
    }
  }
  TFontFacePtr face = fonts.Face(index, style);
  if (!face) return nullptr;
  // A negative charSet falls back to the document's character set.
  if (charSet < 0) charSet = GetDoc()->CharSet();
  TLogFont lf;
  lf.height = -1000;
  lf.weight = (style & fsBold) ? 700 : 400;
  lf.italic = (style & fsItalic) ? 1 : 0;
  lf.underline = (style & fsUnderline) ? 1 : 0;
  lf.strikeOut = (style & fsStrikeOut) ? 1 : 0;
  lf.charSet = static_cast<uint8_t>(charSet);
  lf.faceName = support::Utf8ToWideText(face->family);
  TPdfFontTrueType* font = GetDoc()->TrueTypeFont(face, style, lf, charSet);
  // Only chosen: the page declares it when text is drawn in it, so a text all of whose
  // characters come from the Unicode companion or a fallback leaves it off the page.
  if (fontIndex < 0 && page_) ChooseFont(font, size);
  // With an explicit fontIndex, the font is only returned and is not chosen for the page.
  return font;
}

TPdfFont* TPdfCanvas::SetFontFromLogFont(const TLogFont& logFont, double size) {
  int style = 0;
  if (logFont.italic) style |= fsItalic;
  if (logFont.underline) style |= fsUnderline;
  if (logFont.strikeOut) style |= fsStrikeOut;
  // Any weight of 600 or more counts as bold. A clear low bit in pitchAndFamily is passed on as
  // fixedWidth true.
  if (logFont.weight >= 600) style |= fsBold;
  const bool fixed = (logFont.pitchAndFamily & 1) == 0;
  // Passing -1 as the index makes SetFont resolve the family and choose the font.
  return SetFont(support::WideToUtf8Text(logFont.faceName), size, style, logFont.charSet, -1, fixed);
}

void TPdfCanvas::ShowText(std::string_view utf8, bool nextLine) { ShowText(support::Utf8ToWideText(utf8), nextLine); }

TPdfCanvas::TextPiece TPdfCanvas::PieceOf(TPdfFontTrueType* base, char32_t c) {
  TextPiece piece;
  // The ANSI path needs a byte of at least 32, a font that is not symbolic, and a glyph for that
  // byte in the base font. The byte is then marked used.
  const int byte = WinAnsiByte(c);
  if (byte >= 32 && !base->symbol && base->AnsiGlyph(static_cast<uint8_t>(byte)) != 0) {
    piece.font = base;
    piece.ansi = true;
    piece.byte = static_cast<uint8_t>(byte);
    base->MarkAnsiUsed(piece.byte);
    return piece;
  }
  TPdfDocument* doc = GetDoc();
  piece.font = base;
  // The wide-character lookup registers the character with the base font; .second is its glyph ID,
  // which is 0 when the font lacks it.
  piece.glyph = base->FindOrAddUsedWideChar(c).second;
  if (piece.glyph == 0) {
    // A fallback face is looked up only when the document enables font fallback. It is ignored
    // when it is the base face itself.
    TFontFacePtr other = doc->UseFontFallback() ? TFontSystem::Instance().FallbackFace(c, base->style) : nullptr;
    if (other && other != base->face) {
      // The fallback font is created with the base font's style and logical font, and it owns the
      // piece only if it has the glyph.
      TPdfFontTrueType* owner = doc->TrueTypeFont(other, base->style, base->logFont, base->logFont.charSet);
      piece.glyph = owner->FindOrAddUsedWideChar(c).second;
      if (piece.glyph != 0) piece.font = owner;
    }
    // Outside PDF/A-1, a missing glyph stays as glyph 0 in the base font.
    if (piece.glyph == 0 && doc->PdfA1())
      throw std::runtime_error(
          "PDFA/1 expects font fallback to be enabled, and the required font is not available on this system");
    // Otherwise drawn as the font's missing-glyph box.
  }
  return piece;
}

void TPdfCanvas::SelectFontFor(std::u16string_view text, bool glyphIds) {
  auto* current = page_ ? dynamic_cast<TPdfFontTrueType*>(page_->font) : nullptr;
  if (!current || text.empty()) return;
  const double size = page_->fontSize;
  // Runs are always built against the current font's winAnsiFont, even when the current font is a
  // Unicode companion.
  TPdfFontTrueType* base = current->winAnsiFont;
  if (glyphIds) {
    SelectFont(base->UnicodeFont(), size);
    return;
  }
  size_t i = 0;
  // Only the first character is examined. PieceOf also marks that character as used in whichever
  // font it picks.
  const TextPiece first = PieceOf(base, DrawnChar(NextWideChar(text, i)));
  SelectFont(first.ansi ? first.font : first.font->UnicodeFont(), size);
}

void TPdfCanvas::ShowText(std::u16string_view text, bool nextLine) {
  TPdfWrite* w = Out();
  auto* current = page_ ? dynamic_cast<TPdfFontTrueType*>(page_->font) : nullptr;
  // Fonts that are not TrueType, a missing stream and empty text all return without writing
  // anything.
  if (!w || !current || text.empty()) return;
  TPdfFontTrueType* base = current->winAnsiFont;
  const double size = page_->fontSize;
  std::string ansiRun;
  std::vector<uint16_t> glyphRun;
  TPdfFontTrueType* glyphOwner = nullptr;
  // first limits the next-line handling to whichever run is written first.
  bool first = true;

  auto flushAnsi = [&] {
    if (ansiRun.empty()) return;
    SelectFont(base, size);
    // When nextLine is set, the first ANSI run uses the ' operator, which moves to the next line
    // and shows the text in one step.
    w->Add('(').AddEscaped(ansiRun).Add(')').Add(first && nextLine ? " '\n" : " Tj\n");
    first = false;
    ansiRun.clear();
  };
  auto flushGlyphs = [&] {
    if (glyphRun.empty()) return;
    // A hex run has no next-line form, so T* is written before it.
    if (first && nextLine) w->Add("T*\n");
    SelectFont(glyphOwner->UnicodeFont(), size);
    w->Add('<');
    for (uint16_t g : glyphRun) w->AddHex4(g);
    w->Add("> Tj\n");
    first = false;
    glyphRun.clear();
  };

  // For example, "ab", then a character without a WinAnsi glyph, then "c" gives (ab) Tj, <hhhh> Tj
  // and (c) Tj. A Tf is written at each switch between the base font and its Unicode companion.
  for (size_t i = 0; i < text.size();) {
    const TextPiece piece = PieceOf(base, DrawnChar(NextWideChar(text, i)));
    if (piece.ansi) {
      flushGlyphs();
      ansiRun.push_back(static_cast<char>(piece.byte));
      continue;
    }
    flushAnsi();
    // A glyph run is split when its owner changes, as when the base font and a fallback font
    // alternate.
    if (glyphOwner && glyphOwner != piece.font) flushGlyphs();
    glyphOwner = piece.font;
    glyphRun.push_back(piece.glyph);
  }
  flushAnsi();
  flushGlyphs();
}

void TPdfCanvas::ShowGlyphs(const uint16_t* glyphs, size_t count) {
  TPdfWrite* w = Out();
  auto* current = page_ ? dynamic_cast<TPdfFontTrueType*>(page_->font) : nullptr;
  if (!w || !current || count == 0) return;
  TPdfFontTrueType* base = current->winAnsiFont;
  // The glyph IDs are written unmapped, always in the Unicode companion of the base font.
  SelectFont(base->UnicodeFont(), page_->fontSize);
  w->Add('<');
  for (size_t i = 0; i < count; ++i) {
    // The glyphs go into the subset, the widths and the text map like a character's.
    base->MarkGlyphUsed(glyphs[i]);
    w->AddHex4(glyphs[i]);
  }
  w->Add("> Tj\n");
}

double TPdfCanvas::UnicodeTextWidth(std::string_view utf8) { return UnicodeTextWidth(support::Utf8ToWideText(utf8)); }

double TPdfCanvas::UnicodeTextWidth(std::u16string_view text) {
  auto* current = page_ ? dynamic_cast<TPdfFontTrueType*>(page_->font) : nullptr;
  if (!current) return 0;
  // Widths are summed in thousandths of the font size, and no glyph is marked used here. Word
  // spacing and horizontal scaling are not included.
  TPdfFontTrueType* base = current->winAnsiFont;
  int64_t sum = 0;
  for (size_t i = 0; i < text.size();) {
    const char32_t c = DrawnChar(NextWideChar(text, i));
    const int byte = WinAnsiByte(c);
    if (byte >= 32 && !base->symbol && base->AnsiGlyph(static_cast<uint8_t>(byte)) != 0) {
      sum += base->GetAnsiCharWidth(static_cast<uint8_t>(byte));
      continue;
    }
    int width = base->face->CharWidth(c);
    // The fallback is consulted only when the base face has neither a width nor a glyph. A
    // character that no font knows counts as 600.
    if (width == 0 && base->face->GlyphOf(c) == 0) {
      TFontFacePtr other = GetDoc()->UseFontFallback() ? TFontSystem::Instance().FallbackFace(c, base->style) : nullptr;
      width = other ? other->CharWidth(c) : 0;
      if (width == 0) width = 600;
    }
    sum += width;
  }
  // For example, two characters 500 wide at size 12 give 1000 × 12 / 1000 = 12.
  return static_cast<double>(sum) * page_->fontSize / 1000;
}

// ---------------------------------------------------------------------------------------------
// Shapes and pictures

void TPdfCanvas::Ellipse(double x, double y, double width, double height) {
  // Four quarter arcs start at the left midpoint and return to it. The path is neither closed nor
  // painted. A width of 100 gives rx 50 and kx of about 27.6.
  const double rx = width / 2, ry = height / 2;
  const double cx = x + rx, cy = y + ry;
  const double kx = kBezier * rx, ky = kBezier * ry;
  MoveTo(x, cy);
  CurveTo(x, cy + ky, cx - kx, y + height, cx, y + height);
  CurveTo(cx + kx, y + height, x + width, cy + ky, x + width, cy);
  CurveTo(x + width, cy - ky, cx + kx, y, cx, y);
  CurveTo(cx - kx, y, x, cy - ky, x, cy);
}

void TPdfCanvas::RoundRect(double x1, double y1, double x2, double y2, double cornerWidth, double cornerHeight) {
  // Corners are normalized first, so the points may be given in either order.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Each radius is half the corner size, taken as an absolute value, and is capped at half the
  // side. A cornerWidth of 40 on a rectangle 30 wide gives rx 15.
  const double rx = std::min(std::fabs(cornerWidth) / 2, (x2 - x1) / 2);
  const double ry = std::min(std::fabs(cornerHeight) / 2, (y2 - y1) / 2);
  const double kx = kBezier * rx, ky = kBezier * ry;
  MoveTo(x1, y1 + ry);
  CurveTo(x1, y1 + ry - ky, x1 + rx - kx, y1, x1 + rx, y1);  // left-bottom
  LineTo(x2 - rx, y1);
  CurveTo(x2 - rx + kx, y1, x2, y1 + ry - ky, x2, y1 + ry);  // right-bottom
  LineTo(x2, y2 - ry);
  CurveTo(x2, y2 - ry + ky, x2 - rx + kx, y2, x2 - rx, y2);  // right-top
  LineTo(x1 + rx, y2);
  CurveTo(x1 + rx - kx, y2, x1, y2 - ry + ky, x1, y2 - ry);  // left-top
  LineTo(x1, y1 + ry);
  // The path is closed but not painted; the caller strokes or fills it.
  ClosePath();
}

void TPdfCanvas::NameXObjectOnPage(std::string_view name) {
  // The image must already be registered with the document. The page must already have
  // Resources/XObject, and the name is added there only once.
  TPdfImage* image = GetDoc()->FindXObject(name);
  if (!image) throw EPdfInvalidValue(support::FormatPercentText("DrawXObject: unknown %", {name}));
  TPdfDictionary* resources = GetPage()->DictionaryByName("Resources");
  TPdfDictionary* xobjects = resources ? resources->DictionaryByName("XObject") : nullptr;
  if (!xobjects) throw EPdfInvalidValue("DrawXObject: no XObject");
  if (!xobjects->ValueByName(name)) xobjects->AddItem(name, image);
}

void TPdfCanvas::DrawXObject(std::string_view name, double x, double y, double width, double height) {
  NameXObjectOnPage(name);
  SaveGraphicsState();
  // Image space is scaled to width by height and moved to x,y. The q/Q pair keeps this matrix
  // change from reaching later drawing.
  ConcatToCTM(width, 0, 0, height, x, y, 6);
  ExecuteXObject(name);
  RestoreGraphicsState();
}

void TPdfCanvas::DrawXObject(std::string_view name, double x, double y, double width, double height, double clipX,
                             double clipY, double clipWidth, double clipHeight) {
  NameXObjectOnPage(name);
  SaveGraphicsState();
  // The clip rectangle is set before cm, so it is given in the coordinates that apply before the
  // image scaling. n ends the path, so the rectangle itself is not painted.
  Rectangle(clipX, clipY, clipWidth, clipHeight);
  Clip();
  NewPath();
  ConcatToCTM(width, 0, 0, height, x, y, 6);
  ExecuteXObject(name);
  RestoreGraphicsState();
}

}  // namespace pdf
