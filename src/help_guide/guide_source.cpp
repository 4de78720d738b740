/*
 * Reads the guide's chapter files into blocks. ReadGuideFolder picks the NN-name.md files, sorts
 * them and parses each one separately, then appends their title lines and blocks in file order.
 * Parser walks one file line by line. It keeps at most one open multi-line block (paragraph, item,
 * note or table) plus a separate fixed-width block. Flush closes the open block when a blank line
 * or a different kind of line arrives. ParseInline splits block text into styled runs, and
 * ProgramWordsOf gathers the button and program-text runs with their window for checking.
 */
#include "help_guide/guide_source.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "support/text.h"

namespace help_guide {

namespace fs = std::filesystem;

namespace {

using support::TrimBlanks;

// substr clamps to the text, so text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string Where(const std::string& file, int line) { return file + ":" + std::to_string(line); }

// These are the characters ParseInline treats as marks, plus "|" for table cells and the backslash
// itself.
bool IsEscapable(char c) {
  return c == '*' || c == '`' || c == '[' || c == ']' || c == '{' || c == '}' || c == '|' || c == '\\';
}

// "<!-- pencere: TFHesapla -->" gives "TFHesapla"; "<!-- pencere: -->" an
// empty name; any other comment nothing.
std::optional<std::string> WindowDirective(std::string_view line) {
  // A comment needs at least the 4 opening and 3 closing characters, so "<!-->" is not one. The
  // key must follow the opening directly once blanks are trimmed. For example, "<!-- pencere: X
  // -->" gives the inside "pencere: X", then "X".
  if (!StartsWith(line, "<!--") || line.size() < 7 || line.substr(line.size() - 3) != "-->") return std::nullopt;
  std::string_view inside = TrimBlanks(line.substr(4, line.size() - 7));
  constexpr std::string_view kKey = "pencere:";
  if (!StartsWith(inside, kKey)) return std::nullopt;
  return std::string(TrimBlanks(inside.substr(kKey.size())));
}

// "12. text" gives the marker "12." and the text.
std::optional<std::pair<std::string, std::string_view>> NumberedItem(std::string_view line) {
  std::size_t digits = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
  // This needs at least one digit, a dot, a blank and something after the blank. The line arrives
  // trimmed, so "3." alone is not an item. "3. x" gives "3." and "x", while "12.5 kg" fails
  // because no blank follows the dot.
  if (digits == 0 || digits + 1 >= line.size() || line[digits] != '.' || line[digits + 1] != ' ') return std::nullopt;
  return std::make_pair(std::string(line.substr(0, digits + 1)), TrimBlanks(line.substr(digits + 2)));
}

// Cells of a table line "| a | b |"; "\|" stays a character of its cell.
std::vector<std::string> TableCells(std::string_view line) {
  // The outer pipes are dropped, but a trailing "\|" keeps its pipe as a character. Inside a cell,
  // "\|" is copied with its backslash so ParseInline later yields a plain "|". For example, "| a |
  // b\|c |" gives the cells "a" and "b\|c". A line with no pipes gives one cell.
  std::vector<std::string> cells;
  std::string cell;
  std::string_view body = TrimBlanks(line);
  if (!body.empty() && body.front() == '|') body.remove_prefix(1);
  if (!body.empty() && body.back() == '|' && !(body.size() >= 2 && body[body.size() - 2] == '\\'))
    body.remove_suffix(1);
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\\' && i + 1 < body.size() && body[i + 1] == '|') {
      cell += "\\|";
      ++i;
    } else if (body[i] == '|') {
      cells.emplace_back(TrimBlanks(cell));
      cell.clear();
    } else {
      cell += body[i];
    }
  }
  cells.emplace_back(TrimBlanks(cell));
  return cells;
}

bool IsTableRule(const std::vector<std::string>& cells) {
  for (const std::string& cell : cells) {
    // Every cell must be non-empty and made only of '-' and ':'. So "|---|:-:|" passes and "|
    // |---|" fails.
    if (cell.empty() || cell.find_first_not_of("-:") != std::string::npos) return false;
  }
  return true;
}

class Parser {
 public:
  explicit Parser(const std::string& file) : file_(file) {}

