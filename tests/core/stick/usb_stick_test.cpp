// The stick itself: safe writes, the template start, the look, the erase, and
// a stick pulled out at every single step of an add.
#include "core/stick/usb_stick.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/program_home.h"
#include "core/base/schema.h"
#include "core/stick/stick_fault_vfs.h"
#include "core/killed_child.h"
#include "core/table_fixture.h"
#include "core/valid_numbers.h"
#include "store/table.h"
#include "core/stick/usb_fixture.h"

namespace {

namespace fs = std::filesystem;

using usb_fixture::ExamRows;
using usb_fixture::LessonRows;
using usb_fixture::UsbTest;

class UsbStick : public UsbTest {
 protected:
  void Restore(const std::map<std::string, std::string>& files) {
    for (const auto& entry : fs::directory_iterator(stick())) fs::remove_all(entry.path());
    for (const auto& [name, bytes] : files) test_folder::WriteFile(stick() / name, bytes);
  }
  // The ledger as one text, to tell its states apart.
  std::string LedgerText() {
    const core::LedgerState state = core::ReadLedger(stick().string());
    std::string text;
    for (const auto& r : state.records) {
      text += r.SicilNo + "|" + r.Baslik + "|" + r.Ucrettoplami.Text() + "|" + r.Netelegecen.Text() + "\n";
    }
    for (const auto& add : state.adds) text += add.key + "|" + add.line + "\n";
    return text;
  }
};

TEST_F(UsbStick, AWriteReplacesEveryCaseSpellingAndAFailedOneKeepsTheOldFile) {
  const std::string root = stick().string();
  test_folder::WriteFile(stick() / "Banka.Txt", "eski");
  core::WriteStickFile(root, "BANKA.txt", "yeni");
  EXPECT_EQ(Snapshot(), (std::map<std::string, std::string>{{"BANKA.txt", "yeni"}}));
  EXPECT_EQ(core::ReadStickFile(root, "banka.TXT"), "yeni") << "names are case-blind";

  for (core::StickStep failing : {core::StickStep::Write, core::StickStep::Sync, core::StickStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(failing));
    core::SetStickFaultHook([failing](core::StickStep step, std::string_view) { return step != failing; });
    EXPECT_THROW(core::WriteStickFile(root, "BANKA.txt", std::string(200000, 'x')), core::StickIoError);
    core::SetStickFaultHook({});
    EXPECT_EQ(Snapshot(), (std::map<std::string, std::string>{{"BANKA.txt", "yeni"}}));
  }
}

TEST_F(UsbStick, OnlyTheOldLockFileIsDeletedNeverTheJournal) {
  for (const char* name : {"GIDEN.LDB", "Giden.mdb", "Giden.mdb-journal"}) test_folder::WriteFile(stick() / name, "x");
  core::DeleteGidenLockFile(stick().string());
  EXPECT_FALSE(fs::exists(stick() / "GIDEN.LDB"));
  EXPECT_TRUE(fs::exists(stick() / "Giden.mdb-journal"));
  EXPECT_TRUE(fs::exists(stick() / "Giden.mdb"));
}

TEST_F(UsbStick, ANewStickGetsTheTemplatesAndShowsNoError) {
  // A journal without its database, left by a stick pulled during an erase.
  test_folder::WriteFile(stick() / "Giden.mdb-journal", "eski bir geri alma");
  const core::StickContents contents = core::ShowUsbDiskContents(settings);
  EXPECT_TRUE(TakeShown().empty());
  EXPECT_TRUE(contents.shown);
  EXPECT_EQ(contents.label, "BORVEK2000");
  EXPECT_TRUE(contents.logLines.empty());
  EXPECT_TRUE(contents.bank.empty);
  EXPECT_EQ(contents.branch, "1234");
  std::vector<std::string> names;
  for (const auto& [name, bytes] : Snapshot()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Aktarilanlar.Txt", "Banka.Txt", "Giden.mdb", "Matrah.Txt"}));
  EXPECT_EQ(usb_fixture::IntegrityOf(OnStick("Giden.mdb")), "ok\n");
  EXPECT_TRUE(fs::exists(home() / "USBDisk" / "Giden.mdb")) << "the template folder is made when missing";

  // A template file the clerk changed is never overwritten.
  test_folder::WriteFile(home() / "USBDisk" / "Banka.Txt", "değişti");
  fs::remove(OnStick("Aktarilanlar.Txt"));
  core::ShowUsbDiskContents(settings);
  EXPECT_EQ(StickBytes("Banka.Txt"), "");
  EXPECT_EQ(StickBytes("Aktarilanlar.Txt"), "");
}

// A look killed while it starts an empty stick leaves the file it was writing
// beside its place, in the template's spelling ("Banka.Txt.yeni"), where no
// later write of "BANKA.txt" would replace it. The next look removes what a
// write of ours left, in any spelling, and nothing else.
TEST_F(UsbStick, TheNextLookRemovesWhatAKilledWriteLeft) {
  for (const char* killedAt : {"Giden.mdb", "Aktarilanlar.Txt", "Banka.Txt", "Matrah.Txt"}) {
    SCOPED_TRACE(killedAt);
    Restore({});
    const killed_child::End end = killed_child::Run([&] {
      core::SetStickFaultHook([killedAt](core::StickStep step, std::string_view file) {
        if (step == core::StickStep::Rename && file == killedAt) killed_child::KillThisProcess();
        return true;
      });
      core::ShowUsbDiskContents(settings);
    });
    ASSERT_EQ(end, killed_child::End::Killed);
    ASSERT_TRUE(fs::exists(stick() / (std::string(killedAt) + ".yeni")));
    test_folder::WriteFile(stick() / "matrah.TXT.YENI", "eski bir yazımdan");
    test_folder::WriteFile(stick() / "notlar.txt.yeni", "başka bir programın");
    EXPECT_TRUE(core::ShowUsbDiskContents(settings).shown);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : Snapshot()) names.push_back(name);
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& name) { return name.ends_with(".yeni") || name.ends_with(".YENI"); }),
              1)
        << ::testing::PrintToString(names);
    EXPECT_TRUE(fs::exists(stick() / "notlar.txt.yeni"));
  }
}

