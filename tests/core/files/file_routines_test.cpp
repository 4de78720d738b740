/*
 * Tests the file helpers that copy, write, delete and find files in the working folder. On failure
 * they show Turkish messages through the message box and raise SharedValues().ErrorFlag. The
 * fixture clears the flag around each test, makes a temporary folder, and installs a scripted box
 * that records every shown message and plays back queued answers to questions. The tests pin the
 * message texts and layouts, case-blind name matching, and the refusal to copy a file onto itself.
 * They also check that a failed copy or write leaves no partial target or temporary, and the
 * permissions a new, copied or replacing file gets.
 */
#include "core/files/file_routines.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/master_data/master_data.h"
#include "core/base/message_box.h"
#include "core/test_folder.h"

namespace core {
namespace {

namespace fs = std::filesystem;

using test_folder::ReadFile;
using test_folder::TempFolder;
using test_folder::WriteFile;

// Returns the sorted names of a folder's direct entries. Tests compare the whole listing with it,
// so a leftover temporary file shows up as an extra name.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class FileRoutines : public ::testing::Test {
 protected:
  // ErrorFlag is process-wide shared state, so it is cleared before and after each test; otherwise
  // one test's failure would show in the next.
  void SetUp() override { SharedValues().ErrorFlag = 0; }
  void TearDown() override { SharedValues().ErrorFlag = 0; }
  TempFolder folder{"borvek-files"};
  ScopedScriptedMessageBox box;
};

TEST_F(FileRoutines, CopyFileWithMessageCopiesEveryByte) {
  std::string content;
  // Bytes cycle through all 256 values, NUL included, so every byte value must come through the
  // copy. The sizes cover empty, one byte, either side of 4096 and the full 10000.
  for (int i = 0; i < 10000; ++i) content.push_back(static_cast<char>(i * 7 % 256));
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{4097}, content.size()}) {
    SCOPED_TRACE(size);
    WriteFile(folder / "source.mdb", content.substr(0, size));
    // The same target is replaced each round without a question because ask is false, and no box
    // is shown at all.
    EXPECT_TRUE(CopyFileWithMessage(folder / "source.mdb", folder / "target.mdb", false));
    EXPECT_EQ(ReadFile(folder / "target.mdb"), content.substr(0, size));
  }
  EXPECT_TRUE(box->Shown().empty());
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"source.mdb", "target.mdb"}));
}

TEST_F(FileRoutines, CopyFileWithMessageReportsAMissingSource) {
  // A folder given as the source counts as missing too: the source must be a file.
  for (std::string source : {folder / "yok.mdb", folder.path().string()}) {
    SCOPED_TRACE(source);
    box->Clear();
    SharedValues().ErrorFlag = 0;
    EXPECT_FALSE(CopyFileWithMessage(source, folder / "target.mdb", false));
    // A missing source sets ErrorFlag to 1, shows exactly one error box with layout "TamamHata1",
    // and creates no target.
    EXPECT_EQ(SharedValues().ErrorFlag, 1);
    ASSERT_EQ(box->Shown().size(), 1u);
    EXPECT_EQ(box->Shown()[0].message, source + " dosyası bulunamadı");
    EXPECT_EQ(box->Shown()[0].title, "HATA:");
    EXPECT_EQ(box->Shown()[0].layout.spec, "TamamHata1");
    EXPECT_FALSE(fs::exists(folder / "target.mdb"));
  }
}

