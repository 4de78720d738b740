/*
 * Builds the table definitions of the program's databases from two small field helpers, and
 * creates two of those databases with their first record. Each *TableDef function returns a new
 * store::TableDef made of a name, its fields in order, and the fields that must be unique. The
 * Create functions pass these definitions to store::Database::Create, then write through a
 * store::Table in a fixed order: bind the database, set the table name, Open, Append, set values,
 * Post, Close.
 */
#include "core/base/schema.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "store/file_names.h"

namespace core {

namespace {

// Both helpers move the name into the FieldDef, so callers can pass temporaries without an extra
// copy.
store::FieldDef Text(std::string name, int width) { return {std::move(name), store::FieldType::Text, width}; }
store::FieldDef Flag(std::string name) { return {std::move(name), store::FieldType::Boolean, 0}; }

// The holiday and exam-week dates come in pairs: 61/62 up to 131/132.
constexpr int kTatillerPairs[] = {6, 7, 8, 9, 10, 11, 12, 13};

}  // namespace

// The fields come in four runs: fixed identity and date texts, sixteen holiday dates, the payment
// settings, then Dilim1..Dilim6, Yuzde1..Yuzde6 and ArananSoyadi.
store::TableDef AnaveriTableDef() {
  store::TableDef def;
  def.name = "anaveriler";
  // f is a reference to def.fields, so every push_back below extends the definition that is
  // returned.
  auto& f = def.fields;
  f = {
      Text("Disk", 2),
      Text("Yol", 80),
      Text("Veritabani", 80),
      Text("Universiteadi", 40),
      Text("Fakulteadi", 40),
      Text("Ogretimyili", 25),
      Text("Donemi", 20),
      Text("Itaamiri", 40),
      Text("Tahakkuksefi", 40),
      Text("Fakultesekreteri", 40),
      Text("Muhasebebirimininadi", 25),
      Text("Muhasebebirimininkodu", 5),
      Text("Harcamabirimininkodu", 7),
      Text("Gun", 2),
      Text("Ay", 2),
      Text("Yil", 4),
      Text("Tarih", 10),
      Text("Gunadi", 10),
      Text("Aitolduguay", 2),
      Text("Butceyili", 4),
  };
  // Each pair number p gives Tatillerp1 and Tatillerp2, width 10: pair 6 gives Tatiller61 and
  // Tatiller62, pair 13 gives Tatiller131 and Tatiller132.
  for (const int pair : kTatillerPairs) {
    f.push_back(Text("Tatiller" + std::to_string(pair) + "1", 10));
    f.push_back(Text("Tatiller" + std::to_string(pair) + "2", 10));
  }
  // The elements of an initializer list are const, so each one is copied into field and the move
  // below moves from that copy.
  for (auto field : {
           Text("Memurkatsayisi", 12),
           Text("Damgavergisi", 12),
           Text("Bankaadi", 15),
           Text("Bankasubeadi", 15),
           Text("Banno", 26),
           Text("Bankasubekodu", 20),
           Text("Ogretimturu", 15),
           Flag("Normal"),
           Flag("Ikinci"),
           Flag("Yazokulu"),
           Text("Carp11", 4),
           Text("Carp12", 4),
           Text("Carp13", 4),
           Flag("Fi"),
           Flag("Udf"),
           Flag("Sidu"),
           Flag("Sddu"),
           Flag("D"),
           Text("Carp21", 4),
           Text("Carp22", 4),
           Text("Carp23", 4),
           Text("Carp24", 4),
           Text("Carp25", 4),
           Text("YukTuru", 5),
           Text("Zam", 5),
           Text("Gostergeprof", 5),
           Text("Gostergedoc", 5),
           Text("GostergeYrdDoc", 5),
           Text("Gostergeogrgor", 5),
           Text("Gostergeokutman", 5),
           Text("GostergeSinav", 5),
       }) {
    f.push_back(std::move(field));
  }
  for (int i = 1; i <= 6; ++i) f.push_back(Text("Dilim" + std::to_string(i), 15));
  for (int i = 1; i <= 6; ++i) f.push_back(Text("Yuzde" + std::to_string(i), 2));
  f.push_back(Text("ArananSoyadi", 20));
  return def;
}

void CreateEmptyStartupDatabase(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // An empty path or an existing file (looked up case-blind) is refused before anything is
  // written; if exists itself fails, it sets ec and returns false, so the creation goes on.
  if (path.empty() || fs::exists(fs::path(store::ResolveCaseBlind(path)), ec)) {
    throw store::StoreError(path + " dosyası zaten var");
  }
  // Built beside the target and renamed into place, so a failure never leaves
  // a half-made start-up database under the real name.
  const std::string temporary = path + ".yeni";
  // Clears any leftover .yeni file; a failure here is only recorded in ec and ignored.
  fs::remove(fs::path(temporary), ec);
  try {
    const store::TableDef def = AnaveriTableDef();
    store::Table table;
    // The Table must be bound to the new database and given the table name before Open.
    table.SetDatabase(store::Database::Create(temporary, {def}));
    table.SetTableName(def.name);
    table.Open();
    table.Append();
    // Every field gets a value: Boolean flags are false except Normal, fields whose names start
    // with Tatiller get the date placeholder 00.00.0000, and every other text is empty.
    for (const auto& field : def.fields) {
      if (field.type == store::FieldType::Boolean) {
        table.SetBoolean(field.name, field.name == "Normal");
      } else if (field.name.rfind("Tatiller", 0) == 0) {
        table.SetText(field.name, "00.00.0000");
      } else {
        table.SetText(field.name, "");
      }
    }
    // These three overwrite empty texts set by the loop, so they must come after it.
    table.SetText("YukTuru", "Ders");
    table.SetText("Ogretimturu", "Normal Öğretim");
    table.SetText("ArananSoyadi", "AB");
    table.Post();
    table.Close();
  } catch (...) {
    fs::remove(fs::path(temporary), ec);
    throw;
  }
  // rename reports failure through ec instead of throwing; then the temporary is removed and a
  // StoreError naming the target is raised.
  fs::rename(fs::path(temporary), fs::path(path), ec);
  if (ec) {
    std::error_code again;
    fs::remove(fs::path(temporary), again);
    throw store::StoreError(path + " dosyası oluşturulamadı");
  }
}

// Sirano is the one Float field. The day columns follow in a fixed order: T01..T07 and D01..D07,
// four half-day fields, T1..T31, D1..D31, then Sinavyuku, eleven amounts of width 12, Kontrol and
// iseBaslamaTarihi.
store::TableDef IlkyuklerTableDef() {
  store::TableDef def;
  def.name = "ilkyükler";
  auto& f = def.fields;
  f = {
      Text("Sicilno", 5),  {"Sirano", store::FieldType::Float, 0},
      Text("Adi", 20),     Text("Soyadi", 20),
      Text("Unvani", 11),  Text("VergiKimlikNo", 11),
      Text("Banno", 26),   Text("Bankano", 12),
      Text("Matrahi", 12), Text("NeredenGeliyor", 4),
  };
  for (const char* kind : {"T", "D"}) {
    // kind + "0" + day builds the zero-padded names, e.g. T03; day 7 gives T07 and D07.
    for (int day = 1; day <= 7; ++day) f.push_back(Text(kind + std::string("0") + std::to_string(day), 3));
  }
  for (const char* half : {"Ekim28Teorik", "Ekim28Diger", "ArifeTeorik", "ArifeDiger"}) f.push_back(Text(half, 3));
  for (const char* kind : {"T", "D"}) {
    // No padding zero here, so T1 and T01 are two different fields.
    for (int day = 1; day <= 31; ++day) f.push_back(Text(kind + std::to_string(day), 3));
  }
  f.push_back(Text("Sinavyuku", 3));
  for (const char* amount : {"Teoriktoplam", "Digertoplam", "Ucret", "Ucretzamli", "TeorikTutari", "Digertutari",
                             "Ucrettoplami", "Gelirvergisi", "Damgavergisi", "KesintiToplami", "Netelegecen"}) {
    f.push_back(Text(amount, 12));
  }
  f.push_back(Text("Kontrol", 255));
  f.push_back(Text("iseBaslamaTarihi", 10));
  def.uniqueFields = {"Sicilno"};
  return def;
}

// The same identity fields as ilkyükler without any day or amount columns; here the origin field
// is spelled Neredengeliyor.
store::TableDef HocalarTableDef() {
  store::TableDef def;
  def.name = "Hocalar";
  def.fields = {
      Text("Sicilno", 5),           Text("Soyadi", 20),   Text("VergiKimlikNo", 11), Text("Adi", 20),
      Text("Unvani", 11),           Text("Banno", 26),    Text("Bankano", 12),       Text("Neredengeliyor", 4),
      Text("iseBaslamaTarihi", 10), Text("Kontrol", 255),
  };
  def.uniqueFields = {"Sicilno"};
  return def;
}

// Only Sirano is unique, so one Sicilno may appear on several rows.
store::TableDef GiTRBTableDef() {
  store::TableDef def;
  def.name = "GiTRB";
  def.fields = {
      {"Sirano", store::FieldType::Float, 0},
      Text("Sicilno", 5),
      Text("Unvani", 11),
      Text("Adi", 20),
      Text("Soyadi", 20),
      Text("NeredenGeliyor", 4),
      Text("GiTRB", 7),
      Text("OgretimTuru", 8),
      Text("Yil", 4),
      Text("Ay", 11),
      Text("BasladigiGun", 2),
      Text("BittigiGun", 2),
      Text("TeorikZamsiz", 1),
      Text("TeorikZamli", 1),
      Text("DigerZamsiz", 1),
      Text("DigerZamli", 1),
      Text("Kontrol", 255),
  };
  def.uniqueFields = {"Sirano"};
  return def;
}

}  // namespace core

