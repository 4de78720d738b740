/*
 * Saves a prepared report as a PDF by replaying each recorded page into the project's PDF writer,
 * which writes the file page by page between SaveToFileDirectBegin and SaveToFile. Each page's
 * size is taken from its own record header when it has one, turned from screen pixels into points
 * with MulDiv. Every failure becomes one Turkish message that starts with the same path line.
 */
#include "report/report_pdf.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "core/files/file_routines.h"
#include "core/files/program_home.h"
#include "pdf/pdf.h"

namespace report {

// Works in 64 bits so the product cannot overflow, then rounds the magnitude: MulDiv(1123, 72, 96)
// is (80856 + 48) / 96 = 842, and MulDiv(-3, 1, 2) is -(3 + 1) / 2 = -2.
int MulDiv(int value, int numerator, int denominator) {
  // A zero denominator gives -1 instead of dividing.
  if (denominator == 0) return -1;
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = std::llabs(static_cast<long long>(denominator)) / 2;
  const bool negative = (product < 0) != (denominator < 0);
  const long long quotient = (std::llabs(product) + half) / std::llabs(static_cast<long long>(denominator));
  return static_cast<int>(negative ? -quotient : quotient);
}

bool SaveReportPdf(const PreparedReport& prepared, const std::string& path, std::string& error) {
  const std::string failed = path + " dosyası kaydedilemedi; varsa önceki dosya olduğu gibi duruyor.\r\r";
  // A failed or empty report is refused before the path is touched.
  if (!prepared.Ok() || prepared.pages.empty()) {
    error = failed + "Raporda sayfa yok.";
    return false;
  }
  if (const std::string refused = core::WorkingFileRefusal(path); !refused.empty()) {
    error = failed + refused;
    return false;
  }
  pdf::TPdfDocument document;
  // The system's own words are English; the clerk is told what it means.
  const auto saveFailed = [&] {
    // An error number from the system is put into words; otherwise the writer's own message is
    // used.
    if (const int number = document.LastErrorNumber(); number != 0) {
      error = failed + "Sebep: " + core::FolderFailureReason(std::error_code(number, std::generic_category()));
    } else {
      error = failed + document.LastError();
    }
    return false;
  };
  // Each page goes into the file as the next one is drawn: a long report never waits in memory.
  if (!document.SaveToFileDirectBegin(path)) return saveFailed();
  for (const std::vector<uint8_t>& page : prepared.pages) {
    pdf::EmfReader reader(page.data(), page.size());
    pdf::EmfRecord first;
    std::optional<pdf::EmfHeader> header;
    // A page whose first record is not a header falls back to the report's overall size.
    if (reader.Next(first) && first.type == pdf::EMR_HEADER) header = pdf::ReadHeader(first);
    const int width = header ? header->WidthPixels() : prepared.width;
    const int height = header ? header->HeightPixels() : prepared.height;
    // Pixels become points: at 96 logical pixels per inch, 1123 pixels gives 842 points.
    document.SetDefaultPageWidth(MulDiv(width, 72, document.ScreenLogPixels()));
    document.SetDefaultPageHeight(MulDiv(height, 72, document.ScreenLogPixels()));
    document.AddPage();
    const pdf::TPdfRenderReport rendered =
        document.Canvas().RenderMetaFile(page.data(), page.size(), 1, 0, 0, 1, 99, 101, 0);
    if (!rendered.Ok()) {
      error = failed + rendered.error;
      return false;
    }
  }
  // Ends the file begun above, and its failure is reported the same way.
  if (!document.SaveToFile(path)) return saveFailed();
  return true;
}

}  // namespace report
