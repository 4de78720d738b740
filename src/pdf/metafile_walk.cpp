// The walk itself: its set-up, the record dispatch and the state records, the objects and the
// comments.
#include "pdf/metafile_walk.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pdf/metafile_walk_p.h"
#include "support/codepage.h"

namespace pdf {
namespace {

// The default text colour value becomes 0; any other value keeps only its colour bits.
EmfColor TextColorOf(uint32_t value) { return value == EMF_DEFAULT_TEXT_COLOR ? 0 : value & kColorMask; }

constexpr const char* kTooLarge = "bir birimi sayfadan büyük ölçek";

bool UsableXForm(const EmfXForm& x) {
  // A transform is usable only when all six numbers are finite and its determinant is finite and
  // non-zero, so it can be inverted.
  for (float f : {x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy})
    if (!std::isfinite(f)) return false;
  const double det = static_cast<double>(x.eM11) * x.eM22 - static_cast<double>(x.eM12) * x.eM21;
  return det != 0 && std::isfinite(det);
}

}  // namespace

std::string TPdfRenderReport::Summary() const {
  std::string out;
  // The error line comes first, then one "reason: count" line per reason.
  if (!error.empty()) out += error + "\n";
  for (const auto& [reason, count] : reasons) out += reason + ": " + std::to_string(count) + "\n";
  return out;
}

// ---------------------------------------------------------------- set-up

TMetafileWalk::TMetafileWalk(TMetafileSurface& out, const TMetafilePlacement& place, TPdfRenderReport& r, int32_t w,
                             int32_t h)
    : surface(out),
      placement(place),
      report(r),
      scale(place.scale * (72.0 / ScreenPixelsPerInch)),
      width(w),
      height(h) {
  // Until a header arrives, both extents equal the picture size, with non-positive sizes made 1 so
  // nothing divides by zero.
  State& s = states[0];
  s.windowExt = {w > 0 ? w : 1, h > 0 ? h : 1};
  s.viewportExt = s.windowExt;
}

void TMetafileWalk::Ignore(const char* reason) {
  // Counts the record as ignored both in total and under its reason.
  ++report.ignored;
  ++report.reasons[reason];
}

void TMetafileWalk::Play(const EmfRecord& record) {
  // The writer refuses values it cannot write; from a record that is one more bad record.
  try {
    Record(record);
  } catch (const EPdfInvalidValue&) {
    Ignore("yazıcının kabul etmediği değer");
  } catch (const EPdfInvalidOperation&) {
    Ignore("yazıcının kabul etmediği işlem");
  }
}

TPdfRenderReport PlayMetafile(std::span<const uint8_t> page, TMetafileSurface& surface,
                              const TMetafilePlacement& placement) {
  TPdfRenderReport report;
  EmfReader reader(page.data(), page.size());
  EmfRecord first;
  std::optional<EmfHeader> header;
  if (reader.Next(first)) header = ReadHeader(first);
  // Without a readable header first, the page is not begun and only the error is reported.
  if (!header) {
    report.error = "Sayfa kayıtları bir metafile başlığıyla (\" EMF\") başlamıyor; sayfa çizilmedi.";
    return report;
  }
  TMetafileWalk walk(surface, placement, report, header->WidthPixels(), header->HeightPixels());
  surface.BeginPage();
  // The header record goes through the walk as well, so Header sets up the objects and the first
  // state.
  walk.Play(first);
  EmfRecord record;
  while (reader.Next(record)) walk.Play(record);
  if (reader.StoppedOnBadSize()) {
    report.truncated = true;
    // A bad record size stops reading and is listed under reasons, but is not added to the ignored
    // count.
    ++report.reasons["kayıt boyu bozuk: sayfanın geri kalanı okunmadı"];
  }
  // Finish comes before EndPage, so an open path is ended inside the page.
  walk.Finish();
  surface.EndPage();
  return report;
}

// ---------------------------------------------------------------- the mapping's parts

template <class T>
bool TMetafileWalk::SetMapping(T& part, const T& value) {
  // The new value is applied at once. If the mapping grows too large, the old value and its
  // transform are put back and false is returned.
  const T before = part;
  part = value;
  ApplyTransform(nullptr, 0);
  if (!MappingTooLarge()) return true;
  part = before;
  ApplyTransform(nullptr, 0);
  return false;
}

// ---------------------------------------------------------------- records

bool TMetafileWalk::Record(const EmfRecord& r) {
  // Every record is counted, ignored ones included.
  ++report.records;
  State& s = Dc();
  switch (r.type) {
    case EMR_HEADER: Header(r); break;
    case EMR_POLYBEZIER:
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYBEZIERTO:
    case EMR_POLYLINETO:
    case EMR_POLYBEZIER16:
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
    case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16: Poly(r); break;
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON16: PolyPoly(r); break;
    case EMR_POLYDRAW:
    case EMR_POLYDRAW16: PolyDraw(r); break;
    case EMR_SETWINDOWEXTEX:
    case EMR_SETVIEWPORTEXTEX: {
      const auto size = ReadSizeRecord(r);
      // Ignore returns nothing, so the comma expression returns true after counting.
      if (!size) return Ignore("kısa kayıt"), true;
      // A zero extent would divide by zero in every coordinate after it.
      if (size->cx == 0 || size->cy == 0) return Ignore("sıfır pencere/görüntü alanı"), true;
      if (!SetMapping(r.type == EMR_SETWINDOWEXTEX ? s.windowExt : s.viewportExt, *size))
        return Ignore(kTooLarge), true;
      break;
    }
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTORGEX: {
      const auto point = ReadPointRecord(r);
      if (!point) return Ignore("kısa kayıt"), true;
      (r.type == EMR_SETWINDOWORGEX ? s.windowOrg : s.viewportOrg) = *point;
      // Origins change without the size check that extents get.
      ApplyTransform(nullptr, 0);
      break;
    }
    case EMR_SETPIXELV: SetPixel(r); break;
    case EMR_SETMAPMODE:
    case EMR_SETBKMODE:
    case EMR_SETPOLYFILLMODE:
    case EMR_SETSTRETCHBLTMODE:
    case EMR_SETTEXTALIGN:
    case EMR_SETARCDIRECTION:
    case EMR_SETTEXTCOLOR:
    case EMR_SETBKCOLOR: {
      const auto v = ReadValue(r);
      if (!v) return Ignore("kısa kayıt"), true;
      switch (r.type) {
        case EMR_SETMAPMODE:
          if (!SetMapping(s.mapMode, *v)) return Ignore(kTooLarge), true;
          break;
        case EMR_SETBKMODE: s.bkMode = *v; break;
        case EMR_SETPOLYFILLMODE: s.polyFillMode = *v; break;
        case EMR_SETSTRETCHBLTMODE: s.stretchMode = *v; break;
        case EMR_SETTEXTALIGN: s.textAlign = *v; break;
        case EMR_SETARCDIRECTION: s.arcDirection = *v; break;
        case EMR_SETTEXTCOLOR: s.textColor = TextColorOf(*v); break;
        case EMR_SETBKCOLOR: s.bkColor = TextColorOf(*v); break;
      }
      break;
    }
    case EMR_MOVETOEX: {
      const auto p = ReadPointRecord(r);
      if (!p) return Ignore("kısa kayıt"), true;
      s.position = *p;
      // Inside a bracket the move is written at once and marked as emitted. Outside, only the
      // position is stored, and the next line writes its own move.
      s.positionEmitted = bracket_;
      if (bracket_) PathMove(MapX(p->x), MapY(p->y));
      break;
    }
    case EMR_SETMETARGN:
      // The current clip is folded into the meta clip, including the walk's copy, and the clip is
      // cleared. With no clip set, nothing changes.
      if (!s.clipIsNull) {
        s.metaClip = Intersect(s.clip, s.metaClip);
        metaClip = s.metaClip;
        s.clip = {};
        s.clipIsNull = true;
      }
      break;
    case EMR_INTERSECTCLIPRECT: {
      const auto rect = ReadRectRecord(r);
      if (!rect) return Ignore("kısa kayıt"), true;
      const Box box = MapBox(*rect);
      if (box.width <= 0 || box.height <= 0) break;  // an empty box leaves the clip
      s.clip = Intersect(s.clipIsNull ? s.metaClip : s.clip, box);
      s.clipIsNull = false;
      break;
    }
    case EMR_SAVEDC:
      // states is a fixed stack, and the current state is copied into the next slot; past
      // kMaxDepth the save is refused.
      if (depth >= kMaxDepth) return Ignore("SAVEDC 31 düzeyin ötesinde"), true;
      states[static_cast<size_t>(depth) + 1] = s;
      ++depth;
      break;
    case EMR_RESTOREDC: {
      const auto v = ReadValue(r);
      if (!v) return Ignore("kısa kayıt"), true;
      const int32_t n = static_cast<int32_t>(*v);
      // Negative: that many states back; positive: the state the n-th SAVEDC saved.
      const int64_t target = n < 0 ? static_cast<int64_t>(depth) + n : static_cast<int64_t>(n) - 1;
      // For example, at depth 3, n −1 gives target 2 and n 2 gives target 1. A target that is not
      // below the current depth is refused.
      if (n == 0 || target < 0 || target >= depth) return Ignore("RESTOREDC kaydedilmemiş bir düzeye"), true;
      depth = static_cast<int>(target);
      // The mapping is recomputed for the restored state.
      ApplyTransform(nullptr, 0);
      break;
    }
    case EMR_SETWORLDTRANSFORM:
    case EMR_MODIFYWORLDTRANSFORM: {
      const auto t = ReadTransform(r);
      if (!t) return Ignore("kısa kayıt"), true;
      // Identity mode skips the check on its xform. The combined result is checked as well, and on
      // failure the old world transform is put back.
      if (t->mode != MWT_IDENTITY && !UsableXForm(t->xform)) return Ignore("kullanılamaz dünya dönüşümü"), true;
      const EmfXForm before = s.world;
      ApplyTransform(&t->xform, t->mode);
      const bool usable = UsableXForm(s.world);
      if (!usable || MappingTooLarge()) {
        s.world = before;
        ApplyTransform(nullptr, 0);
        return Ignore(usable ? kTooLarge : "kullanılamaz dünya dönüşümü"), true;
      }
      break;
    }
    case EMR_SELECTOBJECT:
    case EMR_CREATEPEN:
    case EMR_EXTCREATEPEN:
    case EMR_CREATEBRUSHINDIRECT:
    case EMR_EXTCREATEFONTINDIRECTW:
    case EMR_DELETEOBJECT: Objects(r); break;
    case EMR_ELLIPSE:
    case EMR_RECTANGLE:
    case EMR_ROUNDRECT: Shape(r); break;
    case EMR_LINETO: LineTo(r); break;
    case EMR_SETMITERLIMIT: {
      const auto limit = ReadMiterLimit(r);
      if (!limit) return Ignore("kısa kayıt"), true;
      // The miter limit is set only when it is finite and above 0.1; otherwise the surface keeps
      // its old one.
      if (*limit > 0.1f && Finite(*limit)) surface.SetMiterLimit(*limit);
      break;
    }
    case EMR_BEGINPATH:
    case EMR_ENDPATH:
    case EMR_CLOSEFIGURE:
    case EMR_FILLPATH:
    case EMR_STROKEANDFILLPATH:
    case EMR_STROKEPATH:
    case EMR_ABORTPATH: PathRecord(r); break;
    case EMR_GDICOMMENT: Comment(r); break;
    case EMR_FILLRGN: FillRegion(r); break;
    case EMR_EXTSELECTCLIPRGN: ClipRegion(r); break;
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
    case EMR_STRETCHDIBITS:
    case EMR_TRANSPARENTBLT: Bitmap(r); break;
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW: Text(r); break;
    case EMR_GRADIENTFILL: Gradient(r); break;
    case EMR_EOF:
    case EMR_SETBRUSHORGEX:
    case EMR_SETROP2:
    case EMR_SETICMMODE:
    case EMR_SETLAYOUT:
    case EMR_SELECTPALETTE:
    case EMR_CREATEPALETTE:
    case EMR_SETPALETTEENTRIES:
    case EMR_RESIZEPALETTE:
    case EMR_REALIZEPALETTE:
    case EMR_SETMAPPERFLAGS: break;  // nothing a page of ours needs from them
    // Unknown record types are counted under one reason.
    default: Ignore("çevrilmeyen kayıt türü"); break;
  }
  return true;
}

void TMetafileWalk::Finish() {
  // A path bracket the page never painted leaves nothing; an open path is ended unpainted.
  pathOps_.clear();
  bracket_ = false;
  if (pathOpen_) Paint(false, false, false);
}

void TMetafileWalk::Header(const EmfRecord& r) {
  // Only the first record is the page's header; another one would throw away the objects
  // and states the page has built.
  if (headerSeen_) return Ignore("sayfa ortasında ikinci başlık");
  const auto h = ReadHeader(r);
  if (!h) return Ignore("başlık okunamadı");
  headerSeen_ = true;
  // The object table gets the header's handle count of empty slots. Slot 0 is never filled, since
  // Objects rejects handle 0.
  objects.assign(h->handles, Object{});
  State& s = states[0];
  s.mapMode = MM_TEXT;
  s.polyFillMode = ALTERNATE;
  s.stretchMode = 3;
  s.arcDirection = 1;
  s.windowOrg = s.viewportOrg = {};
  s.world = EmfXForm{};
  depth = 0;
  ApplyTransform(nullptr, 0);
  // The header's bounds box, in page units, is where the whole metafile may draw.
  metaClip = MapBox({h->bounds.left, h->bounds.top, h->bounds.right + 1, h->bounds.bottom + 1});
  s.metaClip = metaClip;
  s.clipIsNull = true;
}

// ---------------------------------------------------------------- objects

void TMetafileWalk::Select(uint32_t handle) {
  State& s = Dc();
  // Stock handles carry the STOCK_OBJECT flag. Numbers 0 through BLACK_BRUSH index kStockBrush,
  // and other stock numbers not tested below change nothing.
  if (handle & STOCK_OBJECT) {
    const uint32_t stock = handle & ~STOCK_OBJECT;
    static constexpr EmfColor kStockBrush[] = {0xFFFFFF, 0xAAAAAA, 0x808080, 0x666666, 0x000000};
    if (stock <= BLACK_BRUSH) {
      s.brushColor = kStockBrush[stock];
      s.brushIsNull = false;
      s.brushStyle = BS_SOLID;
    } else if (stock == NULL_BRUSH) {
      s.brushIsNull = true;
      s.brushStyle = BS_NULL;
    } else if (stock == WHITE_PEN || stock == BLACK_PEN) {
      s.penColor = stock == WHITE_PEN ? 0xFFFFFF : 0;
      s.penIsNull = false;
      s.penStyle = PS_SOLID;
      // Stock pens have width 0, the thinnest line.
      s.penWidth = 0;
    } else if (stock == NULL_PEN) {
      s.penStyle = PS_NULL;
      s.penIsNull = true;
    }
    return;
  }
  // Values are copied into the state, so deleting the object later does not change what is already
  // selected.
  if (handle >= objects.size()) return Ignore("nesne numarası başlıktaki sayının dışında");
  const Object& o = objects[handle];
  switch (o.kind) {
    case Object::Pen:
      s.penColor = o.color;
      s.penStyle = o.style;
      s.penWidth = o.width;
      // A pen is null when its width is negative or its style is PS_NULL.
      s.penIsNull = o.width < 0 || (o.style & 15) == PS_NULL;
      break;
    case Object::Brush:
      s.brushColor = o.color;
      s.brushIsNull = o.brushIsNull;
      s.brushStyle = o.style;
      break;
    case Object::FontObject: s.font = o.font; break;
    default: break;  // an empty slot changes nothing
  }
}

void TMetafileWalk::Objects(const EmfRecord& r) {
  // Handle 0 and handles past the header's count are refused.
  auto slotOk = [this](uint32_t handle) { return handle != 0 && handle < objects.size(); };
  switch (r.type) {
    case EMR_SELECTOBJECT: {
      const auto v = ReadValue(r);
      if (!v) return Ignore("kısa kayıt");
      Select(*v);
      return;
    }
    case EMR_DELETEOBJECT: {
      const auto v = ReadValue(r);
      if (!v) return Ignore("kısa kayıt");
      if (!slotOk(*v)) return Ignore("nesne numarası başlıktaki sayının dışında");
      // The slot becomes empty, and selecting it afterwards changes nothing.
      objects[*v] = Object{};
      return;
    }
    case EMR_CREATEPEN:
    case EMR_EXTCREATEPEN: {
      const auto pen = ReadPen(r);
      if (!pen) return Ignore("kalem kaydı okunamadı");
      if (!slotOk(pen->handle)) return Ignore("nesne numarası başlıktaki sayının dışında");
      Object& o = objects[pen->handle];
      // The slot is reset first, so no field of its earlier object survives.
      o = Object{};
      o.kind = Object::Pen;
      o.color = pen->color & kColorMask;
      o.style = pen->style;
      o.width = pen->width;
      return;
    }
    case EMR_CREATEBRUSHINDIRECT: {
      const auto brush = ReadBrush(r);
      if (!brush) return Ignore("fırça kaydı okunamadı");
      if (!slotOk(brush->handle)) return Ignore("nesne numarası başlıktaki sayının dışında");
      Object& o = objects[brush->handle];
      o = Object{};
      o.kind = Object::Brush;
      o.color = brush->color & kColorMask;
      o.style = brush->style;
      o.brushIsNull = brush->style == BS_NULL;
      return;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
      const auto font = ReadFont(r);
      if (!font) return Ignore("yazı tipi kaydı okunamadı");
      if (!slotOk(font->handle)) return Ignore("nesne numarası başlıktaki sayının dışında");
      Object& o = objects[font->handle];
      o = Object{};
      o.kind = Object::FontObject;
      o.font.logFont = font->font;
      const EmfLogFont& lf = font->font;
      int style = 0;
      // A weight of 600 or more counts as bold.
      if (lf.weight >= 600) style |= fsBold;
      if (lf.italic) style |= fsItalic;
      // Measured as the writer will draw it, so that ascent, descent and em height match.
      const TFontMeasure measure(support::WideToUtf8Text(lf.FaceName()), style);
      // INT32_MIN becomes 0, and other heights are clamped to ±100000 before measuring.
      const int32_t height = lf.height == std::numeric_limits<int32_t>::min() ? 0 : lf.height;
      const TTextMetrics m = measure.MetricsAtHeight(std::clamp(height, -100000, 100000));
      o.font.ascent = m.ascent;
      o.font.descent = m.descent;
      o.font.emHeight = m.EmHeight();
      o.font.logFont.pitchAndFamily = m.pitchAndFamily;
      // Orientation wins over escapement. Tenths of a degree become degrees, so 900 gives 90.
      o.font.angle = (lf.orientation != 0 ? lf.orientation : lf.escapement) / 10.0;
      o.font.selected = true;
      return;
    }
    default: return;
  }
}

// ---------------------------------------------------------------- comments

void TMetafileWalk::Comment(const EmfRecord& r) {
  const auto data = ReadComment(r);
  if (!data) return Ignore("açıklama kaydı okunamadı");
  // The first byte is the kind; a comment with no payload after it is skipped without being
  // counted.
  if (data->size() <= 1) return;
  const uint8_t kind = (*data)[0];
  const std::span<const uint8_t> payload = data->subspan(1);
  // Names and titles end at their first zero byte.
  const auto text = [](std::span<const uint8_t> bytes) {
    std::string s(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return s.substr(0, s.find('\0'));
  };
  // The current position's y is where outlines and bookmarks point.
  const double top = MapY(Dc().position.y);
  switch (kind) {
    case 0:  // outline: level, title
      // The payload's first byte is the level, and the rest is the title.
      if (!payload.empty()) surface.Outline(text(payload.subspan(1)), payload[0], top);
      break;
    case 1: {  // bookmark
      const std::string name = text(payload);
      // Names already used, and names the surface refuses, are counted and not added to
      // bookmarks_.
      if (name.empty() || bookmarks_.count(name)) return Ignore("boş ya da tekrarlanan yer imi");
      if (!surface.Bookmark(name, top)) return Ignore("boş ya da tekrarlanan yer imi");
      bookmarks_.insert(name);
      break;
    }
    case 2: {  // link: rectangle, bookmark name
      // 16 bytes of rectangle come first, then at least one byte of the name. The payload is
      // wrapped as a record so the record rectangle reader can read it at offset 0.
      if (payload.size() < 17) return Ignore("bağlantı kaydı kısa");
      EmfRecord view{EMR_GDICOMMENT, static_cast<uint32_t>(payload.size()), payload.data()};
      EmfRect rect;
      view.Rect(0, rect);
      const Box box = MapBox(rect);
      surface.Link(TPdfBox{box.x, box.y, box.width, box.height}, text(payload.subspan(16)));
      break;
    }
    default: break;
  }
}

}  // namespace pdf
