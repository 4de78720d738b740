// Adding computations to the stick's ledger, and the files written from it.
#include "core/stick/outgoing_ledger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/schema.h"
#include "store/table.h"
#include "support/codepage.h"
#include "core/stick/usb_fixture.h"

namespace {

namespace fs = std::filesystem;
using usb_fixture::ExamRows;
using usb_fixture::LessonRows;
using usb_fixture::Row;
using usb_fixture::UsbTest;

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

std::string Detail(const char* bankano11, const char* iban, const char* net15, const std::string& name25,
                   const char* identity, const std::string& title50, const char* date8) {
  return std::string("D0") + bankano11 + iban + net15 + name25 + "FBE EK DERS ÜCRETİ" + Blanks(12) + identity + "C" +
         title50 + date8;
}

class OutgoingLedger : public UsbTest {
 protected:
  void AddBothFilesOfApril() {
    ASSERT_TRUE(Add(ExamRows(), "nisansinav.mdb").added);
    ASSERT_TRUE(Add(LessonRows(), "nisan.mdb", "E").added);
    TakeShown();
  }
};

// Four lecturers in two adds: the exam load, then the lessons of April. The
// bytes below are worked out by hand from the layouts.
TEST_F(OutgoingLedger, TwoAddsOfAMonthGiveTheseExactFiles) {
  AddBothFilesOfApril();

  const std::string log =
      "FEN BİLİMLERİ ENSTİTÜSÜ nisansinav->BANKAya eklenen: 2 kişi, 1200.35 TL, MATRAHa eklenen: 3 kişi, 1800.5 TL\r\n"
      "FEN BİLİMLERİ ENSTİTÜSÜ nisan->BANKAya eklenen: 3 kişi, 1850.56 TL, MATRAHa eklenen: 3 kişi, 2320.1 TL\r\n";
  const std::string bank = "BTR360001000123456789012345TRYAAGGYYYY0000MKAVÜ" + Blanks(21) + "000000098765026\r\n" +
                           "\r\n" +
                           Detail("12345678901", "TR330006100519786457841326", "000000001300.25",
                                  "AYŞE YILMAZ" + Blanks(14), "12345678950", "Prof.Dr." + Blanks(42), "01092010") +
                           "\r\n" +
                           Detail("00120000345", "TR060006100519786457841327", "000000000400.10",
                                  "MEHMET ÖZTÜRK" + Blanks(12), "23456789060", "Doç.Dr." + Blanks(43), "00000000") +
                           "\r\n" +
                           Detail("04560001234", "TR760006100519786457841328", "000000000150.26",
                                  "İSMAİL ÇAĞLAR" + Blanks(12), "34567890170", "Öğr.Gör." + Blanks(42), "15022019") +
                           "\r\n" +
                           Detail("07897654321", "TR490006100519786457841329", "000000001200.30",
                                  "ŞÜKRÜ GÜNEŞ" + Blanks(14), "45678901280", "Arş.Gör." + Blanks(42), "03102022") +
                           "\r\n" + "T00004000000003050.91\r\n";
  const std::string taxBase = "10001   1620.00\r\n10002   500.50\r\n10003   500.00\r\n10004   1500.10\r\n";

  // iconv reads every file as Windows-1254 and gives back exactly these texts.
  EXPECT_EQ(usb_fixture::Iconv1254(OnStick("Aktarilanlar.txt")), log);
  EXPECT_EQ(usb_fixture::Iconv1254(OnStick("BANKA.txt")), bank);
  EXPECT_EQ(usb_fixture::Iconv1254(OnStick("MATRAH.txt")), taxBase);
  // One byte per character: the bank's positions are bytes.
  const std::string bankBytes = StickBytes("BANKA.txt");
  EXPECT_EQ(bankBytes.size(), 83 + 2 + 2 + 4 * (179 + 2) + 21 + 2u);
  EXPECT_EQ(bankBytes.find("\xEF\xBB\xBF"), std::string::npos);
  // The template's spellings gave way to the written names.
  EXPECT_FALSE(fs::exists(OnStick("Banka.Txt")));
  EXPECT_FALSE(fs::exists(OnStick("Matrah.Txt")));
  EXPECT_FALSE(fs::exists(OnStick("Aktarilanlar.Txt")));

  // The ledger keeps the sums as the general number text.
  const core::LedgerState state = core::ReadLedger(stick().string());
  ASSERT_EQ(state.records.size(), 4u);
  EXPECT_EQ(state.records[3].Baslik, "FEN BİLİMLERİ ENSTİTÜSÜ/4/2024") << "a person first met later gets the heading";
  EXPECT_FALSE(state.filesPending);
  store::Table giden;
  giden.SetDatabase(store::Database::Open(OnStick("Giden.mdb").string()));
  giden.SetTableName("giden");
  giden.SetIndexFieldNames("SicilNo");
  giden.Open();
  std::vector<std::string> sums;
  for (giden.First(); !giden.Eof(); giden.Next())
    sums.push_back(giden.Text("Ucrettoplami") + "/" + giden.Text("Netelegecen"));
  EXPECT_EQ(sums, (std::vector<std::string>{"1620/1300.25", "500.5/400.1", "500/150.26", "1500.1/1200.3"}));
  giden.Close();
  EXPECT_EQ(usb_fixture::IntegrityOf(OnStick("Giden.mdb")), "ok\n");

  // The same working file again is refused and changes no byte.
  const auto before = Snapshot();
  const core::AddResult again = Add(LessonRows(), "nisan.mdb", "E");
  EXPECT_FALSE(again.added);
  const auto shown = TakeShown();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().title, "UYARI:");
  EXPECT_EQ(shown.back().message, workFolder + "/nisan dosyası daha önce USB belleğe eklenmiş\r");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(OutgoingLedger, TheSummaryAndTheQuestionSayWhatTheClerkIsToldWordForWord) {
  ASSERT_TRUE(Add(ExamRows(), "nisansinav.mdb").added);
  auto shown = TakeShown();
  ASSERT_EQ(shown.size(), 1u) << "an empty stick asks nothing";
  EXPECT_EQ(shown[0].title, "BİLGİ:");
  EXPECT_EQ(shown[0].message,
            "FEN BİLİMLERİ ENSTİTÜSÜ, Nisan, 2024 USB bellekte 3 kişi kayıtlı. Bunlardan:\r"
            "2 kişinin NETi USB belleğe eklendi:\rEklenen NET   =1200.35 TL\n\r"
            "3 kişinin MATRAHı USB belleğe eklendi:\rEklenen MATRAH=1800.5 TL");

  const core::AddResult lessons = Add(LessonRows(), "nisan.mdb", "E");
  EXPECT_TRUE(lessons.added);
  EXPECT_EQ(lessons.netCount, 3) << "10003's accumulated net is above zero now";
  shown = TakeShown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].title, "SORU:");
  EXPECT_EQ(shown[0].layout.spec, "EvetHayırSoru2");
  EXPECT_EQ(shown[0].message,
            "USB bellekte önceden yapılmış 3 kayıt var\r\rBu çizelgenin MATRAH ve NETi bu kayıtlara ilave "
            "edilecek.\r\rDevam edeyim mi?");
}

