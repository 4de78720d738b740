// The walk's lines, shapes and paths, its pen and brush on the surface, and the regions and
// clips.
#include <algorithm>
#include <cmath>
#include <utility>

#include "pdf/metafile_walk_p.h"

namespace pdf {
namespace {

// Drops every bit above kColorMask before the cast, so two EMF colour values that differ only in
// those bits give the same surface colour.
TColor ToColor(EmfColor c) { return static_cast<TColor>(c & kColorMask); }

}  // namespace

// ---------------------------------------------------------------- surface state

void TMetafileWalk::SetFill(EmfColor color) {
  if (lastFill == static_cast<int64_t>(color & kColorMask)) return;
  lastFill = color & kColorMask;
  surface.SetRGBFillColor(ToColor(color));
}

void TMetafileWalk::SetStroke(EmfColor color) {
  // Same caching as SetFill, on lastStroke, so repeated pens with one colour write the stroke
  // colour once.
  if (lastStroke == static_cast<int64_t>(color & kColorMask)) return;
  lastStroke = color & kColorMask;
  surface.SetRGBStrokeColor(ToColor(color));
}

void TMetafileWalk::ApplyPen() {
  State& s = Dc();
  // A null pen writes nothing and leaves the surface's stroke state as it was; callers pass
  // !penIsNull to Paint, so that old state is never used to stroke.
  if (s.penIsNull) return;
  SetStroke(s.penColor);
  // Dash and cap are rewritten together, and only when the whole style word differs from the last
  // one written. The text code sets lastPenStyle to -1 to force this rewrite.
  if (lastPenStyle != static_cast<int64_t>(s.penStyle)) {
    lastPenStyle = s.penStyle;
    // The low four bits pick the dash. The patterns are fixed lengths in user space and do not
    // grow with the pen width. PS_SOLID and any unmatched value get an empty array, which is a
    // solid line.
    switch (s.penStyle & 15) {
      case PS_DASH: surface.SetDash({4, 4}, 0); break;
      case PS_DOT: surface.SetDash({1, 1}, 0); break;
      case PS_DASHDOT: surface.SetDash({4, 1, 1, 1}, 0); break;
      case PS_DASHDOTDOT: surface.SetDash({4, 1, 1, 1, 1, 1}, 0); break;
      default: surface.SetDash({}, 0); break;
    }
    // Bits 0xF00 pick the end cap in the PDF codes: 0 butt, 1 round, 2 projecting square. Round is
    // the default.
    switch (s.penStyle & 0xF00) {
      case PS_ENDCAP_SQUARE: surface.SetLineCap(2); break;
      case PS_ENDCAP_FLAT: surface.SetLineCap(0); break;
      default: surface.SetLineCap(1); break;
    }
  }
  // A width of 0 is the thinnest line the device draws: one device unit.
  const double penWidth = s.penWidth > 0 ? s.penWidth : 1;
  // Logical width to page units through the world, walk and device X factors. For example,
  // penWidth 2, worldFactorX 1, scale 0.75 and deviceFactorX 1 give 1.5. Only X factors are used,
  // so an unevenly stretched mapping strokes the same width in both directions.
  const double w = mapping.worldFactorX * penWidth * scale * mapping.deviceFactorX;
  // A non-finite width keeps the previous one. lastWidth stores the signed value, so a mirrored
  // mapping of the same size still rewrites the width, which is written as a magnitude.
  if (Finite(w) && w != lastWidth) {
    lastWidth = w;
    surface.SetLineWidth(std::fabs(w));
  }
}

void TMetafileWalk::ApplyBrushAndPen() {
  ApplyPen();
  // The brush colour is written only for a non-null brush; with the null brush the fill colour
  // stays whatever was last set.
  if (!Dc().brushIsNull) SetFill(Dc().brushColor);
}

// Copies the four surface caches. Pair it with Restore around a surface save and restore, so the
// caches again describe what the surface holds.
void TMetafileWalk::Save(Snapshot& s) { s = {lastFill, lastStroke, lastPenStyle, lastWidth}; }

void TMetafileWalk::Restore(const Snapshot& s) {
  // A restore gives the surface back what it had at the save: so must our memory of it be.
  lastFill = s.fill;
  lastStroke = s.stroke;
  lastPenStyle = s.penStyle;
  lastWidth = s.width;
}

// ---------------------------------------------------------------- paths

void TMetafileWalk::EmitOp(const PathOp& op) {
  // Writes one buffered or direct op to the surface. 'r' stores width and height, so the far
  // corner is computed here; for example, (10,20,30,40) gives the corner (40,60).
  switch (op.op) {
    case 'm': surface.MoveTo(op.v[0], op.v[1]); break;
    case 'l': surface.LineTo(op.v[0], op.v[1]); break;
    case 'c': surface.CurveTo(op.v[0], op.v[1], op.v[2], op.v[3], op.v[4], op.v[5]); break;
    case 'h': surface.ClosePath(); break;
    case 'e': surface.Ellipse(op.v[0], op.v[1], op.v[2], op.v[3]); break;
    case 'r': surface.RoundRect(op.v[0], op.v[1], op.v[0] + op.v[2], op.v[1] + op.v[3], op.v[4], op.v[5]); break;
    default: break;
  }
  // Every emitted op marks a pending path, so the next Paint writes a painting operator, and
  // records that must not start inside a path first end it with Paint(false,false,false).
  pathOpen_ = true;
}

void TMetafileWalk::PathAdd(const PathOp& op) {
  // Inside a BEGINPATH bracket the ops wait in pathOps_ until FILLPATH, STROKEPATH or
  // STROKEANDFILLPATH replays them. ABORTPATH and Finish drop them. Outside a bracket they go
  // straight to the surface.
  if (bracket_)
    pathOps_.push_back(op);
  else
    EmitOp(op);
}

void TMetafileWalk::PathMove(double x, double y) { PathAdd({'m', {x, y, 0, 0, 0, 0}}); }

void TMetafileWalk::PathLine(double x, double y) { PathAdd({'l', {x, y, 0, 0, 0, 0}}); }

void TMetafileWalk::PathCurve(double x1, double y1, double x2, double y2, double x3, double y3) {
  PathAdd({'c', {x1, y1, x2, y2, x3, y3}});
}

void TMetafileWalk::PathClose() {
  const PathOp op{'h', {0, 0, 0, 0, 0, 0}};
  // A close is buffered only after some op, and written directly only while a path is open, so the
  // surface never gets a close with no current point.
  if (bracket_) {
    if (!pathOps_.empty()) pathOps_.push_back(op);
  } else if (pathOpen_) {
    EmitOp(op);
  }
}

void TMetafileWalk::PathRect(const Box& b) {
  // Inside a bracket the box becomes a move, three lines and a close, because buffered ops have no
  // rectangle kind. For example, (10,20,30,40) gives (10,20), (40,20), (40,60), (10,60).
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

void TMetafileWalk::PathShape(char op, const Box& b, double cornerWidth, double cornerHeight) {
  // The surface draws ellipses and rounded rectangles; inside a path bracket they wait as one op.
  PathAdd({op, {b.x, b.y, b.width, b.height, cornerWidth, cornerHeight}});
}

void TMetafileWalk::Paint(bool stroke, bool fill, bool evenOdd) {
  if (!pathOpen_) return;  // never a painting operator without a path
  using P = TMetafileSurface::Paint;
  // Both false writes P::None, which ends the path unpainted; this is how open paths are discarded
  // and how clip paths are completed.
  if (stroke && fill)
    surface.PaintPath(evenOdd ? P::EvenOddFillStroke : P::FillStroke);
  else if (stroke)
    surface.PaintPath(P::Stroke);
  else if (fill)
    surface.PaintPath(evenOdd ? P::EvenOddFill : P::Fill);
  else
    surface.PaintPath(P::None);
  // After painting no path is pending, so a second Paint with no new ops writes nothing.
  pathOpen_ = false;
}

void TMetafileWalk::FillBox(const Box& b, EmfColor color) {
  SetFill(color);
  // Goes straight to the surface, not through PathAdd, so the rectangle is never buffered even
  // while bracket_ is set.
  surface.Rectangle(b.x, b.y, b.width, b.height);
  pathOpen_ = true;
  Paint(false, true, false);
}

// Strokes when the pen is not null and fills when the brush is not null. With both null it only
// ends the path.
void TMetafileWalk::PaintByPenAndBrush(bool evenOdd) { Paint(!Dc().penIsNull, !Dc().brushIsNull, evenOdd); }

void TMetafileWalk::EndFigure(EmfPoint last) {
  State& s = Dc();
  // The last point becomes the current position, and positionEmitted is cleared, so a later line
  // inside a bracket first moves there.
  s.position = last;
  s.positionEmitted = false;
  // Open figures are stroked only, never filled, and only outside a bracket.
  if (!bracket_) Paint(!s.penIsNull, false, false);
}

void TMetafileWalk::Poly(const EmfRecord& r) {
  const auto poly = ReadPoly(r);
  if (!poly) return Ignore("çizgi kaydı okunamadı");
  State& s = Dc();
  // A 16-bit record type maps onto its 32-bit counterpart by the fixed distance between
  // EMR_POLYBEZIER16 and EMR_POLYBEZIER. For example, EMR_POLYLINE16 becomes EMR_POLYLINE. This
  // relies on the two groups keeping the same order.
  const uint32_t type = r.type >= EMR_POLYBEZIER16 ? r.type - (EMR_POLYBEZIER16 - EMR_POLYBEZIER) : r.type;
  const EmfPointList& p = poly->points;
  auto X = [&](uint32_t i) { return MapX(p[i].x); };
  auto Y = [&](uint32_t i) { return MapY(p[i].y); };
  switch (type) {
    case EMR_POLYBEZIER:
      if (!bracket_) ApplyPen();
      PathMove(X(0), Y(0));
      // After the start point, each group of three points is one curve: two control points and an
      // end point. Seven points give curves from points 1–3 and 4–6; one or two leftover points
      // are dropped.
      for (uint32_t i = 1; i + 2 < p.size(); i += 3) PathCurve(X(i), Y(i), X(i + 1), Y(i + 1), X(i + 2), Y(i + 2));
      EndFigure(p[p.size() - 1]);
      break;
    case EMR_POLYGON:
      // Outside a bracket, a polygon with neither pen nor brush draws nothing. Inside a bracket it
      // is still buffered, since the path may be filled or stroked later.
      if (s.brushIsNull && s.penIsNull && !bracket_) return;
      if (!bracket_) ApplyBrushAndPen();
      PathMove(X(0), Y(0));
      for (uint32_t i = 1; i < p.size(); ++i) PathLine(X(i), Y(i));
      PathClose();
      // ALTERNATE selects the even-odd rule; any other fill mode uses nonzero winding.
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
      // The ...TO records start at the current position. Inside a bracket the move is written only
      // when that position is not already in the path, so consecutive ...TO records continue one
      // subpath.
      if (!bracket_ || !s.positionEmitted) PathMove(MapX(s.position.x), MapY(s.position.y));
      if (type == EMR_POLYBEZIERTO) {
        // There is no separate start point here, so curves begin at index 0; six points give two
        // curves.
        for (uint32_t i = 0; i + 2 < p.size(); i += 3) PathCurve(X(i), Y(i), X(i + 1), Y(i + 1), X(i + 2), Y(i + 2));
      } else {
        for (uint32_t i = 0; i < p.size(); ++i) PathLine(X(i), Y(i));
      }
      EndFigure(p[p.size() - 1]);
      // EndFigure cleared the flag. Inside a bracket the last point is already in the path, so it
      // is set again and the next ...TO record draws on without a move.
      if (bracket_) s.positionEmitted = true;
      break;
    default: break;
  }
}

void TMetafileWalk::PolyPoly(const EmfRecord& r) {
  const auto poly = ReadPolyPoly(r);
  if (!poly) return Ignore("çizgi kaydı okunamadı");
  State& s = Dc();
  const bool polygons = r.type == EMR_POLYPOLYGON || r.type == EMR_POLYPOLYGON16;
  if (!bracket_) {
    if (polygons)
      ApplyBrushAndPen();
    else
      ApplyPen();
  }
  // at is the running offset into the shared point list. For example, counts {3,4} use points 0–2
  // and then 3–6.
  uint32_t at = 0;
  for (uint32_t count : poly->counts) {
    const EmfPoint first = poly->points[at];
    PathMove(MapX(first.x), MapY(first.y));
    for (uint32_t i = 1; i < count; ++i) PathLine(MapX(poly->points[at + i].x), MapY(poly->points[at + i].y));
    // Polygons are closed by an explicit line back to their first point, not by ClosePath.
    if (polygons) PathLine(MapX(first.x), MapY(first.y));
    // The current position ends at the last point of the last figure.
    s.position = poly->points[at + count - 1];
    at += count;
  }
  // Inside a bracket nothing is painted; the ops wait for the path records.
  if (bracket_) return;
  if (polygons)
    PaintByPenAndBrush(s.polyFillMode == ALTERNATE);
  else
    Paint(!s.penIsNull, false, false);
}

void TMetafileWalk::PolyDraw(const EmfRecord& r) {
  const auto draw = ReadPolyDraw(r);
  if (!draw) return Ignore("çizgi kaydı okunamadı");
  State& s = Dc();
  if (!bracket_) ApplyPen();
  const EmfPointList& p = draw->points;
  // The start defaults to the current position, so a LINETO or BEZIERTO that comes before any
  // MOVETO begins there with a move of its own.
  double startX = MapX(s.position.x), startY = MapY(s.position.y);
  bool started = false;
  EmfPoint last = s.position;
  for (uint32_t i = 0; i < p.size();) {
    // The close flag is stripped from the type and handled after the point is drawn.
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
    // Closing draws a line back to the last MOVETO point, or to the current position, rather than
    // ClosePath.
    if (close && started) PathLine(startX, startY);
  }
  // When nothing was drawn, the current position stays unchanged.
  if (started) EndFigure(last);
}

void TMetafileWalk::LineTo(const EmfRecord& r) {
  const auto p = ReadPointRecord(r);
  if (!p) return Ignore("kısa kayıt");
  State& s = Dc();
  if (bracket_) {
    // Only the first LINETO after a move writes the move. Setting positionEmitted lets, for
    // example, MOVETO(0,0), LINETO(10,0), LINETO(10,10) buffer as m, l, l.
    if (!s.positionEmitted) PathMove(MapX(s.position.x), MapY(s.position.y));
    PathLine(MapX(p->x), MapY(p->y));
    s.position = *p;
    s.positionEmitted = true;
    return;
  }
  // Outside a path a line is drawn at once with its own pen; with the null pen it leaves
  // nothing behind for a later shape or pen to stroke.
  ApplyPen();
  // Outside a bracket each line is its own move and line, stroked at once.
  PathMove(MapX(s.position.x), MapY(s.position.y));
  PathLine(MapX(p->x), MapY(p->y));
  s.position = *p;
  s.positionEmitted = false;
  Paint(!s.penIsNull, false, false);
}

void TMetafileWalk::Shape(const EmfRecord& r) {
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
  // Corners are ordered so that left ≤ right and top ≤ bottom; for example, (50,10)-(20,30)
  // becomes (20,10)-(50,30).
  if (rect.left > rect.right) std::swap(rect.left, rect.right);
  if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
  if (!bracket_) {
    // Nothing is drawn when both pen and brush are null outside a bracket.
    if (s.brushIsNull && s.penIsNull) return;
    ApplyBrushAndPen();
  }
  const Box box = MapBox(rect);
  if (r.type == EMR_RECTANGLE) {
    PathRect(box);
  } else if (r.type == EMR_ELLIPSE) {
    PathShape('e', box, 0, 0);
  } else {
    // Corner sizes are mapped as distances: subtracting MapX(0) removes the origin and fabs
    // removes any flip. If MapX(x) were 2x+100, corner.cx 10 would give 20.
    const double cw = std::fabs(MapX(corner.cx) - MapX(0)), ch = std::fabs(MapY(corner.cy) - MapY(0));
    PathShape('r', box, cw, ch);
  }
  if (!bracket_) PaintByPenAndBrush(false);
}

void TMetafileWalk::SetPixel(const EmfRecord& r) {
  const auto px = ReadSetPixel(r);
  if (!px) return Ignore("kısa kayıt");
  // Any open path is ended unpainted, so the pixel's rectangle starts a path of its own.
  if (pathOpen_) Paint(false, false, false);
  // The pixel is a tiny rectangle stroked one device unit wide, which gives it visible size.
  // Setting lastWidth here makes the next ApplyPen rewrite the pen width.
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

// ---------------------------------------------------------------- path records

void TMetafileWalk::PathRecord(const EmfRecord& r) {
  State& s = Dc();
  // Writes the buffered ops in order and empties the buffer, so a second paint record has nothing
  // left to replay.
  auto replay = [this] {
    for (const PathOp& op : pathOps_) EmitOp(op);
    pathOps_.clear();
  };
  switch (r.type) {
    case EMR_BEGINPATH:
      // A direct path still open is ended unpainted, and any ops buffered earlier are dropped
      // before the new bracket.
      if (pathOpen_) Paint(false, false, false);
      pathOps_.clear();
      bracket_ = true;
      // The bracket starts with a move to the current position. positionEmitted is set so the
      // first LINETO does not write a second move.
      s.positionEmitted = true;
      PathMove(MapX(s.position.x), MapY(s.position.y));
      break;
    // Only buffering stops here. The buffered ops stay in pathOps_ until a paint record,
    // ABORTPATH, a new BEGINPATH or Finish.
    case EMR_ENDPATH: bracket_ = false; break;
    case EMR_CLOSEFIGURE:
      if (bracket_) PathClose();
      break;
    case EMR_FILLPATH:
      bracket_ = false;
      // The fill colour is written before the replay, because colour operators cannot sit inside a
      // path. With a null brush the replayed path is only ended.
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
      // The buffer is discarded, and any direct path left open is ended unpainted.
      bracket_ = false;
      pathOps_.clear();
      if (pathOpen_) Paint(false, false, false);
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- regions and clipping

void TMetafileWalk::FillRegion(const EmfRecord& r) {
  const auto f = ReadFillRegion(r);
  if (!f) return Ignore("bölge kaydı okunamadı");
  // The brush number must lie inside the header's object table and name a brush slot.
  if (f->brush >= objects.size() || objects[f->brush].kind != Object::Brush)
    return Ignore("nesne numarası başlıktaki sayının dışında");
  const Object& brush = objects[f->brush];
  // A null brush, or a region inside a path bracket, draws nothing and counts as handled.
  if (brush.brushIsNull || bracket_) return;
  if (pathOpen_) Paint(false, false, false);
  // The region is painted as its bounding box only, not its exact shape.
  FillBox(MapBox(f->region.bounds), brush.color);
}

void TMetafileWalk::ClipRegion(const EmfRecord& r) {
  const auto c = ReadClipRegion(r);
  if (!c) return Ignore("bölge kaydı okunamadı");
  State& s = Dc();
  // Clip regions are kept as bounding boxes. RGN_COPY with a region replaces the clip by the
  // region ∩ metaClip; with no region it resets the clip to metaClip.
  if (c->mode == RGN_COPY) {
    s.clip = c->region ? Intersect(MapBox(c->region->bounds), s.metaClip) : s.metaClip;
    s.clipIsNull = false;
  } else if (c->mode == RGN_AND && c->region) {
    // RGN_AND narrows the current clip, or metaClip when no clip is set. Any other mode, or
    // RGN_AND with no region, leaves the clip unchanged and counts as ignored.
    s.clip = Intersect(s.clipIsNull ? s.metaClip : s.clip, MapBox(c->region->bounds));
    s.clipIsNull = false;
  } else {
    Ignore("desteklenmeyen kırpma bölgesi kipi");
  }
}

}  // namespace pdf
