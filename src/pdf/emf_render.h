// Turns a report page's metafile records (emf_records.h) into content of the current PDF page.
//
// The translation keeps its own copy of the drawing state (TPdfEnum) and writes operators
// through the page canvas. It is careful about the PDF's own state: every "q" ... "Q" group it
// writes is matched, and after a "Q" the colours, line width, dash, font and text spacing it
// remembers are again the ones the PDF has; colours and line settings are always written before
// a path starts, and no painting operator is written without a path.
//
// Bad records never raise: a record that is too short, whose counts or offsets do not fit, or
// that names an object slot outside the header's count is left out and counted in the report.
// Only running out of memory (or a failing stream) raises.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pdf/emf_records.h"
#include "pdf/pdf.h"

namespace pdf {

// What one rendering did.
struct TPdfRenderReport {
    // Empty when the records could be read; otherwise why nothing was drawn (Turkish, for the
    // clerk).
    std::string error;
    uint32_t records = 0;   // records read, header and EOF included
    uint32_t ignored = 0;   // records left out
    // Reasons for leaving records out, with how often each occurred.
    std::map<std::string, uint32_t> reasons;
    // Reading stopped at a record whose size field was broken (the rest of the page is lost).
    bool truncated = false;

    bool Ok() const { return error.empty(); }
    // The reasons as lines "reason: count", for a log or a message.
    std::string Summary() const;
};

// The translation's state: one per rendering.
class TPdfEnum {
public:
    static constexpr int kMaxDepth = 31;  // states saved at most

    struct Box {
        double x = 0, y = 0, width = 0, height = 0;  // page points, y of the lower edge
    };

    struct Font {
        double angle = 0;      // degrees, counter-clockwise
        int32_t ascent = 0;    // logical units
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

    TPdfEnum(TPdfCanvas& canvas, TPdfRenderReport& report, int32_t width, int32_t height);

    // One record; false never: the records of a page are always read to the end.
    bool Record(const EmfRecord& record);
    // After the last record.
    void Finish();

    TPdfCanvas& canvas;
    TPdfRenderReport& report;
    int32_t width;
    int32_t height;
    std::array<State, kMaxDepth + 1> states;
    int depth = 0;
    std::vector<Object> objects;
    // What the PDF has now (-1: nothing written yet or forgotten).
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
    // Remembered PDF state around a "q" ... "Q" group.
    struct Snapshot {
        int64_t fill, stroke, penStyle;
        double width;
        TPdfFont* writtenFont;
        double writtenFontSize, wordSpace, scaling;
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

// The records' callback: hands one record to the enumeration state; always true, so that the
// page is read to its end.
bool MetafileRecordCallback(TPdfEnum& state, const EmfRecord& record);

}  // namespace pdf
