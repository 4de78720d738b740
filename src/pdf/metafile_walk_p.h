// The metafile walk's own state and steps (metafile_walk.h says what it does). Its files, one
// concern each, share this header; nothing outside src/pdf includes it.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "pdf/emf_records.h"
#include "pdf/metafile_walk.h"
#include "pdf/pdf.h"

namespace pdf {

// The walk's state: one per page drawn.
class TMetafileWalk {
 public:
  static constexpr int kMaxDepth = 31;  // states saved at most

  struct Box {
    double x = 0, y = 0, width = 0, height = 0;  // page points, y of the lower edge
  };

  struct Font {
    double angle = 0;    // degrees, counter-clockwise
    int32_t ascent = 0;  // logical units
    int32_t descent = 0;
    int32_t emHeight = 0;
    EmfLogFont logFont;
    bool selected = false;
  };

  struct State {
    EmfPoint position;
    bool positionEmitted = false;
    EmfSize windowExt{1, 1}, viewportExt{1, 1};
    EmfPoint windowOrg, viewportOrg;
    EmfXForm world;
    Box metaClip;
    Box clip;
    bool clipIsNull = true;
    uint32_t mapMode = MM_TEXT;
    uint32_t polyFillMode = ALTERNATE;
    uint32_t stretchMode = 3;
    uint32_t arcDirection = 1;
    bool penIsNull = false;
    EmfColor penColor = 0;
    uint32_t penStyle = PS_SOLID;
    double penWidth = 0;
    bool brushIsNull = true;
    EmfColor brushColor = 0xFFFFFF;
    uint32_t brushStyle = BS_NULL;
    EmfColor textColor = 0;
    uint32_t textAlign = 0;
    uint32_t bkMode = BK_OPAQUE;
    EmfColor bkColor = 0xFFFFFF;
    Font font;
  };

  struct Object {
    enum Kind : uint8_t { None = 0, Pen = 1, Brush = 2, FontObject = 6 } kind = None;
    EmfColor color = 0;
    uint32_t style = 0;
    double width = 0;
    bool brushIsNull = false;
    Font font;
  };

  // The window and viewport mapping as the device applies it, and the world matrix's scale
  // and offset, worked out from the current state by ApplyTransform.
  struct Mapping {
    double deviceFactorX = 0.75;
    double deviceFactorY = 0.75;
    double worldFactorX = 1;  // eM11
    double worldFactorY = 1;  // eM22
    double worldOffsetX = 0;  // eDx
    double worldOffsetY = 0;  // eDy
    int windowExtX = 1, windowExtY = 1;
    int viewportExtX = 1, viewportExtY = 1;
    int windowOrgX = 0, windowOrgY = 0;
    int viewportOrgX = 0, viewportOrgY = 0;
  };

  TMetafileWalk(TMetafileSurface& surface, const TMetafilePlacement& placement, TPdfRenderReport& report, int32_t width,
                int32_t height);

  // One record, in a guard: a value or an operation the surface refuses leaves that record out.
  void Play(const EmfRecord& record);
  // One record; false never: the records of a page are always read to the end.
  bool Record(const EmfRecord& record);
  // After the last record.
  void Finish();

  TMetafileSurface& surface;
  const TMetafilePlacement& placement;
  TPdfRenderReport& report;
  // Points per logical unit at the page's own mapping.
  double scale;
  Mapping mapping;
  int32_t width;
  int32_t height;
  std::array<State, kMaxDepth + 1> states;
  int depth = 0;
  std::vector<Object> objects;
  // What the surface has now (-1: nothing set yet or forgotten).
  int64_t lastFill = -1;
  int64_t lastStroke = -1;
  int64_t lastPenStyle = -1;
  double lastWidth = -1;
  Box metaClip;

  State& Dc() { return states[static_cast<size_t>(depth)]; }

 private:
  struct PathOp {
    char op;  // 'm', 'l', 'c', 'h'; 'e' ellipse and 'r' rounded rectangle (x, y, w, h, corner)
    double v[6];
  };
  // Remembered surface state around a saved group.
  struct Snapshot {
    int64_t fill, stroke, penStyle;
    double width;
  };

  void Ignore(const char* reason);
  double MapX(double x) const;
  // True when the current mapping makes one logical unit larger than the page.
  bool MappingTooLarge() const;
  // Sets a part of the mapping (an extent, the mapping mode) and applies it; one that makes
  // the mapping too large is undone, and the answer is false.
  template <class T>
  bool SetMapping(T& part, const T& value);
  double MapY(double y) const;
  Box MapBox(const EmfRect& r) const;
  void ApplyTransform(const EmfXForm* xform, uint32_t mode);
  void ApplyPen();
  void ApplyBrushAndPen();
  void SetFill(EmfColor color);
  void SetStroke(EmfColor color);
  void Save(Snapshot& s);
  void Restore(const Snapshot& s);

  // Path building: straight to the page outside a path bracket, recorded inside one.
  void PathAdd(const PathOp& op);
  void PathMove(double x, double y);
  void PathLine(double x, double y);
  void PathCurve(double x1, double y1, double x2, double y2, double x3, double y3);
  void PathClose();
  void PathRect(const Box& b);
  // 'e' an ellipse, 'r' a rounded rectangle with its corner ellipse's size.
  void PathShape(char op, const Box& b, double cornerWidth, double cornerHeight);
  void EmitOp(const PathOp& op);
  // Paints the open path: stroke and/or fill (even-odd when evenOdd), or ends it unpainted.
  void Paint(bool stroke, bool fill, bool evenOdd);
  // One box filled at once with a colour, straight to the page (never inside a path bracket).
  void FillBox(const Box& b, EmfColor color);
  // Paints by the current pen and brush (for shapes outside a path bracket).
  void PaintByPenAndBrush(bool evenOdd);
  // The end of a line or curve record outside a path bracket.
  void EndFigure(EmfPoint last);

  void Header(const EmfRecord& r);
  void Poly(const EmfRecord& r);
  void PolyPoly(const EmfRecord& r);
  void PolyDraw(const EmfRecord& r);
  void LineTo(const EmfRecord& r);
  void Shape(const EmfRecord& r);
  void SetPixel(const EmfRecord& r);
  void Objects(const EmfRecord& r);
  void Select(uint32_t handle);
  void Text(const EmfRecord& r);
  void Bitmap(const EmfRecord& r);
  void Gradient(const EmfRecord& r);
  void Comment(const EmfRecord& r);
  void FillRegion(const EmfRecord& r);
  void ClipRegion(const EmfRecord& r);
  void PathRecord(const EmfRecord& r);

  bool headerSeen_ = false;
  bool pathOpen_ = false;        // segments written to the page, not painted yet
  bool bracket_ = false;         // between BEGINPATH and ENDPATH
  std::vector<PathOp> pathOps_;  // the bracket's path, painted by a later record
  std::set<std::string> bookmarks_;
};

inline constexpr uint32_t kColorMask = 0xFFFFFF;

inline bool Finite(double v) { return std::isfinite(v); }

inline TMetafileWalk::Box Intersect(const TMetafileWalk::Box& a, const TMetafileWalk::Box& b) {
  const double left = std::max(a.x, b.x), bottom = std::max(a.y, b.y);
  const double right = std::min(a.x + a.width, b.x + b.width), top = std::min(a.y + a.height, b.y + b.height);
  return {left, bottom, std::max(0.0, right - left), std::max(0.0, top - bottom)};
}

}  // namespace pdf
