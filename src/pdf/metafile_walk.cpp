#include "pdf/metafile_walk.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pdf/metafile_walk_p.h"
#include "support/codepage.h"

namespace pdf {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kColorMask = 0xFFFFFF;

TColor ToColor(EmfColor c) { return static_cast<TColor>(c & kColorMask); }

EmfColor TextColorOf(uint32_t value) { return value == EMF_DEFAULT_TEXT_COLOR ? 0 : value & kColorMask; }

bool Finite(double v) { return std::isfinite(v); }

constexpr const char* kTooLarge = "bir birimi sayfadan büyük ölçek";

bool UsableXForm(const EmfXForm& x)
{
    for (float f : {x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy})
        if (!std::isfinite(f)) return false;
    const double det = static_cast<double>(x.eM11) * x.eM22 - static_cast<double>(x.eM12) * x.eM21;
    return det != 0 && std::isfinite(det);
}

EmfXForm Multiply(const EmfXForm& a, const EmfXForm& b)
{
    EmfXForm m;
    m.eM11 = a.eM11 * b.eM11 + a.eM12 * b.eM21;
    m.eM12 = a.eM11 * b.eM12 + a.eM12 * b.eM22;
    m.eM21 = a.eM21 * b.eM11 + a.eM22 * b.eM21;
    m.eM22 = a.eM21 * b.eM12 + a.eM22 * b.eM22;
    m.eDx = a.eDx * b.eM11 + a.eDy * b.eM21 + b.eDx;
    m.eDy = a.eDx * b.eM12 + a.eDy * b.eM22 + b.eDy;
    return m;
}

int32_t MulDiv(int64_t a, int64_t b, int64_t c)
{
    if (c == 0) return -1;
    const double v = std::round(static_cast<double>(a) * static_cast<double>(b) / static_cast<double>(c));
    return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

TMetafileWalk::Box Intersect(const TMetafileWalk::Box& a, const TMetafileWalk::Box& b)
{
    const double left = std::max(a.x, b.x), bottom = std::max(a.y, b.y);
    const double right = std::min(a.x + a.width, b.x + b.width), top = std::min(a.y + a.height, b.y + b.height);
    return {left, bottom, std::max(0.0, right - left), std::max(0.0, top - bottom)};
}

int Blanks(const std::u16string& text) { return static_cast<int>(std::count(text.begin(), text.end(), u' ')); }

TLogFont ToLogFont(const EmfLogFont& f)
{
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

std::string TPdfRenderReport::Summary() const
{
    std::string out;
    if (!error.empty()) out += error + "\n";
    for (const auto& [reason, count] : reasons) out += reason + ": " + std::to_string(count) + "\n";
    return out;
}

// ---------------------------------------------------------------- set-up

TMetafileWalk::TMetafileWalk(TMetafileSurface& out, const TMetafilePlacement& place, TPdfRenderReport& r, int32_t w,
                             int32_t h)
    : surface(out), placement(place), report(r), scale(place.scale * (72.0 / ScreenPixelsPerInch)), width(w), height(h)
{
    State& s = states[0];
    s.windowExt = {w > 0 ? w : 1, h > 0 ? h : 1};
    s.viewportExt = s.windowExt;
}

void TMetafileWalk::Ignore(const char* reason)
{
    ++report.ignored;
    ++report.reasons[reason];
}

void TMetafileWalk::Play(const EmfRecord& record)
{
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
                              const TMetafilePlacement& placement)
{
    TPdfRenderReport report;
    EmfReader reader(page.data(), page.size());
    EmfRecord first;
    std::optional<EmfHeader> header;
    if (reader.Next(first)) header = ReadHeader(first);
    if (!header) {
        report.error = "Sayfa kayıtları bir metafile başlığıyla (\" EMF\") başlamıyor; sayfa çizilmedi.";
        return report;
    }
    TMetafileWalk walk(surface, placement, report, header->WidthPixels(), header->HeightPixels());
    surface.BeginPage();
    walk.Play(first);
    EmfRecord record;
    while (reader.Next(record)) walk.Play(record);
    if (reader.StoppedOnBadSize()) {
        report.truncated = true;
        ++report.reasons["kayıt boyu bozuk: sayfanın geri kalanı okunmadı"];
    }
    walk.Finish();
    surface.EndPage();
    return report;
}

// ---------------------------------------------------------------- coordinates

double TMetafileWalk::MapX(double x) const
{
    const double device = (x - mapping.windowOrgX) * mapping.viewportExtX / mapping.windowExtX + mapping.viewportOrgX;
    return (mapping.worldFactorX * device + mapping.worldOffsetX) * scale + placement.offsetX;
}

double TMetafileWalk::MapY(double y) const
{
    const double device = (y - mapping.windowOrgY) * mapping.viewportExtY / mapping.windowExtY + mapping.viewportOrgY;
    return surface.PageHeight() - placement.offsetY - (mapping.worldFactorY * device + mapping.worldOffsetY) * scale;
}

bool TMetafileWalk::MappingTooLarge() const
{
    // One logical unit larger than the whole page draws nothing a page can show, only sizes
    // beyond what readers take: a pen thousands of points wide, whose dashes poppler refuses
    // to allocate. Such a mapping is left out as a zero extent is.
    const State& s = states[static_cast<size_t>(depth)];
    const double limit = std::max({width, height, 1});
    const double x = std::fabs(static_cast<double>(s.world.eM11)) * mapping.deviceFactorX;
    const double y = std::fabs(static_cast<double>(s.world.eM22)) * mapping.deviceFactorY;
    return !(x <= limit && y <= limit);
}

template <class T>
bool TMetafileWalk::SetMapping(T& part, const T& value)
{
    const T before = part;
    part = value;
    ApplyTransform(nullptr, 0);
    if (!MappingTooLarge())
        return true;
    part = before;
    ApplyTransform(nullptr, 0);
    return false;
}

TMetafileWalk::Box TMetafileWalk::MapBox(const EmfRect& r) const
{
    const double x1 = MapX(r.left), y1 = MapY(r.top);
    const double x2 = MapX(static_cast<double>(r.right) - 1), y2 = MapY(static_cast<double>(r.bottom) - 1);
    return {std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1)};
}

void TMetafileWalk::ApplyTransform(const EmfXForm* xform, uint32_t mode)
{
    State& s = Dc();
    mapping.windowExtX = s.windowExt.cx;
    mapping.windowExtY = s.windowExt.cy;
    mapping.viewportExtX = s.viewportExt.cx;
    mapping.viewportExtY = s.viewportExt.cy;
    mapping.windowOrgX = s.windowOrg.x;
    mapping.windowOrgY = s.windowOrg.y;
    mapping.viewportOrgX = s.viewportOrg.x;
    mapping.viewportOrgY = s.viewportOrg.y;
    const int ppiX = placement.printerPpiX > 0 ? placement.printerPpiX : 300;
    const int ppiY = placement.printerPpiY > 0 ? placement.printerPpiY : 300;
    switch (s.mapMode) {
    case MM_TEXT:
        mapping.windowExtX = mapping.windowExtY = mapping.viewportExtX = mapping.viewportExtY = 1;
        break;
    case MM_LOMETRIC:
    case MM_HIMETRIC:
    case MM_ISOTROPIC: {
        const int k = s.mapMode == MM_HIMETRIC ? 100 : 10;
        mapping.viewportExtX = ppiX;
        mapping.viewportExtY = -ppiY;
        mapping.windowExtX = MulDiv(s.windowExt.cx, k, 1);
        mapping.windowExtY = MulDiv(s.windowExt.cy, k, 1);
        if (s.mapMode == MM_ISOTROPIC && mapping.windowExtX && mapping.windowExtY) {
            // The axis with the larger ratio shrinks to the smaller one.
            const double rx = std::fabs(static_cast<double>(mapping.viewportExtX) / mapping.windowExtX);
            const double ry = std::fabs(static_cast<double>(mapping.viewportExtY) / mapping.windowExtY);
            if (rx > ry) {
                int v = static_cast<int>(std::lround(ry * std::abs(mapping.windowExtX)));
                if (v == 0) v = 1;
                mapping.viewportExtX = mapping.viewportExtX < 0 ? -v : v;
            } else if (ry > rx) {
                int v = static_cast<int>(std::lround(rx * std::abs(mapping.windowExtY)));
                if (v == 0) v = 1;
                mapping.viewportExtY = mapping.viewportExtY < 0 ? -v : v;
            }
        }
        break;
    }
    case MM_LOENGLISH:
    case MM_HIENGLISH:
    case MM_TWIPS: {
        const int k = s.mapMode == MM_LOENGLISH ? 1000 : s.mapMode == MM_HIENGLISH ? 10000 : 14400;
        mapping.viewportExtX = ppiX;
        mapping.viewportExtY = -ppiY;
        mapping.windowExtX = MulDiv(k, s.windowExt.cx, 254);
        mapping.windowExtY = MulDiv(k, s.windowExt.cy, 254);
        break;
    }
    default:
        break;
    }
    if (mapping.windowExtX == 0) mapping.windowExtX = 1;
    if (mapping.windowExtY == 0) mapping.windowExtY = 1;
    mapping.deviceFactorX = std::fabs(static_cast<double>(mapping.viewportExtX) / mapping.windowExtX);
    mapping.deviceFactorY = std::fabs(static_cast<double>(mapping.viewportExtY) / mapping.windowExtY);
    if (xform) {
        switch (mode) {
        case MWT_IDENTITY: s.world = EmfXForm{}; break;
        case MWT_LEFTMULTIPLY: s.world = Multiply(*xform, s.world); break;
        case MWT_RIGHTMULTIPLY: s.world = Multiply(s.world, *xform); break;
        case MWT_SET: s.world = *xform; break;
        default: break;
        }
    }
    mapping.worldFactorX = s.world.eM11;
    mapping.worldFactorY = s.world.eM22;
    mapping.worldOffsetX = s.world.eDx;
    mapping.worldOffsetY = s.world.eDy;
}

// ---------------------------------------------------------------- surface state

void TMetafileWalk::SetFill(EmfColor color)
{
    if (lastFill == static_cast<int64_t>(color & kColorMask)) return;
    lastFill = color & kColorMask;
    surface.SetRGBFillColor(ToColor(color));
}

void TMetafileWalk::SetStroke(EmfColor color)
{
    if (lastStroke == static_cast<int64_t>(color & kColorMask)) return;
    lastStroke = color & kColorMask;
    surface.SetRGBStrokeColor(ToColor(color));
}

void TMetafileWalk::ApplyPen()
{
    State& s = Dc();
    if (s.penIsNull) return;
    SetStroke(s.penColor);
    if (lastPenStyle != static_cast<int64_t>(s.penStyle)) {
        lastPenStyle = s.penStyle;
        switch (s.penStyle & 15) {
        case PS_DASH: surface.SetDash({4, 4}, 0); break;
        case PS_DOT: surface.SetDash({1, 1}, 0); break;
        case PS_DASHDOT: surface.SetDash({4, 1, 1, 1}, 0); break;
        case PS_DASHDOTDOT: surface.SetDash({4, 1, 1, 1, 1, 1}, 0); break;
        default: surface.SetDash({}, 0); break;
        }
        switch (s.penStyle & 0xF00) {
        case PS_ENDCAP_SQUARE: surface.SetLineCap(2); break;
        case PS_ENDCAP_FLAT: surface.SetLineCap(0); break;
        default: surface.SetLineCap(1); break;
        }
    }
    // A width of 0 is the thinnest line the device draws: one device unit.
    const double penWidth = s.penWidth > 0 ? s.penWidth : 1;
    const double w = mapping.worldFactorX * penWidth * scale * mapping.deviceFactorX;
    if (Finite(w) && w != lastWidth) {
        lastWidth = w;
        surface.SetLineWidth(std::fabs(w));
    }
}

void TMetafileWalk::ApplyBrushAndPen()
{
    ApplyPen();
    if (!Dc().brushIsNull) SetFill(Dc().brushColor);
}

void TMetafileWalk::Save(Snapshot& s)
{
    s = {lastFill, lastStroke, lastPenStyle, lastWidth};
}

void TMetafileWalk::Restore(const Snapshot& s)
{
    // A restore gives the surface back what it had at the save: so must our memory of it be.
    lastFill = s.fill;
    lastStroke = s.stroke;
    lastPenStyle = s.penStyle;
    lastWidth = s.width;
}

// ---------------------------------------------------------------- paths

void TMetafileWalk::EmitOp(const PathOp& op)
{
    switch (op.op) {
    case 'm': surface.MoveTo(op.v[0], op.v[1]); break;
    case 'l': surface.LineTo(op.v[0], op.v[1]); break;
    case 'c': surface.CurveTo(op.v[0], op.v[1], op.v[2], op.v[3], op.v[4], op.v[5]); break;
    case 'h': surface.ClosePath(); break;
    case 'e': surface.Ellipse(op.v[0], op.v[1], op.v[2], op.v[3]); break;
    case 'r': surface.RoundRect(op.v[0], op.v[1], op.v[0] + op.v[2], op.v[1] + op.v[3], op.v[4], op.v[5]); break;
    default: break;
    }
    pathOpen_ = true;
}

void TMetafileWalk::PathAdd(const PathOp& op)
{
    if (bracket_) pathOps_.push_back(op);
    else EmitOp(op);
}

void TMetafileWalk::PathMove(double x, double y) { PathAdd({'m', {x, y, 0, 0, 0, 0}}); }

void TMetafileWalk::PathLine(double x, double y) { PathAdd({'l', {x, y, 0, 0, 0, 0}}); }

void TMetafileWalk::PathCurve(double x1, double y1, double x2, double y2, double x3, double y3)
{
    PathAdd({'c', {x1, y1, x2, y2, x3, y3}});
}

void TMetafileWalk::PathClose()
{
    const PathOp op{'h', {0, 0, 0, 0, 0, 0}};
    if (bracket_) {
        if (!pathOps_.empty()) pathOps_.push_back(op);
    } else if (pathOpen_) {
        EmitOp(op);
    }
}

void TMetafileWalk::PathRect(const Box& b)
{
    if (!bracket_) {
        // One operator for the same closed figure: it keeps the many cell clips of a page short.
        surface.Rectangle(b.x, b.y, b.width, b.height);
        pathOpen_ = true;
        return;
    }
    PathMove(b.x, b.y);
    PathLine(b.x + b.width, b.y);
    PathLine(b.x + b.width, b.y + b.height);
    PathLine(b.x, b.y + b.height);
    PathClose();
}

void TMetafileWalk::PathShape(char op, const Box& b, double cornerWidth, double cornerHeight)
{
    // The surface draws ellipses and rounded rectangles; inside a path bracket they wait as one op.
    PathAdd({op, {b.x, b.y, b.width, b.height, cornerWidth, cornerHeight}});
}

void TMetafileWalk::Paint(bool stroke, bool fill, bool evenOdd)
{
    if (!pathOpen_) return;  // never a painting operator without a path
    using P = TMetafileSurface::Paint;
    if (stroke && fill) surface.PaintPath(evenOdd ? P::EvenOddFillStroke : P::FillStroke);
    else if (stroke) surface.PaintPath(P::Stroke);
    else if (fill) surface.PaintPath(evenOdd ? P::EvenOddFill : P::Fill);
    else surface.PaintPath(P::None);
    pathOpen_ = false;
}

void TMetafileWalk::FillBox(const Box& b, EmfColor color)
{
    SetFill(color);
    surface.Rectangle(b.x, b.y, b.width, b.height);
    pathOpen_ = true;
    Paint(false, true, false);
}

void TMetafileWalk::PaintByPenAndBrush(bool evenOdd) { Paint(!Dc().penIsNull, !Dc().brushIsNull, evenOdd); }

void TMetafileWalk::EndFigure(EmfPoint last)
{
    State& s = Dc();
    s.position = last;
    s.positionEmitted = false;
    if (!bracket_) Paint(!s.penIsNull, false, false);
}

// ---------------------------------------------------------------- records

bool TMetafileWalk::Record(const EmfRecord& r)
{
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
        s.positionEmitted = bracket_;
        if (bracket_) PathMove(MapX(p->x), MapY(p->y));
        break;
    }
    case EMR_SETMETARGN:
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
        if (n == 0 || target < 0 || target >= depth) return Ignore("RESTOREDC kaydedilmemiş bir düzeye"), true;
        depth = static_cast<int>(target);
        ApplyTransform(nullptr, 0);
        break;
    }
    case EMR_SETWORLDTRANSFORM:
    case EMR_MODIFYWORLDTRANSFORM: {
        const auto t = ReadTransform(r);
        if (!t) return Ignore("kısa kayıt"), true;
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
    case EMR_SETMAPPERFLAGS:
        break;  // nothing a page of ours needs from them
    default:
        Ignore("çevrilmeyen kayıt türü");
        break;
    }
    return true;
}

