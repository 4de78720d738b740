// The PDF writer's public header: font measuring, the document, its page canvas, images and
// outlines. Beside it only emf_records.h and metafile_walk.h are public; everything else in
// src/pdf is private to the writer and the metafile walk.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace support {
class TStream;
}

namespace pdf {

class TPdfDocument;

// Pixels per inch of the screen the report pages are laid out for. The report layer records its
// pages in these pixels and the writer turns them into points (72 per inch) with the same number.
inline constexpr int ScreenPixelsPerInch = 96;

// Style bits of a font request.
inline constexpr int fsBold = 1;
inline constexpr int fsItalic = 2;
inline constexpr int fsUnderline = 4;
inline constexpr int fsStrikeOut = 8;

// A font's metrics at one pixel height, by the rules Windows applies to TrueType fonts: ascent
// and descent from the font's Windows extents (usWinAscent, usWinDescent), the internal leading
// the part of that cell above the em, the external leading the line gap Windows adds.
struct TTextMetrics {
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;  // height - em height
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int weight = 400;
  bool italic = false;
  bool underlined = false;
  bool struckOut = false;
  // Bit 0 set: variable pitch (Windows' own inverted sense); 2 vector; 4 TrueType; high
  // nibble the family (0x10 roman, 0x20 swiss, 0x30 modern).
  uint8_t pitchAndFamily = 0;
  uint8_t charSet = 0;

