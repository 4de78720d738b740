// File names as the clerk's Windows habits expect them: "Bos.mdb" and
// "bos.mdb" name one file. Only the last component is matched case-blind;
// the folder part is used exactly as given.
#pragma once

#include <filesystem>
#include <string>

namespace store {

// The existing path whose last component matches the given one case-blind
// (dotted and dotless i taken as one letter), or the input unchanged when the
// file exists as written, when nothing matches, or when the folder cannot be
// read. Where several entries match, the first in byte order wins.
std::string ResolveCaseBlind(const std::string& path);

// Whether path lies in folder or in one of its sub-folders, by whole
// components of both as written: "/a/fbe2" is not in "/a/fbe".
bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder);

// Why the file or folder at path, named inside folder, is not used there: its
// real path, every link on the way followed, leaves the folder's real path,
// through a link or as written ("..", another folder). A link out of the
// working folder would read or write a file of anyone's, and one out of a
// sub-folder would put a month where the archive and the next start do not
// look. The message names the path, where it leads and the folder the working
// files are kept in. Empty when it stays inside, and when the folder itself
// cannot be found (whatever is opened in it then fails on its own).
std::string OutsideFolderReason(const std::string& path, const std::string& folder);

}  // namespace store