TEST_F(OutgoingLedger, HayirToTheQuestionLeavesTheStickAsItWas) {
  ASSERT_TRUE(Add(ExamRows(), "nisansinav.mdb").added);
  const auto before = Snapshot();
  TakeShown();
  EXPECT_FALSE(Add(LessonRows(), "nisan.mdb", "H").added);
  const auto shown = TakeShown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].message, "USB belleğe aktarma yapılmadı\r");
  EXPECT_EQ(Snapshot(), before);
}

// The key is the working file's name, whole: "nisan" is not "nisansinav",
// whatever order they come in.
TEST_F(OutgoingLedger, AFileWhoseNameHoldsAnotherIsStillItsOwnAdd) {
  ASSERT_TRUE(Add(LessonRows(), "NisanSinav.mdb").added);
  EXPECT_TRUE(Add(ExamRows(), "nisan.mdb", "E").added);
  EXPECT_FALSE(Add(ExamRows(), "NISAN.MDB", "E").added) << "the same file in other letters";
  const core::LedgerState state = core::ReadLedger(stick().string());
  ASSERT_EQ(state.adds.size(), 2u);
  EXPECT_EQ(state.adds[0].key, "FEN BİLİMLERİ ENSTİTÜSÜ nisansinav");
}

TEST_F(OutgoingLedger, MonthCheckSplitsTheHeadingFromTheRight) {
  const core::Record ana = usb_fixture::Anaveriler();
  struct Case {
    const char* heading;
    bool belongs;
    const char* warning;
  };
  const Case cases[] = {
      {"", true, ""},
      {"FEN BİLİMLERİ ENSTİTÜSÜ/4/2024", true, ""},
      {"FEN BİLİMLERİ ENSTİTÜSÜ/04/2024", true, ""},
      {"  FEN BİLİMLERİ ENSTİTÜSÜ/4/2024  ", true, ""},
      // The stick's database is a file anyone can edit: a blank before the
      // "/" still names the same faculty.
      {"FEN BİLİMLERİ ENSTİTÜSÜ /4/2024", true, ""},
      {"MÜHENDİSLİK FAKÜLTESİ/4/2024", false, "USB bellekte fakülte bilgileri bulunamadı\r"},
      {"FEN BİLİMLERİ ENSTİTÜSÜ/5/2024", false,
       "Nisan 2024 ayının hesabını yapıyorsunuz.\r\rUSB bellekteki bilgiler bu aya ait değil\r\r"
       "USB bellekteki bilgiler Mayıs 2024 ayına ait\r"},
      {"FEN BİLİMLERİ ENSTİTÜSÜ/4/2023", false,
       "Nisan 2024 ayının hesabını yapıyorsunuz.\r\rUSB bellekteki bilgiler bu aya ait değil\r\r"
       "USB bellekteki bilgiler Nisan 2023 ayına ait\r"},
      {"FEN BİLİMLERİ ENSTİTÜSÜ/13/2024", false,
       "Nisan 2024 ayının hesabını yapıyorsunuz.\r\rUSB bellekteki bilgiler bu aya ait değil\r\r"
       "USB bellekteki bilgiler 13 2024 ayına ait\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    const core::MonthCheck check = core::UsbDataMonthCheck(c.heading, ana);
    EXPECT_EQ(check.belongs, c.belongs);
    EXPECT_EQ(check.warning, c.warning);
  }
  // A faculty name holding "/" still finds its own month.
  core::Record slashed = ana;
  slashed.Set("Fakulteadi", "FEN/EDEBİYAT FAKÜLTESİ");
  EXPECT_TRUE(core::UsbDataMonthCheck("FEN/EDEBİYAT FAKÜLTESİ/4/2024", slashed).belongs);
}

TEST_F(OutgoingLedger, AStickOfAnotherMonthIsRefusedUntouched) {
  ASSERT_TRUE(Add(ExamRows(), "nisansinav.mdb").added);
  const auto before = Snapshot();
  TakeShown();
  settings.anaveriler.Set("Aitolduguay", "5");
  EXPECT_FALSE(Add(LessonRows(), "mayis.mdb", "E").added);
  const auto shown = TakeShown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].message.find("USB bellekteki bilgiler Nisan 2024 ayına ait"), std::string::npos);
  EXPECT_EQ(Snapshot(), before);

  // Its lost bank file is not written again with this month's institution
  // either: that is for the month the stick holds.
  fs::remove(OnStick("BANKA.txt"));
  const auto lost = Snapshot();
  const core::AddResult again = Add(LessonRows(), "mayis.mdb", "E");
  EXPECT_FALSE(again.added);
  EXPECT_FALSE(again.rewritten);
  EXPECT_EQ(TakeShown().size(), 1u);
  EXPECT_EQ(Snapshot(), lost);
}

