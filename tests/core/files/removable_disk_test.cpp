/*
 * Tests how the USB stick is found. It covers decoding the escapes in mountinfo lines and in
 * by-label link names, parsing mountinfo, turning a mountinfo file and a by-label folder into
 * labelled, sorted volumes, and FindUsbDisk choosing the volume labelled BORVEK2000 after a write
 * test. FolderVolumes lets a test list folders of its own as volumes, so FindUsbDisk's choice,
 * result and warnings can be checked without real devices. Warnings are collected by
 * ScopedScriptedMessageBox, whose Shown list each test inspects.
 */
#include "core/files/removable_disk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/message_box.h"
#include "core/test_folder.h"

namespace core {
namespace {

namespace fs = std::filesystem;

using test_folder::TempFolder;
using test_folder::WriteFile;

// Folders of a temporary folder acting as mounted volumes. A volume marked
// unwritable gets a plain file as its mount point, so creating the test file
// in it fails for root too.
class FolderVolumes : public VolumeProvider {
 public:
  explicit FolderVolumes(const fs::path& root) : root_(root) {}
  // freeBytes is reported as given, not measured, so a test can tell which volume's number
  // FindUsbDisk returned.
  void Add(const std::string& name, const std::string& label, std::int64_t freeBytes, bool writable = true) {
    fs::path mountPoint = root_ / name;
    if (writable) {
      fs::create_directories(mountPoint);
    } else {
      WriteFile(mountPoint, "not a folder");
    }
    // Volumes are listed in the order Add was called, and the first-match cases below depend on
    // that order.
    volumes_.push_back(Volume{mountPoint.string(), label, freeBytes});
  }
  std::vector<Volume> ListVolumes() override { return volumes_; }

