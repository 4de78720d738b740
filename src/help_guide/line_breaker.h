// Breaking the guide's inline text into lines of a given width, measured with
// the PDF writer's own font measuring, so the lines come out of the writer as
// wide as they were laid out. Lines break at blanks only; a word and the
// marks glued to it ("[[Yardım]]'a") stay together, a button caption that
// fits a line is never split, and only a word wider than the whole line is
// cut between its characters (after a "/", "-", "_" or "." when it can).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "help_guide/guide_source.h"
#include "pdf/pdf.h"

namespace help_guide {

struct TextStyle {
  std::string family = "Arial";
  int style = 0;  // pdf::fsBold, pdf::fsItalic
  bool fixedPitch = false;
  double size = 10;
  pdf::TColor color = 0;
  bool operator==(const TextStyle&) const = default;
};

// Text widths in points, one font measure per family and style.
class Measurer {
 public:
  double Width(const TextStyle& style, std::string_view utf8) const;

 private:
  mutable std::map<std::tuple<std::string, int, bool>, std::unique_ptr<pdf::TFontMeasure>> measures_;
};

// How each kind of run looks in one kind of block.
struct InlineLook {
  TextStyle plain;
  TextStyle bold;
  TextStyle mono;
  TextStyle button;
  TextStyle program;
  double buttonPadding = 2.5;  // room between a button's frame and its caption

  const TextStyle& Of(RunStyle style) const;
};

// A piece of one run on one line. x is where its text starts, from the line's
// start; a button's frame reaches buttonPadding further on both sides.
struct Segment {
  RunStyle style = RunStyle::Plain;
  std::string text;
  double x = 0;
  double width = 0;  // of the text alone
};

struct LaidLine {
  std::vector<Segment> segments;
  double width = 0;  // to the end of the last segment's frame
};

// A program text is printed between “ and ”.
std::vector<LaidLine> BreakLines(const Inline& runs, const InlineLook& look, double width, const Measurer& measurer);

// The width of the runs on one line, and of their widest unbreakable word (a
// button counts whole): the two bounds a table column is sized between.
double NaturalWidth(const Inline& runs, const InlineLook& look, const Measurer& measurer);
double WidestWord(const Inline& runs, const InlineLook& look, const Measurer& measurer);

}  // namespace help_guide
