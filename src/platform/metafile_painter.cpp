#include "platform/metafile_painter.h"

#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <variant>
#include <vector>

#include "pdf/emf_records.h"
#include "pdf/pdf.h"

namespace platform {

namespace {

QColor ColourOf(pdf::EmfColor c) {
  if (c == pdf::EMF_DEFAULT_TEXT_COLOR) c = 0;
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

struct Pen {
  bool null = false;
  QColor colour = Qt::black;
  int width = 0;
  uint32_t style = pdf::PS_SOLID;
};

struct Brush {
  bool null = true;  // as the PDF translation starts: nothing is filled until a brush is chosen
  QColor colour = Qt::white;
  uint32_t raw = 0xFFFFFF;
};

struct State {
  Pen pen;
  Brush brush;
  pdf::EmfLogFont font;
  bool hasFont = false;
  QColor textColour = Qt::black;
  uint32_t textAlign = 0;
  uint32_t bkMode = pdf::BK_OPAQUE;
  uint32_t bkColour = 0xFFFFFF;
  uint32_t mapMode = pdf::MM_TEXT;
  QPointF position;
  std::optional<QRectF> clip;  // in page pixels
  QPoint windowOrg, viewportOrg;
  QSize windowExt{1, 1}, viewportExt{1, 1};
  pdf::EmfXForm world;
};

using Object = std::variant<std::monostate, Pen, Brush, pdf::EmfLogFont>;

// One family and style as the PDF writer measures it, and the face Qt draws it with.
struct FaceInfo {
  std::unique_ptr<pdf::TFontMeasure> measure;
  QString family;
  std::array<int16_t, 0x250> small{};
  int Width(char32_t c) {
    if (c < small.size()) {
      if (small[c] < 0) small[c] = static_cast<int16_t>(measure->CharWidth(c));
      return small[c];
    }
    return measure->CharWidth(c);
  }
};

// The character that starts at i, a high surrogate joined with the unit after it; units tells
// how many UTF-16 units it takes.
char32_t CharAt(std::u16string_view text, size_t i, size_t& units) {
  const char32_t c = text[i];
  units = 1;
  if (c < 0xD800 || c > 0xDBFF || i + 1 >= text.size()) return c;
  units = 2;
  return 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
}

class Player {
 public:
  explicit Player(QPainter& painter) : p_(painter) {}

  bool Play(std::span<const uint8_t> bytes) {
    pdf::EmfReader reader(bytes.data(), bytes.size());
    pdf::EmfRecord r;
    if (!reader.Next(r) || r.type != pdf::EMR_HEADER) return false;
    const auto header = pdf::ReadHeader(r);
    if (!header) return false;
    objects_.assign(std::max<size_t>(1, header->handles), Object{});
    p_.save();
    while (reader.Next(r)) {
      if (r.type == pdf::EMR_EOF) break;
      Record(r);
    }
    p_.restore();
    return true;
  }

 private:
  // Window, viewport and world mapping as the PDF translation applies them (no rotation).
  double ScaleX() const {
    const double device = Device(s_.windowExt.width(), s_.viewportExt.width());
    return s_.world.eM11 * device;
  }
  double ScaleY() const {
    const double device = Device(s_.windowExt.height(), s_.viewportExt.height());
    return s_.world.eM22 * device;
  }
  double Device(int window, int viewport) const {
    if (s_.mapMode != pdf::MM_ISOTROPIC && s_.mapMode != pdf::MM_ANISOTROPIC) return 1.0;
    return window == 0 ? 1.0 : static_cast<double>(viewport) / window;
  }
  QPointF Map(double x, double y) const {
    const double dx = (x - s_.windowOrg.x()) * Device(s_.windowExt.width(), s_.viewportExt.width()) + s_.viewportOrg.x();
    const double dy =
        (y - s_.windowOrg.y()) * Device(s_.windowExt.height(), s_.viewportExt.height()) + s_.viewportOrg.y();
    return {s_.world.eM11 * dx + s_.world.eDx, s_.world.eM22 * dy + s_.world.eDy};
  }
  QPointF Map(const pdf::EmfPoint& point) const { return Map(point.x, point.y); }
  // A rectangle through its left-top corner and (right - 1, bottom - 1), as the PDF has it.
  QRectF Box(const pdf::EmfRect& r) const {
    return QRectF(Map(r.left, r.top), Map(r.right - 1, r.bottom - 1)).normalized();
  }
  QRectF Whole(const pdf::EmfRect& r) const { return QRectF(Map(r.left, r.top), Map(r.right, r.bottom)).normalized(); }

  void ApplyClip() {
    if (s_.clip) {
      p_.setClipRect(*s_.clip);
    } else {
      p_.setClipping(false);
    }
  }

  QPen PenOf(const Pen& pen) const {
    if (pen.null || pen.width < 0) return QPen(Qt::NoPen);
    const double width = pen.width == 0 ? 1.0 : std::abs(pen.width * ScaleX());
    QPen q(pen.colour, std::max(1.0, width));
    switch (pen.style & 0xF) {
      case pdf::PS_DASH: q.setDashPattern({4, 4}); break;
      case pdf::PS_DOT: q.setDashPattern({1, 1}); break;
      case pdf::PS_DASHDOT: q.setDashPattern({4, 1, 1, 1}); break;
      case pdf::PS_DASHDOTDOT: q.setDashPattern({4, 1, 1, 1, 1, 1}); break;
      default: break;
    }
    switch (pen.style & 0xF00) {
      case pdf::PS_ENDCAP_SQUARE: q.setCapStyle(Qt::SquareCap); break;
      case pdf::PS_ENDCAP_FLAT: q.setCapStyle(Qt::FlatCap); break;
      default: q.setCapStyle(Qt::FlatCap); break;
    }
    return q;
  }

  void Select(uint32_t handle) {
    if (handle & pdf::STOCK_OBJECT) {
      const uint32_t stock = handle & ~pdf::STOCK_OBJECT;
      static const uint32_t kGreys[] = {0xFFFFFF, 0xAAAAAA, 0x808080, 0x666666, 0x000000};
      if (stock <= pdf::BLACK_BRUSH) {
        s_.brush = {false, ColourOf(kGreys[stock]), kGreys[stock]};
      } else if (stock == pdf::NULL_BRUSH) {
        s_.brush.null = true;
      } else if (stock == pdf::WHITE_PEN || stock == pdf::BLACK_PEN) {
        s_.pen = {false, stock == pdf::WHITE_PEN ? QColor(Qt::white) : QColor(Qt::black), 1, pdf::PS_SOLID};
      } else if (stock == pdf::NULL_PEN) {
        s_.pen.null = true;
      }
      return;
    }
    if (handle >= objects_.size()) return;
    const Object& o = objects_[handle];
    if (const auto* pen = std::get_if<Pen>(&o)) s_.pen = *pen;
    if (const auto* brush = std::get_if<Brush>(&o)) s_.brush = *brush;
    if (const auto* font = std::get_if<pdf::EmfLogFont>(&o)) {
      s_.font = *font;
      s_.hasFont = true;
    }
  }

  void Store(uint32_t handle, Object object) {
    if (handle == 0 || handle >= objects_.size()) return;
    objects_[handle] = std::move(object);
  }

  FaceInfo& Face(const pdf::EmfLogFont& font) {
    const int style = (font.weight >= 600 ? pdf::fsBold : 0) | (font.italic ? pdf::fsItalic : 0);
    const auto key = std::make_pair(font.FaceName(), style);
    auto found = faces_.find(key);
    if (found != faces_.end()) return found->second;
    FaceInfo info;
    info.measure = std::make_unique<pdf::TFontMeasure>(
        QString::fromStdU16String(font.FaceName()).toStdString(), style, (font.pitchAndFamily & 3) == 1);
    info.family = QString::fromStdString(info.measure->Family());
    info.small.fill(-1);
    return faces_.emplace(key, std::move(info)).first->second;
  }

  QRawFont RawFont(const FaceInfo& face, double pixelSize, bool bold, bool italic) {
    const auto key = std::make_tuple(face.family, pixelSize, bold, italic);
    auto found = rawFonts_.find(key);
    if (found != rawFonts_.end()) return found->second;
    QFont font(face.family);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setBold(bold);
    font.setItalic(italic);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferMatch));
    QRawFont raw = QRawFont::fromFont(font);
    raw.setPixelSize(pixelSize);
    rawFonts_.emplace(key, raw);
    return raw;
  }