TEST_F(UsbStick, TheLookShowsTotalsAndCallsABrokenBankFileHatali) {
  ASSERT_TRUE(Add(ExamRows(), "nisansinav.mdb").added);
  ASSERT_TRUE(Add(LessonRows(), "nisan.mdb", "E").added);
  TakeShown();
  core::StickContents contents = core::ShowUsbDiskContents(settings);
  EXPECT_TRUE(TakeShown().empty());
  EXPECT_TRUE(contents.shown);
  EXPECT_EQ(contents.logLines.size(), 2u);
  EXPECT_EQ(contents.bank.lines.size(), 7u);
  EXPECT_EQ(contents.bank.countText, "4");
  EXPECT_EQ(contents.bank.totalText, "3050.91 TL");
  EXPECT_EQ(contents.bank.iban, "TR360001000123456789012345");
  EXPECT_EQ(contents.bank.account, "000000098765");
  EXPECT_EQ(contents.taxBase.countText, "4");
  EXPECT_EQ(contents.taxBase.totalText, "4120.60 TL");

  // One detail line taken out by hand.
  std::string bank = StickBytes("BANKA.txt");
  const std::size_t from = bank.find("\r\nD0") + 2;
  bank.erase(from, bank.find("\r\n", from) + 2 - from);
  test_folder::WriteFile(OnStick("BANKA.txt"), bank);
  contents = core::ShowUsbDiskContents(settings);
  const auto shown = TakeShown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "HATA:");
  EXPECT_EQ(shown[0].message, "USB bellekteki BANKA bilgileri hatalı, bu haliyle BANKAYA gönderilemez");
  EXPECT_EQ(contents.bank.lines.size(), 6u) << "the list still shows what is there";
}