void TMetafileWalk::Finish()
{
    // A path bracket the page never painted leaves nothing; an open path is ended unpainted.
    pathOps_.clear();
    bracket_ = false;
    if (pathOpen_) Paint(false, false, false);
}

void TMetafileWalk::Header(const EmfRecord& r)
{
    // Only the first record is the page's header; another one would throw away the objects
    // and states the page has built.
    if (headerSeen_) return Ignore("sayfa ortasında ikinci başlık");
    const auto h = ReadHeader(r);
    if (!h) return Ignore("başlık okunamadı");
    headerSeen_ = true;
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

void TMetafileWalk::Poly(const EmfRecord& r)
{
    const auto poly = ReadPoly(r);
    if (!poly) return Ignore("çizgi kaydı okunamadı");
    State& s = Dc();
    const uint32_t type = r.type >= EMR_POLYBEZIER16 ? r.type - (EMR_POLYBEZIER16 - EMR_POLYBEZIER) : r.type;
    const EmfPointList& p = poly->points;
    auto X = [&](uint32_t i) { return MapX(p[i].x); };
    auto Y = [&](uint32_t i) { return MapY(p[i].y); };
    switch (type) {
    case EMR_POLYBEZIER:
        if (!bracket_) ApplyPen();
        PathMove(X(0), Y(0));
        for (uint32_t i = 1; i + 2 < p.size(); i += 3) PathCurve(X(i), Y(i), X(i + 1), Y(i + 1), X(i + 2), Y(i + 2));
        EndFigure(p[p.size() - 1]);
        break;
    case EMR_POLYGON:
        if (s.brushIsNull && s.penIsNull && !bracket_) return;
        if (!bracket_) ApplyBrushAndPen();
        PathMove(X(0), Y(0));
        for (uint32_t i = 1; i < p.size(); ++i) PathLine(X(i), Y(i));
        PathClose();
        if (!bracket_) PaintByPenAndBrush(s.polyFillMode == ALTERNATE);
        break;
    case EMR_POLYLINE:
        if (s.brushIsNull && s.penIsNull && !bracket_) return;
        if (!bracket_) ApplyPen();
        PathMove(X(0), Y(0));
        for (uint32_t i = 1; i < p.size(); ++i) PathLine(X(i), Y(i));
        if (!bracket_) Paint(!s.penIsNull, false, false);
        break;
    case EMR_POLYBEZIERTO:
    case EMR_POLYLINETO:
        if (!bracket_) ApplyPen();
        if (!bracket_ || !s.positionEmitted) PathMove(MapX(s.position.x), MapY(s.position.y));
        if (type == EMR_POLYBEZIERTO) {
            for (uint32_t i = 0; i + 2 < p.size(); i += 3) PathCurve(X(i), Y(i), X(i + 1), Y(i + 1), X(i + 2), Y(i + 2));
        } else {
            for (uint32_t i = 0; i < p.size(); ++i) PathLine(X(i), Y(i));
        }
        EndFigure(p[p.size() - 1]);
        if (bracket_) s.positionEmitted = true;
        break;
    default:
        break;
    }
}

void TMetafileWalk::PolyPoly(const EmfRecord& r)
{
    const auto poly = ReadPolyPoly(r);
    if (!poly) return Ignore("çizgi kaydı okunamadı");
    State& s = Dc();
    const bool polygons = r.type == EMR_POLYPOLYGON || r.type == EMR_POLYPOLYGON16;
    if (!bracket_) {
        if (polygons) ApplyBrushAndPen();
        else ApplyPen();
    }
    uint32_t at = 0;
    for (uint32_t count : poly->counts) {
        const EmfPoint first = poly->points[at];
        PathMove(MapX(first.x), MapY(first.y));
        for (uint32_t i = 1; i < count; ++i) PathLine(MapX(poly->points[at + i].x), MapY(poly->points[at + i].y));
        if (polygons) PathLine(MapX(first.x), MapY(first.y));
        s.position = poly->points[at + count - 1];
        at += count;
    }
    if (bracket_) return;
    if (polygons) PaintByPenAndBrush(s.polyFillMode == ALTERNATE);
    else Paint(!s.penIsNull, false, false);
}

void TMetafileWalk::PolyDraw(const EmfRecord& r)
{
    const auto draw = ReadPolyDraw(r);
    if (!draw) return Ignore("çizgi kaydı okunamadı");
    State& s = Dc();
    if (!bracket_) ApplyPen();
    const EmfPointList& p = draw->points;
    double startX = MapX(s.position.x), startY = MapY(s.position.y);
    bool started = false;
    EmfPoint last = s.position;
    for (uint32_t i = 0; i < p.size();) {
        const uint8_t type = draw->types[i] & static_cast<uint8_t>(~PT_CLOSEFIGURE);
        const bool close = draw->types[i] & PT_CLOSEFIGURE;
        if (type == PT_MOVETO) {
            startX = MapX(p[i].x);
            startY = MapY(p[i].y);
            PathMove(startX, startY);
            started = true;
            last = p[i];
            ++i;
        } else if (type == PT_LINETO) {
            if (!started) {
                PathMove(startX, startY);
                started = true;
            }
            PathLine(MapX(p[i].x), MapY(p[i].y));
            last = p[i];
            ++i;
        } else if (type == PT_BEZIERTO && i + 2 < p.size()) {
            if (!started) {
                PathMove(startX, startY);
                started = true;
            }
            PathCurve(MapX(p[i].x), MapY(p[i].y), MapX(p[i + 1].x), MapY(p[i + 1].y), MapX(p[i + 2].x), MapY(p[i + 2].y));
            last = p[i + 2];
            i += 3;
        } else {
            break;  // another type ends the list
        }
        if (close && started) PathLine(startX, startY);
    }
    if (started) EndFigure(last);
}

void TMetafileWalk::LineTo(const EmfRecord& r)
{
    const auto p = ReadPointRecord(r);
    if (!p) return Ignore("kısa kayıt");
    State& s = Dc();
    if (bracket_) {
        if (!s.positionEmitted) PathMove(MapX(s.position.x), MapY(s.position.y));
        PathLine(MapX(p->x), MapY(p->y));
        s.position = *p;
        s.positionEmitted = true;
        return;
    }
    // Outside a path a line is drawn at once with its own pen; with the null pen it leaves
    // nothing behind for a later shape or pen to stroke.
    ApplyPen();
    PathMove(MapX(s.position.x), MapY(s.position.y));
    PathLine(MapX(p->x), MapY(p->y));
    s.position = *p;
    s.positionEmitted = false;
    Paint(!s.penIsNull, false, false);
}

void TMetafileWalk::Shape(const EmfRecord& r)
{
    State& s = Dc();
    EmfRect rect;
    EmfSize corner;
    if (r.type == EMR_ROUNDRECT) {
        const auto rr = ReadRoundRect(r);
        if (!rr) return Ignore("kısa kayıt");
        rect = rr->box;
        corner = rr->corner;
    } else {
        const auto rr = ReadRectRecord(r);
        if (!rr) return Ignore("kısa kayıt");
        rect = *rr;
    }
    if (rect.left > rect.right) std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
    if (!bracket_) {
        if (s.brushIsNull && s.penIsNull) return;
        ApplyBrushAndPen();
    }
    const Box box = MapBox(rect);
    if (r.type == EMR_RECTANGLE) {
        PathRect(box);
    } else if (r.type == EMR_ELLIPSE) {
        PathShape('e', box, 0, 0);
    } else {
        const double cw = std::fabs(MapX(corner.cx) - MapX(0)), ch = std::fabs(MapY(corner.cy) - MapY(0));
        PathShape('r', box, cw, ch);
    }
    if (!bracket_) PaintByPenAndBrush(false);
}

void TMetafileWalk::SetPixel(const EmfRecord& r)
{
    const auto px = ReadSetPixel(r);
    if (!px) return Ignore("kısa kayıt");
    if (pathOpen_) Paint(false, false, false);
    const double w = mapping.deviceFactorX;
    if (w != lastWidth) {
        lastWidth = w;
        surface.SetLineWidth(w);
    }
    SetStroke(px->color);
    surface.Rectangle(MapX(px->point.x), MapY(px->point.y), 0.01, 0.01);
    pathOpen_ = true;
    Paint(true, false, false);
}

// ---------------------------------------------------------------- objects

void TMetafileWalk::Select(uint32_t handle)
{
    State& s = Dc();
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
            s.penWidth = 0;
        } else if (stock == NULL_PEN) {
            s.penStyle = PS_NULL;
            s.penIsNull = true;
        }
        return;
    }
    if (handle >= objects.size()) return Ignore("nesne numarası başlıktaki sayının dışında");
    const Object& o = objects[handle];
    switch (o.kind) {
    case Object::Pen:
        s.penColor = o.color;
        s.penStyle = o.style;
        s.penWidth = o.width;
        s.penIsNull = o.width < 0 || (o.style & 15) == PS_NULL;
        break;
    case Object::Brush:
        s.brushColor = o.color;
        s.brushIsNull = o.brushIsNull;
        s.brushStyle = o.style;
        break;
    case Object::FontObject:
        s.font = o.font;
        break;
    default:
        break;  // an empty slot changes nothing
    }
}

