/*
 * Resolves path texts the way Windows habits expect. ResolveCaseBlind finds an existing entry
 * whose last component matches case-blind. OutsideFolderReason follows every link through RealPath
 * and compares whole components with IsInsideFolder to tell whether a path stays in a working
 * folder. File system errors travel in error codes, never exceptions, and the public functions
 * then return the input unchanged or an empty reason.
 */
#include "store/file_names.h"

#include <filesystem>
#include <system_error>

#include "store/turkish_text.h"

namespace store {

std::string ResolveCaseBlind(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path given(path);
  // A name that exists as written is kept, even when a differently cased twin exists beside it.
  if (fs::exists(given, ec)) return path;
  const std::string name = given.filename().string();
  // These names have no component of their own to match against.
  if (name.empty() || name == "." || name == "..") return path;
  const fs::path folder = given.has_parent_path() ? given.parent_path() : fs::path(".");
  std::string best;
  // A folder that cannot be opened, or an error midway, ends the scan; matches found before the
  // error still count.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    // Keeping the smallest match makes the result independent of listing order: with "BOS.mdb" and
    // "bos.mdb" both present, "BOS.mdb" wins.
    if (NamesEqualCaseBlind(candidate, name) && (best.empty() || candidate < best)) best = candidate;
  }
  if (best.empty()) return path;
  // Keep the folder text exactly as the caller wrote it.
  return path.substr(0, path.size() - name.size()) + best;
}

bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto part = path.begin();
  for (const std::filesystem::path& name : folder) {
    if (name.empty()) continue;  // the empty name a trailing "/" leaves
    if (part == path.end() || *part != name) return false;
    ++part;
  }
  return true;
}

namespace {

// Where path leads once every link is followed, a link at its end included
// when what it names is not there yet: a file made through it lands there.
std::filesystem::path RealPath(std::filesystem::path path, std::error_code& ec) {
  namespace fs = std::filesystem;
  for (int links = 0; links < 40; ++links) {
    const fs::path real = fs::weakly_canonical(path, ec);
    if (ec) return {};
    std::error_code notLink;
    // weakly_canonical resolves links only in the part that exists, so a link left at the end
    // points at something not there yet and is followed by hand.
    if (!fs::is_symlink(fs::symlink_status(real, notLink))) return real;
    const fs::path target = fs::read_symlink(real, ec);
    if (ec) return {};
    // A relative target is taken from the link's own folder.
    path = target.is_absolute() ? target : real.parent_path() / target;
  }
  ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
  return {};
}

}  // namespace

std::string OutsideFolderReason(const std::string& path, const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path realFolder = fs::canonical(folder.empty() ? fs::path(".") : fs::path(folder), ec);
  if (ec) return {};
  fs::path written = fs::absolute(fs::path(path), ec).lexically_normal();
  if (ec) return {};
  // lexically_normal keeps a trailing "/" as an empty last name, so "/w/ay/" becomes "/w/ay"
  // before following links; the bare root has no relative path and is left alone.
  if (written.has_relative_path() && written.filename().empty()) written = written.parent_path();
  const fs::path real = RealPath(written, ec);
  // A path whose links cannot be followed gets no reason here.
  if (ec || IsInsideFolder(real, realFolder)) return {};
  const std::string where = real == written ? " çalışma klasörünün dışında."
                                            : " çalışma klasörünün dışına, " + real.string() + " yoluna bağlanıyor.";
  return path + where + "\r\rÇalışma dosyaları yalnız " + folder + " klasöründe ve alt klasörlerinde tutulur.";
}

}  // namespace store
