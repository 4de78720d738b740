// The mount table and the date texts are read from outside the program; no
// input may crash their readers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/base/date_routines.h"
#include "core/files/removable_disk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto& mount : core::ParseMountInfo(text)) {
    if (mount.mountPoint.size() > text.size()) __builtin_trap();
  }
  core::DecodeLabelLinkName(text);
  std::string_view half = text.substr(0, size / 2);
  core::DaysBetweenDates(half, text.substr(size / 2));
  core::ReadDateText(text);
  return 0;
}