void TMetafileWalk::Objects(const EmfRecord& r)
{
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
        objects[*v] = Object{};
        return;
    }
    case EMR_CREATEPEN:
    case EMR_EXTCREATEPEN: {
        const auto pen = ReadPen(r);
        if (!pen) return Ignore("kalem kaydı okunamadı");
        if (!slotOk(pen->handle)) return Ignore("nesne numarası başlıktaki sayının dışında");
        Object& o = objects[pen->handle];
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
        if (lf.weight >= 600) style |= fsBold;
        if (lf.italic) style |= fsItalic;
        // Measured as the writer will draw it, so that ascent, descent and em height match.
        const TFontMeasure measure(support::WideToUtf8Text(lf.FaceName()), style);
        const int32_t height = lf.height == std::numeric_limits<int32_t>::min() ? 0 : lf.height;
        const TTextMetrics m = measure.MetricsAtHeight(std::clamp(height, -100000, 100000));
        o.font.ascent = m.ascent;
        o.font.descent = m.descent;
        o.font.emHeight = m.EmHeight();
        o.font.logFont.pitchAndFamily = m.pitchAndFamily;
        o.font.angle = (lf.orientation != 0 ? lf.orientation : lf.escapement) / 10.0;
        o.font.selected = true;
        return;
    }
    default:
        return;
    }
}