  void Text(const pdf::EmfText& t) {
    if (t.text.empty() || !s_.hasFont) return;
    FaceInfo& face = Face(s_.font);
    const pdf::TTextMetrics metrics = face.measure->MetricsAtHeight(s_.font.height);
    const double xFactor = std::abs(ScaleX());
    const double yFactor = std::abs(ScaleY());
    const double em = (s_.font.height < 0 ? -s_.font.height : metrics.EmHeight());
    const double fontPixels = em * yFactor;
    if (fontPixels <= 0) return;

    // Widths of the characters in the font, in logical units.
    std::vector<double> advances(t.text.size(), 0.0);
    double natural = 0;
    int blanks = 0;
    for (size_t i = 0, units = 1; i < t.text.size(); i += units) {
      const char32_t c = CharAt(t.text, i, units);
      if (c == U' ') ++blanks;
      advances[i] = face.Width(c) * em / 1000.0;
      natural += advances[i];
    }
    const double W = std::round(natural);
    double S = W;
    const int64_t sum = t.AdvanceSum();
    if (!t.dx.empty() && sum >= static_cast<int64_t>(t.bounds.right) - t.bounds.left) S = static_cast<double>(sum);
    // The run is spread to its advances as the PDF spreads it: wider blanks, or, without
    // blanks to widen, the whole run scaled.
    double wordSpacing = 0;
    double scaling = 1;
    if (W > 0 && S != W) {
      if (blanks > 0 && blanks <= S - W) {
        wordSpacing = (S - W) / blanks;
      } else {
        const double h = S * 100.0 / W;
        if (h < 99 || h > 101) scaling = std::clamp(h, 10.0, 300.0) / 100.0;
      }
    }

    double offsetX = 0;
    if ((s_.textAlign & pdf::TA_CENTER) == pdf::TA_CENTER) {
      offsetX = S / 2;
    } else if (s_.textAlign & pdf::TA_RIGHT) {
      offsetX = S;
    }
    double baselineShift = 0;  // from the reference point down to the baseline, logical units
    if ((s_.textAlign & pdf::TA_BASELINE) == pdf::TA_BASELINE) {
      baselineShift = 0;
    } else if (s_.textAlign & pdf::TA_BOTTOM) {
      baselineShift = -metrics.descent;
    } else {
      baselineShift = metrics.ascent;
    }
    const bool fromPosition = (s_.textAlign & pdf::TA_UPDATECP) != 0;
    const QPointF reference = fromPosition ? s_.position : QPointF(t.reference.x, t.reference.y);
    const QPointF origin = Map(reference.x() - offsetX, reference.y() + baselineShift);

    p_.save();
    const bool clipToRectangle = t.rectangle.right > t.rectangle.left && t.rectangle.bottom > t.rectangle.top;
    if (clipToRectangle) p_.setClipRect(Whole(t.rectangle), s_.clip ? Qt::IntersectClip : Qt::ReplaceClip);
    const bool opaque = (t.options & pdf::ETO_OPAQUE) ||
                        (s_.bkMode == pdf::BK_OPAQUE && s_.bkColour == s_.brush.raw);
    if (!s_.brush.null && s_.brush.raw != 0xFFFFFF && opaque) {
      const QRectF background = clipToRectangle ? Whole(t.rectangle)
                                                : QRectF(origin, QSizeF(S * xFactor, fontPixels)).normalized();
      p_.fillRect(background, s_.brush.colour);
    }

    const bool bold = s_.font.weight >= 600;
    const bool italic = s_.font.italic != 0;
    // Glyphs are drawn in device pixels at the device's size, so that a zoomed preview or a
    // printer gets sharp outlines rather than small glyphs scaled up.
    const QTransform pageToDevice = p_.worldTransform();
    const double deviceX = std::abs(pageToDevice.m11()) > 0 ? std::abs(pageToDevice.m11()) : 1.0;
    const double deviceY = std::abs(pageToDevice.m22()) > 0 ? std::abs(pageToDevice.m22()) : 1.0;
    const QPointF deviceOrigin = pageToDevice.map(origin);
    QRawFont raw = RawFont(face, fontPixels * deviceY, bold, italic);
    QVector<quint32> glyphs;
    QVector<QPointF> positions;
    glyphs.reserve(static_cast<int>(t.text.size()));
    positions.reserve(static_cast<int>(t.text.size()));
    p_.setWorldTransform(QTransform());
    if (scaling != 1) {
      // Glyph shapes widen with their positions.
      QTransform stretch;
      stretch.translate(deviceOrigin.x(), 0);
      stretch.scale(scaling, 1);
      stretch.translate(-deviceOrigin.x(), 0);
      p_.setWorldTransform(stretch);
    }
    p_.setPen(s_.textColour);
    double x = 0;
    for (size_t i = 0, units = 1; i < t.text.size(); i += units) {
      const char32_t c = CharAt(t.text, i, units);
      const QString one = QString::fromUcs4(&c, 1);
      const QVector<quint32> g = raw.glyphIndexesForString(one);
      const QPointF at(deviceOrigin.x() + x * xFactor * deviceX, deviceOrigin.y());
      if (!g.isEmpty() && g.front() != 0) {
        glyphs.push_back(g.front());
        positions.push_back(at);
      } else if (c > u' ') {
        // A character the face lacks: let Qt find a font that has it.
        QFont fallback(face.family);
        fallback.setPixelSize(std::max(1, static_cast<int>(std::lround(fontPixels * deviceY))));
        p_.setFont(fallback);
        p_.drawText(at, one);
      }
      x += advances[i] + (c == U' ' ? wordSpacing : 0);
    }
    if (!glyphs.isEmpty()) {
      QGlyphRun run;
      run.setRawFont(raw);
      run.setGlyphIndexes(glyphs);
      run.setPositions(positions);
      p_.drawGlyphRun(QPointF(0, 0), run);
    }
    p_.setWorldTransform(pageToDevice);
    if (s_.font.underline || s_.font.strikeOut) {
      const double width = S * xFactor;
      const double thickness = std::max(1.0, fontPixels / 15);
      p_.setPen(QPen(s_.textColour, thickness));
      if (s_.font.underline) {
        p_.drawLine(QPointF(origin.x(), origin.y() + fontPixels / 8),
                    QPointF(origin.x() + width, origin.y() + fontPixels / 8));
      }
      if (s_.font.strikeOut) {
        p_.drawLine(QPointF(origin.x(), origin.y() - fontPixels / 3),
                    QPointF(origin.x() + width, origin.y() - fontPixels / 3));
      }
    }
    p_.restore();
    if (fromPosition) s_.position = reference;
  }