  // Lines are split on '\n' and numbered from 1. A text ending in '\n' yields a final empty line,
  // which only flushes. Fixed-width text still open at the end is reported at its opening line.
  // Otherwise the last open block is flushed before returning.
  GuideSource Parse(std::string_view text) {
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      ++number;
      Line(text.substr(start, end - start), number);
      if (end == text.size()) break;
      start = end + 1;
    }
    if (inCode_) throw GuideError(Where(file_, codeLine_) + ": fixed-width text is not closed with ```");
    Flush();
    return std::move(guide_);
  }

 private:
  // Which multi-line block is gathering: text in pending_, or rows in block_ for a table.
  enum class Open { None, Paragraph, Item, Note, Table };

  void Line(std::string_view raw, int number) {
    // Dropping '\r' makes CRLF files behave like LF. raw keeps its leading blanks for fixed-width
    // text and for the indentation test.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view line = TrimBlanks(raw);
    // Inside fixed-width text, every line but the closing fence is kept untrimmed. Markup, blank
    // lines and comments there are therefore literal.
    if (inCode_) {
      if (line == "```") {
        inCode_ = false;
        guide_.blocks.push_back(std::move(code_));
        code_ = Block{};
      } else {
        code_.lines.emplace_back(raw);
      }
      return;
    }
    if (line.empty()) {
      Flush();
      return;
    }
    if (line == "```") {
      Flush();
      inCode_ = true;
      codeLine_ = number;
      code_ = NewBlock(BlockKind::Code, number);
      return;
    }
    if (auto window = WindowDirective(line)) {
      Flush();
      // The name applies to every block started after this, until the next directive. An empty
      // name clears it, and blocks already open keep the window they started with.
      window_ = *window;
      return;
    }
    if (StartsWith(line, "<!--")) {
      // Any other comment must open and close on one line, and it is dropped.
      if (line.size() < 7 || line.substr(line.size() - 3) != "-->")
        throw GuideError(Where(file_, number) + ": a comment must end on its own line with -->");
      return;
    }
    if (StartsWith(line, "% ")) {
      // Title lines are accepted only before any block is stored or open. Each file gets its own
      // Parser, so every chapter file may start with some.
      if (!guide_.blocks.empty() || open_ != Open::None)
        throw GuideError(Where(file_, number) + ": title lines come before the first heading");
      guide_.titleLines.emplace_back(TrimBlanks(line.substr(2)));
      return;
    }
    // A line is indented when its trimmed form is shorter and it starts with a blank or tab. Only
    // an open list item takes an indented line as a continuation; elsewhere indentation changes
    // nothing.
    const bool indented = raw.size() > line.size() && (raw.front() == ' ' || raw.front() == '\t');
    if (open_ == Open::Item && indented) {
      pending_ += ' ';
      pending_ += line;
      return;
    }
    if (StartsWith(line, "#")) {
      Flush();
      std::size_t level = 0;
      while (level < line.size() && line[level] == '#') ++level;
      // Leading '#' characters are counted. Four or more, a lone "#", or no blank after them is
      // rejected. For example, "## Setup" has level 2 and becomes a Section.
      if (level > 3 || level >= line.size() || line[level] != ' ')
        throw GuideError(Where(file_, number) + ": a heading is #, ## or ### and a blank");
      Block block = NewBlock(level == 1   ? BlockKind::Chapter
                             : level == 2 ? BlockKind::Section
                                          : BlockKind::SubHeading,
                             number);
      block.text = ParseInline(TrimBlanks(line.substr(level)), Where(file_, number));
      guide_.blocks.push_back(std::move(block));
      return;
    }
    if (StartsWith(line, "![")) {
      Flush();
      const std::size_t close = line.find("](");
      // The caption lies between "![" and the first "](", and the file between that and the final
      // ')'. For example, "![Main](main.png)" has close 3, so substr(7, 8) gives "main.png". The
      // caption may be empty, but the file may not.
      if (close == std::string_view::npos || line.back() != ')')
        throw GuideError(Where(file_, number) + ": a picture is ![caption](file)");
      Block block = NewBlock(BlockKind::Picture, number);
      block.text = ParseInline(line.substr(2, close - 2), Where(file_, number));
      block.picture = std::string(line.substr(close + 2, line.size() - close - 3));
      if (block.picture.empty()) throw GuideError(Where(file_, number) + ": the picture has no file");
      guide_.blocks.push_back(std::move(block));
      return;
    }
    if (StartsWith(line, "- ")) {
      // Each bullet line starts a new block, even right after another item. An item continues only
      // on indented lines or plain unindented text.
      Flush();
      Start(Open::Item, BlockKind::Bullet, number);
      pending_ = TrimBlanks(line.substr(2));
      return;
    }
    if (auto numbered = NumberedItem(line)) {
      Flush();
      Start(Open::Item, BlockKind::Numbered, number);
      // The marker is kept as written; numbers are not checked for sequence.
      block_.marker = numbered->first;
      pending_ = numbered->second;
      return;
    }
    // Consecutive '>' lines join into one note with a blank between their trimmed texts.
    if (line.front() == '>') {
      if (open_ != Open::Note) {
        Flush();
        Start(Open::Note, BlockKind::Note, number);
      } else {
        pending_ += ' ';
      }
      pending_ += TrimBlanks(line.substr(1));
      return;
    }
    if (line.front() == '|') {
      TableLine(line, number);
      return;
    }
    // Plain text straight after a table or note is an error. After a paragraph or an item, it
    // joins the open block with one blank.
    if (open_ == Open::Table || open_ == Open::Note)
      throw GuideError(Where(file_, number) + ": an empty line must end a table or a note before other text");
    if (open_ == Open::None) {
      Start(Open::Paragraph, BlockKind::Paragraph, number);
    } else {
      pending_ += ' ';
    }
    pending_ += line;
  }

  // The first line fixes the column count and becomes rows[0]. The second line must be the rule
  // row and is not stored. Each later line must have the same count. For example, a heading,
  // "|---|---|" and two rows give three rows and tableLines_ 4.
  void TableLine(std::string_view line, int number) {
    std::vector<std::string> cells = TableCells(line);
    if (open_ != Open::Table) {
      Flush();
      Start(Open::Table, BlockKind::Table, number);
      tableColumns_ = cells.size();
    } else if (cells.size() != tableColumns_) {
      throw GuideError(Where(file_, number) + ": this row has " + std::to_string(cells.size()) + " cells, the table " +
                       std::to_string(tableColumns_));
    }
    ++tableLines_;
    if (tableLines_ == 2) {
      if (!IsTableRule(cells)) throw GuideError(Where(file_, number) + ": the second line of a table is |---|---|");
      return;
    }
    std::vector<Inline> row;
    for (const std::string& cell : cells) row.push_back(ParseInline(cell, Where(file_, number)));
    block_.rows.push_back(std::move(row));
  }

  // The block takes the current window_, so a directive affects only blocks started after it.
  Block NewBlock(BlockKind kind, int number) const {
    Block block;
    block.kind = kind;
    block.window = window_;
    block.file = file_;
    block.line = number;
    return block;
  }

  // tableLines_ is reset for every kind. The column count is set only by TableLine.
  void Start(Open open, BlockKind kind, int number) {
    open_ = open;
    block_ = NewBlock(kind, number);
    pending_.clear();
    tableLines_ = 0;
  }

  // A table needs at least three lines: heading, rule and one row. Other blocks have their
  // gathered text parsed only here. An inline markup error therefore names the block's first line,
  // not the line that holds the mark.
  void Flush() {
    if (open_ == Open::None) return;
    if (open_ == Open::Table) {
      if (tableLines_ < 3) throw GuideError(Where(file_, block_.line) + ": a table needs a heading, |---| and a row");
    } else {
      block_.text = ParseInline(pending_, Where(file_, block_.line));
    }
    guide_.blocks.push_back(std::move(block_));
    block_ = Block{};
    open_ = Open::None;
    pending_.clear();
  }

  std::string file_;
  GuideSource guide_;
  std::string window_;
  Open open_ = Open::None;
  Block block_;
  std::string pending_;
  std::size_t tableColumns_ = 0;
  int tableLines_ = 0;
  bool inCode_ = false;
  // This is the opening fence's line, used when the fixed-width text is never closed.
  int codeLine_ = 0;
  // This is kept apart from block_ because fixed-width text collects lines, not inline text, and
  // Flush never touches it.
  Block code_;
};

}  // namespace

