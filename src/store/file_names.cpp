#include "store/file_names.h"

#include <filesystem>
#include <system_error>

#include "store/turkish_text.h"

namespace store {

std::string ResolveCaseBlind(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path given(path);
  if (fs::exists(given, ec)) return path;
  const std::string name = given.filename().string();
  if (name.empty() || name == "." || name == "..") return path;
  const fs::path folder = given.has_parent_path() ? given.parent_path() : fs::path(".");
  std::string best;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (NamesEqualCaseBlind(candidate, name) && (best.empty() || candidate < best)) best = candidate;
  }
  if (best.empty()) return path;
  // Keep the folder text exactly as the caller wrote it.
  return path.substr(0, path.size() - name.size()) + best;
}

}  // namespace store
