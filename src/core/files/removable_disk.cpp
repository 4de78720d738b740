/*
 * Finds the removable disk among this machine's mounts. ParseMountInfo turns mountinfo text into
 * entries, and ReadLabels resolves the label folder's links to device paths and numbers.
 * SystemVolumeProvider::ListVolumes joins the two, keeping only labelled root mounts, sorted by
 * mount point, with their free bytes. A process-wide provider, guarded by a mutex and made on
 * first use, serves the FindUsbDisk overload that is given none. FindUsbDisk walks that provider's
 * volumes for the fixed label and accepts a candidate only once UsbWriteTest proves it writable;
 * LookForUsbDisk stores the label it found in the shared process values.
 */
#include "core/files/removable_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "core/base/message_box.h"
#include "core/base/number_text.h"
#include "core/base/process_values.h"
#include "core/base/text_routines.h"

namespace core {

namespace {

namespace fs = std::filesystem;

// Only the digits 0 to 7 can form an escape for DecodeMountInfoEscapes.
bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// Gives -1 for a character that is not a hex digit, so a "\x" that is not followed by two hex
// digits is copied as written.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits on spaces and skips runs of them, so "a  b " gives {"a","b"} and an empty line gives no
// fields. The views point into line and live only as long as its text.
std::vector<std::string_view> SplitBlanks(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    if (pos >= line.size()) break;
    std::size_t end = line.find(' ', pos);
    if (end == std::string_view::npos) end = line.size();
    fields.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return fields;
}

// Gives the bytes an unprivileged writer may still use: available blocks times fragment size, so
// 1000 blocks of 4096 give 4096000. It gives 0 when statvfs fails, so the volume looks full
// instead of breaking the search.
std::int64_t FreeBytesOf(const std::string& mountPoint) {
  struct statvfs info {};
  if (::statvfs(mountPoint.c_str(), &info) != 0) return 0;
  return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

// One label link after resolving: the label decoded from the link's name, the device it leads to,
// and the device numbers when that is a block device.
struct LabelledDevice {
  std::string label;
  std::string devicePath;  // canonical
  bool hasNumber = false;
  unsigned major = 0;
  unsigned minor = 0;
};

// An absent or unreadable label folder ends the loop at once and gives no devices. A link that
// cannot be resolved is skipped. One that does not lead to a block device is kept without numbers,
// so only its path can match.
std::vector<LabelledDevice> ReadLabels(const std::string& folder) {
  std::vector<LabelledDevice> devices;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    LabelledDevice device;
    device.label = DecodeLabelLinkName(entry.path().filename().string());
    std::error_code canonicalError;
    fs::path target = fs::canonical(entry.path(), canonicalError);
    if (canonicalError) continue;
    device.devicePath = target.string();
    struct stat info {};
    if (::stat(device.devicePath.c_str(), &info) == 0 && S_ISBLK(info.st_mode)) {
      device.hasNumber = true;
      device.major = ::major(info.st_rdev);
      device.minor = ::minor(info.st_rdev);
    }
    devices.push_back(std::move(device));
  }
  return devices;
}

// Matches the device behind a mount first by major:minor, then by canonical source path. The
// result is empty when neither matches, and ListVolumes then drops the mount.
std::string LabelOf(const MountInfoEntry& mount, const std::vector<LabelledDevice>& devices) {
  for (const auto& device : devices) {
    if (device.hasNumber && device.major == mount.major && device.minor == mount.minor) return device.label;
  }
  // File systems such as btrfs report a device number of their own; the
  // source then still names the device.
  if (!mount.source.empty() && mount.source.front() == '/') {
    std::error_code ec;
    fs::path source = fs::canonical(mount.source, ec);
    if (!ec) {
      for (const auto& device : devices) {
        if (device.devicePath == source.string()) return device.label;
      }
    }
  }
  return {};
}

// Guards installedProvider in both SetVolumeProvider and CurrentVolumeProvider.
std::mutex providerMutex;
std::shared_ptr<VolumeProvider> installedProvider;

}  // namespace

std::string DecodeMountInfoEscapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The test i + 3 < size makes sure all three digits exist; a backslash near the end is copied
    // as it stands.
    if (text[i] == '\\' && i + 3 < text.size() && IsOctal(text[i + 1]) && IsOctal(text[i + 2]) &&
        IsOctal(text[i + 3])) {
      // Three octal digits reach 0777 = 511, so the check below keeps only a byte. "\040" gives
      // 4*8 = 32, a space, while "\777" is copied unchanged.
      int value = (text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0');
      if (value <= 0xFF) {
        out.push_back(static_cast<char>(value));
        i += 3;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string DecodeLabelLinkName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
      int high = HexValue(name[i + 2]);
      int low = HexValue(name[i + 3]);
      if (high >= 0 && low >= 0) {
        // "\x20" gives 2*16+0 = 32, a space. Adding 3 to i skips the x and both digits.
        out.push_back(static_cast<char>(high * 16 + low));
        i += 3;
        continue;
      }
    }
    out.push_back(name[i]);
  }
  return out;
}

std::vector<MountInfoEntry> ParseMountInfo(std::string_view text) {
  std::vector<MountInfoEntry> mounts;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // The next line starts past the newline. A last line without a newline ends the loop, because
    // pos then passes size.
    pos = end + 1;

    // id parent major:minor root mount-point options [optional...] - type source super-options
    std::vector<std::string_view> fields = SplitBlanks(line);
    auto dash = std::find(fields.begin(), fields.end(), std::string_view("-"));
    // At least six fields are needed before the dash (id through options) and two after it (type,
    // source), so the indexes below stay in range.
    if (dash == fields.end() || dash - fields.begin() < 6 || fields.end() - dash < 3) continue;
    std::string_view number = fields[2];
    std::size_t colon = number.find(':');
    MountInfoEntry mount;
    if (colon == std::string_view::npos) continue;
    // Each side of "major:minor" must be digits only, read with a limit of 9; a line with a bad
    // number is skipped.
    const auto major = ReadDigits(number.substr(0, colon), 9, Blanks::Refused);
    const auto minor = ReadDigits(number.substr(colon + 1), 9, Blanks::Refused);
    if (!major || !minor) continue;
    mount.major = static_cast<unsigned>(*major);
    mount.minor = static_cast<unsigned>(*minor);
    mount.root = DecodeMountInfoEscapes(fields[3]);
    mount.mountPoint = DecodeMountInfoEscapes(fields[4]);
    mount.fileSystem = DecodeMountInfoEscapes(*(dash + 1));
    mount.source = DecodeMountInfoEscapes(*(dash + 2));
    mounts.push_back(std::move(mount));
  }
  return mounts;
}