TEST_F(FileRoutines, CopyFileWithMessageAsksBeforeOverwriting) {
  struct Case {
    const char* answer;  // "" = not asked
    bool ask;
    bool copied;
  };
  // With ask true the queued answer decides: "H" keeps the old target and returns false, while "E"
  // copies. With ask false the target is replaced without a question.
  const std::vector<Case> cases = {{"H", true, false}, {"E", true, true}, {"", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + (c.ask ? " asked" : " not asked"));
    box->Clear();
    // A flag raised earlier is neither cleared nor raised by the question.
    SharedValues().ErrorFlag = 3;
    WriteFile(folder / "source.mdb", "new");
    WriteFile(folder / "target.mdb", "old");
    // *c.answer is false for the empty text, so no answer is queued when no question is expected.
    if (*c.answer) box->QueueAnswer(std::string_view(c.answer));
    EXPECT_EQ(CopyFileWithMessage(folder / "source.mdb", folder / "target.mdb", c.ask), c.copied);
    EXPECT_EQ(ReadFile(folder / "target.mdb"), c.copied ? "new" : "old");
    EXPECT_EQ(SharedValues().ErrorFlag, 3);
    ASSERT_EQ(box->Shown().size(), c.ask ? 1u : 0u);
    if (c.ask) {
      EXPECT_EQ(box->Shown()[0].message,
                (folder / "target.mdb") + " dosyası zaten var\r\rKopya işlemine devam edeyim mi ?");
      EXPECT_EQ(box->Shown()[0].title, "SORU:");
      EXPECT_EQ(box->Shown()[0].layout.spec, "EvetHayırSoru2");
    }
  }
}

TEST_F(FileRoutines, CopyFileWithMessageRefusesToCopyAFileOntoItself) {
  WriteFile(folder / "bos.mdb", "the only copy");
  fs::create_directories(folder.path() / "sub");
  fs::create_hard_link(folder / "bos.mdb", folder / "hard.mdb");
  struct Case {
    std::string source;
    std::string target;
  };
  // Five spellings of one file: the identical path, a change of letter case on either side, a path
  // through sub/.., and a hard link. Each must be refused with one error box and ErrorFlag 1, and
  // the single copy keeps its content.
  const std::vector<Case> cases = {
      {folder / "bos.mdb", folder / "bos.mdb"},  {folder / "Bos.mdb", folder / "bos.mdb"},
      {folder / "bos.mdb", folder / "BOS.MDB"},  {folder / "bos.mdb", folder / "sub/../bos.mdb"},
      {folder / "hard.mdb", folder / "bos.mdb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source + " -> " + c.target);
    box->Clear();
    SharedValues().ErrorFlag = 0;
    EXPECT_FALSE(CopyFileWithMessage(c.source, c.target, false));
    EXPECT_EQ(ReadFile(folder / "bos.mdb"), "the only copy");
    EXPECT_EQ(SharedValues().ErrorFlag, 1);
    ASSERT_EQ(box->Shown().size(), 1u);
    EXPECT_EQ(box->Shown()[0].message, c.source + " dosyası kendi üzerine kopyalanamaz");
    EXPECT_EQ(box->Shown()[0].title, "HATA:");
  }
}

TEST_F(FileRoutines, AFailedCopyLeavesTheOldTargetWhole) {
  // Reading this process's memory at offset 0 fails: a source that exists
  // and opens, but whose read breaks off.
  WriteFile(folder / "target.mdb", "good data the clerk depends on");
  // The copy throws FileCopyError instead of returning false. The folder still holds only the
  // untouched target, so nothing was written over it and no temporary was left.
  EXPECT_THROW(CopyFileWithMessage("/proc/self/mem", folder / "target.mdb", false), FileCopyError);
  EXPECT_EQ(ReadFile(folder / "target.mdb"), "good data the clerk depends on");
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"target.mdb"});

  // A target folder that is missing: nothing to write into, nothing left behind.
  WriteFile(folder / "source.mdb", "data");
  // A missing destination folder also throws, and the listing shows no stray file beside the
  // source and the old target.
  EXPECT_THROW(CopyFileWithMessage(folder / "source.mdb", folder / "missing/target.mdb", false), FileCopyError);
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"source.mdb", "target.mdb"}));
}

TEST_F(FileRoutines, CopyFileWithMessageFindsNamesCaseBlind) {
  WriteFile(folder / "bos.mdb", "template");
  WriteFile(folder / "test.mdb", "old month");
  // Names that differ only in case resolve to the existing files. The copy writes into test.mdb
  // without creating a second file named TEST.MDB, and no box is shown.
  EXPECT_TRUE(CopyFileWithMessage(folder / "Bos.mdb", folder / "TEST.MDB", false));
  EXPECT_EQ(ReadFile(folder / "test.mdb"), "template");
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"bos.mdb", "test.mdb"}));
  EXPECT_TRUE(box->Shown().empty());
}