TEST_F(OutgoingLedger, ARowWithoutNetPayAddsItsTaxBaseOnly) {
  const core::AddResult result = Add({Row(2, "300.00", "0.00")}, "nisan.mdb");
  ASSERT_TRUE(result.added);
  EXPECT_EQ(result.netCount, 0);
  EXPECT_EQ(result.taxBaseCount, 1);
  EXPECT_EQ(usb_fixture::Iconv1254(OnStick("MATRAH.txt")), "10003   300.00\r\n");
  EXPECT_EQ(StickBytes("BANKA.txt").substr(83), "\r\n\r\nT00000000000000000.00\r\n");
}

// Bad values refuse the add before anything is written, naming the person.
TEST_F(OutgoingLedger, ValuesThatDoNotFitRefuseTheAddBeforeAnythingIsWritten) {
  ASSERT_TRUE(Add(ExamRows(), "nisansinav.mdb").added);
  struct Case {
    const char* what;
    core::Record row;
    const char* named;
  };
  core::Record shortIban = Row(3, "100.00", "80.00");
  shortIban.Set("Banno", "TR66000610051978645784132");
  core::Record badAmount = Row(3, "yüz", "80.00");
  core::Record huge = Row(0, "999999999999.00", "1.00");  // 10001 already holds 1000
  // Numbers the bank or the tax office would refuse after the month is closed.
  core::Record mistypedIban = Row(3, "100.00", "80.00");
  mistypedIban.Set("Banno", "TR490006100519786457841392");
  core::Record madeUpIdentity = Row(3, "100.00", "80.00");
  madeUpIdentity.Set("VergiKimlikNo", "45678901234");
  const Case cases[] = {
      {"IBAN of 25", shortIban, "10004 ŞÜKRÜ GÜNEŞ: IBAN"},
      {"IBAN whose check digits do not hold", mistypedIban, "10004 ŞÜKRÜ GÜNEŞ: IBAN hatalı"},
      {"identity number whose check digits do not hold", madeUpIdentity, "10004 ŞÜKRÜ GÜNEŞ: T.C. kimlik no hatalı"},
      {"a tax base that is no number", badAmount, "10004 ŞÜKRÜ GÜNEŞ: Ucrettoplami"},
      {"a sum beyond 12 characters", huge, "10001 AYŞE YILMAZ: birikmiş matrah"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = Snapshot();
    TakeShown();
    EXPECT_FALSE(Add({c.row}, "nisan.mdb", "E").added);
    const auto shown = TakeShown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().title, "HATA:");
    EXPECT_NE(shown.back().message.find(c.named), std::string::npos) << shown.back().message;
    EXPECT_EQ(Snapshot(), before);
  }
}