// Characters are scanned left to right and plain text is gathered until a mark opens. Each mark
// searches forward for its closer and becomes one run, so marks do not nest. For example, "Press
// [[OK]] now" gives Plain "Press ", Button "OK" and Plain " now".
Inline ParseInline(std::string_view text, const std::string& where) {
  Inline runs;
  std::string plain;
  auto flushPlain = [&] {
    if (!plain.empty()) runs.push_back({RunStyle::Plain, std::move(plain)});
    plain.clear();
  };
  // Where the mark closes; an escaped character never closes it, except in
  // fixed-width text, where a backslash is a character like any other.
  auto closed = [&](std::size_t from, std::string_view close, const char* what, bool escapes = true) {
    for (std::size_t j = from; j < text.size(); ++j) {
      if (escapes && text[j] == '\\' && j + 1 < text.size() && IsEscapable(text[j + 1])) {
        ++j;
      } else if (text.substr(j, close.size()) == close) {
        return j;
      }
    }
    throw GuideError(where + ": " + what + " is not closed with " + std::string(close));
  };
  // Escapes are removed inside bold, button and program runs. Fixed-width runs keep their text
  // exactly as written.
  auto unescaped = [&](std::string_view inner) {
    std::string out;
    for (std::size_t i = 0; i < inner.size(); ++i) {
      if (inner[i] == '\\' && i + 1 < inner.size() && IsEscapable(inner[i + 1])) ++i;
      out += inner[i];
    }
    return out;
  };
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size() && IsEscapable(text[i + 1])) {
      plain += text[i + 1];
      i += 2;
    } else if (StartsWith(text.substr(i), "**")) {
      const std::size_t end = closed(i + 2, "**", "bold text");
      flushPlain();
      runs.push_back({RunStyle::Bold, unescaped(text.substr(i + 2, end - i - 2))});
      i = end + 2;
    } else if (c == '`') {
      // A backslash does not escape here: "`a\`" closes at its second backtick with the text "a\".
      const std::size_t end = closed(i + 1, "`", "fixed-width text", false);
      flushPlain();
      runs.push_back({RunStyle::Mono, std::string(text.substr(i + 1, end - i - 1))});
      i = end + 1;
    } else if (StartsWith(text.substr(i), "[[")) {
      const std::size_t end = closed(i + 2, "]]", "a button");
      flushPlain();
      runs.push_back({RunStyle::Button, unescaped(text.substr(i + 2, end - i - 2))});
      i = end + 2;
    } else if (StartsWith(text.substr(i), "{{")) {
      const std::size_t end = closed(i + 2, "}}", "a program text");
      flushPlain();
      runs.push_back({RunStyle::ProgramText, unescaped(text.substr(i + 2, end - i - 2))});
      i = end + 2;
    } else if (c == '*' || StartsWith(text.substr(i), "]]") || StartsWith(text.substr(i), "}}")) {
      // A lone mark is a typing slip that would print as it stands.
      throw GuideError(where + ": a stray " + std::string(1, c) + " (write \\" + std::string(1, c) +
                       " for the character)");
    } else {
      plain += c;
      ++i;
    }
  }
  flushPlain();
  // Plain runs are never empty because flushPlain skips empty text. Marked runs such as "****" or
  // "[[]]" are rejected here.
  for (const Run& run : runs) {
    if (run.style != RunStyle::Plain && run.text.empty()) throw GuideError(where + ": empty markup");
  }
  return runs;
}