// A database holding adds is never a new stick: a lost log comes back from
// it, and the add it records is still refused.
TEST_F(UsbStick, ALostLogIsWrittenAgainFromTheLedgerNotFromTheTemplate) {
  ASSERT_TRUE(Add(ExamRows(), "nisansinav.mdb").added);
  const std::string log = StickBytes("Aktarilanlar.txt");
  const std::string bank = StickBytes("BANKA.txt");
  fs::remove(OnStick("Aktarilanlar.txt"));
  fs::remove(OnStick("BANKA.txt"));
  TakeShown();
  const core::StickContents contents = core::ShowUsbDiskContents(settings);
  EXPECT_TRUE(contents.rewritten);
  const auto shown = TakeShown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "BİLGİ:");
  EXPECT_EQ(StickBytes("Aktarilanlar.txt"), log);
  EXPECT_EQ(StickBytes("BANKA.txt"), bank);
  EXPECT_FALSE(Add(ExamRows(), "nisansinav.mdb", "E").added);
}

// Any one of the three files lost alone from a stick whose files are marked
// written comes back from the ledger on the next look, as it was.
TEST_F(UsbStick, EachFileLostAloneIsWrittenAgainOnTheLook) {
  ASSERT_TRUE(Add(ExamRows(), "nisansinav.mdb").added);
  ASSERT_FALSE(core::ReadLedger(stick().string()).filesPending);
  const auto written = Snapshot();
  for (const char* lost : {"MATRAH.txt", "BANKA.txt", "Aktarilanlar.txt"}) {
    SCOPED_TRACE(lost);
    fs::remove(OnStick(lost));
    TakeShown();
    const core::StickContents contents = core::ShowUsbDiskContents(settings);
    EXPECT_TRUE(contents.rewritten);
    const auto shown = TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "BİLGİ:");
    EXPECT_TRUE(Snapshot() == written) << "the stick differs from the one the add left";
  }
}

// The add committed but BANKA.txt could not be written; the clerk presses
// "USB belleğe ekle" again before anything else. The add is refused, as the
// ledger holds it, but first the three files are written from the ledger
// (and he is told so): the stick leaves the desk with the files it records.
TEST_F(UsbStick, AnAddRefusedAsDoneStillRewritesTheFilesTheLastAddLeftPending) {
  ASSERT_TRUE(Add(ExamRows(), "nisansinav.mdb").added);
  const auto stateA = Snapshot();
  ASSERT_TRUE(Add(LessonRows(), "nisan.mdb", "E").added);
  const auto stateB = Snapshot();
  Restore(stateA);

  core::SetStickFaultHook([](core::StickStep step, std::string_view file) {
    return !(step == core::StickStep::Write && file == "BANKA.txt");
  });
  const core::AddResult failed = Add(LessonRows(), "nisan.mdb", "E");
  core::SetStickFaultHook({});
  ASSERT_TRUE(failed.added);
  ASSERT_FALSE(failed.filesWritten);
  ASSERT_TRUE(core::ReadLedger(stick().string()).filesPending);
  ASSERT_EQ(StickBytes("BANKA.txt"), stateA.at("BANKA.txt"));
  // The summary does not say the stick took net pay its bank file lacks.
  const auto said = TakeShown();
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back().message, failed.summary);
  EXPECT_EQ(said.back().title, "UYARI:");
  EXPECT_EQ(failed.summary.find("USB belleğe eklendi"), std::string::npos) << failed.summary;
  EXPECT_NE(failed.summary.find("3 kişinin NETi Giden.mdb'ye eklendi:"), std::string::npos) << failed.summary;
  EXPECT_TRUE(failed.summary.ends_with(std::string("\r\r") + core::kFilesPendingAfterAdd)) << failed.summary;

  const core::AddResult again = Add(LessonRows(), "nisan.mdb");
  EXPECT_FALSE(again.added);
  EXPECT_TRUE(again.rewritten);
  const auto shown = TakeShown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].title, "BİLGİ:");
  EXPECT_EQ(shown[0].message, core::kFilesRewritten);
  EXPECT_EQ(shown[1].title, "UYARI:");
  EXPECT_EQ(shown[1].message,
            core::ComputationKeyOf(settings.anaveriler, workFolder, "nisan.mdb").path + core::kAlreadyAdded);
  for (const char* name : {"BANKA.txt", "MATRAH.txt", "Aktarilanlar.txt"}) {
    EXPECT_EQ(StickBytes(name), stateB.at(name)) << name;
  }
  EXPECT_FALSE(core::ReadLedger(stick().string()).filesPending);

  // Files that are not pending are left alone, and nothing is said of them.
  const auto written = Snapshot();
  EXPECT_FALSE(Add(LessonRows(), "nisan.mdb").rewritten);
  EXPECT_EQ(TakeShown().size(), 1u);
  EXPECT_TRUE(Snapshot() == written);
}

