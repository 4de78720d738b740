// The outside programs that judge our PDF files: qpdf checks the structure, pdftoppm (poppler)
// and mutool (MuPDF) draw every page, pdffonts lists the fonts, pdftotext reads the text back.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/test_folder.h"

namespace referees {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs a program with its arguments (no shell), capturing what it prints.
inline ToolRun Run(const std::vector<std::string>& argv) {
  test_folder::TempFolder folder("borvek-tool");
  const std::string outPath = folder / "out", errPath = folder / "err";
  ToolRun run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadWhole(outPath);
  run.err = ReadWhole(errPath);
  return run;
}

// What the referees say against a file; empty when all are content.
inline std::vector<std::string> Complaints(const std::string& pdfPath) {
  std::vector<std::string> complaints;
  test_folder::TempFolder pages("borvek-pages");
  const ToolRun qpdf = Run({"qpdf", "--check", pdfPath});
  if (qpdf.status != 0 || !qpdf.err.empty() ||
      qpdf.out.find("No syntax or stream encoding errors found") == std::string::npos ||
      qpdf.out.find("WARNING") != std::string::npos)
    complaints.push_back("qpdf: " + qpdf.out + qpdf.err);
  const ToolRun poppler = Run({"pdftoppm", "-r", "36", "-png", pdfPath, pages / "poppler"});
  if (poppler.status != 0 || !poppler.err.empty()) complaints.push_back("pdftoppm: " + poppler.err);
  // -N: no colour management (Debian's MuPDF says it lacks ICC support otherwise).
  const ToolRun mupdf = Run({"mutool", "draw", "-q", "-N", "-r", "36", "-o", pages / "mupdf%d.png", pdfPath});
  if (mupdf.status != 0 || !mupdf.err.empty()) complaints.push_back("mutool: " + mupdf.err);
  return complaints;
}

// Writes a file made in memory to disk and lets the referees judge it as a test failure.
inline void ExpectAccepted(const std::string& fileBytes) {
  test_folder::TempFolder folder("borvek-judged");
  const std::string path = folder / "judged.pdf";
  test_folder::WriteFile(path, fileBytes);
  for (const std::string& complaint : Complaints(path)) ADD_FAILURE() << complaint;
}

struct FontLine {
  std::string name;
  std::string type;
  bool embedded = false;
  bool subset = false;
  bool unicode = false;
};

// pdffonts' table, one entry per font.
inline std::vector<FontLine> Fonts(const std::string& pdfPath) {
  std::vector<FontLine> fonts;
  std::istringstream lines(Run({"pdffonts", pdfPath}).out);
  std::string line;
  int row = 0;
  while (std::getline(lines, line)) {
    if (++row <= 2 || line.size() < 80) continue;
    FontLine f;
    std::istringstream first(line.substr(0, 37));
    first >> f.name;
    f.type = line.substr(37, 17);
    while (!f.type.empty() && f.type.back() == ' ') f.type.pop_back();
    std::istringstream flags(line.substr(72));
    std::string emb, sub, uni;
    flags >> emb >> sub >> uni;
    f.embedded = emb == "yes";
    f.subset = sub == "yes";
    f.unicode = uni == "yes";
    fonts.push_back(f);
  }
  return fonts;
}

// The file rewritten by qpdf with every stream decoded and no object streams, to read its objects.
inline std::string Uncompressed(const std::string& pdfPath) {
  test_folder::TempFolder folder("borvek-qdf");
  const std::string out = folder / "qdf.pdf";
  Run({"qpdf", "--qdf", "--object-streams=disable", pdfPath, out});
  return ReadWhole(out);
}

inline std::string Text(const std::string& pdfPath) { return Run({"pdftotext", "-enc", "UTF-8", pdfPath, "-"}).out; }

}  // namespace referees
