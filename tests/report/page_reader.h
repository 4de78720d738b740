// Reads a recorded report page back through the checked metafile reader: its texts with where,
// in which font and colour they stand, its shaded rectangles and lines, and which records it
// holds. The report tests look at pages only through this.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pdf/emf_records.h"
#include "support/codepage.h"

namespace page_reader {

// One EXTTEXTOUTW record as it was drawn: the string, its reference point and clip cell, its
// option flags, and the text colour and font that were selected when it was recorded.
struct Text {
  std::string text;  // UTF-8
  pdf::EmfPoint reference;
  pdf::EmfRect clip;
  uint32_t options = 0;
  pdf::EmfColor colour = 0;
  int emPixels = 0;
  bool bold = false;
  std::u16string face;
  std::vector<int32_t> dx;
  // Adds up the per-character advances. A text with no dx has width 0. Tests add this to
  // reference.x to check that a text ends inside its clip.
  int64_t Width() const {
    int64_t w = 0;
    for (int32_t a : dx) w += a;
    return w;
  }
};

struct Fill {
  pdf::EmfRect box;  // as recorded
  pdf::EmfColor colour = 0;
};

struct Line {
  pdf::EmfPoint from;
  pdf::EmfPoint to;
};

struct Page {
  pdf::EmfHeader header;
  std::vector<Text> texts;
  std::vector<Fill> fills;
  std::vector<Line> lines;
  // Every record type seen, with repeats kept, so tests can check which kinds occur.
  std::multiset<uint32_t> records;
  std::vector<int32_t> restores;  // RESTOREDC arguments
  // Set to false the first time a rectangle is recorded while no non-null brush is selected.
  bool brushBeforeEveryShape = true;
  bool complete = false;  // ended with EOF

  // Exact matches only, in recorded order; Containing is the one to use for fragments.
  std::vector<const Text*> Find(const std::string& text) const {
    std::vector<const Text*> found;
    for (const Text& t : texts) {
      if (t.text == text) found.push_back(&t);
    }
    return found;
  }
  bool Has(const std::string& text) const { return !Find(text).empty(); }
  // Texts that contain the fragment.
  std::vector<const Text*> Containing(const std::string& fragment) const {
    std::vector<const Text*> found;
    for (const Text& t : texts) {
      if (t.text.find(fragment) != std::string::npos) found.push_back(&t);
    }
    return found;
  }
  // The texts on the baseline of a text, left to right.
  std::vector<const Text*> LineOf(const Text& anchor) const {
    std::vector<const Text*> line;
    for (const Text& t : texts) {
      // The match is on exact baseline equality, so the anchor itself is part of the result, and a
      // text even one unit higher or lower is not.
      if (t.reference.y == anchor.reference.y) line.push_back(&t);
    }
    std::sort(line.begin(), line.end(), [](const Text* a, const Text* b) { return a->reference.x < b->reference.x; });
    return line;
  }
  // The text whose cell holds the point (x, y), or null.
  const Text* At(int x, int y) const {
    // The cell is half-open: its right and bottom edges belong to the next cell. If cells overlap,
    // the first recorded text wins.
    for (const Text& t : texts) {
      if (x >= t.clip.left && x < t.clip.right && y >= t.clip.top && y < t.clip.bottom) return &t;
    }
    return nullptr;
  }
};

// Walks the records once, keeping the selected font, brush, text colour and pen position as
// running state, and tags each text, shape and line with the state in force when it appears. Fonts
// and brushes are looked up by the handle given in their creation record. A record that fails to
// parse is skipped without any error.
inline Page Read(const std::vector<uint8_t>& bytes) {
  Page page;
  pdf::EmfReader reader(bytes.data(), bytes.size());
  pdf::EmfRecord r;
  std::map<uint32_t, pdf::EmfLogFont> fonts;
  std::map<uint32_t, pdf::EmfBrush> brushes;
  pdf::EmfLogFont font;
  bool brush = false;  // a brush other than the null brush is selected
  pdf::EmfColor brushColour = 0;
  pdf::EmfColor colour = 0;
  pdf::EmfPoint position;
  while (reader.Next(r)) {
    page.records.insert(r.type);
    switch (r.type) {
      case pdf::EMR_HEADER:
        if (auto h = pdf::ReadHeader(r)) page.header = *h;
        break;
      case pdf::EMR_EOF: page.complete = true; break;
      case pdf::EMR_EXTCREATEFONTINDIRECTW:
        if (auto f = pdf::ReadFont(r)) fonts[f->handle] = f->font;
        break;
      case pdf::EMR_CREATEBRUSHINDIRECT:
        if (auto b = pdf::ReadBrush(r)) brushes[b->handle] = *b;
        break;
      case pdf::EMR_SELECTOBJECT:
        if (auto h = pdf::ReadValue(r)) {
          // A handle is checked against both maps. Selecting a font leaves the brush state alone,
          // and the reverse is also true.
          if (fonts.count(*h)) font = fonts[*h];
          if (brushes.count(*h)) {
            brush = brushes[*h].style != pdf::BS_NULL;
            brushColour = brushes[*h].color;
          }
          // Stock objects have no creation record, so the null brush is recognised by its stock
          // handle instead.
          if (*h == (pdf::STOCK_OBJECT | pdf::NULL_BRUSH)) brush = false;
        }
        break;
      case pdf::EMR_SETTEXTCOLOR:
        if (auto c = pdf::ReadValue(r)) colour = *c;
        break;
      case pdf::EMR_RESTOREDC:
        if (auto v = pdf::ReadValue(r)) page.restores.push_back(static_cast<int32_t>(*v));
        break;
      case pdf::EMR_MOVETOEX:
        if (auto p = pdf::ReadPointRecord(r)) position = *p;
        break;
      case pdf::EMR_LINETO:
        if (auto p = pdf::ReadPointRecord(r)) {
          // LINETO draws from the current position and then moves it, so a run of LINETOs after
          // one MOVETOEX becomes connected segments.
          page.lines.push_back({position, *p});
          position = *p;
        }
        break;
      case pdf::EMR_RECTANGLE:
        if (auto box = pdf::ReadRectRecord(r)) {
          if (!brush) page.brushBeforeEveryShape = false;
          page.fills.push_back({*box, brushColour});
        }
        break;
      case pdf::EMR_EXTTEXTOUTW:
        if (auto t = pdf::ReadText(r)) {
          Text text;
          text.text = support::WideToUtf8Text(t->text);
          text.reference = t->reference;
          text.clip = t->rectangle;
          text.options = t->options;
          text.colour = colour;
          // A negative LOGFONT height also gives a size; only its magnitude is kept.
          text.emPixels = font.height < 0 ? -font.height : font.height;
          // 700 is the LOGFONT weight for bold; anything heavier also counts as bold.
          text.bold = font.weight >= 700;
          text.face = font.FaceName();
          text.dx = t->dx;
          page.texts.push_back(std::move(text));
        }
        break;
      default: break;
    }
  }
  return page;
}

}  // namespace page_reader
