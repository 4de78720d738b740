// A USB stick for the transfer tests: a temporary folder offered as the
// volume labelled "BORVEK2000", a program home with its template folder, the
// master data of a faculty, computed rows, scripted message boxes, and the
// outside readers (sqlite3, iconv) that check what lands on the stick.
#pragma once

#include <gtest/gtest.h>
#include <stdio.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/message_box.h"
#include "core/stick/outgoing_ledger.h"
#include "core/files/program_home.h"
#include "core/base/record.h"
#include "core/files/removable_disk.h"
#include "core/stick/usb_stick.h"
#include "core/test_folder.h"

namespace usb_fixture {

namespace fs = std::filesystem;

// Offers the folders it is given as mounted volumes, in order.
class FolderVolumes : public core::VolumeProvider {
 public:
  std::vector<core::Volume> volumes;
  std::vector<core::Volume> ListVolumes() override { return volumes; }
};

// Output of a shell command; the command's status in status.
inline std::string Run(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = ::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int rc = ::pclose(pipe);
  if (status != nullptr) *status = rc;
  return out;
}

// What the sqlite3 program thinks of the file.
inline std::string IntegrityOf(const fs::path& database) {
  return Run("sqlite3 '" + database.string() + "' 'PRAGMA integrity_check;' 2>&1");
}

// The file read by iconv as Windows-1254; fails the test when iconv refuses it.
inline std::string Iconv1254(const fs::path& file) {
  int status = 0;
  std::string text = Run("iconv -f CP1254 -t UTF-8 '" + file.string() + "'", &status);
  EXPECT_EQ(status, 0) << file;
  return text;
}

inline core::Record Anaveriler() {
  return core::Record{
      {"Fakulteadi", "FEN BİLİMLERİ ENSTİTÜSÜ"},
      {"Aitolduguay", "4"},
      {"Butceyili", "2024"},
      {"Banno", "TR360001000123456789012345"},
      {"Bankasubekodu", "1234-98765"},
      {"Ogretimturu", "Normal Öğretim"},
      {"YukTuru", "Ders"},
  };
}

struct Person {
  const char* sicil;
  const char* unvan;
  const char* adi;
  const char* soyadi;
  const char* iban;
  const char* bankano;
  const char* kimlik;
  const char* baslama;
};

inline const std::vector<Person>& People() {
  static const std::vector<Person> people = {
      {"10001", "Prof.Dr.", "AYŞE", "YILMAZ", "TR330006100519786457841326", "1234-5678901", "12345678950",
       "01.09.2010"},
      {"10002", "Doç.Dr.", "MEHMET", "ÖZTÜRK", "TR060006100519786457841327", "12-345", "23456789060", ""},
      {"10003", "Öğr.Gör.", "İSMAİL", "ÇAĞLAR", "TR760006100519786457841328", "0456-0001234", "34567890170",
       "15.02.2019"},
      {"10004", "Arş.Gör.", "ŞÜKRÜ", "GÜNEŞ", "TR490006100519786457841329", "0789-7654321", "45678901280",
       "03.10.2022"},
  };
  return people;
}

// A computed row of a person of People() with the month's tax base and net.
inline core::Record Row(int person, const std::string& ucret, const std::string& net) {
  const Person& p = People().at(static_cast<std::size_t>(person));
  return core::Record{
      {"Sicilno", p.sicil},
      {"Unvani", p.unvan},
      {"Adi", p.adi},
      {"Soyadi", p.soyadi},
      {"Banno", p.iban},
      {"Bankano", p.bankano},
      {"VergiKimlikNo", p.kimlik},
      {"iseBaslamaTarihi", p.baslama},
      {"Ucrettoplami", ucret},
      {"Netelegecen", net},
  };
}

// The two computations of April: the exam load first, then the lessons.
inline std::vector<core::Record> ExamRows() {
  return {Row(0, "1000.00", "800.25"), Row(1, "500.50", "400.10"), Row(2, "300.00", "0.00")};
}
inline std::vector<core::Record> LessonRows() {
  return {Row(0, "620.00", "500.00"), Row(2, "200.00", "150.26"), Row(3, "1500.10", "1200.30")};
}

class UsbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(stick());
    fs::create_directories(home());
    volumes_ = std::make_shared<FolderVolumes>();
    volumes_->volumes.push_back(core::Volume{stick().string(), "BORVEK2000", 1 << 20});
    previousVolumes_ = core::SetVolumeProvider(volumes_);
    settings.anaveriler = Anaveriler();
    settings.programHome = home().string();
    settings.unitCode = "FBE";
    settings.translucent = [this](bool faded) { fades.push_back(faded); };
    workFolder = (folder_.path() / "home" / "fbe").string();
  }
  void TearDown() override {
    core::SetStickFaultHook({});
    core::SetVolumeProvider(previousVolumes_);
  }

  fs::path stick() const { return folder_.path() / "stick"; }
  fs::path home() const { return folder_.path() / "home"; }
  fs::path OnStick(const std::string& name) const { return stick() / name; }
  std::string StickBytes(const std::string& name) const { return test_folder::ReadFile(OnStick(name)); }

  void Unplug() { volumes_->volumes.clear(); }

  // Adds rows of a working file; answer ("E", "H") goes to the question of
  // a stick that already holds records.
  core::AddResult Add(const std::vector<core::Record>& rows, const std::string& workDatabase,
                      const std::string& answer = "") {
    if (!answer.empty()) box->QueueAnswer(answer);
    return core::AddComputation(rows, settings, workFolder, workDatabase);
  }

  // Titles and texts of every box shown since the last call.
  std::vector<core::ShownMessage> TakeShown() {
    std::vector<core::ShownMessage> shown = box->Shown();
    box->Clear();
    return shown;
  }

  // Every file of the stick with its bytes.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(stick())) {
      files[entry.path().filename().string()] = test_folder::ReadFile(entry.path());
    }
    return files;
  }

  test_folder::TempFolder folder_{"borvek-usb"};
  core::ScopedScriptedMessageBox box;
  core::StickSettings settings;
  std::string workFolder;
  std::vector<bool> fades;
  std::shared_ptr<FolderVolumes> volumes_;
  std::shared_ptr<core::VolumeProvider> previousVolumes_;
};

}  // namespace usb_fixture