namespace core {

// The staff-number field is SicilNo with a capital N, and the unique field uses that spelling.
store::TableDef GidenTableDef() {
  store::TableDef def;
  def.name = "giden";
  def.fields = {
      Text("SicilNo", 5),        Text("Unvani", 11),           Text("Adi", 20),          Text("Soyadi", 20),
      Text("Banno", 26),         Text("Bankano", 12),          Text("Ucrettoplami", 12), Text("Netelegecen", 12),
      Text("VergiKimlikNo", 11), Text("iseBaslamaTarihi", 10), Text("Baslik", 255),
  };
  def.uniqueFields = {"SicilNo"};
  return def;
}

// Anahtar is unique, so the same key cannot be added twice.
store::TableDef AktarilanlarTableDef() {
  store::TableDef def;
  def.name = "aktarilanlar";
  def.fields = {Text("Anahtar", 255), Text("Satir", 255)};
  def.uniqueFields = {"Anahtar"};
  return def;
}

store::TableDef DurumTableDef() {
  store::TableDef def;
  def.name = "durum";
  def.fields = {Text("Dosyalar", 10)};
  return def;
}

// Creates the three tables directly at path, then writes the one durum record with
// kPaymentFilesWritten, as an empty giden table leaves no files waiting to be written.
void CreateEmptyGidenDatabase(const std::string& path) {
  auto db = store::Database::Create(path, {GidenTableDef(), AktarilanlarTableDef(), DurumTableDef()});
  store::Table durum;
  durum.SetDatabase(db);
  durum.SetTableName("durum");
  durum.Open();
  durum.Append();
  durum.SetText("Dosyalar", kPaymentFilesWritten);
  durum.Post();
  durum.Close();
}

}  // namespace core