TEST_F(FileRoutines, CopyKeepsTheSourcePermissions) {
  // A new file under umask 022 would get 0644, so 0640 on the target shows that the mode was taken
  // from the source.
  test_folder::ScopedUmask umask(022);
  WriteFile(folder / "source.txt", "x");
  fs::permissions(folder / "source.txt", fs::perms(0640));
  ASSERT_TRUE(CopyFileWithMessage(folder / "source.txt", folder / "target.txt", false));
  EXPECT_EQ(fs::status(folder / "target.txt").permissions() & fs::perms::all, fs::perms(0640));
}

// Payroll files carry names, IBANs and identity numbers: a new file gets no
// more than the clerk's umask allows, and a file written over another keeps
// that one's permissions, never wider ones.
TEST_F(FileRoutines, WrittenAndCopiedFilesFollowTheUmaskAndKeepTheReplacedFilesMode) {
  struct Case {
    const char* what;
    mode_t umask;
    bool copy;                     // else written
    std::optional<fs::perms> old;  // the file replaced, if any
    fs::perms expected;
  };
  // A new written file gets 0600 under umask 077 and 0644 under 022, and a copy of a 0644 source
  // under 077 gets 0600, so the umask narrows both. A replaced file's mode is kept as it was, even
  // when it is wider than the umask allows (0640 under 077).
  const Case cases[] = {
      {"new file, private umask", 077, false, std::nullopt, fs::perms(0600)},
      {"new file, usual umask", 022, false, std::nullopt, fs::perms(0644)},
      {"over a private file, usual umask", 022, false, fs::perms(0600), fs::perms(0600)},
      {"over a group-readable file, private umask", 077, false, fs::perms(0640), fs::perms(0640)},
      {"copy of a 0644 file, private umask", 077, true, std::nullopt, fs::perms(0600)},
      {"copy over a private file, usual umask", 022, true, fs::perms(0600), fs::perms(0600)},
  };
  WriteFile(folder / "kaynak.txt", "kaynak");
  fs::permissions(folder / "kaynak.txt", fs::perms(0644));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path target = folder.path() / "BORDRO.pdf";
    // The target is removed each round, so a case without an old file really starts without one.
    fs::remove(target);
    if (c.old) {
      WriteFile(target, "eski");
      fs::permissions(target, *c.old);
    }
    test_folder::ScopedUmask umask(c.umask);
    if (c.copy) {
      ASSERT_TRUE(CopyFileWithMessage((folder / "kaynak.txt"), target.string(), false));
    } else {
      // WriteFileThroughTemporary returns an empty string on success and a Turkish reason
      // otherwise.
      ASSERT_EQ(WriteFileThroughTemporary(target.string(), "yeni"), "");
    }
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, c.expected);
    // Only the target and the source remain, so the temporary used for the write or the copy is
    // gone.
    EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"BORDRO.pdf", "kaynak.txt"}));
  }
}

// Any name the folder takes can be written: the temporary beside it must fit
// the longest name too.
TEST_F(FileRoutines, AFileWithTheLongestNameAFolderTakesIsWrittenAndCopied) {
  // The names are 250, 255 and 252 bytes long, the last with a two-byte letter. 255 is the most
  // the assert allows, so the temporary beside a 255-byte name must itself stay within that
  // length.
  const std::string names[] = {std::string(246, 'a') + ".pdf", std::string(251, 'b') + ".pdf",
                               std::string(246, 'c') + "Ş.pdf"};
  WriteFile(folder / "kaynak.txt", "kaynak");
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    ASSERT_LE(name.size(), 255u);
    const std::string target = (folder.path() / name).string();
    EXPECT_EQ(WriteFileThroughTemporary(target, "ilk"), "");
    // The second write replaces the file the first one made, so both creating and replacing run
    // with the longest name.
    EXPECT_EQ(WriteFileThroughTemporary(target, "ikinci"), "");
    EXPECT_EQ(ReadFile(target), "ikinci");
    fs::remove(target);
    EXPECT_TRUE(CopyFileWithMessage(folder / "kaynak.txt", target, false));
    EXPECT_EQ(ReadFile(target), "kaynak");
    fs::remove(target);
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"kaynak.txt"});
  }
}