GuideSource ParseGuideText(std::string_view text, const std::string& fileName) { return Parser(fileName).Parse(text); }

GuideSource ReadGuideFolder(const std::string& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  // The error_code forms end the loop on a missing folder or a failed step, and the error is
  // reported as a GuideError. A name must be longer than 6 characters, start with two digits and
  // '-', and end in ".md". So "01-a.md" counts and "01-.md" does not.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > 6 && name[0] >= '0' && name[0] <= '9' && name[1] >= '0' && name[1] <= '9' && name[2] == '-' &&
        name.substr(name.size() - 3) == ".md")
      files.push_back(it->path());
  }
  if (ec) throw GuideError(folder + ": " + ec.message());
  if (files.empty()) throw GuideError(folder + ": no chapter files (NN-name.md)");
  // The sort is by full path. Two-digit prefixes make this the chapter order, so "02-" comes
  // before "10-".
  std::sort(files.begin(), files.end());
  GuideSource guide;
  for (const fs::path& path : files) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw GuideError(path.string() + ": cannot be read");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each file is parsed on its own, so line numbers restart and a window directive ends with its
    // file.
    GuideSource part = ParseGuideText(text, path.filename().string());
    guide.titleLines.insert(guide.titleLines.end(), part.titleLines.begin(), part.titleLines.end());
    for (Block& block : part.blocks) guide.blocks.push_back(std::move(block));
  }
  return guide;
}

// Program texts are joined without the quotes that the line breaker puts around them.
std::string PlainText(const Inline& runs) {
  std::string text;
  for (const Run& run : runs) text += run.text;
  return text;
}

// Collects from block text and from every table cell, in block order, tagging each word with its
// block's window, file and first line.
std::vector<ProgramWord> ProgramWordsOf(const GuideSource& guide) {
  std::vector<ProgramWord> words;
  auto collect = [&](const Inline& runs, const Block& block) {
    for (const Run& run : runs) {
      if (run.style == RunStyle::Button || run.style == RunStyle::ProgramText)
        words.push_back({run.style, run.text, block.window, block.file, block.line});
    }
  };
  for (const Block& block : guide.blocks) {
    collect(block.text, block);
    for (const auto& row : block.rows) {
      for (const Inline& cell : row) collect(cell, block);
    }
  }
  return words;
}

}  // namespace help_guide