// The stick's database fills up, or one of its writes fails, during the add
// of a second computation of 150 people: the ledger, the log and the files
// are exactly as the first add left them, the database is sound, and the
// clerk is told what failed, not the warning's guesses.
TEST_F(UsbStick, AFullStickOrAFailingLedgerWriteLeavesTheStickAsItWas) {
  ASSERT_TRUE(Add(ExamRows(), "nisansinav.mdb").added);
  const auto before = Snapshot();
  std::vector<core::Record> many;
  for (int i = 0; i < 150; ++i) {
    const auto serial = static_cast<std::uint32_t>(i);
    const std::string iban = valid_numbers::Iban(serial);
    many.push_back(core::Record{{"Sicilno", std::to_string(20000 + i)},
                                {"Unvani", "Öğr.Gör."},
                                {"Adi", "AD"},
                                {"Soyadi", "SOYAD" + std::to_string(i)},
                                {"Banno", iban},
                                {"Bankano", iban.substr(15, 4) + "-" + iban.substr(19, 7)},
                                {"VergiKimlikNo", valid_numbers::IdentityNumber(serial)},
                                {"iseBaslamaTarihi", "01.09.2015"},
                                {"Ucrettoplami", "1234.56"},
                                {"Netelegecen", "1000.10"}});
  }
  for (const bool full : {true, false}) {
    SCOPED_TRACE(full ? "stick full" : "one ledger write fails");
    const std::string said = full ? "Diskte yer kalmadı, veritabanı yazılamıyor: " + OnStick("Giden.mdb").string()
                                  : std::string(table_fixture::kInjectedFailure);
    TakeShown();
    fades.clear();
    // The program's own connection to the ledger, held so that the limit
    // stays on it while the add opens and closes its tables.
    auto ledger = store::Database::Open(OnStick("Giden.mdb").string());
    auto fault =
        full ? table_fixture::StoreFault::DiskFull(*ledger, 0) : table_fixture::StoreFault::FailingRow("giden", 2);
    const core::AddResult result = Add(many, "nisan.mdb", "E");
    fault.End();
    ledger.reset();
    EXPECT_FALSE(result.added);
    const auto shown = TakeShown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().message, said);
    EXPECT_EQ(fades, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Snapshot() == before) << "the stick changed";
    EXPECT_EQ(usb_fixture::IntegrityOf(OnStick("Giden.mdb")), "ok\n");
  }
}

// "Giden.mdb" cut short (a copy broken off) or held by another program: the
// look and the add name the file and what is wrong with it, not the warning's
// guesses of a stick pulled or full, and the stick stays as it was.
TEST_F(UsbStick, ADamagedOrLockedLedgerIsNamedWithItsReason) {
  ASSERT_TRUE(Add(ExamRows(), "nisansinav.mdb").added);
  const std::string ledger = OnStick("Giden.mdb").string();
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::string said;
  };
  sqlite3* other = nullptr;
  const std::vector<Case> cases = {
      {"cut short", [&] { fs::resize_file(ledger, fs::file_size(ledger) / 2); }, "Veritabanı dosyası bozuk: " + ledger},
      {"locked",
       [&] {
         ASSERT_EQ(sqlite3_open(ledger.c_str(), &other), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
       },
       "Veritabanı başka bir program tarafından kilitli: " + ledger},
  };
  const auto untouched = Snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restore(untouched);
    c.spoil();
    const auto spoilt = Snapshot();
    TakeShown();
    fades.clear();
    EXPECT_FALSE(core::ShowUsbDiskContents(settings).shown);
    EXPECT_FALSE(Add(LessonRows(), "nisan.mdb").added);
    sqlite3_close(other);
    other = nullptr;
    const auto shown = TakeShown();
    ASSERT_EQ(shown.size(), 2u);
    for (const auto& message : shown) {
      EXPECT_EQ(message.message, c.said);
      EXPECT_EQ(message.title, "UYARI:");
    }
    EXPECT_EQ(fades, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(Snapshot() == spoilt) << "the stick changed";
  }
}