  void Shape(const QPainterPath& path, bool fill) {
    const QPen pen = PenOf(s_.pen);
    if (fill && !s_.brush.null) p_.fillPath(path, s_.brush.colour);
    if (pen.style() != Qt::NoPen) p_.strokePath(path, pen);
  }

  void Record(const pdf::EmfRecord& r) {
    switch (r.type) {
      case pdf::EMR_SETMAPMODE:
        if (auto v = pdf::ReadValue(r)) s_.mapMode = *v;
        break;
      case pdf::EMR_SETWINDOWEXTEX:
        if (auto v = pdf::ReadSizeRecord(r)) s_.windowExt = QSize(v->cx, v->cy);
        break;
      case pdf::EMR_SETVIEWPORTEXTEX:
        if (auto v = pdf::ReadSizeRecord(r)) s_.viewportExt = QSize(v->cx, v->cy);
        break;
      case pdf::EMR_SETWINDOWORGEX:
        if (auto v = pdf::ReadPointRecord(r)) s_.windowOrg = QPoint(v->x, v->y);
        break;
      case pdf::EMR_SETVIEWPORTORGEX:
        if (auto v = pdf::ReadPointRecord(r)) s_.viewportOrg = QPoint(v->x, v->y);
        break;
      case pdf::EMR_SETWORLDTRANSFORM:
      case pdf::EMR_MODIFYWORLDTRANSFORM:
        if (auto v = pdf::ReadTransform(r)) {
          pdf::EmfXForm& w = s_.world;
          const pdf::EmfXForm& m = v->xform;
          switch (r.type == pdf::EMR_SETWORLDTRANSFORM ? pdf::MWT_SET : v->mode) {
            case pdf::MWT_IDENTITY: w = pdf::EmfXForm{}; break;
            case pdf::MWT_LEFTMULTIPLY:
              w = {m.eM11 * w.eM11, 0, 0, m.eM22 * w.eM22, m.eDx * w.eM11 + w.eDx, m.eDy * w.eM22 + w.eDy};
              break;
            case pdf::MWT_RIGHTMULTIPLY:
              w = {w.eM11 * m.eM11, 0, 0, w.eM22 * m.eM22, w.eDx * m.eM11 + m.eDx, w.eDy * m.eM22 + m.eDy};
              break;
            case pdf::MWT_SET: w = m; break;
            default: break;
          }
        }
        break;
      case pdf::EMR_SETBKMODE:
        if (auto v = pdf::ReadValue(r)) s_.bkMode = *v;
        break;
      case pdf::EMR_SETBKCOLOR:
        if (auto v = pdf::ReadValue(r)) s_.bkColour = *v == pdf::EMF_DEFAULT_TEXT_COLOR ? 0 : *v;
        break;
      case pdf::EMR_SETTEXTCOLOR:
        if (auto v = pdf::ReadValue(r)) s_.textColour = ColourOf(*v);
        break;
      case pdf::EMR_SETTEXTALIGN:
        if (auto v = pdf::ReadValue(r)) s_.textAlign = *v;
        break;
      case pdf::EMR_CREATEPEN:
      case pdf::EMR_EXTCREATEPEN:
        if (auto v = pdf::ReadPen(r)) {
          const uint32_t style = r.type == pdf::EMR_EXTCREATEPEN ? (v->style & 0xF0F) : v->style;
          Store(v->handle, Pen{(style & 0xF) == pdf::PS_NULL || v->width < 0, ColourOf(v->color), v->width, style});
        }
        break;
      case pdf::EMR_CREATEBRUSHINDIRECT:
        if (auto v = pdf::ReadBrush(r)) Store(v->handle, Brush{v->style == pdf::BS_NULL, ColourOf(v->color), v->color});
        break;
      case pdf::EMR_EXTCREATEFONTINDIRECTW:
        if (auto v = pdf::ReadFont(r)) Store(v->handle, v->font);
        break;
      case pdf::EMR_SELECTOBJECT:
        if (auto v = pdf::ReadValue(r)) Select(*v);
        break;
      case pdf::EMR_DELETEOBJECT:
        if (auto v = pdf::ReadValue(r)) Store(*v, std::monostate{});
        break;
      case pdf::EMR_MOVETOEX:
        if (auto v = pdf::ReadPointRecord(r)) s_.position = QPointF(v->x, v->y);
        break;
      case pdf::EMR_LINETO:
        if (auto v = pdf::ReadPointRecord(r)) {
          const QPen pen = PenOf(s_.pen);
          if (pen.style() != Qt::NoPen) {
            p_.setPen(pen);
            p_.drawLine(Map(s_.position.x(), s_.position.y()), Map(*v));
          }
          s_.position = QPointF(v->x, v->y);
        }
        break;
      case pdf::EMR_RECTANGLE:
      case pdf::EMR_ELLIPSE:
        if (auto v = pdf::ReadRectRecord(r)) {
          QPainterPath path;
          if (r.type == pdf::EMR_RECTANGLE) {
            path.addRect(Box(*v));
          } else {
            path.addEllipse(Box(*v));
          }
          Shape(path, true);
        }
        break;
      case pdf::EMR_POLYLINE:
      case pdf::EMR_POLYLINE16:
      case pdf::EMR_POLYGON:
      case pdf::EMR_POLYGON16:
        if (auto v = pdf::ReadPoly(r); v && !v->points.empty()) {
          QPainterPath path(Map(v->points[0]));
          for (uint32_t i = 1; i < v->points.size(); ++i) path.lineTo(Map(v->points[i]));
          const bool polygon = r.type == pdf::EMR_POLYGON || r.type == pdf::EMR_POLYGON16;
          if (polygon) path.closeSubpath();
          Shape(path, polygon);
        }
        break;
      case pdf::EMR_INTERSECTCLIPRECT:
        if (auto v = pdf::ReadRectRecord(r)) {
          const QRectF box = Whole(*v);
          if (!box.isEmpty()) s_.clip = s_.clip ? s_.clip->intersected(box) : box;
          ApplyClip();
        }
        break;
      case pdf::EMR_EXTSELECTCLIPRGN:
        if (auto v = pdf::ReadClipRegion(r); v && v->mode == pdf::RGN_COPY && !v->region) {
          s_.clip.reset();
          ApplyClip();
        }
        break;
      case pdf::EMR_SAVEDC:
        if (stack_.size() < 31) stack_.push_back(s_);
        break;
      case pdf::EMR_RESTOREDC:
        if (auto v = pdf::ReadValue(r)) {
          const int32_t n = static_cast<int32_t>(*v);
          const int64_t depth = static_cast<int64_t>(stack_.size());
          const int64_t target = n < 0 ? depth + n : n - 1;
          if (target >= 0 && target < depth) {
            s_ = stack_[static_cast<size_t>(target)];
            stack_.resize(static_cast<size_t>(target));
            ApplyClip();
          }
        }
        break;
      case pdf::EMR_EXTTEXTOUTW:
      case pdf::EMR_EXTTEXTOUTA:
        if (auto v = pdf::ReadText(r)) Text(*v);
        break;
      default: break;
    }
  }