// An institution IBAN of another country whose check digits hold, but too
// short for the header of the bank file: the add is refused before a byte
// of the stick changes.
TEST_F(OutgoingLedger, AShortInstitutionIbanWhoseCheckDigitsHoldRefusesTheAdd) {
  ASSERT_TRUE(Add(ExamRows(), "nisansinav.mdb").added);
  const auto before = Snapshot();
  settings.anaveriler.Set("Banno", "DE89370400440532013000");
  TakeShown();
  EXPECT_FALSE(Add(LessonRows(), "nisan.mdb", "E").added);
  const auto shown = TakeShown();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().title, "HATA:");
  EXPECT_NE(
      shown.back().message.find("Ana veriler: kurum IBAN numarası 26 karakter olmalı: \"DE89370400440532013000\""),
      std::string::npos)
      << shown.back().message;
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(OutgoingLedger, ALedgerThatIsNotOursOrHoldsABadAmountIsNamedAndLeftAlone) {
  // Not our database at all.
  test_folder::WriteFile(OnStick("Giden.mdb"), "Standard Jet DB bu bir Access dosyası");
  test_folder::WriteFile(OnStick("Aktarilanlar.txt"), "");
  auto before = Snapshot();
  EXPECT_FALSE(Add(ExamRows(), "nisan.mdb", "E").added);
  auto shown = TakeShown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "HATA:");
  EXPECT_NE(shown[0].message.find("Giden.mdb dosyası bu programın"), std::string::npos) << shown[0].message;
  EXPECT_EQ(Snapshot(), before);

  // Ours, with an amount somebody typed by hand.
  fs::remove(OnStick("Giden.mdb"));
  core::CreateEmptyGidenDatabase(OnStick("Giden.mdb").string());
  ASSERT_TRUE(Add(ExamRows(), "nisansinav.mdb").added);
  {
    store::Table giden;
    giden.SetDatabase(store::Database::Open(OnStick("Giden.mdb").string()));
    giden.SetTableName("giden");
    giden.Open();
    ASSERT_TRUE(giden.Locate("SicilNo", "10002"));
    giden.Edit();
    giden.SetText("Netelegecen", "400,10");
    giden.Post();
  }
  before = Snapshot();
  TakeShown();
  EXPECT_FALSE(Add(LessonRows(), "nisan.mdb", "E").added);
  shown = TakeShown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].message.find("10002 MEHMET ÖZTÜRK kaydının Netelegecen tutarı okunamadı: \"400,10\""),
            std::string::npos)
      << shown[0].message;
  EXPECT_EQ(Snapshot(), before);
}