// ---------------------------------------------------------------- path records

void TMetafileWalk::PathRecord(const EmfRecord& r)
{
    State& s = Dc();
    auto replay = [this] {
        for (const PathOp& op : pathOps_) EmitOp(op);
        pathOps_.clear();
    };
    switch (r.type) {
    case EMR_BEGINPATH:
        if (pathOpen_) Paint(false, false, false);
        pathOps_.clear();
        bracket_ = true;
        s.positionEmitted = true;
        PathMove(MapX(s.position.x), MapY(s.position.y));
        break;
    case EMR_ENDPATH:
        bracket_ = false;
        break;
    case EMR_CLOSEFIGURE:
        if (bracket_) PathClose();
        break;
    case EMR_FILLPATH:
        bracket_ = false;
        if (!s.brushIsNull) SetFill(s.brushColor);
        replay();
        Paint(false, !s.brushIsNull, s.polyFillMode == ALTERNATE);
        break;
    case EMR_STROKEANDFILLPATH:
        bracket_ = false;
        ApplyBrushAndPen();
        replay();
        Paint(!s.penIsNull, !s.brushIsNull, s.polyFillMode == ALTERNATE);
        break;
    case EMR_STROKEPATH:
        bracket_ = false;
        ApplyPen();
        replay();
        Paint(!s.penIsNull, false, false);
        break;
    case EMR_ABORTPATH:
        bracket_ = false;
        pathOps_.clear();
        if (pathOpen_) Paint(false, false, false);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- regions and clipping

void TMetafileWalk::FillRegion(const EmfRecord& r)
{
    const auto f = ReadFillRegion(r);
    if (!f) return Ignore("bölge kaydı okunamadı");
    if (f->brush >= objects.size() || objects[f->brush].kind != Object::Brush)
        return Ignore("nesne numarası başlıktaki sayının dışında");
    const Object& brush = objects[f->brush];
    if (brush.brushIsNull || bracket_) return;
    if (pathOpen_) Paint(false, false, false);
    FillBox(MapBox(f->region.bounds), brush.color);
}

void TMetafileWalk::ClipRegion(const EmfRecord& r)
{
    const auto c = ReadClipRegion(r);
    if (!c) return Ignore("bölge kaydı okunamadı");
    State& s = Dc();
    if (c->mode == RGN_COPY) {
        s.clip = c->region ? Intersect(MapBox(c->region->bounds), s.metaClip) : s.metaClip;
        s.clipIsNull = false;
    } else if (c->mode == RGN_AND && c->region) {
        s.clip = Intersect(s.clipIsNull ? s.metaClip : s.clip, MapBox(c->region->bounds));
        s.clipIsNull = false;
    } else {
        Ignore("desteklenmeyen kırpma bölgesi kipi");
    }
}

// ---------------------------------------------------------------- text

void TMetafileWalk::Text(const EmfRecord& r)
{
    const auto t = ReadText(r);
    if (!t) return Ignore("yazı kaydı okunamadı");
    if (t->text.empty()) return;
    State& s = Dc();
    const Font& font = s.font;
    const EmfLogFont& lf = font.logFont;

    const double xSign = mapping.worldFactorX < 0 ? -1 : 1;
    const double ySign = mapping.worldFactorY < 0 ? -1 : 1;
    const double xFactor = std::fabs(mapping.worldFactorX * mapping.deviceFactorX * scale);
    const double yFactor = std::fabs(mapping.worldFactorY * mapping.deviceFactorY * scale);
    if (!(xFactor > 0) || !(yFactor > 0) || !Finite(xFactor) || !Finite(yFactor))
        return Ignore("yazı ölçeği sıfır ya da sonsuz");
    const double lfHeight = std::fabs(static_cast<double>(lf.height));
    const double fontSize = (lf.height < 0 ? lfHeight : std::fabs(static_cast<double>(font.emHeight))) * yFactor;
    if (!Finite(fontSize) || fontSize < 0 || fontSize > 2000) return Ignore("yazı boyu 0-2000 dışında");

    if (pathOpen_) Paint(false, false, false);  // a text cannot start inside a path
    // Text is drawn even inside a path bracket; its own paths go straight to the page.
    const bool bracket = bracket_;
    bracket_ = false;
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
    int mode = placement.textPositioning;

    double textWidth = 0;
    int64_t logicalWidth = 0;
    if (!glyphs) {
        textWidth = surface.UnicodeTextWidth(t->text);
        logicalWidth = std::llround(textWidth / xFactor);
    }
    int64_t spacing = 0;
    const int64_t boundsWidth = static_cast<int64_t>(t->bounds.right) - t->bounds.left;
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
    if (ySign < 0) offsetY += lfHeight;
    if (xSign < 0) offsetX += static_cast<double>(spacing);
    const EmfPoint reference = (s.textAlign & TA_UPDATECP) ? s.position : t->reference;

    // Clipping and background.
    const EmfRect& rc = t->rectangle;
    const bool clipToRect = placement.textClipping == 0 && rc.right > rc.left && rc.bottom > rc.top;
    const bool background = !s.brushIsNull && (s.brushColor & kColorMask) != 0xFFFFFF &&
                            ((t->options & ETO_OPAQUE) || (s.bkMode == BK_OPAQUE && s.bkColor == s.brushColor));
    Box backgroundBox;
    if (clipToRect) {
        backgroundBox = MapBox(rc);
    } else {
        const double x1 = MapX(reference.x), y1 = MapY(reference.y);
        const double x2 = MapX(reference.x + static_cast<double>(spacing)), y2 = MapY(reference.y + lfHeight);
        backgroundBox = {std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1)};
    }
    const bool group = clipToRect || !s.clipIsNull;
    // The text colour before the group, so that it outlives the group's restore, as the font does.
    if (!background) SetFill(s.textColor);
    Snapshot snapshot{};
    bool backgroundDone = false;
    if (group) {
        Save(snapshot);
        surface.SaveGraphicsState();
        if (!s.clipIsNull) {
            surface.Rectangle(s.clip.x, s.clip.y, s.clip.width, s.clip.height);
            surface.Clip();
            pathOpen_ = true;
            Paint(false, false, false);
        }
        if (clipToRect) {
            if (background) SetFill(s.brushColor);  // before the path, never inside it
            PathRect(backgroundBox);
            surface.Clip();
            Paint(false, background, false);
            backgroundDone = true;
        }
    }
    if (background && !backgroundDone) FillBox(backgroundBox, s.brushColor);
    SetFill(s.textColor);

    // Spreading the run to its spacing sum: inside the group, so that its restore takes it back.
    bool scaled = false, spaced = false;
    if (mode == 0 && logicalWidth != 0) {
        const double h = static_cast<double>(spacing) * 100.0 / static_cast<double>(logicalWidth);
        if ((h < placement.kerningBottom || h > placement.kerningTop) && font.angle == 0 && Finite(h)) {
            surface.SetHorizontalScaling(h);
            scaled = true;
        }
    } else if (mode == 1 && blanks > 0 && spacing > logicalWidth) {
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
        const double ox = -offsetX * xFactor, oy = offsetY * yFactor;
        originX = MapX(reference.x) + ox * c - oy * sn;
        originY = MapY(reference.y) + ox * sn + oy * c;
        surface.SetTextMatrix(c, sn, -sn, c, originX, originY);
    } else {
        surface.MoveTextPoint(originX, originY);
    }
    if (glyphs) {
        std::vector<uint16_t> ids(t->text.begin(), t->text.end());
        surface.ShowGlyphs(ids.data(), ids.size());
    } else if (mode == 2 && !t->dx.empty()) {
        for (size_t i = 0; i < t->text.size(); ++i) {
            if (i) surface.MoveTextPoint(t->Advance(i - 1) * xFactor * xSign, 0);
            surface.ShowText(std::u16string_view(&t->text[i], 1));
        }
    } else {
        surface.ShowText(t->text);
    }
    surface.EndText();
    if (scaled) surface.SetHorizontalScaling(100);
    if (spaced) surface.SetWordSpace(0);

    if (lf.underline || lf.strikeOut) {
        const double lineWidth = fontSize / 15;
        const double length = static_cast<double>(spacing) * xFactor;
        SetStroke(s.textColor);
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
        Restore(snapshot);
    }

    if (s.textAlign & TA_UPDATECP) {
        // The current position moves past the run, as the device moves it.
        if ((s.textAlign & TA_CENTER) == TA_LEFT) s.position.x = reference.x + static_cast<int32_t>(spacing);
        else if ((s.textAlign & TA_CENTER) == TA_RIGHT) s.position.x = reference.x - static_cast<int32_t>(spacing);
    }
}

// ---------------------------------------------------------------- bitmaps

void TMetafileWalk::Bitmap(const EmfRecord& r)
{
    const auto blt = ReadBlt(r);
    if (!blt) return Ignore("resim kaydı okunamadı");
    State& s = Dc();
    if (bracket_) return Ignore("yol içinde resim");
    if (pathOpen_) Paint(false, false, false);
    EmfRect dest{blt->dest.x, blt->dest.y, blt->dest.x + blt->destSize.cx, blt->dest.y + blt->destSize.cy};
    if (dest.left > dest.right) std::swap(dest.left, dest.right);
    if (dest.top > dest.bottom) std::swap(dest.top, dest.bottom);
    const double x1 = MapX(dest.left), y1 = MapY(dest.top), x2 = MapX(dest.right), y2 = MapY(dest.bottom);
    const TPdfBox box{std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1)};
    if (!blt->dib) {
        if (blt->rop != PATCOPY || s.brushIsNull) return;
        FillBox({box.left, box.top, box.width, box.height}, s.brushColor);
        return;
    }
    const Box clip = s.clipIsNull ? s.metaClip : s.clip;
    const TPdfBox clipBox{clip.x, clip.y, clip.width, clip.height};
    const bool clipped = clip.width > 0 && clip.height > 0;
    const EmfDib& dib = *blt->dib;
    std::string reason;
    if (dib.compression == BI_JPEG) {
        TPdfJpeg jpeg;
        if (!ReadJpeg(std::string_view(reinterpret_cast<const char*>(dib.bits.data()), dib.bits.size()), jpeg, reason))
            return Ignore("JPEG resmi okunamadı");
        surface.DrawJpeg(jpeg, box, clipped ? &clipBox : nullptr);
        return;
    }
    TPdfBitmap bitmap;
    if (dib.compression == BI_PNG) {
        if (!ReadPng(std::string_view(reinterpret_cast<const char*>(dib.bits.data()), dib.bits.size()), bitmap, reason))
            return Ignore("PNG resmi okunamadı");
    } else if (!ReadDib(dib.info.data(), dib.info.size(), dib.allBits.data(), dib.allBits.size(), bitmap, reason)) {
        return Ignore("resim okunamadı");
    }
    // The part of the picture the record names.
    const int64_t sx = std::clamp<int64_t>(blt->source.x, 0, bitmap.width);
    const int64_t sy = std::clamp<int64_t>(blt->source.y, 0, bitmap.height);
    const int64_t sw = std::clamp<int64_t>(blt->sourceSize.cx, 0, bitmap.width - sx);
    const int64_t sh = std::clamp<int64_t>(blt->sourceSize.cy, 0, bitmap.height - sy);
    if (sw == 0 || sh == 0) return Ignore("resmin kaynak alanı boş");
    if (sw != bitmap.width || sh != bitmap.height) {
        const int bpp = bitmap.bitsPerPixel == 8 ? 1 : 3;
        TPdfBitmap part = bitmap;
        part.width = static_cast<int>(sw);
        part.height = static_cast<int>(sh);
        part.pixels.assign(static_cast<size_t>(sw * sh * bpp), 0);
        for (int64_t y = 0; y < sh; ++y)
            std::copy_n(bitmap.pixels.begin() + static_cast<long>(((sy + y) * bitmap.width + sx) * bpp), sw * bpp,
                        part.pixels.begin() + static_cast<long>(y * sw * bpp));
        bitmap = std::move(part);
    }
    if (blt->transparentColor >= 0) bitmap.transparentColor = static_cast<TColor>(blt->transparentColor & kColorMask);
    if (box.width <= 0 || box.height <= 0) return;
    surface.DrawBitmap(bitmap, box, clipped ? &clipBox : nullptr);
}

