// The month the window tests run a program home on: the master data of July
// 2016 with every parameter in range, so no window has anything to say of it.
#pragma once

#include <utility>

#include "store/table.h"

namespace ui::testing {

// A month with every parameter in range: July 2016, feasts and finals set.
inline constexpr std::pair<const char*, const char*> kQuietMonth[] = {
    {"Aitolduguay", "07"},
    {"Butceyili", "2016"},
    {"Ogretimyili", "2015-2016"},
    {"Donemi", "Bahar Yarıyılı"},
    {"Memurkatsayisi", "0.088817"},
    {"Carp11", "1"},
    {"Carp12", "2"},
    {"Carp13", "1"},
    {"Carp21", "1"},
    {"Carp22", "1"},
    {"Carp23", "1"},
    {"Carp24", "2"},
    {"Carp25", "1"},
    {"Zam", "60"},
    {"Gostergeprof", "300"},
    {"Gostergedoc", "250"},
    {"GostergeYrdDoc", "200"},
    {"Gostergeogrgor", "160"},
    {"Gostergeokutman", "140"},
    {"GostergeSinav", "300"},
    {"Damgavergisi", "0.00759"},
    {"Dilim1", "12600"},
    {"Dilim2", "30000"},
    {"Dilim3", "69000"},
    {"Dilim4", "69000"},
    {"Dilim5", "69000"},
    {"Dilim6", "69000"},
    {"Yuzde1", "15"},
    {"Yuzde2", "20"},
    {"Yuzde3", "27"},
    {"Yuzde4", "35"},
    {"Yuzde5", "35"},
    {"Yuzde6", "35"},
    {"Tatiller61", "05.07.2016"},
    {"Tatiller62", "07.07.2016"},
    {"Tatiller71", "12.09.2016"},
    {"Tatiller72", "15.09.2016"},
    {"Tatiller121", "04.01.2016"},
    {"Tatiller122", "16.01.2016"},
};

// Puts the quiet month into the master-data record ("anaveriler") the table
// stands on. Its feasts reach another file only through the holiday file,
// which the caller writes from the record.
inline void PutQuietMonth(store::Table& anaveriler) {
  anaveriler.Edit();
  for (const auto& [field, value] : kQuietMonth) anaveriler.SetText(field, value);
  anaveriler.Post();
}

}  // namespace ui::testing
