/*
 * Turns the computation window's problems, table rows and unmatched lines into text lines for the
 * text printer, each list under its own heading. A table line joins six record fields at fixed
 * widths and adds the row's Kontrol value.
 */
#include "report/hesapla_printouts.h"

#include "core/base/text_routines.h"

namespace report {

std::vector<std::string> ProblemListPrintLines(const std::vector<core::CheckListLine>& problems) {
  return core::CheckListPrintLines("HESAPLA HATA/UYARI:", 19, problems);
}

std::vector<std::string> ComputationTablePrintLines(const std::vector<core::Record>& rows) {
  std::vector<std::string> out = {"", "HESAPLA:", std::string(24, '-')};
  // This reserves room for the three heading lines plus one line per row.
  out.reserve(rows.size() + 3);
  for (const core::Record& row : rows) {
    out.push_back(core::ListPrintLine({{row.Get("Sirano"), 4},
                                       {row.Get("Sicilno"), 5},
                                       {row.Get("Unvani"), 11},
                                       {row.Get("Adi"), 15},
                                       {row.Get("Soyadi"), 15},
                                       {row.Get("NeredenGeliyor"), 4}},
                                      row.Get("Kontrol")));
  }
  return out;
}

std::vector<std::string> OrphanPrintLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out = {"", "HESAPLA LİSTESİNDE OLMAYANLAR:", std::string(34, '-')};
  out.insert(out.end(), lines.begin(), lines.end());
  // Every line is cut to the bounded length, the heading lines as well as the panel's.
  for (std::string& line : out) line = core::CutText(line, core::kBoundedTextLength);
  return out;
}

}  // namespace report
