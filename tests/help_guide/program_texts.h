// The texts the program can show, read from its sources: every string literal
// of the window, engine, platform and report sources, joined as the compiler joins adjacent
// literals, with line breaks read as blanks. The guide's button captions and
// program texts are held against these.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "help_guide/guide_source.h"
#include "support/codepage.h"

namespace program_texts {

// ASCII only. A prefix letter or quote directly after such a character belongs to a longer token,
// such as the L ending QStringLiteral.
inline bool IdentifierCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// EncodeUtf8 returns how many bytes it wrote into the four-byte buffer, and only that many are
// appended.
inline void AppendUtf8(std::string& out, unsigned long code) {
  char bytes[4];
  out.append(bytes, support::EncodeUtf8(bytes, static_cast<std::uint32_t>(code)));
}

// Scans C++ source byte by byte, skipping blanks, comments, preprocessor lines and character
// literals, and decoding each string literal's escapes as the compiler would.
class Lexer {
 public:
  explicit Lexer(std::string_view source) : s_(source) {}

  std::vector<std::string> Literals() {
    std::vector<std::string> literals;
    // True while only blanks or comments have followed the last literal, so the next literal is
    // appended to it: "a" "b" gives "ab".
    bool joining = false;
    while (i_ < s_.size()) {
      if (SkipBlankOrComment()) continue;
      const char c = s_[i_];
      // Directive lines are dropped whole so include paths are not read as texts; they also end a
      // join.
      if (c == '#' && AtLineStart()) {
        SkipLine();
        joining = false;
        continue;
      }
      std::string literal;
      if (StringLiteral(literal)) {
        if (joining) {
          literals.back() += literal;
        } else {
          literals.push_back(literal);
        }
        joining = true;
        continue;
      }
      // Any other token ends a join, e.g. the comma in Show("x", "y") keeps two literals.
      joining = false;
      // A quote after a digit is a digit separator as in 1'000, not a character literal; skipping
      // it as a literal would swallow the code that follows.
      if (c == '\'' && !(i_ > 0 && s_[i_ - 1] >= '0' && s_[i_ - 1] <= '9')) {
        SkipCharacterLiteral();
        continue;
      }
      ++i_;
    }
    return literals;
  }

 private:
  // Looks back over blanks and tabs only; a # with any other character before it on its line is no
  // directive.
  bool AtLineStart() const {
    for (std::size_t j = i_; j > 0; --j) {
      const char p = s_[j - 1];
      if (p == '\n') return true;
      if (p != ' ' && p != '\t') return false;
    }
    return true;
  }

  void SkipLine() {
    // A directive goes on over lines that end in a backslash.
    while (i_ < s_.size() && s_[i_] != '\n') {
      // Steps over the backslash so the newline after it does not end the loop.
      if (s_[i_] == '\\' && i_ + 1 < s_.size() && s_[i_ + 1] == '\n') ++i_;
      ++i_;
    }
  }

  bool SkipBlankOrComment() {
    const char c = s_[i_];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++i_;
      return true;
    }
    if (s_.substr(i_, 2) == "//") {
      while (i_ < s_.size() && s_[i_] != '\n') ++i_;
      return true;
    }
    if (s_.substr(i_, 2) == "/*") {
      // An unclosed block comment runs to the end of the source.
      const std::size_t end = s_.find("*/", i_ + 2);
      i_ = end == std::string_view::npos ? s_.size() : end + 2;
      return true;
    }
    return false;
  }

  // Skips from the opening quote to the closing one, stepping two bytes over each escape so an
  // escaped quote does not end it early, and stops past the closing quote.
  void SkipCharacterLiteral() {
    ++i_;
    while (i_ < s_.size() && s_[i_] != '\'') i_ += s_[i_] == '\\' ? 2 : 1;
    ++i_;
  }