// A damaged ledger may hold one person twice, its key no longer guarding the
// records; the bank would pay both. It is refused, naming the person, and no
// file is written from it.
TEST_F(OutgoingLedger, ALedgerHoldingOnePersonTwiceIsRefusedAndWritesNoFile) {
  ASSERT_TRUE(Add(ExamRows(), "nisansinav.mdb").added);
  TakeShown();
  // The staff number in MEHMET's record becomes AYŞE's; the key's own copy
  // stays "10002", as a damaged sector leaves it.
  std::string bytes = test_folder::ReadFile(OnStick("Giden.mdb"));
  const std::size_t at = bytes.find("10002Doç.Dr.");
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(bytes.find("10002Doç.Dr.", at + 1), std::string::npos);
  bytes[at + 4] = '1';
  test_folder::WriteFile(OnStick("Giden.mdb"), bytes);
  test_folder::WriteFile(OnStick("BANKA.txt"), "eski");
  const auto before = Snapshot();
  try {
    core::ReadLedger(stick().string());
    ADD_FAILURE() << "a ledger holding 10001 twice was read";
  } catch (const core::LedgerError& e) {
    EXPECT_NE(std::string(e.what()).find("Giden.mdb: 10001 MEHMET ÖZTÜRK iki kez kayıtlı, dosya bozuk."),
              std::string::npos)
        << e.what();
  }
  EXPECT_THROW(core::WriteLedgerFiles(stick().string(), {"TR510001000000012341234567", "1234-1234567", "FBE"}),
               core::LedgerError);
  EXPECT_FALSE(Add(LessonRows(), "nisan.mdb", "E").added);
  const auto shown = TakeShown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].message.find("10001 MEHMET ÖZTÜRK iki kez kayıtlı"), std::string::npos) << shown[0].message;
  EXPECT_EQ(Snapshot(), before);
}