TEST_F(UsbStick, AStickOfAnotherMonthShowsNothing) {
  ASSERT_TRUE(Add(ExamRows(), "nisansinav.mdb").added);
  TakeShown();
  settings.anaveriler.Set("Butceyili", "2025");
  const core::StickContents contents = core::ShowUsbDiskContents(settings);
  EXPECT_FALSE(contents.belongsToMonth);
  EXPECT_FALSE(contents.shown);
  EXPECT_TRUE(contents.logLines.empty());
  EXPECT_EQ(TakeShown().size(), 1u);
}

TEST_F(UsbStick, EraseAsksThenRemovesThePaymentFilesBeforeTheLedger) {
  ASSERT_TRUE(Add(ExamRows(), "nisansinav.mdb").added);
  test_folder::WriteFile(stick() / "Giden.ldb", "");
  const auto before = Snapshot();
  TakeShown();
  core::StickContents contents;
  box->QueueAnswer("H");
  EXPECT_FALSE(core::EraseUsbDisk(settings, contents));
  EXPECT_EQ(Snapshot(), before);

  std::vector<std::string> removed;
  core::SetStickFaultHook([&](core::StickStep step, std::string_view file) {
    if (step == core::StickStep::Remove) removed.emplace_back(file);
    return true;
  });
  box->QueueAnswer("E");
  EXPECT_TRUE(core::EraseUsbDisk(settings, contents));
  core::SetStickFaultHook({});
  EXPECT_EQ(removed,
            (std::vector<std::string>{"Giden.ldb", "BANKA.txt", "MATRAH.txt", "Aktarilanlar.txt", "Giden.mdb"}));
  const auto shown = TakeShown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].message, "USB bellekteki banka ve matrah içerikleri silinecek\rDevam edeyim mi?");
  // The look after it put the template back.
  EXPECT_TRUE(contents.logLines.empty());
  EXPECT_FALSE(contents.shown) << "totals hidden after an erase";
  EXPECT_EQ(core::ReadLedger(stick().string()).records.size(), 0u);
  EXPECT_EQ(StickBytes("Banka.Txt"), "");
}

TEST_F(UsbStick, NoStickShowsTakiliDegil) {
  Unplug();
  const core::StickContents contents = core::ShowUsbDiskContents(settings);
  EXPECT_EQ(contents.found, -1);
  EXPECT_EQ(contents.label, "Takılı değil");
  EXPECT_FALSE(contents.shown);
  core::StickContents erased;
  EXPECT_FALSE(core::EraseUsbDisk(settings, erased));
  EXPECT_EQ(TakeShown().back().message, "USB bellek takılı değil veya kapalı");
}

// A stick is anybody's: a file of it that is a link leading off the stick, or
// a folder in a file's place, is refused by name and with the reason, by the
// look, the add and the erase alike; nothing off the stick is read or changed.
TEST_F(UsbStick, AFileThatIsALinkOrAFolderIsRefusedByNameAndNothingOffTheStickIsTouched) {
  struct Case {
    const char* entry;
    bool folder;  // else a link to a file off the stick
  };
  const Case cases[] = {
      {"Giden.mdb", true},         {"Giden.mdb", false},  {"BANKA.txt", false},
      {"Aktarilanlar.txt", false}, {"MATRAH.txt", false}, {"Giden.mdb-journal", false},
  };
  const fs::path outside = folder_.path() / "disarida";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + (c.folder ? " folder" : " link"));
    for (const auto& entry : fs::directory_iterator(stick())) fs::remove_all(entry.path());
    fs::remove_all(outside);
    fs::create_directories(outside);
    ASSERT_TRUE(Add(ExamRows(), "nisansinav.mdb").added);
    // The file off the stick: the ledger itself for its link, a private file else.
    const fs::path target = outside / c.entry;
    if (std::string_view(c.entry) == "Giden.mdb") {
      fs::rename(OnStick(c.entry), target);
    } else {
      test_folder::WriteFile(target, "kişisel bilgiler\r\n");
      fs::remove(OnStick(c.entry));
    }
    if (c.folder) {
      fs::create_directories(OnStick(c.entry) / "icinde");
    } else {
      fs::create_symlink(target, OnStick(c.entry));
    }
    const std::string targetBytes = test_folder::ReadFile(target);
    const std::string reason = c.folder ? " bir klasör;" : " bir bağlantı (sembolik bağ);";
    TakeShown();

    const core::StickContents contents = core::ShowUsbDiskContents(settings);
    EXPECT_FALSE(contents.shown);
    EXPECT_FALSE(Add(LessonRows(), "nisan.mdb", "E").added);
    core::StickContents erased;
    box->QueueAnswer("E");
    core::EraseUsbDisk(settings, erased);

    std::vector<std::string> refusals;
    for (const core::ShownMessage& shown : TakeShown()) {
      if (shown.message.find(reason) != std::string::npos) {
        EXPECT_EQ(shown.message.rfind(OnStick(c.entry).string() + reason, 0), 0u) << shown.message;
        EXPECT_EQ(shown.title, "HATA:");
        refusals.push_back(shown.message);
      }
    }
    // The erase of a link takes the link away, never what it leads to.
    EXPECT_GE(refusals.size(), c.folder ? 3u : 2u);
    EXPECT_TRUE(test_folder::ReadFile(target) == targetBytes) << "the file off the stick changed";
    if (c.folder) {
      EXPECT_TRUE(fs::is_directory(OnStick(c.entry) / "icinde"));
    }
  }
}