  int EmHeight() const { return height - internalLeading; }
};

// Decodes one character of UTF-16 at i (moving i past it), as the writer reads text: a high
// surrogate joined with the low one after it, a lone surrogate U+FFFD.
inline char32_t NextWideChar(std::u16string_view text, size_t& i) {
  char32_t c = text[i++];
  if (c >= 0xD800 && c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
    return 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
  if (c >= 0xD800 && c <= 0xDFFF) return 0xFFFD;
  return c;
}

// The character a text character is drawn as: control characters and the no-break space draw
// as the blank (they have no glyph of their own worth showing, and justification counts them).
inline char32_t DrawnChar(char32_t c) { return c < 0x20 || c == 0xA0 ? U' ' : c; }

class TFontFace;

// Measures text in a font as the PDF writer will write it, so that a page laid out with these
// numbers comes out the same in the preview, on paper and in the PDF file.
//
// The family is chosen as the writer chooses it: an installed family of that name, else
// fontconfig's metric-compatible substitute (Arial, Times New Roman and Courier New become
// Liberation Sans, Serif and Mono), else the writer's fallback chain, last the default sans.
// Widths are in thousandths of an em: a run of text is sum(CharWidth) * em height / 1000 wide.
class TFontMeasure {
 public:
  // style: fsBold | fsItalic (underline and strike-out do not change widths).
  explicit TFontMeasure(std::string_view family, int style = 0, bool fixedPitch = false);

  // False only on a system without any TrueType font; every measure is then 0.
  bool IsValid() const { return face_ != nullptr; }
  // The installed family in use.
  const std::string& Family() const;
  bool IsFixedPitch() const;

  // Advance of a character in 1/1000 em; a character the font lacks is measured in the font
  // the writer borrows it from, and counts 600 when no installed font has it.
  int CharWidth(char32_t c) const;
  // Sums of CharWidth over UTF-8 or UTF-16 text (a malformed byte or lone surrogate counts as
  // U+FFFD).
  int TextWidth(std::string_view utf8) const;
  int TextWidth(std::u16string_view text) const;

  // Metrics at a Windows LOGFONT height: negative asks for an em of that many pixels,
  // positive for a cell (ascent + descent) of that many.
  TTextMetrics MetricsAtHeight(int lfHeight) const;

  // Typographic ascent and descent (descent negative) in 1/1000 em, as the PDF font
  // descriptor states them.
  int Ascent() const;
  int Descent() const;

 private:
  std::shared_ptr<const TFontFace> face_;
  int style_ = 0;
};

// The LOGFONT height (negative: em pixels) of a point size on the report screen.
int PixelHeightOfPoints(double points);

// ---------------------------------------------------------------------------------------------
// Errors. The message names the failing operation.

class EPdfInvalidOperation : public std::runtime_error {
 public:
  explicit EPdfInvalidOperation(const std::string& message) : std::runtime_error(message) {}
};

class EPdfInvalidValue : public std::runtime_error {
 public:
  explicit EPdfInvalidValue(const std::string& message) : std::runtime_error(message) {}
};

// A Windows colour: 0x00BBGGRR; a negative value names a system colour by its low byte.
using TColor = int32_t;
TColor SystemColorToRgb(TColor color);

// A font request in the shape of Windows' LOGFONTW.
struct TLogFont {
  int32_t height = 0;  // negative: em height; positive: cell height
  int32_t width = 0;
  int32_t escapement = 0;  // tenths of a degree
  int32_t orientation = 0;
  int32_t weight = 400;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  uint8_t charSet = 1;  // 1: the document's character set
  uint8_t outPrecision = 0;
  uint8_t clipPrecision = 0;
  uint8_t quality = 0;
  uint8_t pitchAndFamily = 0;  // bit 0 set: variable pitch (as measured)
  std::u16string faceName;
};

// A rectangle in page units (points), from its lower-left corner.
struct TPdfBox {
  double left = 0;
  double top = 0;  // the lower edge in PDF's upward y (named as the writer names it)
  double width = 0;
  double height = 0;
};

// A picture checked and decoded: either 8-bit palette indices (palette of up to 256 colours
// 0x00RRGGBB) or 24-bit R, G, B pixels, rows from the top.
struct TPdfBitmap {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 24;          // 8 or 24
  std::vector<uint32_t> palette;  // 8 bits: 0x00RRGGBB per index
  std::vector<uint8_t> pixels;    // width * (1 or 3) bytes per row, top row first
  TColor transparentColor = -1;   // a colour drawn transparent, -1 none
};

// A JPEG file as it stands, written into the PDF without decoding.
struct TPdfJpeg {
  int width = 0;
  int height = 0;
  int components = 3;          // 1 grey, 3 colour, 4 CMYK
  bool adobeInverted = false;  // CMYK written inverted (Photoshop)
  std::string data;
};

// Picture readers. Each returns false with a Turkish-free technical reason when the data is
// not a picture it can take; nothing is allocated before the sizes are checked.
// A device-independent bitmap: BITMAPINFOHEADER (and palette) plus the pixel bits, as a metafile
// record carries it.
bool ReadDib(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize, TPdfBitmap& bitmap,
             std::string& reason);
// A .bmp file (BITMAPFILEHEADER, then a DIB).
bool ReadBmpFile(std::string_view fileBytes, TPdfBitmap& bitmap, std::string& reason);
bool ReadPng(std::string_view fileBytes, TPdfBitmap& bitmap, std::string& reason);
bool ReadJpeg(std::string_view fileBytes, TPdfJpeg& jpeg, std::string& reason);

// Hooks an encryption handler into the writer: the writer calls Prepare once before saving and
// Encode on every string and stream, in place, with the object they belong to.
class TPdfEncryption {
 public:
  virtual ~TPdfEncryption() = default;
  virtual void Prepare(TPdfDocument& document) = 0;
  virtual void Encode(int objectNumber, int generation, uint8_t* data, size_t length) = 0;
};

enum class TPdfPaperSize : uint8_t { psA4 = 0, psA5, psA3, psLetter, psLegal, psUserDefined };

// PDF version written: 0 = 1.3, 1 = 1.4, 2 = 1.5 (object and cross-reference streams), 3 = 1.6.
enum class TPdfVersion : uint8_t { pdf13 = 0, pdf14, pdf15, pdf16 };

class TPdfPage;
class TPdfFont;
class TPdfFontTrueType;
class TPdfStream;
class TPdfXref;
class TPdfTrailer;
class TPdfDictionary;
class TPdfArray;
class TPdfObject;
class TPdfDictionaryWrapper;
class TPdfImage;
class TPdfWrite;
class TPdfInfo;
class TPdfCatalog;
class TPdfOutlineRoot;
class TPdfOutlineEntry;
class TPdfDestination;
class TPdfDocument;

// What one drawing of a page's metafile records did.
struct TPdfRenderReport {
  // Empty when the records could be read; otherwise why nothing was drawn (Turkish, for the
  // clerk).
  std::string error;
  uint32_t records = 0;  // records read, header and EOF included
  uint32_t ignored = 0;  // records left out
  // Reasons for leaving records out, with how often each occurred.
  std::map<std::string, uint32_t> reasons;
  // Reading stopped at a record whose size field was broken (the rest of the page is lost).
  bool truncated = false;

  bool Ok() const { return error.empty(); }
  // The reasons as lines "reason: count", for a log or a message.
  std::string Summary() const;
};

// ---------------------------------------------------------------------------------------------
// The drawing surface of the document's current page. Coordinates are PDF points with y upward
// from the bottom of the page.
class TPdfCanvas {
 public:
  explicit TPdfCanvas(TPdfDocument* document);
  TPdfCanvas(const TPdfCanvas&) = delete;
  TPdfCanvas& operator=(const TPdfCanvas&) = delete;
  virtual ~TPdfCanvas();

  virtual void SetPage(TPdfPage* page);
  TPdfPage* GetPage() const;     // EPdfInvalidOperation "GetPage" when none
  TPdfDocument* GetDoc() const;  // EPdfInvalidOperation "GetDoc" when none
  bool HasPage() const { return page_ != nullptr; }
  double PageWidth() const;
  double PageHeight() const;

  void SaveGraphicsState();
  void RestoreGraphicsState();
  void ConcatToCTM(double a, double b, double c, double d, double e, double f, int decimals = 6);
  void SetLineCap(int cap);
  void SetDash(const std::vector<int>& dash, int phase);
  void SetLineWidth(double width);
  void SetMiterLimit(double limit);
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
  void Rectangle(double x, double y, double width, double height);
  void ClosePath();
  void NewPath();
  void Stroke();
  void Fill();
  void EoFill();
  void FillStroke();
  void EoFillStroke();
  void Clip();
  void SetWordSpace(double wordSpace);
  void SetHorizontalScaling(double scaling);
  void SetFontAndSize(std::string_view resourceName, double size);
  void BeginText();
  void EndText();
  void MoveTextPoint(double x, double y);
  void SetTextMatrix(double a, double b, double c, double d, double x, double y);
  void MoveToNextLine();
  // Unicode text in the current font: Windows-1252 runs in the font itself, other characters
  // as glyphs of its Unicode companion, characters the font lacks in a fallback font.
  void ShowText(std::u16string_view text, bool nextLine = false);
  void ShowText(std::string_view utf8, bool nextLine = false);
  // Glyph ids of the current font, drawn through its Unicode companion.
  void ShowGlyphs(const uint16_t* glyphs, size_t count);
  // Writes now the font that a text's first run (or glyph ids) will be drawn in, so that a
  // caller who draws the text inside a group of its own can have that font outlive the group.
  void SelectFontFor(std::u16string_view text, bool glyphIds = false);
  void ExecuteXObject(std::string_view name);
  void SetRGBFillColor(TColor color);
  void SetRGBStrokeColor(TColor color);

  // Fonts. SelectFont declares the font on the page and writes it when the content's font or
  // size differs; SetFont and SetFontFromLogFont only choose the font of the text to come,
  // which ShowText then declares and writes as its runs need it. SetFont never leaves the
  // canvas without a font while any TrueType font exists.
  void SelectFont(TPdfFont* font, double size);
  TPdfFont* SetFont(std::string_view family, double size, int style, int charSet = -1, int fontIndex = -1,
                    bool fixedWidth = false);
  TPdfFont* SetFontFromLogFont(const TLogFont& logFont, double size);
  // Width in points of text in the current font and size.
  double UnicodeTextWidth(std::u16string_view text);
  double UnicodeTextWidth(std::string_view utf8);
  TPdfFont* CurrentFont() const;
  double CurrentFontSize() const;

  void Ellipse(double x, double y, double width, double height);
  void RoundRect(double x1, double y1, double x2, double y2, double cornerWidth, double cornerHeight);
  void DrawXObject(std::string_view name, double x, double y, double width, double height);
  void DrawXObject(std::string_view name, double x, double y, double width, double height, double clipX, double clipY,
                   double clipWidth, double clipHeight);

  // Draws a page's metafile records (emf_records.h) onto this page (metafile_walk.h): scale
  // times 72 / 96 points per logical unit, offsets in points, text spread by horizontal scaling
  // (0), word spacing (1) or character positions (2), scaling between the kerning bounds left
  // out, text clipped to its rectangle when textClipping is 0. Says what it left out and why.
  TPdfRenderReport RenderMetaFile(const uint8_t* data, size_t size, double scale = 1, double offsetX = 0,
                                  double offsetY = 0, uint8_t textPositioning = 1, double kerningBottom = 99,
                                  double kerningTop = 101, uint8_t textClipping = 0);

 private:
  // One character of a text: a Windows-1252 byte of the font itself, or a glyph of the
  // Unicode companion of the font (or of the fallback font) that has it.
  struct TextPiece {
    TPdfFontTrueType* font = nullptr;
    bool ansi = false;
    uint8_t byte = 0;
    uint16_t glyph = 0;
  };
  TextPiece PieceOf(TPdfFontTrueType* base, char32_t c);
  void ChooseFont(TPdfFont* font, double size);
  TPdfWrite* Out() const;
  // Adds a registered image to the page's resources (EPdfInvalidValue when it cannot).
  void NameXObjectOnPage(std::string_view name);

  TPdfDocument* document_;
  TPdfPage* page_ = nullptr;
  TPdfDictionary* pageFonts_ = nullptr;
  TPdfStream* contents_ = nullptr;
  std::string lastFamilyName_;
  int lastFamilyIndex_ = -1;
  bool lastFamilyFixed_ = false;
};

// ---------------------------------------------------------------------------------------------
// A PDF file being built: pages, fonts, images, outlines; saved once.
class TPdfDocument {
 public:
  // codePage 0 means the system code page (1254 here: character set 162).
  explicit TPdfDocument(bool useOutlines = false, uint32_t codePage = 0, bool pdfA1 = false,
                        std::unique_ptr<TPdfEncryption> encryption = nullptr);
  TPdfDocument(const TPdfDocument&) = delete;
  TPdfDocument& operator=(const TPdfDocument&) = delete;
  virtual ~TPdfDocument();

  virtual TPdfPage* AddPage();
  // modificationDate 0: now (by the document's clock).
  virtual void SaveToStream(support::TStream& stream, double modificationDate = 0);
  virtual void SaveToStreamDirectPageFlush(bool flushCurrentPage = false);
  // Writes a temporary file beside the target and renames it over the target: on any failure
  // the previous file stays as it was, the answer is false and LastError() says why. A new file
  // gets what the umask allows, a replaced one keeps its permissions. After
  // SaveToFileDirectBegin with the same name it finishes that file.
  bool SaveToFile(const std::string& fileName);
  // Starts saving into a file before the pages are drawn: from here on each page is written
  // into the file when the next one is added, and leaves memory, so that a long report holds
  // one page at a time. The file is a temporary one beside the target until SaveToFile(same
  // name) completes it; a document freed before that takes its temporary file with it.
  // False, with LastError(), when the file cannot be made; a write that fails later is told
  // by SaveToFile.
  bool SaveToFileDirectBegin(const std::string& fileName);
  const std::string& LastError() const { return lastError_; }
  // The system's error number behind the last failed save (errno), 0 when it was not the system's.
  int LastErrorNumber() const { return lastErrorNumber_; }
  void SaveToStreamDirectBegin(support::TStream& stream, double modificationDate = 0);
  void SaveToStreamDirectEnd();
  void StartNewDocument();

  void SetDefaultPageWidth(int points);
  void SetDefaultPageHeight(int points);
  void SetDefaultPaperSize(TPdfPaperSize paper);
  int DefaultPageWidth() const { return defaultPageWidth_; }
  int DefaultPageHeight() const { return defaultPageHeight_; }
  TPdfPaperSize DefaultPaperSize() const { return defaultPaperSize_; }

  TPdfCanvas& Canvas() { return *canvas_; }
  int PageCount() const { return pageCount_; }
  int ScreenLogPixels() const { return ScreenPixelsPerInch; }
  uint32_t CodePage() const { return codePage_; }
  int CharSet() const { return charSet_; }

  // The clock the creation and modification dates come from (days since 30 December 1899,
  // local time). Tests set a fixed one to compare files byte for byte.
  void SetClock(std::function<double()> clock);
  double Now() const;

  // Document information ("Title", "Author", "Subject", "Keywords", "Creator"), UTF-8.
  void SetInfoText(std::string_view key, std::string_view utf8);
  std::string InfoText(std::string_view key) const;
  double CreationDate() const;
  double ModificationDate() const;

  // Switches.
  void SetCompression(bool flate) { compressionFlate_ = flate; }
  bool Compression() const { return compressionFlate_; }
  void SetPdfVersion(TPdfVersion version);
  TPdfVersion PdfVersion() const { return pdfVersion_; }
  bool PdfA1() const { return pdfA1_; }
  bool UseOutlines() const { return useOutlines_; }
  void SetUseOptionalContent(bool on);
  bool UseOptionalContent() const { return useOptionalContent_; }
  void SetEmbedWholeTrueType(bool whole) { embedWholeTrueType_ = whole; }
  bool EmbedWholeTrueType() const { return embedWholeTrueType_; }
  void SetUseFontFallback(bool on) { useFontFallback_ = on; }
  bool UseFontFallback() const { return useFontFallback_; }
  // Bitmaps re-encoded as JPEG at this quality (1-100); 0 keeps them lossless.
  void SetJpegQuality(int quality) { jpegQuality_ = quality; }
  int JpegQuality() const { return jpegQuality_; }
  void SetNoBitmapReuse(bool on) { noBitmapReuse_ = on; }
  bool NoBitmapReuse() const { return noBitmapReuse_; }
  // The printer resolution the metafile walk maps metric modes with: 300 x 300 until
  // a printer's is given.
  void SetPrinterResolution(int x, int y);
  void GetDefaultPrinterResolution(int& x, int& y) const;

  // Images. The name is "Img0", "Img1"... in registration order.
  std::string CreateOrGetImage(const TPdfBitmap& bitmap, const TPdfBox* destination = nullptr,
                               const TPdfBox* clip = nullptr);
  std::string CreateOrGetJpeg(const TPdfJpeg& jpeg, const TPdfBox* destination = nullptr,
                              const TPdfBox* clip = nullptr);
  int RegisterXObject(TPdfObject* object, std::string_view name);
  void AddXObject(std::string_view name, TPdfImage* image);
  TPdfImage* FindXObject(std::string_view name) const;

  // Outlines (with useOutlines), bookmarks and links; top is a y on the current page.
  TPdfOutlineEntry* CreateOutline(std::string_view title, int level, double top);
  void CreateBookMark(std::string_view name, double top);
  void CreateLink(const TPdfBox& rect, std::string_view bookmarkName);

  // Internals for the writer's own units.
  TPdfXref* Xref() const { return xref_.get(); }
  TPdfTrailer* Trailer() const { return trailer_.get(); }
  TPdfCatalog* Catalog() const { return catalog_; }
  TPdfInfo* Info() const { return info_; }
  TPdfDictionary* RootPages() const { return rootPages_; }
  TPdfEncryption* Encryption() const { return encryption_.get(); }
  TPdfWrite* SavingWriter() const { return saving_.get(); }
  // The object being written, for the encryption hook.
  int currentObjectNumber = 0;
  int currentGeneration = 0;
  const std::vector<TPdfFont*>& Fonts() const { return fonts_; }
  // Registers a font in the font list; returns its resource name ("F0", "F1"...).
  std::string RegisterFont(TPdfFont* font);
  // The registered TrueType font for a face and style, made when missing.
  TPdfFontTrueType* TrueTypeFont(const std::shared_ptr<const TFontFace>& face, int style, const TLogFont& logFont,
                                 int charSet);
  TPdfOutlineRoot* OutlineRoot() const { return outlineRoot_; }
  // Takes over a wrapper the writer made (outline entries).
  void OwnWrapper(TPdfDictionaryWrapper* wrapper);

 private:
  struct TSaveFile;
  // Writes a finished page while saving; with a direct file, a failure is kept for SaveToFile.
  void WriteFinishedPage(TPdfPage* page);
  // Completes (ok) or removes the direct file; false when it could not be completed.
  bool CloseSaveFile(bool ok);
  void FreeDocumentObjects();
  void CreateInfoDictionary();
  TPdfDictionary* CreatePageTree(TPdfDictionary* parent);
  void WriteXmpMetadata();
  void PrepareObjectStreams();
  void WriteObjectsWithoutOffset(bool skipWriteAtEnd);
  void WriteCrossReferenceStream();
  void DrawImage(const std::string& name, const TPdfBox* destination, const TPdfBox* clip);

  std::unique_ptr<TPdfXref> xref_;
  std::unique_ptr<TPdfTrailer> trailer_;
  TPdfCatalog* catalog_ = nullptr;
  TPdfInfo* info_ = nullptr;
  TPdfDictionary* rootPages_ = nullptr;
  TPdfArray* outputIntents_ = nullptr;
  TPdfStream* metadata_ = nullptr;
  std::unique_ptr<TPdfCanvas> canvas_;
  std::vector<TPdfFont*> fonts_;  // owned by wrappers_
  std::map<std::tuple<const TFontFace*, int, int>, TPdfFontTrueType*> trueTypeFonts_;
  std::vector<std::unique_ptr<TPdfDictionaryWrapper>> wrappers_;  // catalog, info, fonts, outlines
  std::vector<std::unique_ptr<TPdfDestination>> destinations_;
  TPdfStream* xrefStream_ = nullptr;
  TPdfOutlineRoot* outlineRoot_ = nullptr;
  TPdfOutlineEntry* lastOutline_ = nullptr;
  std::vector<TPdfImage*> images_;
  // The page being drawn: while saving, the pages before it are in the file and have left memory.
  TPdfPage* lastPage_ = nullptr;
  int pageCount_ = 0;
  int defaultPageWidth_ = 595;
  int defaultPageHeight_ = 842;
  TPdfPaperSize defaultPaperSize_ = TPdfPaperSize::psA4;
  bool compressionFlate_ = true;
  bool useOutlines_ = false;
  bool useOptionalContent_ = false;
  TPdfDictionary* ocProperties_ = nullptr;
  int charSet_ = 162;
  uint32_t codePage_ = 1254;
  bool embedWholeTrueType_ = false;
  bool useFontFallback_ = true;
  int jpegQuality_ = 0;
  bool noBitmapReuse_ = false;
  int printerPpiX_ = 0, printerPpiY_ = 0;
  std::vector<std::pair<std::string, TPdfDestination*>> bookmarks_;
  std::vector<std::pair<std::string, TPdfDictionary*>> pendingLinks_;
  TPdfVersion pdfVersion_ = TPdfVersion::pdf13;
  bool pdfA1_ = false;
  bool saved_ = false;
  std::unique_ptr<TPdfWrite> saving_;
  double saveModificationDate_ = 0;
  std::unique_ptr<TSaveFile> file_;
  std::unique_ptr<TPdfEncryption> encryption_;
  uint8_t fileId_[16] = {};
  std::function<double()> clock_;
  std::string lastError_;
  int lastErrorNumber_ = 0;
};

}  // namespace pdf