// Tables that differ from the program's own are another program's, or were
// changed by a tool: a narrower field would cut what is written into it,
// another name would read as empty, a lost key would let a person in twice.
TEST_F(OutgoingLedger, ALedgerWhoseTablesDifferFromOursIsNotRead) {
  struct Case {
    const char* what;
    const char* sql;
  };
  const Case cases[] = {
      {"a field renamed", "ALTER TABLE giden RENAME COLUMN iseBaslamaTarihi TO iseBaslama"},
      {"a field added", "ALTER TABLE aktarilanlar ADD COLUMN Tarih TEXT(10)"},
      {"a narrower mark", "DROP TABLE durum; CREATE TABLE durum (\"Dosyalar\" TEXT(5))"},
      {"the key lost",
       "CREATE TABLE kopya (\"Anahtar\" TEXT(255), \"Satir\" TEXT(255)); INSERT INTO kopya SELECT * FROM "
       "aktarilanlar; DROP TABLE aktarilanlar; ALTER TABLE kopya RENAME TO aktarilanlar"},
      {"a table missing", "DROP TABLE durum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(OnStick("Giden.mdb"));
    core::CreateEmptyGidenDatabase(OnStick("Giden.mdb").string());
    store::Database::Open(OnStick("Giden.mdb").string())->Execute(c.sql);
    try {
      core::ReadLedger(stick().string());
      ADD_FAILURE() << "read";
    } catch (const core::LedgerError& e) {
      EXPECT_NE(std::string(e.what()).find("Giden.mdb dosyası bu programın USB bellek veritabanı (Giden.mdb) değil"),
                std::string::npos)
          << e.what();
    }
  }
}

// A log line another program wrote with a malformed byte would end the log
// file's conversion there: the files are not written from such a ledger.
TEST_F(OutgoingLedger, ALogLineThatCannotBeWrittenKeepsTheFilesAsTheyWere) {
  ASSERT_TRUE(Add(ExamRows(), "nisansinav.mdb").added);
  TakeShown();
  {
    auto db = store::Database::Open(OnStick("Giden.mdb").string());
    db->Execute("UPDATE aktarilanlar SET Satir = CAST(X'4E495341CE4E' AS TEXT)");
  }
  const auto before = Snapshot();
  try {
    core::WriteLedgerFiles(stick().string(), {"TR510001000000012341234567", "1234-1234567", "FBE"});
    ADD_FAILURE() << "the files were written from a malformed log line";
  } catch (const core::LedgerError& e) {
    EXPECT_NE(std::string(e.what()).find("Aktarilanlar.txt: \"FEN BİLİMLERİ ENSTİTÜSÜ nisansinav\" satırında dosyaya "
                                         "yazılamayan karakter var"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(Snapshot(), before);
}

// A ledger whose mark is gone (made by hand, or cut off while it was made)
// cannot say its files were written: they are written again.
TEST_F(OutgoingLedger, ALedgerWithRecordsButNoMarkHasItsFilesPending) {
  ASSERT_TRUE(Add(ExamRows(), "nisansinav.mdb").added);
  {
    store::Table durum;
    durum.SetDatabase(store::Database::Open(OnStick("Giden.mdb").string()));
    durum.SetTableName("durum");
    durum.Open();
    ASSERT_FALSE(durum.IsEmpty());
    durum.First();
    durum.Delete();
    ASSERT_TRUE(durum.IsEmpty());
  }
  EXPECT_TRUE(core::ReadLedger(stick().string()).filesPending);
}

TEST_F(OutgoingLedger, NoStickNoAdd) {
  Unplug();
  const core::AddResult result = Add(ExamRows(), "nisan.mdb");
  EXPECT_FALSE(result.added);
  EXPECT_EQ(result.label, "Takılı değil");
  const auto shown = TakeShown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].message, "USB bellek takılı değil veya kapalı");
  EXPECT_EQ(fades, (std::vector<bool>{true, false})) << "the window fades behind the warning";
}

// The same staff number twice in one computation (an old working file) is
// one person on the stick with both amounts.
TEST_F(OutgoingLedger, AStaffNumberTwiceInOneFileIsOnePersonOnTheStick) {
  const core::AddResult result = Add({Row(0, "100.00", "80.00"), Row(0, "50.00", "40.50")}, "nisan.mdb");
  ASSERT_TRUE(result.added);
  EXPECT_EQ(result.records, 1);
  EXPECT_EQ(result.taxBaseCount, 2);
  EXPECT_EQ(usb_fixture::Iconv1254(OnStick("MATRAH.txt")), "10001   150.00\r\n");
}

}  // namespace
