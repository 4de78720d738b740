/*
 * Checks PlaceHelpFile and ProgramFileTime. PlaceHelpFile copies the guide's bytes into a "Yardım"
 * folder under a home folder and reports in a HelpFilePlacement whether it wrote, to which path,
 * and any failure text. ProgramFileTime gives the time an existing guide is compared with. Each
 * test makes a fresh temporary home, sometimes puts a guide, folder or file in the way, calls
 * PlaceHelpFile once and then inspects the disk.
 */
#include "core/files/help_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "core/test_folder.h"

namespace core {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program as if it had been built an hour ago.
const fs::file_time_type kProgramTime = fs::file_time_type::clock::now() - 1h;

TEST(HelpFile, FirstStartWritesTheGuideIntoTheYardimFolder) {
  test_folder::TempFolder home("borvek-help");
  const HelpFilePlacement placement = PlaceHelpFile(home.path().string(), "%PDF-kılavuz", kProgramTime);
  EXPECT_TRUE(placement.written);
  EXPECT_EQ(placement.failure, "");
  const fs::path expected = home.path() / "Yardım" / "Borvek2000Yardim.PDF";
  EXPECT_EQ(placement.path, expected.string());
  EXPECT_EQ(test_folder::ReadFile(expected), "%PDF-kılavuz");
  // Nothing but the guide is left in the folder.
  int files = 0;
  // A temporary file left on the way to the guide would be a second entry here, so a count of 1
  // shows none was left behind.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(expected.parent_path())) ++files;
  EXPECT_EQ(files, 1);
}

TEST(HelpFile, AGuideOlderThanTheProgramIsReplacedANewerOrEqualOneKept) {
  struct Case {
    const char* name;
    fs::file_time_type::duration age;  // of the guide there, from the program's time
    bool replaced;
  };
  // The guide is replaced only when it is strictly older: at 0min the times are equal and the old
  // text stays.
  const Case cases[] = {
      {"older: the program was updated since", -10min, true},
      {"as old as the program", 0min, false},
      {"newer: placed by the clerk", 10min, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_folder::TempFolder home("borvek-help");
    const fs::path guide = home.path() / "Yardım" / "Borvek2000Yardim.PDF";
    fs::create_directories(guide.parent_path());
    test_folder::WriteFile(guide, "eski kılavuz");
    // The time is set after writing, because WriteFile stamps the current time, which is an hour
    // newer than kProgramTime, and every case would then be kept.
    fs::last_write_time(guide, kProgramTime + c.age);
    const HelpFilePlacement placement = PlaceHelpFile(home.path().string(), "yeni kılavuz", kProgramTime);
    EXPECT_EQ(placement.written, c.replaced);
    EXPECT_EQ(placement.failure, "");
    EXPECT_EQ(test_folder::ReadFile(guide), c.replaced ? "yeni kılavuz" : "eski kılavuz");
  }
}

TEST(HelpFile, AFolderAndFileCopiedInAnotherCaseAreUsedNotDoubled) {
  test_folder::TempFolder home("borvek-help");
  const fs::path guide = home.path() / "YARDIM" / "borvek2000yardim.pdf";
  fs::create_directories(guide.parent_path());
  test_folder::WriteFile(guide, "eski");
  fs::last_write_time(guide, kProgramTime - 1min);
  // The folder and file match the expected names only when letter case is ignored; they are
  // overwritten in place, their own spelling is returned, and no second folder appears.
  const HelpFilePlacement placement = PlaceHelpFile(home.path().string(), "yeni", kProgramTime);
  EXPECT_TRUE(placement.written);
  EXPECT_EQ(placement.path, guide.string());
  EXPECT_EQ(test_folder::ReadFile(guide), "yeni");
  EXPECT_FALSE(fs::exists(home.path() / "Yardım"));
}

TEST(HelpFile, AGuideThatCannotBeWrittenIsToldAndTheOldOneStays) {
  test_folder::TempFolder home("borvek-help");
  // The guide's name is taken by a folder: the rename cannot put a file there.
  const fs::path blocked = home.path() / "Yardım" / "Borvek2000Yardim.PDF";
  fs::create_directories(blocked / "içinde");
  fs::last_write_time(blocked, kProgramTime - 1min);
  const HelpFilePlacement placement = PlaceHelpFile(home.path().string(), "yeni", kProgramTime);
  EXPECT_FALSE(placement.written);
  // The failure text must name the full target path, so the message shows which file could not be
  // written.
  EXPECT_NE(placement.failure.find(blocked.string() + " dosyası yazılamadı"), std::string::npos) << placement.failure;
  EXPECT_TRUE(fs::is_directory(blocked / "içinde"));
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(blocked.parent_path())) ++files;
  EXPECT_EQ(files, 1) << "the temporary file is not left behind";

  // "Yardım" itself is a file: the folder cannot be made.
  test_folder::TempFolder other("borvek-help");
  // With a plain file named "Yardım", the folder cannot be created, which gives a different
  // failure message.
  test_folder::WriteFile(other.path() / "Yardım", "");
  const HelpFilePlacement noFolder = PlaceHelpFile(other.path().string(), "yeni", kProgramTime);
  EXPECT_FALSE(noFolder.written);
  EXPECT_NE(noFolder.failure.find("klasörü oluşturulamadı"), std::string::npos) << noFolder.failure;
}

TEST(HelpFile, AProgramWithoutAGuidePlacesNothing) {
  test_folder::TempFolder home("borvek-help");
  // An empty guide places nothing, not even the folder.
  const HelpFilePlacement placement = PlaceHelpFile(home.path().string(), "", kProgramTime);
  EXPECT_FALSE(placement.written);
  EXPECT_FALSE(fs::exists(home.path() / "Yardım"));
}

TEST(HelpFile, ProgramTimeIsThisProgramsFile) {
  std::error_code ec;
  // /proc/self/exe is the Linux link to the running executable; ProgramFileTime must equal that
  // file's last write time exactly.
  const fs::file_time_type own = fs::last_write_time(fs::read_symlink("/proc/self/exe"), ec);
  ASSERT_FALSE(ec);
  EXPECT_EQ(ProgramFileTime(), own);
}

}  // namespace
}  // namespace core
