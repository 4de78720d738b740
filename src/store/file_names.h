// File names as the clerk's Windows habits expect them: "Bos.mdb" and
// "bos.mdb" name one file. Only the last component is matched case-blind;
// the folder part is used exactly as given.
#pragma once

#include <string>

namespace store {

// The existing path whose last component matches the given one case-blind
// (dotted and dotless i taken as one letter), or the input unchanged when the
// file exists as written, when nothing matches, or when the folder cannot be
// read. Where several entries match, the first in byte order wins.
std::string ResolveCaseBlind(const std::string& path);

}  // namespace store
