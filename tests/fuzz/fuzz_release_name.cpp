// The release page comes from the network; whatever it holds, the name taken
// from it must be a plain file name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/release_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  for (const char* folder : {"/home/ali/borvek2000/fbe", "/veri/mmf", "/veri/fef"}) {
    const std::string name = core::ParseLatestReleaseName(page, folder);
    if (!name.empty() && !core::IsPlainReleaseFileName(name)) __builtin_trap();
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) __builtin_trap();
  }
  core::CurrentReleaseText(page);
  return 0;
}
