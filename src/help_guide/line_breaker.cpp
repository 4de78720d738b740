/*
 * Breaks a row of styled runs into lines no wider than a given width. Breaker first turns the runs
 * into measured pieces: single blanks and blank-free chunks, each in its run's style, and a button
 * that fits the width as one unbreakable piece. It places whole words greedily and starts a new
 * line when a word does not fit. Only words wider than a full line are cut between characters.
 * FinishLine merges neighbouring pieces of one run into positioned segments. NaturalWidth and
 * WidestWord reuse the same pieces with an effectively unbounded width.
 */
#include "help_guide/line_breaker.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace help_guide {

namespace {

// run is the index of the source run, so pieces of one run can merge back together. pad is the
// button padding on each side; a piece 30 wide with pad 4 advances 38.
struct Piece {
  std::size_t run = 0;
  RunStyle style = RunStyle::Plain;
  std::string text;
  bool blank = false;
  double width = 0;
  double pad = 0;
  double Advance() const { return width + 2 * pad; }
};

// Bytes of the UTF-8 character that starts at text[i] (a stray byte counts alone).
std::size_t CharacterLength(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  // The lead byte decides the length: below 0x80 it is 1, 110xxxxx is 2, 1110xxxx is 3 and
  // 11110xxx is 4. Continuation bytes, invalid leads and sequences running past the end count as
  // 1.
  std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  if (i + length > text.size()) length = 1;
  return length;
}

bool GoodCut(std::string_view character) {
  // A cut just after one of these is preferred, so paths and names split after "/", "-", "_" or
  // ".".
  return character == "/" || character == "-" || character == "_" || character == ".";
}

class Breaker {
 public:
  Breaker(const InlineLook& look, double width, const Measurer& measurer)
      : look_(look), width_(width), measurer_(measurer) {}

  double Natural(const Inline& runs) const { return AdvanceOf(PiecesOf(runs)); }

  // The sum resets at each blank, so a word made of several runs, such as "**bo**ld", counts as
  // one word. Button padding is included.
  double Widest(const Inline& runs) const {
    double widest = 0, word = 0;
    for (const Piece& piece : PiecesOf(runs)) {
      word = piece.blank ? 0 : word + piece.Advance();
      widest = std::max(widest, word);
    }
    return widest;
  }

  // Blanks are held until the next word, so they are placed only with that word and vanish if it
  // starts a new line.
  std::vector<LaidLine> Break(const Inline& runs) {
    std::vector<Piece> pieces = PiecesOf(runs);
    std::vector<Piece> blanks;
    for (std::size_t i = 0; i < pieces.size();) {
      if (pieces[i].blank) {
        blanks.push_back(pieces[i++]);
        continue;
      }
      std::vector<Piece> word;
      while (i < pieces.size() && !pieces[i].blank) word.push_back(pieces[i++]);
      Place(word, blanks);
      blanks.clear();
    }
    FinishLine();
    return std::move(lines_);
  }

 private:
  std::vector<Piece> PiecesOf(const Inline& runs) const {
    std::vector<Piece> pieces;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const Run& run = runs[r];
      const TextStyle& style = look_.Of(run.style);
      const double pad = run.style == RunStyle::Button ? look_.buttonPadding : 0;
      // Program texts are measured with their curly quotes. A button that fits the width stays one
      // piece. A wider button is split at blanks like other text, and each of its chunks gets the
      // padding.
      const std::string text = run.style == RunStyle::ProgramText ? "\u201C" + run.text + "\u201D" : run.text;
      if (run.style == RunStyle::Button && measurer_.Width(style, text) + 2 * pad <= width_) {
        pieces.push_back({r, run.style, text, false, measurer_.Width(style, text), pad});
        continue;
      }
      std::size_t start = 0;
      while (start < text.size()) {
        if (text[start] == ' ') {
          pieces.push_back({r, run.style, " ", true, measurer_.Width(style, " "), 0});
          ++start;
          continue;
        }
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string chunk = text.substr(start, end - start);
        pieces.push_back({r, run.style, chunk, false, measurer_.Width(style, chunk), pad});
        start = end;
      }
    }
    return pieces;
  }

  static double AdvanceOf(const std::vector<Piece>& pieces) {
    double sum = 0;
    for (const Piece& piece : pieces) sum += piece.Advance();
    return sum;
  }

  void Place(const std::vector<Piece>& word, const std::vector<Piece>& blanks) {
    const double wordWidth = AdvanceOf(word);
    if (!line_.empty() && lineWidth_ + AdvanceOf(blanks) + wordWidth <= width_) {
      for (const Piece& blank : blanks) Add(blank);
      for (const Piece& piece : word) Add(piece);
      return;
    }
    FinishLine();
    if (wordWidth <= width_) {
      for (const Piece& piece : word) Add(piece);
      return;
    }
    Cut(word);
  }