// ---------------------------------------------------------------- gradients and comments

void TMetafileWalk::Gradient(const EmfRecord& r)
{
    const auto g = ReadGradient(r);
    if (!g) return Ignore("geçiş kaydı okunamadı");
    if (bracket_) return;
    if (pathOpen_) Paint(false, false, false);
    auto colour = [](const EmfGradientVertex& v) {
        return EmfRgb(static_cast<uint8_t>(v.red >> 8), static_cast<uint8_t>(v.green >> 8), static_cast<uint8_t>(v.blue >> 8));
    };
    for (const auto& shape : g->shapes) {
        const EmfGradientVertex& a = g->vertices[shape[0]];
        const EmfGradientVertex& b = g->vertices[shape[1]];
        SetFill(colour(a));
        if (g->mode == GRADIENT_FILL_TRIANGLE) {
            const EmfGradientVertex& c = g->vertices[shape[2]];
            PathMove(MapX(a.x), MapY(a.y));
            PathLine(MapX(b.x), MapY(b.y));
            PathLine(MapX(c.x), MapY(c.y));
            PathClose();
        } else {
            PathMove(MapX(a.x), MapY(a.y));
            PathLine(MapX(b.x), MapY(a.y));
            PathLine(MapX(b.x), MapY(b.y));
            PathLine(MapX(a.x), MapY(b.y));
            PathClose();
        }
        Paint(false, true, false);
    }
}