TEST_F(FileRoutines, AWriteThatFailsSaysWhyInTurkish) {
  // The folder the file should go into is not there.
  const std::string path = (folder.path() / "yok" / "tatiller.txt").string();
  // A missing folder gives this Turkish reason as the return value rather than throwing.
  EXPECT_EQ(core::WriteFileThroughTemporary(path, "x"), "yolun bir parçası yok");
  // A written file is the whole text and leaves no temporary file beside it.
  const std::string written = (folder.path() / "tatiller.txt").string();
  EXPECT_EQ(core::WriteFileThroughTemporary(written, "30.04.2024"), "");
  EXPECT_EQ(test_folder::ReadFile(written), "30.04.2024");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path())) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(FileRoutines, DeleteFileWithMessage) {
  WriteFile(folder / "silinecek.txt", "x");
  WriteFile(folder / "tatiller.txt", "x");
  fs::create_directories(folder.path() / "klasor");
  struct Case {
    std::string path;
    bool deleted;
    std::string message;
  };
  // Deletion matches names case-blind, so TATILLER.TXT removes tatiller.txt. A missing file and a
  // folder both give the same "not found" box with layout "TamamHata1" and ErrorFlag 1, which
  // leaves only klasor in the folder.
  const std::vector<Case> cases = {
      {folder / "silinecek.txt", true, ""},
      {folder / "TATILLER.TXT", true, ""},
      {folder / "yok.txt", false, (folder / "yok.txt") + " silinecek dosyası bulunamadı"},
      {folder / "klasor", false, (folder / "klasor") + " silinecek dosyası bulunamadı"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    box->Clear();
    SharedValues().ErrorFlag = 0;
    EXPECT_EQ(DeleteFileWithMessage(c.path), c.deleted);
    EXPECT_EQ(SharedValues().ErrorFlag, c.deleted ? 0 : 1);
    if (c.deleted) {
      EXPECT_TRUE(box->Shown().empty());
    } else {
      ASSERT_EQ(box->Shown().size(), 1u);
      EXPECT_EQ(box->Shown()[0].message, c.message);
      EXPECT_EQ(box->Shown()[0].layout.spec, "TamamHata1");
    }
  }
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"klasor"});
}

TEST_F(FileRoutines, CopyFilesCopiesAPatternWithoutCuttingPaths) {
  // Both paths are far beyond the 72 characters the old program cut them to.
  const std::string deep = "a-very-long-folder-name-for-the-working-files-of-the-faculty-of-science";
  fs::path from = folder.path() / deep / "kaynak";
  fs::path to = folder.path() / deep / "hedef";
  // The source holds a folder named alt.mdb that matches *.mdb. The target listing shows it is not
  // copied, since only files are.
  fs::create_directories(from / "alt.mdb");
  fs::create_directories(to);
  WriteFile((from / "bos.mdb").string(), "1");
  WriteFile((from / "GITRB.MDB").string(), "2");
  WriteFile((from / "notlar.txt").string(), "3");
  ASSERT_GT(to.string().size(), 72u);

  // A folder target receives each matching file under its own name. A file path as target takes
  // the single match under the new name, and a trailing slash also names a folder.
  CopyFiles((from / "*.mdb").string(), to.string(), false);
  EXPECT_EQ(Names(to), (std::vector<std::string>{"GITRB.MDB", "bos.mdb"}));
  EXPECT_EQ(ReadFile((to / "GITRB.MDB").string()), "2");

  CopyFiles((from / "notlar.txt").string(), (to / "kopya.txt").string(), false);
  EXPECT_EQ(ReadFile((to / "kopya.txt").string()), "3");

  // *.* also matches names without a point, so all three files go. The earlier copies are replaced
  // without a question because ask is false.
  CopyFiles((from / "*.*").string(), to.string() + "/", false);
  EXPECT_EQ(Names(to), (std::vector<std::string>{"GITRB.MDB", "bos.mdb", "kopya.txt", "notlar.txt"}));
  EXPECT_TRUE(box->Shown().empty());
  EXPECT_EQ(SharedValues().ErrorFlag, 0);
}

