/*
 * Backs the release check made at closing: the config is read from the environment, a Qt Network
 * downloader fetches files, and RunReleaseCheck ties them together. The check downloads the
 * release page into a temporary info.txt in the program folder and lets
 * core::ParseLatestReleaseName pick the latest name from it. It deletes that file before comparing
 * the name with the running release. A newer release not yet in the download folder is offered in
 * a message box, fetched with the same downloader, and then reported either as stored or as
 * available from the maker's page.
 */
#include "platform/release_check.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>
#include <vector>

#include "core/base/message_box.h"
#include "core/base/release_name.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::path(path), ec);
}

void RemoveQuietly(const std::string& path) {
  std::error_code ec;
  fs::remove(fs::path(path), ec);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(fs::path(path), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

// A fresh seed on every call; each number from 1 to 49 is equally likely, one chance in 49 per
// draw.
int DrawReleaseCheckNumber() {
  std::random_device seed;
  std::mt19937 generator(seed());
  return std::uniform_int_distribution<int>(1, 49)(generator);
}

// Runs its own event loop until the reply finishes, so the call blocks while network events and
// timers still run; user input is held back meanwhile. A non-200 HTTP status fails even when the
// transfer itself worked; a file address has no status, so only its network error counts.
bool QtDownloader::DownloadUrlToFile(const std::string& url, const std::string& path, const Progress& progress) {
  if (url.empty()) return false;
  const QUrl address(QString::fromStdString(url));
  if (!address.isValid()) return false;
  QNetworkAccessManager manager;
  QNetworkRequest request(address);
  request.setTransferTimeout(timeoutMs_);
  // Redirects are followed only when they do not step down from https to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = manager.get(request);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::downloadProgress, [&](qint64 received, qint64 total) {
    if (progress) progress(received, total);
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // A reply already finished has emitted finished before the loop could hear it, so the loop is
  // entered only while it is still running.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  bool ok = reply->error() == QNetworkReply::NoError;
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (status.isValid() && status.toInt() != 200) ok = false;
  if (ok) {
    QSaveFile file(QString::fromStdString(path));
    // QSaveFile writes beside the target and only commit() puts it in place, so a failed write
    // leaves any earlier file at that path untouched.
    ok = file.open(QIODevice::WriteOnly) && file.write(reply->readAll()) >= 0 && file.commit();
  }
  reply->deleteLater();
  return ok;
}

ReleaseCheckConfig ReleaseCheckConfig::FromEnvironment() {
  ReleaseCheckConfig config;
  config.pageUrl = EnvOrEmpty("BORVEK2000_RELEASE_PAGE_URL");
  config.downloadBaseUrl = EnvOrEmpty("BORVEK2000_RELEASE_DOWNLOAD_URL");
  config.makerPageUrl = EnvOrEmpty("BORVEK2000_MAKER_PAGE_URL");
  return config;
}

void RunReleaseCheck(const ReleaseCheckConfig& config, const ReleaseCheckPaths& paths, const std::string& versionText,
                     Downloader& downloader, const Downloader::Progress& progress) {
  // Without a release page there is nobody to ask about it: the plea is for
  // a page that fails to answer.
  if (config.pageUrl.empty()) return;
  try {
    // Any info.txt left by an earlier run is removed first, so only what this run downloads can be
    // parsed.
    const std::string info = paths.programFolder + "/info.txt";
    RemoveQuietly(info);
    // A page that cannot be fetched is reported to the clerk and ends the check; nothing else is
    // downloaded.
    if (!downloader.DownloadUrlToFile(config.pageUrl, info, progress)) {
      core::TurkishMessageBox(
          "Ferit, web sayfam gene çalışmıyor galiba\rProgramın geç kapanmasına neden oluyor.\r\r"
          "İlgilenebilir misin? lütfen",
          "RİCA:", "Tamam1Soru1");
      return;
    }
    std::string latest;
    // The parser chooses its marker line by workFolder; an empty result ends the check without a
    // message.
    if (Exists(info)) latest = core::ParseLatestReleaseName(ReadWholeFile(info), paths.workFolder);
    RemoveQuietly(info);
    if (latest.empty()) return;

    const std::string current = core::CurrentReleaseText(versionText);
    // A latest name that contains the running release's text counts as current. For example, a
    // current "5.2" stops the check for "setup-5.2.exe". An empty current text matches nothing, so
    // the offer goes on.
    if (!current.empty() && latest.find(current) != std::string::npos) return;
    const std::string target = paths.downloadFolder + "/" + latest;
    // A file already stored under that name was fetched before, so the clerk is not asked again.
    if (Exists(target)) return;

    const std::string answer = core::TurkishMessageBox(
        "Borvek2000 programının yeni sürümü var: " + latest + "\r" + "İndirilsin mi?", "SORU", "EvetHayırSoru2");
    // Only the answer "E" downloads. The folder is made first; if that fails, or no download
    // address is set, nothing is fetched.
    if (answer == "E") {
      std::error_code ec;
      fs::create_directories(fs::path(paths.downloadFolder), ec);
      if (!ec && !config.downloadBaseUrl.empty()) {
        // The result is not checked here: whether the target exists afterwards decides which
        // message follows. Declining the offer therefore also ends in the not-downloaded message
        // with the maker's page.
        downloader.DownloadUrlToFile(config.downloadBaseUrl + latest, target, progress);
      }
    }
    if (Exists(target)) {
      core::TurkishMessageBox("Son sürüm\r\r" + target + "\r\r" + "  olarak depolandı.\r\r" +
                                  "Programdan çıktıktan sonra kurabilirsiniz. Kurmadan önce verilerinizi yedekleyiniz.",
                              "BİLGİ", "TamamBilgi1");
    } else {
      core::TurkishMessageBox("Son sürüm  " + latest + "  indirilemedi.\r\r" + config.makerPageUrl + "\r\r" +
                                  "sayfasından indirebilirsiniz.",
                              "BİLGİ", "TamamBilgi1");
    }
  } catch (const std::exception&) {
    // Closing must go on whatever the network or the disk did.
  }
}

}  // namespace platform