  // A literal with its prefix (u8, u, U, L, R...) starting at i_.
  bool StringLiteral(std::string& out) {
    // Returns false with i_ unchanged when no literal starts at i_; on success i_ ends past the
    // closing quote.
    std::size_t j = i_;
    if (j > 0 && IdentifierCharacter(s_[j - 1])) return false;
    while (j < s_.size() && j - i_ < 3 && (s_[j] == 'u' || s_[j] == '8' || s_[j] == 'U' || s_[j] == 'L')) ++j;
    bool raw = false;
    if (j < s_.size() && s_[j] == 'R') {
      raw = true;
      ++j;
    }
    if (j >= s_.size() || s_[j] != '"') return false;
    ++j;
    if (raw) {
      const std::size_t open = s_.find('(', j);
      if (open == std::string_view::npos) return false;
      // The raw delimiter is whatever lies between the quote and the opening parenthesis, so
      // R"x(a)"b)x" ends only at )x followed by a quote, giving a)"b.
      const std::string close = ")" + std::string(s_.substr(j, open - j)) + "\"";
      const std::size_t end = s_.find(close, open + 1);
      if (end == std::string_view::npos) return false;
      // Raw text is kept as written, with no escape decoding.
      out = std::string(s_.substr(open + 1, end - open - 1));
      i_ = end + close.size();
      return true;
    }
    while (j < s_.size() && s_[j] != '"') {
      // A backslash as the very last byte is copied as it stands.
      if (s_[j] != '\\' || j + 1 >= s_.size()) {
        out += s_[j++];
        continue;
      }
      const char e = s_[j + 1];
      j += 2;
      switch (e) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        // Reads every hex digit that follows and keeps the low byte, e.g. \x41 gives A.
        case 'x': {
          unsigned long value = 0;
          while (j < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[j])))
            value = value * 16 + static_cast<unsigned long>(std::stoi(std::string(1, s_[j++]), nullptr, 16));
          out += static_cast<char>(value & 0xFF);
          break;
        }
        case 'u':
        case 'U': {
          const std::size_t digits = e == 'u' ? 4 : 8;
          AppendUtf8(out, std::stoul(std::string(s_.substr(j, digits)), nullptr, 16));
          j += digits;
          break;
        }
        default:
          // Takes up to three octal digits, e.g. \101 is 65, the letter A.
          if (e >= '0' && e <= '7') {
            unsigned long value = static_cast<unsigned long>(e - '0');
            for (int k = 0; k < 2 && j < s_.size() && s_[j] >= '0' && s_[j] <= '7'; ++k)
              value = value * 8 + static_cast<unsigned long>(s_[j++] - '0');
            out += static_cast<char>(value & 0xFF);
          } else {
            out += e;  // \" \' \\ \?
          }
      }
    }
    // Steps past the closing quote; an unclosed literal takes the rest of the source.
    i_ = j + 1;
    return true;
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

inline std::vector<std::string> StringLiterals(std::string_view source) { return Lexer(source).Literals(); }

// Line breaks and tabs as blanks, runs of blanks as one, none at the ends.
inline std::string Normalized(std::string_view text) {
  // e.g. "a\r\n  b " becomes "a b".
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\r' || c == '\n' || c == '\t';
    if (blank) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

inline std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty string and so adds no literals.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct ProgramSources {
  std::set<std::string> literals;       // normalized
  std::set<std::string> windowClasses;  // classes declared in src/ui
};

// Reads every .h and .cpp under the five folders. Window classes come only from headers in src/ui,
// as every name after the word class, so forward declarations and classes named in comments count
// too.
inline ProgramSources ReadProgramSources(const std::filesystem::path& sourceRoot) {
  ProgramSources sources;
  const std::regex declared(R"(\bclass\s+(\w+)\b)");
  for (const char* folder : {"src/ui", "src/core", "src/platform", "src/report", "src/store"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceRoot / folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".h" && extension != ".cpp") continue;
      const std::string text = ReadWhole(entry.path());
      for (const std::string& literal : StringLiterals(text)) sources.literals.insert(Normalized(literal));
      if (std::string(folder) != "src/ui" || extension != ".h") continue;
      for (std::sregex_iterator it(text.begin(), text.end(), declared), end; it != end; ++it)
        sources.windowClasses.insert((*it)[1]);
    }
  }
  return sources;
}

// The pieces of a program text the program writes as they stand: "…" marks
// what it fills in.
inline std::vector<std::string> FixedPieces(const std::string& text) {
  std::vector<std::string> pieces;
  const std::string ellipsis = "\u2026";
  std::size_t start = 0;
  // start can reach text.size() after a closing ellipsis; the last piece is then empty and
  // dropped. E.g. "a … b" gives "a" and "b".
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(ellipsis, start), text.size());
    const std::string piece = Normalized(text.substr(start, end - start));
    if (!piece.empty()) pieces.push_back(piece);
    if (end == text.size()) break;
    start = end + ellipsis.size();
  }
  return pieces;
}

// What the guide names that the program does not have: a button caption
// that is no literal of its own, a piece of a program text found in no
// literal. Words of windows not in the sources yet are left out (and counted
// in `unchecked`).
inline std::vector<std::string> Missing(const std::vector<help_guide::ProgramWord>& words,
                                        const ProgramSources& sources, int& unchecked) {
  std::vector<std::string> missing;
  unchecked = 0;
  for (const help_guide::ProgramWord& word : words) {
    // A word whose window has no class in src/ui is counted but not checked; a word outside any
    // window is always checked.
    if (!word.window.empty() && !sources.windowClasses.count(word.window)) {
      ++unchecked;
      continue;
    }
    const std::string where = word.file + ":" + std::to_string(word.line) + ": ";
    if (word.style == help_guide::RunStyle::Button) {
      // A caption must equal a whole normalized literal, so a caption found only inside a longer
      // literal still counts as missing.
      if (!sources.literals.count(Normalized(word.text))) missing.push_back(where + "[[" + word.text + "]]");
      continue;
    }
    for (const std::string& piece : FixedPieces(word.text)) {
      bool found = false;
      // A program-text piece only has to appear somewhere inside one literal, found by scanning
      // every literal for each piece.
      for (const std::string& literal : sources.literals) {
        if (literal.find(piece) != std::string::npos) {
          found = true;
          break;
        }
      }
      // One entry per missing piece, quoting that piece, so one text can give several entries.
      if (!found) missing.push_back(where + "{{" + word.text + "}}: \"" + piece + "\"");
    }
  }
  return missing;
}

}  // namespace program_texts
