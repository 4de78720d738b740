// The removable disk ("USB bellek") that carries the bank and tax-base files is
// the mounted volume labelled exactly "BORVEK2000". Volumes come from a
// VolumeProvider, so tests can offer folders of their own as labelled volumes;
// the program uses the mounted file systems of this machine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct Volume {
  std::string mountPoint;  // takes the place of the drive ("E:") of the old program
  std::string label;       // volume label, empty when the volume has none
  std::int64_t freeBytes = 0;
};

class VolumeProvider {
 public:
  virtual ~VolumeProvider() = default;
  // Every volume in the order the disk search walks them (mount-point order).
  virtual std::vector<Volume> ListVolumes() = 0;
};

// One mount of /proc/self/mountinfo, octal escapes ("\040") already decoded.
struct MountInfoEntry {
  unsigned major = 0;
  unsigned minor = 0;
  std::string root;
  std::string mountPoint;
  std::string fileSystem;
  std::string source;
};

// Reads the text of a mountinfo file; lines that do not have the kernel's
// layout are skipped rather than guessed at.
std::vector<MountInfoEntry> ParseMountInfo(std::string_view text);

// "\040" -> " ", "\011" -> tab, "\012" -> newline, "\134" -> "\"; anything else as it stands.
std::string DecodeMountInfoEscapes(std::string_view text);

// udev writes unsafe characters of a label link's name as "\x20": decoded here.
std::string DecodeLabelLinkName(std::string_view name);

// The mounted file systems of this machine with the labels of their devices
// (the links of the label folder point at the devices) and their free bytes.
// Both places can be moved so the provider can be tried on a fixture. Only
// mounts of a volume's root count: a folder of a volume bound elsewhere is not
// the volume.
class SystemVolumeProvider : public VolumeProvider {
 public:
  explicit SystemVolumeProvider(std::string mountInfoPath = "/proc/self/mountinfo",
                                std::string labelFolder = "/dev/disk/by-label");
  std::vector<Volume> ListVolumes() override;

 private:
  std::string mountInfoPath_;
  std::string labelFolder_;
};

// The provider FindUsbDisk asks when it is given none; a SystemVolumeProvider
// until another is installed. Installing nullptr puts the system one back.
std::shared_ptr<VolumeProvider> SetVolumeProvider(std::shared_ptr<VolumeProvider> provider);
VolumeProvider& CurrentVolumeProvider();

inline constexpr std::string_view kUsbLabel = "BORVEK2000";
inline constexpr std::string_view kUsbWriteTestFile = "BORVEK2000.sil";
inline constexpr std::string_view kUsbNotInserted = "Takılı değil";

// The label of the volume mounted at mountPoint; empty when there is none.
std::string GetVolumeLabel(const std::string& mountPoint, VolumeProvider& provider);

// Looks for a writable volume labelled "BORVEK2000" in the provider's order.
// Result: free bytes of the disk found; -1 when there is none (drive empty,
// label "Takılı değil"); -2 when every such disk failed the write test, each
// failure having been shown as a warning. A later writable disk with the same
// label wins over an earlier protected one.
std::int64_t FindUsbDisk(std::string& drive, std::string& label, VolumeProvider& provider);
std::int64_t FindUsbDisk(std::string& drive, std::string& label);

// "USB bellek adı:" and the label: what the windows show of the stick.
inline constexpr const char* kUsbCaption = "USB bellek adı:";
std::string UsbLabelText(const std::string& label);
// Looks for the stick as the windows do when they show or come to the front:
// its label kept in the process values (UsbVolumeLabel) and its caption text.
std::string LookForUsbDisk();

// Creates and erases "BORVEK2000.sil" in the volume's root folder.
bool UsbWriteTest(const std::string& mountPoint);

}  // namespace core
