#include "report/report_pdf.h"

#include <cstdlib>
#include <exception>
#include <optional>

#include "core/file_routines.h"
#include "pdf/emf_render.h"
#include "pdf/pdf.h"
#include "support/streams.h"

namespace report {

int MulDiv(int value, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = std::llabs(static_cast<long long>(denominator)) / 2;
  const bool negative = (product < 0) != (denominator < 0);
  const long long quotient = (std::llabs(product) + half) / std::llabs(static_cast<long long>(denominator));
  return static_cast<int>(negative ? -quotient : quotient);
}

bool SaveReportPdf(const PreparedReport& prepared, const std::string& path, std::string& error) {
  const std::string failed = path + " dosyası kaydedilemedi; varsa önceki dosya olduğu gibi duruyor.\r\r";
  if (!prepared.Ok() || prepared.pages.empty()) {
    error = failed + "Raporda sayfa yok.";
    return false;
  }
  pdf::TPdfDocument document;
  for (const std::vector<uint8_t>& page : prepared.pages) {
    pdf::EmfReader reader(page.data(), page.size());
    pdf::EmfRecord first;
    std::optional<pdf::EmfHeader> header;
    if (reader.Next(first) && first.type == pdf::EMR_HEADER) header = pdf::ReadHeader(first);
    const int width = header ? header->WidthPixels() : prepared.width;
    const int height = header ? header->HeightPixels() : prepared.height;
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
  // Written by the program's one writer of the clerk's files: the previous
  // file stays whole until the new one takes its place, with its permissions.
  support::TRawByteStringStream bytes;
  try {
    document.SaveToStream(bytes);
  } catch (const std::exception& failure) {
    error = failed + failure.what();
    return false;
  }
  if (const std::string reason = core::WriteFileThroughTemporary(path, bytes.DataString()); !reason.empty()) {
    error = failed + "Sebep: " + reason;
    return false;
  }
  return true;
}

}  // namespace report
