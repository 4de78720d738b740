// The information system's export as the benches of the workbook reader and
// of the two imports write it (fourteen columns, five course lines a
// lecturer), and the bare parse of such an .xlsx that is their peer.
#pragma once

#include <zip.h>

#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "../tests/platform/workbook_fixture.h"
#include "bench_support.h"

namespace vrubs_export {

// The staff number of lecturer i of the export.
inline int StaffNumber(int lecturer) { return 10000 + lecturer; }

// The header and the given number of course lines: lecturer i / 5 on line i,
// his staff number and identity as numbers, as the export stores them.
inline workbook_fixture::Rows Rows(int lines) {
  using workbook_fixture::N;
  static const char* const kTitles[] = {"Prof.Dr.", "Doç.Dr.", "Dr. Öğr. Üyesi", "Öğr.Gör.", "Okutman"};
  static const char* const kCodes[] = {"NÖ_T", "NÖ_TM", "NÖ_P", "İÖ_T", "İÖ_PM"};
  workbook_fixture::Rows rows = {workbook_fixture::HeaderRow()};
  for (int i = 0; i < lines; ++i) {
    const int lecturer = i / 5;
    std::vector<workbook_fixture::Value> row = {N(StaffNumber(lecturer)),
                                                std::string(kTitles[lecturer % 5]),
                                                "AD" + std::to_string(lecturer),
                                                "SOYAD" + std::to_string(lecturer),
                                                N(std::stod(bench_support::SyntheticIdentity(lecturer))),
                                                std::string(kCodes[i % 5]),
                                                std::string("Ders")};
    for (int d = 0; d < 7; ++d) row.push_back(N((i + d) % 4));
    rows.push_back(std::move(row));
  }
  return rows;
}

inline std::string ReadEntry(zip_t* zip, const char* name) {
  zip_stat_t st;
  if (zip_stat(zip, name, 0, &st) != 0) return {};
  std::string data(st.size, '\0');
  zip_file_t* f = zip_fopen(zip, name, 0);
  if (!f) return {};
  zip_fread(f, data.data(), data.size());
  zip_fclose(f);
  return data;
}

// libzip and pugixml alone: the sheet and its strings unpacked and parsed,
// every value touched. Answers the number of characters touched, 0 when the
// file could not be opened.
inline std::size_t BareParse(const std::string& path) {
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!zip) return 0;
  std::string sheet = ReadEntry(zip, "xl/worksheets/sheet1.xml");
  std::string strings = ReadEntry(zip, "xl/sharedStrings.xml");
  zip_discard(zip);
  pugi::xml_document sheetDoc, stringsDoc;
  sheetDoc.load_buffer_inplace(sheet.data(), sheet.size());
  stringsDoc.load_buffer_inplace(strings.data(), strings.size());
  std::size_t touched = 0;
  for (pugi::xml_node si : stringsDoc.child("sst").children("si")) touched += std::strlen(si.child_value("t"));
  for (pugi::xml_node row : sheetDoc.child("worksheet").child("sheetData").children("row")) {
    for (pugi::xml_node c : row.children("c")) touched += std::strlen(c.child_value("v"));
  }
  return touched;
}

}  // namespace vrubs_export