  QPainter& p_;
  State s_;
  std::vector<State> stack_;
  std::vector<Object> objects_;
  std::map<std::pair<std::u16string, int>, FaceInfo> faces_;
  std::map<std::tuple<QString, double, bool, bool>, QRawFont> rawFonts_;
};

}  // namespace

bool PlayMetafile(QPainter& painter, std::span<const uint8_t> page) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  Player player(painter);
  const bool played = player.Play(page);
  painter.restore();
  return played;
}

QSize MetafilePageSize(std::span<const uint8_t> page) {
  pdf::EmfReader reader(page.data(), page.size());
  pdf::EmfRecord r;
  if (!reader.Next(r) || r.type != pdf::EMR_HEADER) return {};
  const auto header = pdf::ReadHeader(r);
  if (!header) return {};
  return QSize(header->WidthPixels(), header->HeightPixels());
}

QImage RenderMetafile(std::span<const uint8_t> page, double dotsPerInch) {
  const QSize size = MetafilePageSize(page);
  if (size.isEmpty()) return {};
  const double scale = dotsPerInch / pdf::ScreenPixelsPerInch;
  QImage image(std::max(1, static_cast<int>(std::lround(size.width() * scale))),
               std::max(1, static_cast<int>(std::lround(size.height() * scale))), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.scale(scale, scale);
  PlayMetafile(painter, page);
  painter.end();
  return image;
}

}  // namespace platform
