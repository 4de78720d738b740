// The program reads a workbook in a reader program of its own, never in its
// own memory: the libraries under the reader parse whatever the clerk found in
// the working folder, and a damaged file may make one of them read outside its
// buffers, crash, or unfold a few kilobytes into gigabytes. The reader runs
// with an address-space limit and a time limit, and sends the text grid back
// over a pipe in a small format of ours whose every count and length the
// program checks before it believes it. A crash, a limit or a timeout becomes
// a Turkish reason naming the file, and the program goes on.
//
// The reader program ("borvek2000-sheet-reader") lies beside the program; it
// takes the limits and the path, reads with ReadSpreadsheetFile and writes
// the answer to descriptor 3.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/spreadsheet_reader.h"

namespace platform {

inline constexpr const char* kSpreadsheetReaderProgramName = "borvek2000-sheet-reader";
// Where the reader writes its answer.
inline constexpr int kSpreadsheetAnswerDescriptor = 3;

struct SpreadsheetReaderLimits {
  // The reader's address space: far above what the largest file its own
  // bounds let through needs, far below what would crowd the computer.
  std::size_t memoryMegabytes = 2048;
  // A real export reads in well under a second.
  int seconds = 60;
};

// The reader program in folder, when there is one.
std::optional<std::string> SpreadsheetReaderProgramIn(const std::string& folder);
// The reader beside the running program, else the one this build made (the
// tests' case, whose programs lie elsewhere in the build tree); empty when
// neither is there.
std::string SpreadsheetReaderProgram();

// Runs program on path under limits and answers what it read, or why not.
SpreadsheetRead ReadSpreadsheetInReader(const std::string& program, const std::string& path,
                                        const SpreadsheetReaderLimits& limits);

// What the program's windows use: each read in a reader program of its own.
class FileSpreadsheetReader final : public SpreadsheetReader {
 public:
  FileSpreadsheetReader();
  FileSpreadsheetReader(std::string program, SpreadsheetReaderLimits limits);
  SpreadsheetRead Read(const std::string& path) override;

 private:
  std::string program_;
  SpreadsheetReaderLimits limits_;
};

// The answer on the pipe, as the reader writes it in pieces to sink (which
// answers false when it can take no more).
bool WriteSpreadsheetAnswer(const SpreadsheetRead& read, const std::function<bool(std::string_view)>& sink);
// The answer read back; nullopt when any count, length, place or limit does
// not hold, or bytes are missing or left over.
std::optional<SpreadsheetRead> ReadSpreadsheetAnswer(std::string_view bytes);

// The same, read as it comes off the pipe: each piece goes straight into the
// grid, so the program never holds the whole answer beside the grid made of
// it (a workbook at the reader's bounds would take twice the room).
class SpreadsheetAnswerReader {
 public:
  // Takes the next bytes; false once they cannot be part of an answer.
  bool Take(std::string_view bytes);
  // The answer, when exactly one whole answer was taken.
  std::optional<SpreadsheetRead> Finish();

 private:
  enum class Step { Head, Count, ReasonLength, ReasonText, CellHead, CellText, Tail, Done, Refused };
  std::size_t Needed() const;
  Step Next(std::string_view piece);

  Step step_ = Step::Head;
  std::string pending_;  // the start of a piece that has not come whole yet
  std::uint32_t cellsLeft_ = 0;
  std::uint32_t length_ = 0;  // of the reason or the cell's text to come
  int row_ = 0;
  int column_ = 0;
  SpreadsheetRead read_;
};
// No answer within the limits is longer.
std::size_t SpreadsheetAnswerLimit();

// The reader program's own work: its arguments, the limits set on itself,
// the read and the answer. Answers the program's exit status.
int RunSpreadsheetReaderProgram(int argc, char** argv);

}  // namespace platform