 private:
  fs::path root_;
  std::vector<Volume> volumes_;
};

TEST(RemovableDisk, DecodesMountInfoEscapes) {
  struct Case {
    const char* text;
    const char* decoded;
  };
  // A backslash followed by exactly three octal digits becomes one byte: \040 is a space and \134
  // a backslash. Two digits ("\04"), non-octal digits ("\999") or a backslash at the end are kept
  // as written.
  const std::vector<Case> cases = {
      {"/media/USB\\040BELLEK", "/media/USB BELLEK"},
      {"a\\011b\\012c", "a\tb\nc"},
      {"back\\134slash", "back\\slash"},
      {"short\\04", "short\\04"},
      {"not\\999octal", "not\\999octal"},
      {"trailing\\", "trailing\\"},
      {"plain", "plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DecodeMountInfoEscapes(c.text), c.decoded);
  }
}

TEST(RemovableDisk, DecodesLabelLinkNames) {
  EXPECT_EQ(DecodeLabelLinkName("BORVEK2000"), "BORVEK2000");
  // Link names use \xHH hex escapes, so \x2f yields a slash, which a file name cannot hold itself;
  // an escape with non-hex digits stays as written.
  EXPECT_EQ(DecodeLabelLinkName("USB\\x20BELLEK"), "USB BELLEK");
  EXPECT_EQ(DecodeLabelLinkName("a\\x2fb"), "a/b");
  EXPECT_EQ(DecodeLabelLinkName("odd\\xZZ"), "odd\\xZZ");
}

TEST(RemovableDisk, ParsesMountInfo) {
  // Only three of the six lines parse. The line without the " - " separator, the one whose device
  // field "x:y" is not numeric, and the one missing fields are dropped. The second line has two
  // optional fields before the separator, and the last line is kept although it has no trailing
  // newline.
  const std::string text =
      "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
      "97 29 8:17 / /media/kullanıcı/USB\\040BELLEK rw,nosuid shared:50 master:3 - vfat /dev/sdb1 rw,fmask=0022\n"
      "garbage line without the separator\n"
      "98 29 x:y / /bad rw - ext4 /dev/sdc1 rw\n"
      "99 29 8:33 / /short - vfat\n"
      "100 29 0:45 /sub /mnt/bind rw - btrfs /dev/sdd1 rw";
  std::vector<MountInfoEntry> mounts = ParseMountInfo(text);
  ASSERT_EQ(mounts.size(), 3u);
  EXPECT_EQ(mounts[0].mountPoint, "/");
  EXPECT_EQ(mounts[0].major, 8u);
  EXPECT_EQ(mounts[0].minor, 2u);
  EXPECT_EQ(mounts[1].mountPoint, "/media/kullanıcı/USB BELLEK");
  EXPECT_EQ(mounts[1].fileSystem, "vfat");
  EXPECT_EQ(mounts[1].source, "/dev/sdb1");
  EXPECT_EQ(mounts[1].major, 8u);
  EXPECT_EQ(mounts[1].minor, 17u);
  EXPECT_EQ(mounts[2].root, "/sub");
  EXPECT_EQ(mounts[2].mountPoint, "/mnt/bind");
  EXPECT_EQ(mounts[2].source, "/dev/sdd1");
}

TEST(RemovableDisk, SystemProviderListsLabelledMountsInMountPointOrder) {
  TempFolder folder{"borvek-usb"};
  fs::create_directories(folder.path() / "dev");
  fs::create_directories(folder.path() / "by-label");
  fs::create_directories(folder.path() / "mnt" / "z stick");
  fs::create_directories(folder.path() / "mnt" / "a stick");
  WriteFile(folder.path() / "dev" / "sdy1", "");
  WriteFile(folder.path() / "dev" / "sdz1", "");
  // The by-label links point at the device files the mountinfo sources name, which is how a mount
  // gets its label. The ext4 root mount has no link and is left out.
  fs::create_symlink(folder.path() / "dev" / "sdz1", folder.path() / "by-label" / "BORVEK2000");
  fs::create_symlink(folder.path() / "dev" / "sdy1", folder.path() / "by-label" / "YEDEK\\x20DISK");
  const std::string mnt = (folder.path() / "mnt").string();
  WriteFile(folder.path() / "mountinfo",
            "22 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
            "97 22 250:1 / " +
                mnt + "/z\\040stick rw - vfat " + (folder.path() / "dev" / "sdz1").string() + " rw\n" +
                "98 22 250:2 / " + mnt + "/a\\040stick rw - vfat " + (folder.path() / "dev" / "sdy1").string() +
                " rw\n");

  // The z stick comes first in mountinfo but second in the result, so the volumes are sorted by
  // decoded mount point.
  SystemVolumeProvider provider((folder.path() / "mountinfo").string(), (folder.path() / "by-label").string());
  std::vector<Volume> volumes = provider.ListVolumes();
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_EQ(volumes[0].mountPoint, mnt + "/a stick");
  EXPECT_EQ(volumes[0].label, "YEDEK DISK");
  EXPECT_EQ(volumes[1].mountPoint, mnt + "/z stick");
  EXPECT_EQ(volumes[1].label, "BORVEK2000");
  // Free space comes from the real file system behind the temporary folder, so only its sign is
  // checked.
  EXPECT_GT(volumes[1].freeBytes, 0);

  EXPECT_EQ(GetVolumeLabel(mnt + "/a stick", provider), "YEDEK DISK");
  // The label is matched on the exact mount point, so the folder holding both sticks gets an empty
  // label.
  EXPECT_EQ(GetVolumeLabel(mnt, provider), "");

  ScopedScriptedMessageBox box;
  std::string drive, label;
  // Only the stick labelled BORVEK2000 is chosen, its write test succeeds, and no warning is
  // shown.
  EXPECT_GT(FindUsbDisk(drive, label, provider), 0);
  EXPECT_TRUE(box->Shown().empty());
  EXPECT_EQ(drive, mnt + "/z stick");
  EXPECT_EQ(label, "BORVEK2000");
}

TEST(RemovableDisk, SystemProviderSkipsAFolderOfTheStickBoundElsewhere) {
  TempFolder folder{"borvek-usb"};
  fs::create_directories(folder.path() / "dev");
  fs::create_directories(folder.path() / "by-label");
  fs::create_directories(folder.path() / "mnt" / "a-bind");
  fs::create_directories(folder.path() / "mnt" / "stick" / "Yedek");
  WriteFile(folder.path() / "dev" / "sdz1", "");
  fs::create_symlink(folder.path() / "dev" / "sdz1", folder.path() / "by-label" / "BORVEK2000");
  const std::string mnt = (folder.path() / "mnt").string();
  const std::string device = (folder.path() / "dev" / "sdz1").string();
  // The bound folder sorts before the stick's own mount point.
  WriteFile(folder.path() / "mountinfo", "97 22 250:1 / " + mnt + "/stick rw - vfat " + device + " rw\n" +
                                             "98 22 250:1 /Yedek " + mnt + "/a-bind rw - vfat " + device + " rw\n");
  SystemVolumeProvider provider((folder.path() / "mountinfo").string(), (folder.path() / "by-label").string());
  std::vector<Volume> volumes = provider.ListVolumes();
  // Both entries share device 250:1. Only the one whose root is "/" is kept, even though the bind
  // of its Yedek folder sorts first.
  ASSERT_EQ(volumes.size(), 1u);
  EXPECT_EQ(volumes[0].mountPoint, mnt + "/stick");

  ScopedScriptedMessageBox box;
  std::string drive, label;
  EXPECT_GE(FindUsbDisk(drive, label, provider), 0);
  EXPECT_EQ(drive, mnt + "/stick");
}

TEST(RemovableDisk, SystemProviderWithoutItsFilesFindsNothing) {
  SystemVolumeProvider provider("/nonexistent/mountinfo", "/nonexistent/by-label");
  // A missing mountinfo file gives an empty list instead of an error.
  EXPECT_TRUE(provider.ListVolumes().empty());
  // This machine's own mounts: whatever they are, reading them must not fail.
  SystemVolumeProvider here;
  // The default constructor reads this machine's own files; whatever is mounted, each listed
  // volume must have a label.
  for (const auto& volume : here.ListVolumes()) EXPECT_FALSE(volume.label.empty()) << volume.mountPoint;
}

TEST(RemovableDisk, FindUsbDiskSearchesByLabelAndWriteTest) {
  struct Vol {
    const char* name;
    const char* label;
    std::int64_t freeBytes;
    bool writable;
  };
  struct Case {
    const char* what;
    std::vector<Vol> volumes;
    std::int64_t result;
    const char* drive;  // name of the volume, "" = none
    const char* label;
    std::size_t warnings;
  };
  // Only the exact label BORVEK2000 matches, so "borvek2000" is ignored. No match gives -1, an
  // empty drive and "Takılı değil", and a writable match gives its free bytes. Each unwritable
  // match shows one warning. When none is writable the result is -2, with the drive of the last
  // candidate tried.
  const std::vector<Case> cases = {
      {"no volume", {}, -1, "", "Takılı değil", 0},
      {"other labels only", {{"a", "YEDEK", 10, true}, {"b", "borvek2000", 20, true}}, -1, "", "Takılı değil", 0},
      {"found by label",
       {{"a", "YEDEK", 10, true}, {"b", "BORVEK2000", 123456789012, true}},
       123456789012,
       "b",
       "BORVEK2000",
       0},
      {"first protected, second wins",
       {{"a", "BORVEK2000", 10, false}, {"b", "BORVEK2000", 20, true}},
       20,
       "b",
       "BORVEK2000",
       1},
      {"first writable wins", {{"a", "BORVEK2000", 10, true}, {"b", "BORVEK2000", 20, true}}, 10, "a", "BORVEK2000", 0},
      {"only protected", {{"a", "BORVEK2000", 10, false}}, -2, "a", "BORVEK2000", 1},
      {"two protected", {{"a", "BORVEK2000", 10, false}, {"b", "BORVEK2000", 20, false}}, -2, "b", "BORVEK2000", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder{"borvek-usb"};
    FolderVolumes provider(folder.path());
    for (const auto& v : c.volumes) provider.Add(v.name, v.label, v.freeBytes, v.writable);
    ScopedScriptedMessageBox box;
    // Drive and label start as "old" so every case, the not-found ones included, shows both are
    // overwritten.
    std::string drive = "old", label = "old";
    EXPECT_EQ(FindUsbDisk(drive, label, provider), c.result);
    EXPECT_EQ(drive, std::string(c.drive).empty() ? "" : (folder.path() / c.drive).string());
    EXPECT_EQ(label, c.label);
    // ASSERT ends the case before the loop when the warning count differs.
    ASSERT_EQ(box->Shown().size(), c.warnings);
    for (const auto& shown : box->Shown()) {
      EXPECT_EQ(shown.message, "USB bellek yazılamıyor, korumalı, dolu veya bozuk");
      EXPECT_EQ(shown.title, "UYARI:");
      EXPECT_EQ(shown.layout.spec, "TamamUyarı1");
    }
    for (const auto& v : c.volumes) {
      // The write test's file must be gone from every volume afterwards, including the unwritable
      // ones and the ones never tried.
      EXPECT_FALSE(fs::exists(folder.path() / v.name / "BORVEK2000.sil")) << v.name;
    }
  }
}

// The write test's file left on a stick as a link to a file of the clerk's:
// the test makes its own file and takes the link away, and the clerk's file
// keeps its bytes.
TEST(RemovableDisk, TheWriteTestNeverWritesThroughALink) {
  TempFolder folder{"borvek-usb"};
  FolderVolumes provider(folder.path());
  provider.Add("stick", "BORVEK2000", 4096);
  WriteFile(folder.path() / "bordro.pdf", "kişisel bilgiler");
  // The link sits exactly where the write test makes its file.
  fs::create_symlink(folder.path() / "bordro.pdf", folder.path() / "stick" / "BORVEK2000.sil");
  ScopedScriptedMessageBox box;
  std::string drive, label;
  EXPECT_EQ(FindUsbDisk(drive, label, provider), 4096);
  EXPECT_EQ(test_folder::ReadFile(folder.path() / "bordro.pdf"), "kişisel bilgiler");
  // symlink_status looks at the link itself. A plain exists would follow the link to bordro.pdf,
  // which still exists, so this line checks that the link was taken away.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder.path() / "stick" / "BORVEK2000.sil")));
  EXPECT_TRUE(box->Shown().empty());
}

TEST(RemovableDisk, FindUsbDiskAsksTheInstalledProvider) {
  TempFolder folder{"borvek-usb"};
  auto provider = std::make_shared<FolderVolumes>(folder.path());
  provider->Add("stick", "BORVEK2000", 4096);
  // SetVolumeProvider installs the shared provider and returns the one it replaced; that one is
  // put back at the end so later tests see it again.
  auto previous = SetVolumeProvider(provider);
  std::string drive, label;
  // Without a provider argument, FindUsbDisk asks the installed one.
  EXPECT_EQ(FindUsbDisk(drive, label), 4096);
  EXPECT_EQ(drive, (folder.path() / "stick").string());
  SetVolumeProvider(previous);
}

}  // namespace
}  // namespace core
