// The guide laid out on A4 pages: a title page with the contents, then every
// chapter from a new page, with a running head (the chapter's title) and
// "Sayfa n / m" at the foot of every page after the first. Pages hold what
// is to be drawn, in PDF points with y upward, so writing them out is plain
// drawing; headings carry the outline entries of their page.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "help_guide/guide_source.h"
#include "help_guide/line_breaker.h"
#include "pdf/pdf.h"

namespace help_guide {

inline constexpr double kPageWidth = 595;  // A4 in points
inline constexpr double kPageHeight = 842;
inline constexpr double kLeftMargin = 62;
inline constexpr double kRightMargin = 62;
inline constexpr double kTopMargin = 72;
inline constexpr double kBottomMargin = 66;

// y is the baseline.
struct PageText {
  double x = 0;
  double y = 0;
  TextStyle style;
  std::string text;
};

// y is the lower edge; a colour below 0 is not drawn.
struct PageBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  pdf::TColor fill = -1;
  pdf::TColor stroke = -1;
  double lineWidth = 0.5;
  double radius = 0;
};

struct PageRule {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  pdf::TColor color = 0;
  double width = 0.5;
  bool dotted = false;
};

// y is the lower edge.
struct PagePicture {
  std::string file;
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// An outline entry that leads to this page, at `top`.
struct PageMark {
  std::string title;
  int level = 1;  // 1 chapter, 2 section
  double top = 0;
};

struct LaidPage {
  std::vector<PageBox> boxes;  // drawn first, under everything
  std::vector<PageRule> rules;
  std::vector<PagePicture> pictures;
  std::vector<PageText> texts;
  std::vector<PageMark> marks;
};

struct ContentsEntry {
  std::string title;
  int level = 1;
  int page = 0;  // from 1
};

struct GuideLayout {
  std::vector<LaidPage> pages;
  std::vector<ContentsEntry> contents;
};

// Sizes in pixels of the guide's pictures, by the file the source names.
struct PictureSize {
  int width = 0;
  int height = 0;
};
using PictureSizes = std::map<std::string, PictureSize>;

// Raises GuideError for a picture whose size is not given.
GuideLayout LayOutGuide(const GuideSource& guide, const PictureSizes& pictures, const Measurer& measurer);

}  // namespace help_guide
