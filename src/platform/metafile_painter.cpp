/*
 * Plays an EMF page onto a QPainter by giving pdf::PlayMetafile a surface that keeps the same
 * graphics state the PDF writer keeps. The walk calls the surface: path calls collect into one
 * QPainterPath until PaintPath fills, strokes or clips it, and text calls move a PDF-style text
 * matrix. Text is placed by the writer's own character widths (TFontMeasure) but drawn with a
 * QRawFont at device size; both kinds of font are cached per surface. MetafilePageSize reads the
 * page size from the EMF header, and RenderMetafile uses it to size a white image at a given
 * resolution.
 */
#include "platform/metafile_painter.h"

#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "pdf/emf_records.h"
#include "pdf/metafile_walk.h"
#include "pdf/pdf.h"

namespace platform {

namespace {

// Screen pixels per point, used to turn page points into the painter's page pixels and back.
constexpr double kPixelsPerPoint = pdf::ScreenPixelsPerInch / 72.0;

QColor ColourOf(pdf::TColor c) {
  // The low byte of TColor is red, the next green and the third blue; higher bits are ignored.
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// One family and style as the PDF writer measures it, and the face Qt draws it with.
struct Face {
  std::unique_ptr<pdf::TFontMeasure> measure;
  QString family;
  bool bold = false;
  bool italic = false;
  // Width cache for codes below 0x250, where -1 (set by FaceOf) means not yet measured; higher
  // codes are measured on every call.
  std::array<int16_t, 0x250> small{};
  int Width(char32_t c) {
    if (c < small.size()) {
      if (small[c] < 0) small[c] = static_cast<int16_t>(measure->CharWidth(c));
      return small[c];
    }
    return measure->CharWidth(c);
  }
};

// The walk's surface on a QPainter. The walk draws in page points with y upward; the painter
// gets page pixels (1/96 inch) with y downward, as the caller scaled it for its device. Every
// setting the PDF keeps in its graphics state is kept here the same way, saved and restored
// with it, so that a page draws as its PDF shows it.
class PainterSurface final : public pdf::TMetafileSurface {
 public:
  PainterSurface(QPainter& painter, double pageHeightPoints) : p_(painter), pageHeight_(pageHeightPoints) {}

  double PageHeight() const override { return pageHeight_; }

  void BeginPage() override {
    p_.save();
    // Combined with the caller's transform, this maps point (x, y) to pixel (x·k, (H − y)·k), so y
    // = H (the page top) lands on pixel row 0.
    p_.setWorldTransform(QTransform(kPixelsPerPoint, 0, 0, -kPixelsPerPoint, 0, pageHeight_ * kPixelsPerPoint), true);
  }
  void EndPage() override {
    while (!saved_.empty()) RestoreGraphicsState();
    p_.restore();
  }

  void SaveGraphicsState() override {
    // The painter and state_ are saved together, so their stacks stay the same depth.
    p_.save();
    saved_.push_back(state_);
  }
  void RestoreGraphicsState() override {
    // An unmatched restore is ignored, so it cannot pop BeginPage's save or the caller's.
    if (saved_.empty()) return;
    p_.restore();
    state_ = saved_.back();
    saved_.pop_back();
  }
  void SetRGBFillColor(pdf::TColor color) override { state_.fill = ColourOf(color); }
  void SetRGBStrokeColor(pdf::TColor color) override { state_.stroke = ColourOf(color); }
  void SetLineWidth(double width) override { state_.lineWidth = width; }
  // The dash phase is ignored.
  void SetDash(const std::vector<int>& dash, int) override { state_.dash.assign(dash.begin(), dash.end()); }
  // PDF cap 1 is round and 2 is square; any other value is butt.
  void SetLineCap(int cap) override { state_.cap = cap == 1 ? Qt::RoundCap : cap == 2 ? Qt::SquareCap : Qt::FlatCap; }
  void SetMiterLimit(double limit) override { state_.miterLimit = limit; }

  void MoveTo(double x, double y) override { path_.moveTo(x, y); }
  void LineTo(double x, double y) override { path_.lineTo(x, y); }
  void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) override {
    path_.cubicTo(x1, y1, x2, y2, x3, y3);
  }
  void Rectangle(double x, double y, double width, double height) override {
    path_.addRect(QRectF(x, y, width, height));
  }
  void Ellipse(double x, double y, double width, double height) override {
    path_.addEllipse(QRectF(x, y, width, height));
  }
  void RoundRect(double x1, double y1, double x2, double y2, double cornerWidth, double cornerHeight) override {
    const QRectF box = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    path_.addRoundedRect(box, std::min(std::fabs(cornerWidth) / 2, box.width() / 2),
                         std::min(std::fabs(cornerHeight) / 2, box.height() / 2));
  }
  void ClosePath() override { path_.closeSubpath(); }
  // Only marks the pending path; PaintPath applies the clip.
  void Clip() override { clipNext_ = true; }
  void PaintPath(Paint paint) override {
    const bool evenOdd = paint == Paint::EvenOddFill || paint == Paint::EvenOddFillStroke;
    // The fill rule set on the path also governs the clip made from it.
    path_.setFillRule(evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    if (paint == Paint::Fill || paint == Paint::EvenOddFill || paint == Paint::FillStroke ||
        paint == Paint::EvenOddFillStroke) {
      p_.fillPath(path_, state_.fill);
    }
    if (paint == Paint::Stroke || paint == Paint::FillStroke || paint == Paint::EvenOddFillStroke) {
      p_.strokePath(path_, Pen());
    }
    // As in the PDF, the path narrows the clip only after its own painting.
    if (clipNext_) p_.setClipPath(path_, p_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    clipNext_ = false;
    // The path is cleared after every paint, including a clip-only paint.
    path_ = QPainterPath();
  }

  bool SetFontFromLogFont(const pdf::TLogFont& logFont, double size) override {
    const int style = (logFont.weight >= 600 ? pdf::fsBold : 0) | (logFont.italic ? pdf::fsItalic : 0);
    // The writer's own sense of the bit: set for a variable pitch.
    const bool fixed = (logFont.pitchAndFamily & 1) == 0;
    face_ = &FaceOf(logFont.faceName, style, fixed);
    size_ = size;
    // face_ is switched even when the measure reports invalid.
    return face_->measure->IsValid();
  }
  double UnicodeTextWidth(std::u16string_view text) override {
    if (!face_) return 0;
    int64_t sum = 0;
    for (size_t i = 0; i < text.size();) sum += face_->Width(pdf::DrawnChar(pdf::NextWideChar(text, i)));
    // Widths are in thousandths of an em: three characters of 500 at size 12 make 1500·12/1000 =
    // 18 points.
    return static_cast<double>(sum) * size_ / 1000;
  }
  void SelectFontFor(std::u16string_view, bool) override {}
  void SetWordSpace(double wordSpace) override { state_.wordSpace = wordSpace; }
  void SetHorizontalScaling(double scaling) override { state_.scaling = std::clamp(scaling, 10.0, 300.0); }
  void BeginText() override { textMatrix_ = lineMatrix_ = QTransform(); }
  void EndText() override {}
  void MoveTextPoint(double x, double y) override {
    // Moves relative to the start of the current line, then starts the text position anew there.
    lineMatrix_ = QTransform::fromTranslate(x, y) * lineMatrix_;
    textMatrix_ = lineMatrix_;
  }
  void SetTextMatrix(double a, double b, double c, double d, double x, double y) override {
    textMatrix_ = lineMatrix_ = QTransform(a, b, c, d, x, y);
  }
  void ShowText(std::u16string_view text) override {
    std::vector<char32_t> chars;
    // NextWideChar advances i; each character is mapped through DrawnChar before it is drawn.
    for (size_t i = 0; i < text.size();) chars.push_back(pdf::DrawnChar(pdf::NextWideChar(text, i)));
    DrawRun(chars, {});
  }
  void ShowGlyphs(const uint16_t* glyphs, size_t count) override {
    // Glyph ids go to the raw font as they are, without the character map.
    DrawRun({}, std::vector<quint32>(glyphs, glyphs + count));
  }

  void DrawBitmap(const pdf::TPdfBitmap& bitmap, const pdf::TPdfBox& box, const pdf::TPdfBox* clip) override {
    DrawImage(ImageOf(bitmap), box, clip);
  }
  void DrawJpeg(const pdf::TPdfJpeg& jpeg, const pdf::TPdfBox& box, const pdf::TPdfBox* clip) override {
    DrawImage(QImage::fromData(reinterpret_cast<const uchar*>(jpeg.data.data()), static_cast<int>(jpeg.data.size())),
              box, clip);
  }

  // Outlines, bookmarks and links belong to the PDF file: a page on screen or paper has none.
  void Outline(std::string_view, int, double) override {}
  bool Bookmark(std::string_view, double) override { return true; }
  void Link(const pdf::TPdfBox&, std::string_view) override {}

 private:
  // The PDF's graphics state at the start of a page.
  struct GraphicsState {
    // Matches the PDF's initial state: black, width 1, butt caps, miter limit 10, scaling 100.
    QColor fill = Qt::black;
    QColor stroke = Qt::black;
    double lineWidth = 1;
    std::vector<double> dash;
    Qt::PenCapStyle cap = Qt::FlatCap;
    double miterLimit = 10;
    double wordSpace = 0;
    double scaling = 100;
  };

  QPen Pen() const {
    QPen pen(state_.stroke, state_.lineWidth, Qt::SolidLine, state_.cap, Qt::MiterJoin);
    pen.setMiterLimit(state_.miterLimit);
    // With zero width the line is drawn solid, since the division would fail.
    if (!state_.dash.empty() && state_.lineWidth > 0) {
      // The PDF's dashes are in points, Qt's in pen widths.
      QList<qreal> pattern;
      for (double d : state_.dash) pattern.push_back(d / state_.lineWidth);
      // Qt needs dash/gap pairs, so [3, 1, 2] becomes [3, 1, 2, 3, 1, 2].
      if (pattern.size() % 2 == 1) pattern += pattern;
      pen.setDashPattern(pattern);
    }
    return pen;
  }

  // std::map nodes do not move, so the returned reference and face_ stay valid as faces are added.
  Face& FaceOf(const std::u16string& faceName, int style, bool fixed) {
    const auto key = std::make_tuple(faceName, style, fixed);
    auto found = faces_.find(key);
    if (found != faces_.end()) return found->second;
    Face face;
    face.measure = std::make_unique<pdf::TFontMeasure>(QString::fromStdU16String(faceName).toStdString(), style, fixed);
    face.family = QString::fromStdString(face.measure->Family());
    face.bold = style & pdf::fsBold;
    face.italic = style & pdf::fsItalic;
    face.small.fill(-1);
    return faces_.emplace(key, std::move(face)).first->second;
  }

  QRawFont RawFont(const Face& face, double pixelSize) {
    const auto key = std::make_tuple(face.family, pixelSize, face.bold, face.italic);
    auto found = rawFonts_.find(key);
    if (found != rawFonts_.end()) return found->second;
    QFont font(face.family);
    // QFont matches at a whole pixel size; the raw font is then set to the exact fractional size,
    // and that size is part of the key.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setBold(face.bold);
    font.setItalic(face.italic);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Without merging, the raw font has only the matched face's glyphs; characters it lacks take
    // the borrowed path below.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferMatch));
    QRawFont raw = QRawFont::fromFont(font);
    raw.setPixelSize(pixelSize);
    rawFonts_.emplace(key, raw);
    return raw;
  }

  // A run of characters (or of the face's glyph ids) from the text position, advanced by the
  // writer's widths, its word spacing after each blank and its horizontal scaling; the position
  // moves past the run.
  void DrawRun(const std::vector<char32_t>& chars, const std::vector<quint32>& glyphIds) {
    if (!face_) return;
    // The text space as the device has it: along the baseline and upward, per point.
    const QTransform toDevice = textMatrix_ * p_.worldTransform();
    const QPointF origin = toDevice.map(QPointF(0, 0));
    const QPointF along = toDevice.map(QPointF(1, 0)) - origin;
    const QPointF up = toDevice.map(QPointF(0, 1)) - origin;
    const double alongScale = std::hypot(along.x(), along.y());
    const double upScale = std::hypot(up.x(), up.y());
    // A degenerate or non-finite transform draws nothing and leaves the text position where it is.
    if (!(alongScale > 0) || !(upScale > 0) || !std::isfinite(alongScale) || !std::isfinite(upScale)) return;
    const double pixelSize = size_ * upScale;
    if (!(pixelSize > 0) || pixelSize > 100000) return;
    const double stretch = state_.scaling / 100;
    const QRawFont raw = RawFont(*face_, pixelSize);

    // Glyphs are drawn in device pixels at the device's size, so that a zoomed preview or a
    // printer gets sharp outlines rather than small glyphs scaled up; shapes turn and widen
    // with the text.
    QTransform frame;
    frame.translate(origin.x(), origin.y());
    frame.rotateRadians(std::atan2(along.y(), along.x()));
    // The frame is the device origin, turned to the baseline direction, with x stretched by the
    // horizontal scaling and the along/up ratio; scaling 50 with equal scales halves every width.
    frame.scale(stretch * alongScale / upScale, 1);

    QVector<quint32> glyphs;
    QVector<QPointF> positions;
    std::vector<std::pair<QPointF, QString>> borrowed;  // characters the face lacks
    double x = 0;                                       // points along the baseline, before the scaling
    if (!glyphIds.empty()) {
      const QVector<quint32> ids(glyphIds.begin(), glyphIds.end());
      const QVector<QPointF> advances = raw.advancesForGlyphIndexes(ids);
      for (qsizetype i = 0; i < ids.size(); ++i) {
        glyphs.push_back(ids[i]);
        positions.push_back(QPointF(x * upScale, 0));
        // Raw font advances arrive in pixels and are turned back into points; here widths come
        // from the face drawn, and word spacing is not added.
        x += advances[i].x() / upScale;
      }
    } else {
      for (char32_t c : chars) {
        const QString one = QString::fromUcs4(&c, 1);
        const QVector<quint32> g = raw.glyphIndexesForString(one);
        const QPointF at(x * upScale, 0);
        // Glyph 0 means missing; a missing blank or control character is skipped but still
        // advances.
        if (!g.isEmpty() && g.front() != 0) {
          glyphs.push_back(g.front());
          positions.push_back(at);
        } else if (c > U' ') {
          borrowed.emplace_back(at, one);
        }
        // Advances by the writer's width even for borrowed characters, so later text lands where
        // the PDF puts it: 278 at 10 points is 2.78, plus word spacing after a blank.
        x += face_->Width(c) * size_ / 1000 + (c == U' ' ? state_.wordSpace : 0);
      }
    }
    const QTransform pageToDevice = p_.worldTransform();
    p_.setWorldTransform(frame);
    // Text takes the fill colour, the pen being what drawGlyphRun and drawText use.
    p_.setPen(state_.fill);
    if (!glyphs.isEmpty()) {
      QGlyphRun run;
      run.setRawFont(raw);
      run.setGlyphIndexes(glyphs);
      run.setPositions(positions);
      p_.drawGlyphRun(QPointF(0, 0), run);
    }
    if (!borrowed.empty()) {
      // Let Qt find a font that has them.
      QFont fallback(face_->family);
      fallback.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
      p_.setFont(fallback);
      for (const auto& [at, text] : borrowed) p_.drawText(at, text);
    }
    // setWorldTransform replaced the whole transform, so the saved one is put back explicitly.
    p_.setWorldTransform(pageToDevice);
    // 20 points of run at 50% scaling move the text position 10 points.
    textMatrix_ = QTransform::fromTranslate(x * stretch, 0) * textMatrix_;
  }

  static QImage ImageOf(const pdf::TPdfBitmap& bitmap) {
    QImage image(bitmap.width, bitmap.height, QImage::Format_ARGB32);
    const int bytes = bitmap.bitsPerPixel == 8 ? 1 : 3;
    for (int y = 0; y < bitmap.height; ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < bitmap.width; ++x) {
        // Rows are assumed packed with no padding: 1 byte per pixel for 8 bits, otherwise 3 in R,
        // G, B order.
        const size_t at = (static_cast<size_t>(y) * bitmap.width + x) * bytes;
        QRgb rgb;
        if (bytes == 1) {
          const uint8_t index = bitmap.pixels[at];
          // A palette entry is 0x00RRGGBB; an index past the palette gives black.
          const uint32_t entry = index < bitmap.palette.size() ? bitmap.palette[index] : 0;
          rgb = qRgb(static_cast<int>((entry >> 16) & 0xFF), static_cast<int>((entry >> 8) & 0xFF),
                     static_cast<int>(entry & 0xFF));
        } else {
          rgb = qRgb(bitmap.pixels[at], bitmap.pixels[at + 1], bitmap.pixels[at + 2]);
        }
        // A negative transparentColor means none; otherwise matching pixels become fully
        // transparent.
        if (bitmap.transparentColor >= 0 && ColourOf(bitmap.transparentColor).rgb() == rgb) rgb = qRgba(0, 0, 0, 0);
        line[x] = rgb;
      }
    }
    return image;
  }

  void DrawImage(const QImage& image, const pdf::TPdfBox& box, const pdf::TPdfBox* clip) {
    if (image.isNull()) return;
    // Keeps the clip and flip local to this image.
    p_.save();
    if (clip) {
      p_.setClipRect(QRectF(clip->left, clip->top, clip->width, clip->height),
                     p_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    // Rows run from the top of the box down: turned upright against the page's upward y.
    p_.translate(box.left, box.top + box.height);
    p_.scale(1, -1);
    p_.drawImage(QRectF(0, 0, box.width, box.height), image);
    p_.restore();
  }

  QPainter& p_;
  double pageHeight_;
  GraphicsState state_;
  std::vector<GraphicsState> saved_;
  QPainterPath path_;
  bool clipNext_ = false;
  Face* face_ = nullptr;
  double size_ = 0;
  QTransform textMatrix_, lineMatrix_;
  std::map<std::tuple<std::u16string, int, bool>, Face> faces_;
  std::map<std::tuple<QString, double, bool, bool>, QRawFont> rawFonts_;
};

}  // namespace

bool PlayMetafile(QPainter& painter, std::span<const uint8_t> page) {
  painter.save();
  // Shapes are drawn without antialiasing and text with it; the page height in points comes from
  // the header's pixel size.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  // An unreadable header gives an empty size and a page height of 0.
  PainterSurface surface(painter, MetafilePageSize(page).height() / kPixelsPerPoint);
  const bool played = pdf::PlayMetafile(page, surface).Ok();
  painter.restore();
  return played;
}

QSize MetafilePageSize(std::span<const uint8_t> page) {
  pdf::EmfReader reader(page.data(), page.size());
  pdf::EmfRecord r;
  // The first record must be the EMF header; otherwise the size is empty.
  if (!reader.Next(r) || r.type != pdf::EMR_HEADER) return {};
  const auto header = pdf::ReadHeader(r);
  if (!header) return {};
  return QSize(header->WidthPixels(), header->HeightPixels());
}

QImage RenderMetafile(std::span<const uint8_t> page, double dotsPerInch) {
  const QSize size = MetafilePageSize(page);
  if (size.isEmpty()) return {};
  // At 300 dots per inch against 96 screen pixels per inch, the scale is 3.125.
  const double scale = dotsPerInch / pdf::ScreenPixelsPerInch;
  // Rounded, and at least one pixel each way.
  QImage image(std::max(1, static_cast<int>(std::lround(size.width() * scale))),
               std::max(1, static_cast<int>(std::lround(size.height() * scale))), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.scale(scale, scale);
  // The play result is not checked, so a partly played page is still returned.
  PlayMetafile(painter, page);
  painter.end();
  return image;
}

}  // namespace platform
