// A prepared report saved as a PDF file by the project's own writer: one PDF page per recorded
// page, its size the page's 96-dpi pixels turned into points, its drawing translated from the
// page's records, fonts embedded as subsets.
#pragma once

#include <string>

#include "report/report_engine.h"

namespace report {

// Writes the file through a temporary file renamed over it, so a failed save (no room, a folder
// that cannot be written) leaves the previous file as it was; a path the working folder refuses
// (core::WorkingFileRefusal: a link leading out of it, a folder) is not written. False with a
// Turkish message naming the path.
bool SaveReportPdf(const PreparedReport& prepared, const std::string& path, std::string& error);

// round(value * numerator / denominator), halves away from zero, as the page sizes are computed.
int MulDiv(int value, int numerator, int denominator);

}  // namespace report