// The lesson add with the stick pulled out (or one step failing) at every
// write, flush, rename, removal and commit on it, its own and the database's.
// Whatever step it was, the ledger holds the exam add alone or both adds,
// each payment file is whole, and the next look writes the files the ledger
// calls for.
TEST_F(UsbStick, APulledStickLeavesOneAddOrTheOtherNeverHalfAndTheNextLookMendsTheFiles) {
  usb_fixture::StickFaultVfs vfs(stick().string());
  ASSERT_TRUE(Add(ExamRows(), "nisansinav.mdb").added);
  const auto stateA = Snapshot();
  const std::string ledgerA = LedgerText();
  ASSERT_TRUE(Add(LessonRows(), "nisan.mdb", "E").added);
  const auto stateB = Snapshot();
  const std::string ledgerB = LedgerText();

  Restore(stateA);
  int steps = 0;
  core::SetStickFaultHook([&](core::StickStep, std::string_view) { return ++steps, true; });
  ASSERT_TRUE(Add(LessonRows(), "nisan.mdb", "E").added);
  core::SetStickFaultHook({});
  ASSERT_GT(steps, 20);
  ASSERT_EQ(LedgerText(), ledgerB);

  for (const bool pulled : {true, false}) {
    for (int failAt = 1; failAt <= steps; ++failAt) {
      SCOPED_TRACE((pulled ? "pulled at step " : "one failure at step ") + std::to_string(failAt));
      Restore(stateA);
      int step = 0;
      core::SetStickFaultHook([&](core::StickStep, std::string_view) {
        ++step;
        return pulled ? step < failAt : step != failAt;
      });
      Add(LessonRows(), "nisan.mdb", "E");
      core::SetStickFaultHook({});

      for (const char* name : {"BANKA.txt", "MATRAH.txt", "Aktarilanlar.txt"}) {
        const std::string bytes = StickBytes(name);
        EXPECT_TRUE(bytes == stateA.at(name) || bytes == stateB.at(name)) << name << " is cut or mixed";
      }
      TakeShown();
      const core::StickContents look = core::ShowUsbDiskContents(settings);
      EXPECT_TRUE(look.shown);
      EXPECT_FALSE(look.bank.faulty);
      const std::string ledger = LedgerText();
      ASSERT_TRUE(ledger == ledgerA || ledger == ledgerB) << ledger;
      const auto& expected = ledger == ledgerA ? stateA : stateB;
      for (const char* name : {"BANKA.txt", "MATRAH.txt", "Aktarilanlar.txt"}) {
        EXPECT_EQ(StickBytes(name), expected.at(name)) << name;
      }
      EXPECT_EQ(usb_fixture::IntegrityOf(OnStick("Giden.mdb")), "ok\n");
      EXPECT_FALSE(core::ReadLedger(stick().string()).filesPending);
    }
  }
}

}  // namespace
