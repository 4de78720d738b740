// The computation window's three plain-text printouts: the problem list, the computation table
// (one line per lecturer) and the day records whose lecturer is not in the computation list.
// Each is an empty line, a heading ending in ":", a line of "-" and the list's lines, at most
// 255 characters each; the text printer puts them on paper.
#pragma once

#include <string>
#include <vector>

#include "core/base/check_list.h"
#include "core/base/record.h"

namespace report {

// "HESAPLA HATA/UYARI:": each problem's key, two blanks and its message.
std::vector<std::string> ProblemListPrintLines(const std::vector<core::CheckListLine>& problems);

// "HESAPLA:": `Sirano` (4), `Sicilno` (5), `Unvani` (11), `Adi` (15), `Soyadi` (15),
// `NeredenGeliyor` (4), each followed by a blank, then the row's check message unless it is ">".
std::vector<std::string> ComputationTablePrintLines(const std::vector<core::Record>& rows);

// "HESAPLA LİSTESİNDE OLMAYANLAR:": the panel's lines as they stand.
std::vector<std::string> OrphanPrintLines(const std::vector<std::string>& lines);

}  // namespace report