void TMetafileWalk::Comment(const EmfRecord& r)
{
    const auto data = ReadComment(r);
    if (!data) return Ignore("açıklama kaydı okunamadı");
    if (data->size() <= 1) return;
    const uint8_t kind = (*data)[0];
    const std::span<const uint8_t> payload = data->subspan(1);
    // Names and titles end at their first zero byte.
    const auto text = [](std::span<const uint8_t> bytes) {
        std::string s(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return s.substr(0, s.find('\0'));
    };
    const double top = MapY(Dc().position.y);
    switch (kind) {
    case 0:  // outline: level, title
        if (!payload.empty()) surface.Outline(text(payload.subspan(1)), payload[0], top);
        break;
    case 1: {  // bookmark
        const std::string name = text(payload);
        if (name.empty() || bookmarks_.count(name)) return Ignore("boş ya da tekrarlanan yer imi");
        if (!surface.Bookmark(name, top)) return Ignore("boş ya da tekrarlanan yer imi");
        bookmarks_.insert(name);
        break;
    }
    case 2: {  // link: rectangle, bookmark name
        if (payload.size() < 17) return Ignore("bağlantı kaydı kısa");
        EmfRecord view{EMR_GDICOMMENT, static_cast<uint32_t>(payload.size()), payload.data()};
        EmfRect rect;
        view.Rect(0, rect);
        const Box box = MapBox(rect);
        surface.Link(TPdfBox{box.x, box.y, box.width, box.height}, text(payload.subspan(16)));
        break;
    }
    default:
        break;
    }
}

}  // namespace pdf