TEST_F(FileRoutines, CopyFilesAsksForEachExistingTarget) {
  fs::create_directories(folder.path() / "from");
  fs::create_directories(folder.path() / "to");
  WriteFile(folder / "from/a.mdb", "new a");
  WriteFile(folder / "from/b.mdb", "new b");
  WriteFile(folder / "to/a.mdb", "old a");
  WriteFile(folder / "to/b.mdb", "old b");
  // Answers are used in the order the questions come, so a.mdb is asked first: "H" keeps it and
  // "E" then replaces b.mdb.
  box->QueueAnswer(std::string_view("H"));
  box->QueueAnswer(std::string_view("E"));
  CopyFiles(folder / "from/*.mdb", folder / "to", true);
  EXPECT_EQ(ReadFile(folder / "to/a.mdb"), "old a");
  EXPECT_EQ(ReadFile(folder / "to/b.mdb"), "new b");
  EXPECT_EQ(box->Shown().size(), 2u);
}

TEST_F(FileRoutines, CopyFolderFilesCopiesTheWholeTree) {
  fs::create_directories(folder.path() / "USBDisk" / "alt");
  WriteFile(folder / "USBDisk/Giden.mdb", "giden");
  WriteFile(folder / "USBDisk/alt/Banka.Txt", "banka");
  WriteFile(folder / "yedek-old.mdb", "x");
  // CopyFolderFiles returns 0 on success, creating yedek/2016 and its subfolder, and a second run
  // replaces the earlier copies. It returns nonzero for a missing source and for a target that is
  // an existing file.
  EXPECT_EQ(CopyFolderFiles(folder / "USBDisk", folder / "yedek/2016"), 0);
  EXPECT_EQ(ReadFile(folder / "yedek/2016/Giden.mdb"), "giden");
  EXPECT_EQ(ReadFile(folder / "yedek/2016/alt/Banka.Txt"), "banka");
  WriteFile(folder / "USBDisk/Giden.mdb", "newer");
  EXPECT_EQ(CopyFolderFiles(folder / "USBDisk", folder / "yedek/2016"), 0);
  EXPECT_EQ(ReadFile(folder / "yedek/2016/Giden.mdb"), "newer");
  EXPECT_NE(CopyFolderFiles(folder / "yok", folder / "yedek/x"), 0);
  EXPECT_NE(CopyFolderFiles(folder / "USBDisk", folder / "yedek-old.mdb"), 0);
}

TEST(FileNames, MatchesWildcardsCaseBlind) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // Matching ignores case, Turkish letters included, so GİTRB matches gitrb and ŞUBE matches şube.
  // * takes any run of characters, even none, ? takes exactly one, and the whole name must match,
  // so *.xls does not take liste.xlsx.
  const std::vector<Case> cases = {
      {"Bos.mdb", "*.MDB", true},     {"gitrb.mdb", "GİTRB.*", true}, {"a.txt", "*.mdb", false},
      {"abc", "a?c", true},           {"ac", "a?c", false},           {"noext", "*.*", true},
      {"liste.xlsx", "*.xls", false}, {"liste.XLS", "*.xls", true},   {"şube.txt", "ŞUBE*", true},
      {"aXbXc", "a*b*c", true},       {"abcd", "a*c", false},         {"", "*", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
    EXPECT_EQ(FileNameMatches(c.name, c.pattern), c.matches);
  }
}