SystemVolumeProvider::SystemVolumeProvider(std::string mountInfoPath, std::string labelFolder)
    : mountInfoPath_(std::move(mountInfoPath)), labelFolder_(std::move(labelFolder)) {}

std::vector<Volume> SystemVolumeProvider::ListVolumes() {
  std::vector<Volume> volumes;
  // An unreadable mountinfo gives no volumes, so FindUsbDisk reports that no disk is inserted.
  std::ifstream file(mountInfoPath_, std::ios::binary);
  if (!file) return volumes;
  std::ostringstream text;
  text << file.rdbuf();

  std::vector<LabelledDevice> devices = ReadLabels(labelFolder_);
  for (const auto& mount : ParseMountInfo(text.str())) {
    // A folder of the stick bound elsewhere carries the stick's label too, but
    // its root is not the stick's root: files written there would land in a
    // sub-folder where nobody looks for them.
    if (mount.root != "/") continue;
    std::string label = LabelOf(mount, devices);
    // Only labelled volumes can be the disk; statvfs on every pseudo file
    // system (and on a hung network mount) would be wasted or worse.
    if (label.empty()) continue;
    volumes.push_back(Volume{mount.mountPoint, std::move(label), 0});
  }
  // Sets the order FindUsbDisk walks; mounts with equal mount points keep their mountinfo order.
  std::stable_sort(volumes.begin(), volumes.end(),
                   [](const Volume& a, const Volume& b) { return a.mountPoint < b.mountPoint; });
  // Free space is asked for only now, and only for the labelled root mounts that are left.
  for (auto& volume : volumes) volume.freeBytes = FreeBytesOf(volume.mountPoint);
  return volumes;
}

// Swaps under the lock and hands back the previous provider, so a caller can put it back later.
std::shared_ptr<VolumeProvider> SetVolumeProvider(std::shared_ptr<VolumeProvider> provider) {
  std::lock_guard lock(providerMutex);
  std::shared_ptr<VolumeProvider> previous = std::move(installedProvider);
  installedProvider = std::move(provider);
  return previous;
}

VolumeProvider& CurrentVolumeProvider() {
  std::lock_guard lock(providerMutex);
  // A fresh SystemVolumeProvider is also made here on the first call after nullptr was installed.
  if (!installedProvider) installedProvider = std::make_shared<SystemVolumeProvider>();
  return *installedProvider;
}

bool UsbWriteTest(const std::string& mountPoint) {
  const std::string probe = (fs::path(mountPoint) / std::string(kUsbWriteTestFile)).string();
  // The probe is made anew: a link left in its place would have the test
  // empty whatever file it leads to. The link itself goes.
  if (::unlink(probe.c_str()) != 0 && errno != ENOENT) return false;
  // O_EXCL with O_NOFOLLOW fails if anything still stands at that name, so success means a new
  // file was made.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool closed = ::close(fd) == 0;
  // True only when creating, closing and erasing all succeeded; the unlink runs even if close
  // failed.
  return ::unlink(probe.c_str()) == 0 && closed;
}

std::string GetVolumeLabel(const std::string& mountPoint, VolumeProvider& provider) {
  for (const auto& volume : provider.ListVolumes()) {
    if (volume.mountPoint == mountPoint) return volume.label;
  }
  return {};
}

std::int64_t FindUsbDisk(std::string& drive, std::string& label, VolumeProvider& provider) {
  // These are the results for no disk: an empty drive, the not-inserted label and -1.
  drive.clear();
  label = std::string(kUsbNotInserted);
  std::int64_t result = -1;
  for (const auto& volume : provider.ListVolumes()) {
    if (volume.label != kUsbLabel) continue;
    drive = volume.mountPoint;
    // drive, label and result follow the last matching volume. So when every match fails, drive
    // names the last protected disk and the result is -2.
    label = CutText(volume.label, 80);
    result = volume.freeBytes;
    if (UsbWriteTest(volume.mountPoint)) return result;
    result = -2;
    // Each disk that fails warns the user, and the search goes on to the next volume.
    TurkishMessageBox("USB bellek yazılamıyor, korumalı, dolu veya bozuk", "UYARI:", "TamamUyarı1");
  }
  return result;
}

std::int64_t FindUsbDisk(std::string& drive, std::string& label) {
  return FindUsbDisk(drive, label, CurrentVolumeProvider());
}

std::string UsbLabelText(const std::string& label) { return kUsbCaption + label; }

// The numeric result of FindUsbDisk is dropped here. With no disk the text is "USB bellek
// adı:Takılı değil".
std::string LookForUsbDisk() {
  std::string drive;
  std::string label;
  FindUsbDisk(drive, label);
  SharedValues().UsbVolumeLabel = label;
  return UsbLabelText(label);
}

}  // namespace core
