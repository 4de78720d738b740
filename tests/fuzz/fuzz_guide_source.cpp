// The guide's source is read at every build; whatever a chapter file holds,
// reading it either gives blocks whose marks were all closed or says where it
// stopped, and never reads past the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "help_guide/guide_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const help_guide::GuideSource guide = help_guide::ParseGuideText(text, "f.md");
    for (const help_guide::ProgramWord& word : help_guide::ProgramWordsOf(guide)) {
      if (word.text.empty()) __builtin_trap();
    }
    for (const help_guide::Block& block : guide.blocks) {
      if (block.kind == help_guide::BlockKind::Table && block.rows.empty()) __builtin_trap();
      for (const auto& row : block.rows) {
        if (row.size() != block.rows.front().size()) __builtin_trap();
      }
    }
  } catch (const help_guide::GuideError& error) {
    if (std::string_view(error.what()).substr(0, 5) != "f.md:") __builtin_trap();
  }
  return 0;
}