TEST(FileNames, SplitFilePathKeepsTheCaseOfTheFolder) {
  struct Case {
    const char* path;
    const char* full;
    const char* folder;
    const char* fileName;
    const char* extension;
  };
  // SplitFilePath resolves . and .. and keeps the folder with its trailing slash and its letter
  // case. The extension is taken from the last point only, and a name that starts with a point,
  // like .profile, has none. The drive is empty in every case.
  const std::vector<Case> cases = {
      {"/Work/FBE/Test.MDB", "/Work/FBE/Test.MDB", "/Work/FBE/", "Test.MDB", ".MDB"},
      {"/a/b/../c.tar.gz", "/a/c.tar.gz", "/a/", "c.tar.gz", ".gz"},
      {"/a/./b/borvek2000", "/a/b/borvek2000", "/a/b/", "borvek2000", ""},
      {"/a/.profile", "/a/.profile", "/a/", ".profile", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    SplitPath split = SplitFilePath(c.path);
    EXPECT_EQ(split.full, c.full);
    EXPECT_EQ(split.drive, "");
    EXPECT_EQ(split.folder, c.folder);
    EXPECT_EQ(split.fileName, c.fileName);
    EXPECT_EQ(split.extension, c.extension);
  }
  // A relative name is resolved against the current folder.
  EXPECT_EQ(SplitFilePath("x.mdb").full, (fs::current_path() / "x.mdb").string());
}

TEST_F(FileRoutines, InitProgramPathsSetsTheProgramValuesAndTheCurrentFolder) {
  const fs::path before = fs::current_path();
  fs::create_directories(folder.path() / "Borvek");
  // InitProgramPaths fills the program values from the given program path, uses its folder as the
  // work folder and makes that the current folder. The test restores the previous current folder
  // afterwards.
  ASSERT_TRUE(InitProgramPaths(folder / "Borvek/borvek2000"));
  const ProcessValues& values = SharedValues();
  EXPECT_EQ(values.ProgramPath.str(), folder / "Borvek/borvek2000");
  EXPECT_EQ(values.ProgramFolder.str(), folder / "Borvek");
  EXPECT_EQ(values.WorkFolder.str(), folder / "Borvek");
  EXPECT_EQ(values.ProgramFileName.str(), "borvek2000");
  EXPECT_EQ(values.ProgramExt.str(), "");
  EXPECT_EQ(fs::current_path(), folder.path() / "Borvek");
  fs::current_path(before);
}

TEST_F(FileRoutines, InitProgramPathsRefusesAFolderTooLongInsteadOfCuttingIt) {
  const std::string kept = SharedValues().ProgramFolder.str();
  // A folder longer than the allowed length, here with a 90-character name alone, is refused with
  // ErrorFlag 1 and one error box, and ProgramFolder keeps its old value.
  const std::string longFolder = folder / std::string(90, 'k');
  EXPECT_FALSE(InitProgramPaths(longFolder + "/borvek2000"));
  EXPECT_EQ(SharedValues().ErrorFlag, 1);
  EXPECT_EQ(SharedValues().ProgramFolder.str(), kept);
  ASSERT_EQ(box->Shown().size(), 1u);
  EXPECT_EQ(box->Shown()[0].title, "HATA:");
}

TEST_F(FileRoutines, InitProgramPathsOfThisProcess) {
  const fs::path before = fs::current_path();
  // The test executable's own path is used, so the test is skipped when that folder is longer than
  // 80 characters.
  if (fs::read_symlink("/proc/self/exe").parent_path().string().size() > 80) GTEST_SKIP() << "build folder too deep";
  ASSERT_TRUE(InitProgramPaths());
  EXPECT_EQ(SharedValues().ProgramFileName.str(), "core_tests");
  fs::current_path(before);
}

TEST_F(FileRoutines, FindExcelFilePrefersXlsAndGivesItsDate) {
  struct Case {
    std::vector<std::string> files;
    const char* found;  // "" = none
  };
  // Among matches an .xls file is taken over an .xlsx one whatever the letter case, and of several
  // .xls files a.xls comes before c.xls. A folder named alt.xls does not count, and when nothing
  // is found both outputs are emptied.
  const std::vector<Case> cases = {
      {{}, ""},
      {{"notlar.txt", "alt.xls/"}, ""},
      {{"b.xlsx"}, "b.xlsx"},
      {{"b.xlsx", "z.XLS"}, "z.XLS"},
      {{"c.xls", "a.xls", "a.xlsx"}, "a.xls"},
  };
  // tm_mon counts from 0, so 2 is the third month, shown as 03 in the expected date. Noon with
  // tm_isdst -1 lets mktime settle daylight saving, so the day cannot shift.
  std::tm noon{};
  noon.tm_year = 2016 - 1900;
  noon.tm_mon = 2;
  noon.tm_mday = 15;
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  const std::time_t when = std::mktime(&noon);
  for (const auto& c : cases) {
    TempFolder work{"borvek-files"};
    for (const auto& name : c.files) {
      if (name.back() == '/') {
        fs::create_directories(work / name);
        continue;
      }
      WriteFile(work / name, "x");
      utimbuf times{when, when};
      ::utime((work / name).c_str(), &times);
    }
    SCOPED_TRACE(c.found);
    std::string path = "old", dateText = "old";
    // Both outputs start as "old", so the test sees that each one is overwritten, with empty
    // strings when no file is found.
    FindExcelFile(work.path().string(), path, dateText);
    if (*c.found) {
      EXPECT_EQ(path, work / c.found);
      EXPECT_EQ(dateText, "15.03.2016");
    } else {
      EXPECT_EQ(path, "");
      EXPECT_EQ(dateText, "");
    }
  }
  std::string path = "old", dateText = "old";
  // A folder that does not exist also gives an empty path rather than an error.
  FindExcelFile("/nonexistent/folder", path, dateText);
  EXPECT_EQ(path, "");
}

// Every file of the working folder passes one check before it is opened or
// written: a plain file, or a link to one, that stays in the folder passes;
// a link out of it, a folder, a pipe or a device under the file's name is
// refused with the reason.
TEST_F(FileRoutines, WorkingFileRefusalTakesPlainFilesOfTheFolderOnly) {
  const TempFolder& work = folder;
  // The outside folder sits beside the work folder, not inside it, so links into it lead out of
  // the working folder.
  const fs::path outside = folder.path().parent_path() / (folder.path().filename().string() + "-disari");
  fs::create_directories(work.path() / "alt");
  fs::create_directories(outside);
  WriteFile(work / "tatiller.txt", "x");
  WriteFile(work.path() / "alt" / "yetkililer.txt", "x");
  WriteFile(outside / "hocalar.txt", "x");
  fs::create_symlink(work.path() / "alt" / "yetkililer.txt", work / "yetkililer.txt");
  fs::create_symlink(outside / "hocalar.txt", work / "hocalar.txt");
  fs::create_symlink(outside / "yok.txt", work / "yok.txt");
  fs::create_directory(work / "klasor.xls");
  ASSERT_EQ(::mkfifo((work / "boru.xls").c_str(), 0600), 0);
  const std::string kept =
      "\r\rÇalışma dosyaları yalnız " + work.path().string() + " klasöründe ve alt klasörlerinde tutulur.";
  // The refusal names the resolved outside path, so the expected text is built from canonical too.
  const std::string realOutside = fs::canonical(outside).string();
  // A missing plain name and a link to a file in a subfolder pass. A dangling link out of the
  // folder is refused like a live one, and a folder, a pipe and a device each get their own
  // wording.
  const struct {
    std::string path;
    std::string refusal;
  } cases[] = {
      {work / "tatiller.txt", ""},
      {work / "olmayan.txt", ""},
      {work / "yetkililer.txt", ""},
      {work / "hocalar.txt",
       work / "hocalar.txt" + " çalışma klasörünün dışına, " + realOutside + "/hocalar.txt yoluna bağlanıyor." + kept},
      // A file made through it would land outside too.
      {work / "yok.txt",
       work / "yok.txt" + " çalışma klasörünün dışına, " + realOutside + "/yok.txt yoluna bağlanıyor." + kept},
      {work / "klasor.xls", work / "klasor.xls" + " bir klasör; bu adda bir dosya olmalıdır.\r\rKlasörü başka bir "
                                                  "yere taşıyınız ya da adını değiştiriniz."},
      {work / "boru.xls", work / "boru.xls" + " düz bir dosya değil (bir boru); bu adda bir dosya olmalıdır."},
      {"/dev/null", "/dev/null düz bir dosya değil (bir aygıt); bu adda bir dosya olmalıdır."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(WorkingFileRefusal(c.path), c.refusal);
  }
  // The outside folder is not under the fixture's folder, so it is removed here.
  fs::remove_all(outside);
}

}  // namespace
}  // namespace core
