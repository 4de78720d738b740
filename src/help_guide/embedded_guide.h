// The guide as the build typeset it ("Borvek2000Yardim.PDF"), carried inside
// the program so that it can place the guide in its home on any computer.
// Defined by the file the build generates (library help_guide_data).
#pragma once

#include <string_view>

namespace help_guide {

std::string_view EmbeddedGuide();

}  // namespace help_guide
