// The whole release check with a substitute downloader.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/base/message_box.h"
#include "core/test_folder.h"
#include "platform/release_check.h"

namespace {

namespace fs = std::filesystem;

TEST(ReleaseCheck, RunsForTenOfTheFortyNineDraws) {
  int runs = 0;
  for (int r = 1; r <= 49; ++r) runs += core::ReleaseCheckRunsFor(r) ? 1 : 0;
  EXPECT_EQ(runs, 10);
  EXPECT_TRUE(core::ReleaseCheckRunsFor(31));
  EXPECT_FALSE(core::ReleaseCheckRunsFor(32));
  EXPECT_FALSE(core::ReleaseCheckRunsFor(29));
  for (int i = 0; i < 200; ++i) {
    const int r = platform::DrawReleaseCheckNumber();
    ASSERT_GE(r, 1);
    ASSERT_LE(r, 49);
  }
}

// Serves addresses from a map; any other address fails.
class FakeDownloader : public platform::Downloader {
 public:
  std::map<std::string, std::string> pages;
  std::vector<std::string> asked;
  bool DownloadUrlToFile(const std::string& url, const std::string& path, const Progress& progress) override {
    asked.push_back(url);
    const auto it = pages.find(url);
    if (url.empty() || it == pages.end()) return false;
    std::ofstream(path, std::ios::binary) << it->second;
    if (progress) progress(static_cast<std::int64_t>(it->second.size()), static_cast<std::int64_t>(it->second.size()));
    return true;
  }
};

class ReleaseCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (test_folder::TempBase() / "borvek-release-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ + "/home/fbe");
    paths_.programFolder = root_ + "/home";
    paths_.workFolder = root_ + "/home/fbe";
    paths_.downloadFolder = root_ + "/home/Borvek2000SonSürüm";
    config_.pageUrl = "https://ornek/surum.html";
    config_.downloadBaseUrl = "https://ornek/dl/";
    config_.makerPageUrl = "https://ornek/";
  }
  void TearDown() override { fs::remove_all(root_); }
  void Page(const std::string& name) {
    downloader_.pages[config_.pageUrl] = "FBE son sürüm\n<a href=\"/" + name + "\">indir</a>\n";
  }

  std::string root_;
  platform::ReleaseCheckPaths paths_;
  platform::ReleaseCheckConfig config_;
  FakeDownloader downloader_;
  core::ScopedScriptedMessageBox box_;
};

TEST_F(ReleaseCheckTest, NoAddressAsksNothingAndSaysNothing) {
  config_ = {};
  std::ofstream(paths_.programFolder + "/info.txt") << "eski";
  platform::RunReleaseCheck(config_, paths_, "Sürüm:1997-10 Haziran 2016", downloader_);
  EXPECT_TRUE(box_->Shown().empty());
  EXPECT_TRUE(downloader_.asked.empty());
}

TEST_F(ReleaseCheckTest, APageThatDoesNotAnswerEndsAfterTheRequest) {
  downloader_.pages.clear();
  platform::RunReleaseCheck(config_, paths_, "Sürüm:1997-10 Haziran 2016", downloader_);
  ASSERT_EQ(box_->Shown().size(), 1u);
  EXPECT_EQ(box_->Shown()[0].title, "RİCA:");
  EXPECT_EQ(box_->Shown()[0].message,
            "Ferit, web sayfam gene çalışmıyor galiba\rProgramın geç kapanmasına neden oluyor.\r\r"
            "İlgilenebilir misin? lütfen");
  EXPECT_FALSE(fs::exists(paths_.programFolder + "/info.txt"));
}

TEST_F(ReleaseCheckTest, CurrentReleaseAsksNothing) {
  Page("Borvek2000-10 Haziran 2016.exe");
  platform::RunReleaseCheck(config_, paths_, "Sürüm:1997-10 Haziran 2016", downloader_);
  EXPECT_TRUE(box_->Shown().empty());
  EXPECT_FALSE(fs::exists(paths_.programFolder + "/info.txt"));
}

TEST_F(ReleaseCheckTest, NewReleaseIsDownloadedIntoTheDownloadFolder) {
  Page("Borvek2000-12 Kasim 2016.exe");
  downloader_.pages[config_.downloadBaseUrl + "Borvek2000-12 Kasim 2016.exe"] = "KURULUM";
  box_->QueueAnswer("E");
  platform::RunReleaseCheck(config_, paths_, "Sürüm:1997-10 Haziran 2016", downloader_);
  ASSERT_EQ(box_->Shown().size(), 2u);
  EXPECT_EQ(box_->Shown()[0].message,
            "Borvek2000 programının yeni sürümü var: Borvek2000-12 Kasim 2016.exe\rİndirilsin mi?");
  EXPECT_EQ(box_->Shown()[0].layout.spec, "EvetHayırSoru2");
  const std::string target = paths_.downloadFolder + "/Borvek2000-12 Kasim 2016.exe";
  EXPECT_TRUE(fs::exists(target));
  EXPECT_EQ(box_->Shown()[1].message, "Son sürüm\r\r" + target + "\r\r  olarak depolandı.\r\r" +
                                          "Programdan çıktıktan sonra kurabilirsiniz. Kurmadan önce verilerinizi "
                                          "yedekleyiniz.");
  // Once stored, a later check asks no more.
  box_->Clear();
  platform::RunReleaseCheck(config_, paths_, "Sürüm:1997-10 Haziran 2016", downloader_);
  EXPECT_TRUE(box_->Shown().empty());
}

TEST_F(ReleaseCheckTest, DeclinedReleaseNamesTheMakersPage) {
  Page("Borvek2000-12 Kasim 2016.exe");
  box_->QueueAnswer("H");
  platform::RunReleaseCheck(config_, paths_, "Sürüm:1997-10 Haziran 2016", downloader_);
  ASSERT_EQ(box_->Shown().size(), 2u);
  EXPECT_EQ(
      box_->Shown()[1].message,
      "Son sürüm  Borvek2000-12 Kasim 2016.exe  indirilemedi.\r\rhttps://ornek/\r\rsayfasından indirebilirsiniz.");
  EXPECT_EQ(box_->Shown()[1].title, "BİLGİ");
  EXPECT_FALSE(fs::exists(paths_.downloadFolder));
}

TEST_F(ReleaseCheckTest, HostileNameIsNeverAskedNorWritten) {
  downloader_.pages[config_.pageUrl] = "FBE son sürüm\n<a href=\"/../../kotu.exe\">\n";
  downloader_.pages[config_.downloadBaseUrl + "../../kotu.exe"] = "KOTU";
  box_->QueueAnswer("E");
  platform::RunReleaseCheck(config_, paths_, "Sürüm:1997-10 Haziran 2016", downloader_);
  EXPECT_TRUE(box_->Shown().empty());
  EXPECT_EQ(downloader_.asked.size(), 1u);
  EXPECT_FALSE(fs::exists(root_ + "/kotu.exe"));
  EXPECT_FALSE(fs::exists(paths_.downloadFolder));
}

}  // namespace
