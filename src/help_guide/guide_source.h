// The help guide's source text: the chapter files of docs/yardim read into
// blocks (headings, paragraphs, list items, notes, fixed-width text, tables,
// pictures) whose text is a row of runs (plain, bold, fixed-width, a button
// caption, a text the program shows). The typesetter lays these out; the
// tests read the button captions and program texts from here to hold them
// against the windows.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace help_guide {

// A fault in the source, with the file and line it is on.
class GuideError : public std::runtime_error {
 public:
  explicit GuideError(const std::string& message) : std::runtime_error(message) {}
};

enum class RunStyle {
  Plain,
  Bold,
  Mono,         // file names, folders, typed words
  Button,       // a button caption, as the window shows it
  ProgramText,  // a message, page caption or list item the program shows; "…" marks a part it fills in
};

struct Run {
  RunStyle style = RunStyle::Plain;
  std::string text;  // UTF-8
  bool operator==(const Run&) const = default;
};
using Inline = std::vector<Run>;

enum class BlockKind { Chapter, Section, SubHeading, Paragraph, Bullet, Numbered, Note, Code, Table, Picture };

struct Block {
  BlockKind kind = BlockKind::Paragraph;
  Inline text;                            // headings, paragraphs, items, notes, a picture's caption
  std::string marker;                     // a numbered item's number as written ("3.")
  std::vector<std::string> lines;         // fixed-width text, line by line
  std::vector<std::vector<Inline>> rows;  // a table; rows[0] is its heading row
  std::string picture;                    // a picture's file, relative to the source folder
  std::string window;                     // the window class the block's texts belong to, or empty
  std::string file;                       // where the block begins, for messages
  int line = 0;
};

struct GuideSource {
  std::vector<std::string> titleLines;  // the title page; the first is the title
  std::vector<Block> blocks;
};

// One chapter file's text. Raises GuideError naming fileName and the line for
// markup that is not closed or that this format does not have.
GuideSource ParseGuideText(std::string_view text, const std::string& fileName);

// The inline markup of one line: **bold**, `fixed`, [[button]], {{program text}},
// and "\" before one of * ` [ ] { } | \ for the character itself.
Inline ParseInline(std::string_view text, const std::string& where);

// Every "NN-name.md" of the folder (two digits, "-"), in name order, as one
// guide. Raises GuideError when the folder holds none or a file is unreadable.
GuideSource ReadGuideFolder(const std::string& folder);

// The text of the runs joined, as a reader sees it (program texts without
// their quotes).
std::string PlainText(const Inline& runs);

// A button caption or program text of the guide, with the window it belongs to.
struct ProgramWord {
  RunStyle style = RunStyle::Button;
  std::string text;
  std::string window;
  std::string file;
  int line = 0;
};
std::vector<ProgramWord> ProgramWordsOf(const GuideSource& guide);

}  // namespace help_guide
