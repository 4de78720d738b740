// Plain-text printouts of lists: the lines go to the default printer in a
// fixed-width font ("Liberation Mono", metric-compatible with "Courier New")
// at 10 points, one line per text line, new pages as needed. Every list
// printout of the program goes through the current TextPrinter, so tests can
// print into a PDF file instead.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class TextPrinter {
 public:
  virtual ~TextPrinter() = default;
  // Prints the lines (UTF-8) as one document; false when nothing was printed
  // (the reason has already been shown to the clerk).
  virtual bool PrintLines(const std::vector<std::string>& lines, const std::string& documentName) = 0;
};

// The system's default printer; with no printer at all it says so in Turkish.
class DefaultPrinterTextPrinter : public TextPrinter {
 public:
  bool PrintLines(const std::vector<std::string>& lines, const std::string& documentName) override;
};

// Writes the same page layout into a PDF file.
class PdfFileTextPrinter : public TextPrinter {
 public:
  explicit PdfFileTextPrinter(std::string path) : path_(std::move(path)) {}
  bool PrintLines(const std::vector<std::string>& lines, const std::string& documentName) override;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The message shown when the computer has no printer.
extern const char* const kNoPrinterMessage;
// The message shown when a printer did not take the pages.
std::string PrinterFailedMessage(const std::string& printerName);

// Installs the process-wide printer and returns the previous one; nullptr puts
// back the default printer.
std::shared_ptr<TextPrinter> SetTextPrinter(std::shared_ptr<TextPrinter> printer);
TextPrinter& CurrentTextPrinter();

}  // namespace platform
