// The buffered writer every byte of a PDF file goes through: numbers, strings, names and hex
// without temporary strings and without the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pdf/pdf.h"
#include "support/streams.h"

namespace pdf {

class TPdfWrite {
 public:
  TPdfWrite(TPdfDocument* document, support::TStream& destination);
  TPdfWrite(const TPdfWrite&) = delete;
  TPdfWrite& operator=(const TPdfWrite&) = delete;
  ~TPdfWrite();

  TPdfWrite& Add(char c);
  TPdfWrite& Add(std::string_view text);
  TPdfWrite& Add(const void* data, size_t length);
  TPdfWrite& AddInteger(int64_t value);
  TPdfWrite& AddIntegerWithSpace(int64_t value);
  // Decimal digits zero-padded to width (negative values as 0), then a blank.
  TPdfWrite& AddZeroPadded(int64_t value, int width);
  // Two decimals with trailing zeros cut ("12.5", "3", "-0"); no blank after.
  TPdfWrite& AddReal(double value);
  // "0 " for a magnitude under 0.01, else AddReal and a blank.
  TPdfWrite& AddRealWithSpace(double value);
  // Exactly that many decimals, then a blank.
  TPdfWrite& AddRealDecimals(double value, int decimals);
  // Red, green and blue of a colour as three reals with blanks ("1 0.5 0 ").
  TPdfWrite& AddColor(TColor color);
  // The inside of a literal string: ( ) \ escaped, control bytes by their escapes.
  TPdfWrite& AddEscaped(std::string_view bytes);
  // "/" and the name, delimiters, "#", the blank and bytes outside 0x21-0x7E as #xx.
  TPdfWrite& AddEscapedName(std::string_view name);
  TPdfWrite& AddHex4(uint32_t value);
  TPdfWrite& AddHexBytes(const uint8_t* data, size_t length);
  // "D:" + local date and time, 16 characters.
  TPdfWrite& AddDate(double dateTime);
  TPdfWrite& AddBigEndian(uint32_t value, int bytes);

  int64_t Position() const { return base_ + static_cast<int64_t>(used_); }
  void Flush();
  // Everything written through this writer since it was made.
  std::string ToString();
  support::TStream& Destination() { return *destination_; }
  TPdfDocument* Document() const { return document_; }

 private:
  void Need(size_t bytes) {
    if (used_ + bytes > sizeof buffer_) Flush();
  }

  TPdfDocument* document_;
  support::TStream* destination_;
  int64_t start_;
  int64_t base_;
  size_t used_ = 0;
  char buffer_[512];
};

// The date text the writer writes, for callers that build a text first.
std::string DateText(double dateTime);
// Reads "D:YYYYMMDDHHMMSS" back; false when the text is not exactly that.
bool ParseDateText(std::string_view text, double& dateTime);
// The current local date-time (days since 30 December 1899).
double NowLocal();

}  // namespace pdf
