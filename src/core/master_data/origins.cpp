/*
 * Maps a lecturer's origin code to its place in the five-origin tables and decides, from the
 * master-data switches, whether a row of that origin counts in the month. OriginSwitchesOf reads
 * one switch for each kOrigins entry. OriginIncluded and LecturerRowIncluded look that array up
 * through OriginCodeIndex, whose 1-based answer they move back by one. OriginCaption and
 * OriginItemOf work on the list texts of kOrigins instead.
 */
#include "core/master_data/origins.h"

#include <algorithm>

#include "core/base/record.h"
#include "core/base/text_routines.h"

namespace core {

int OriginCodeIndex(std::string_view code) {
  for (std::size_t i = 0; i < OriginCodes.size(); ++i) {
    // The position is returned plus one so that 0 can mean an unknown code, for example "D" gives
    // 5.
    if (OriginCodes[i] == code) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool OriginSwitches::AllOn() const {
  return std::all_of(on.begin(), on.end(), [](bool b) { return b; });
}

bool SwitchOn(std::string_view text) {
  std::string lower;
  for (char c : text) {
    // Blanks are dropped and only ASCII capitals are lowered, so " TRUE " reads as "true", while a
    // non-ASCII capital stays as it is.
    if (c != ' ') lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return lower == "true" || lower == "1" || lower == "-1" || lower == "evet";
}

OriginSwitches OriginSwitchesOf(const Record& anaveriler) {
  OriginSwitches switches;
  for (std::size_t i = 0; i < kOrigins.size(); ++i) {
    switches.on[i] = SwitchOn(anaveriler.Get(std::string(kOrigins[i].field)));
  }
  return switches;
}

bool OriginIncluded(const OriginSwitches& switches, std::string_view NeredenGeliyor) {
  if (NeredenGeliyor.empty()) return true;
  const int index = OriginCodeIndex(NeredenGeliyor);
  // The 1-based index is moved back by one to address `on`, so "ŞidÜ" gives 3 and reads on[2].
  return index != 0 && switches.on[static_cast<std::size_t>(index - 1)];
}

bool LecturerRowIncluded(const OriginSwitches& switches, bool examMonth, std::string_view NeredenGeliyor,
                         std::string_view Sinavyuku) {
  if (examMonth && Sinavyuku.empty()) return false;
  return OriginIncluded(switches, NeredenGeliyor);
}

std::string OriginCaption(const OriginSwitches& switches) {
  std::string caption = "Öğretim elemanları:";
  for (std::size_t i = 0; i < kOrigins.size(); ++i) {
    if (switches.on[i]) caption += " " + TextBefore(kOrigins[i].item, "(");
  }
  return caption;
}

std::optional<int> OriginItemOf(std::string_view NeredenGeliyor) {
  if (NeredenGeliyor.empty()) return std::nullopt;
  // The code is searched for with its parentheses so that it matches only the marked part of an
  // item and not a run of letters in its words.
  const std::string marked = "(" + std::string(NeredenGeliyor) + ")";
  for (std::size_t i = 0; i < kOrigins.size(); ++i) {
    if (kOrigins[i].item.find(marked) != std::string_view::npos) return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace core
