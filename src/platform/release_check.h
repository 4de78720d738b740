// The occasional look for a newer release when the program closes: the
// maker's page names the latest release file; when it is not the running
// release the clerk may download it into the program's download folder.
// The page comes from outside, so the name it gives is only used when it is a
// plain file name: a page can never make the program write anywhere else.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/base/release_name.h"

namespace platform {

// A uniform draw of 1..49; the main window draws one at its start for the
// resolution tip and one at closing for core::ReleaseCheckRunsFor.
int DrawReleaseCheckNumber();

class Downloader {
 public:
  using Progress = std::function<void(std::int64_t received, std::int64_t total)>;
  virtual ~Downloader() = default;
  // Writes the whole body to path (through a temporary file, so a broken
  // download never leaves a partial file); false on any failure.
  virtual bool DownloadUrlToFile(const std::string& url, const std::string& path, const Progress& progress) = 0;
};

// Qt Network; http, https and file addresses. An empty address fails at once.
class QtDownloader : public Downloader {
 public:
  explicit QtDownloader(int timeoutMs = 30000) : timeoutMs_(timeoutMs) {}
  bool DownloadUrlToFile(const std::string& url, const std::string& path, const Progress& progress) override;

 private:
  int timeoutMs_;
};

struct ReleaseCheckConfig {
  std::string pageUrl;          // the release-information page
  std::string downloadBaseUrl;  // + release name = the release file
  std::string makerPageUrl;     // shown when the release could not be downloaded
  // BORVEK2000_RELEASE_PAGE_URL, BORVEK2000_RELEASE_DOWNLOAD_URL,
  // BORVEK2000_MAKER_PAGE_URL; unset means none.
  static ReleaseCheckConfig FromEnvironment();
};

struct ReleaseCheckPaths {
  std::string programFolder;   // holds the temporary "info.txt"
  std::string workFolder;      // chooses the marker line
  std::string downloadFolder;  // where a new release is stored
};

// The whole check with its messages; it never throws, so closing goes on.
void RunReleaseCheck(const ReleaseCheckConfig& config, const ReleaseCheckPaths& paths, const std::string& versionText,
                     Downloader& downloader, const Downloader::Progress& progress = {});

}  // namespace platform