  // A word wider than the line, cut between characters into lines of its own.
  void Cut(const std::vector<Piece>& word) {
    for (const Piece& piece : word) {
      const TextStyle& style = look_.Of(piece.style);
      std::size_t start = 0;
      while (start < piece.text.size()) {
        // The longest run of characters that still fits beside what the line holds.
        std::size_t end = start;
        std::size_t lastGoodCut = std::string::npos;
        while (end < piece.text.size()) {
          const std::size_t next = end + CharacterLength(piece.text, end);
          const double width = measurer_.Width(style, piece.text.substr(start, next - start)) + 2 * piece.pad;
          // The first character is always taken, even if it alone overflows, so each pass moves
          // forward.
          if (lineWidth_ + width > width_ && end > start) break;
          if (GoodCut(piece.text.substr(end, next - end))) lastGoodCut = next;
          end = next;
        }
        // When the piece does not end here, the cut moves back to just after the last good-cut
        // character. For example, "C:/data/reports/long.png" splits after a "/".
        if (end < piece.text.size() && lastGoodCut != std::string::npos && lastGoodCut > start) end = lastGoodCut;
        if (end == start && !line_.empty()) {
          FinishLine();
          continue;
        }
        Piece part = piece;
        part.text = piece.text.substr(start, end - start);
        part.width = measurer_.Width(style, part.text);
        Add(part);
        start = end;
        // Every part except the last ends its line. The last stays open so the rest of the word
        // can follow.
        if (start < piece.text.size()) FinishLine();
      }
    }
  }

  void Add(const Piece& piece) {
    line_.push_back(piece);
    lineWidth_ += piece.Advance();
  }

  void FinishLine() {
    while (!line_.empty() && line_.back().blank) line_.pop_back();
    if (line_.empty()) {
      lineWidth_ = 0;
      return;
    }
    LaidLine laid;
    double x = 0;
    std::size_t lastRun = SIZE_MAX;
    for (const Piece& piece : line_) {
      // Neighbouring pieces of one run merge into one segment, except buttons, which keep one
      // segment per piece for their frames. A segment's x is its start plus pad, and the line's
      // width is the sum of the advances.
      const bool joins = !laid.segments.empty() && piece.run == lastRun && piece.style != RunStyle::Button;
      if (joins) {
        laid.segments.back().text += piece.text;
        laid.segments.back().width += piece.width;
      } else {
        laid.segments.push_back({piece.style, piece.text, x + piece.pad, piece.width});
      }
      x += piece.Advance();
      lastRun = piece.run;
    }
    laid.width = x;
    lines_.push_back(std::move(laid));
    line_.clear();
    lineWidth_ = 0;
  }

  const InlineLook& look_;
  double width_;
  const Measurer& measurer_;
  std::vector<Piece> line_;
  double lineWidth_ = 0;
  std::vector<LaidLine> lines_;
};

}  // namespace

double Measurer::Width(const TextStyle& style, std::string_view utf8) const {
  // One font measure is cached per family, style and pitch, whatever the size. Its result is
  // scaled by size/1000, so 500 at size 10 gives 5.
  auto key = std::make_tuple(style.family, style.style, style.fixedPitch);
  auto found = measures_.find(key);
  if (found == measures_.end()) {
    found =
        measures_.emplace(key, std::make_unique<pdf::TFontMeasure>(style.family, style.style, style.fixedPitch)).first;
  }
  return found->second->TextWidth(utf8) * style.size / 1000.0;
}

const TextStyle& InlineLook::Of(RunStyle style) const {
  switch (style) {
    case RunStyle::Bold: return bold;
    case RunStyle::Mono: return mono;
    case RunStyle::Button: return button;
    case RunStyle::ProgramText: return program;
    case RunStyle::Plain: break;
  }
  return plain;
}

std::vector<LaidLine> BreakLines(const Inline& runs, const InlineLook& look, double width, const Measurer& measurer) {
  return Breaker(look, width, measurer).Break(runs);
}

double NaturalWidth(const Inline& runs, const InlineLook& look, const Measurer& measurer) {
  // With this width every button fits whole, so it is one piece, and nothing here wraps.
  return Breaker(look, 1e9, measurer).Natural(runs);
}

double WidestWord(const Inline& runs, const InlineLook& look, const Measurer& measurer) {
  return Breaker(look, 1e9, measurer).Widest(runs);
}

}  // namespace help_guide
