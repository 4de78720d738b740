/*
 * Checks how Table behaves against files made by the fixture: ordering (numeric for numbers,
 * Turkish for text, stable for equal keys), filtering, Locate, the edit, insert, post and cancel
 * cycle, bookmarks, hooks, number conversion, and write failures. Most tests build a fresh file
 * with MakeFile and open one or more tables on it with OpenTable. They then drive the table and
 * compare Walk or the table's readers against OnDisk, which reads through a separate SQLite
 * connection, so a pending row is never taken for a stored one. Table-driven cases use
 * SCOPED_TRACE to name a failing step. Some cases share one table, so their order matters; others
 * remake the file for each case.
 */
#include <functional>
#include <map>

#include "sqlite_checks.h"
#include "store_fixture.h"

namespace store {
namespace {

using testing::IntegrityOf;
using testing::Lecturer;
using testing::PageCount;
using testing::StoreTest;

using Table_ = StoreTest;

// Orders the seven rows by each index in turn and compares the walk. A field name matches whatever
// its case, and an empty name gives the order the rows were added in.
TEST_F(Table_, OrderIsNumericForNumbersAndTurkishForText) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Dağ", 10, 30},
                                                    {"2", "İnce", 9, 4},
                                                    {"3", "Çelik", 100, 200},
                                                    {"4", "Işık", 2.5, -1},
                                                    {"5", "Cemal", 9.75, 7},
                                                    {"6", "iri", -3, 100},
                                                    {"7", "ılık", 20, 0}});
  auto t = OpenTable(path);
  struct Case {
    std::string index;
    std::vector<std::string> expected;
  };
  // Tutar ascending is -3 (row 6), 2.5 (4), 9 (2), 9.75 (5), 10 (1), 20 (7), 100 (3). Sira
  // ascending is -1 (4), 0 (7), 4 (2), 7 (5), 30 (1), 100 (6), 200 (3). Numbers compare by value,
  // so 100 comes after 20 rather than after 10.
  const std::vector<Case> cases = {
      {"", {"1", "2", "3", "4", "5", "6", "7"}},
      {"Tutar", {"6", "4", "2", "5", "1", "7", "3"}},
      {"TUTAR", {"6", "4", "2", "5", "1", "7", "3"}},
      {"sira", {"4", "7", "2", "5", "1", "6", "3"}},
      // Cemal, Çelik, Dağ, ılık, Işık, İnce, iri
      {"Soyadi", {"5", "3", "1", "7", "4", "2", "6"}},
      {"SOYADI", {"5", "3", "1", "7", "4", "2", "6"}},
  };
  // All cases reuse one open table, and each SetIndexFieldNames replaces the order the previous
  // case set.
  for (const auto& c : cases) {
    SCOPED_TRACE("index " + c.index);
    t->SetIndexFieldNames(c.index);
    EXPECT_EQ(Walk(*t), c.expected);
  }
  // A field the table lacks raises StoreError.
  EXPECT_THROW(t->SetIndexFieldNames("Yok"), StoreError);
}

// "ali", "ALİ" and "Ali" compare equal under Turkish case rules and keep the order they were added
// in (3, 1, 2). "Ağ" sorts before them because ğ comes before l.
TEST_F(Table_, EqualKeysKeepTheirInsertionOrder) {
  const std::string path = MakeFile("hocalar.mdb", {{"3", "ali", 5}, {"1", "ALİ", 5}, {"2", "Ali", 5}, {"0", "Ağ", 6}});
  auto t = OpenTable(path);
  t->SetIndexFieldNames("Soyadi");
  EXPECT_EQ(Walk(*t), (std::vector<std::string>{"0", "3", "1", "2"}));
  // Rows 3, 1 and 2 all have Tutar 5 and row 0 has 6, so the equal ones again come out in
  // insertion order.
  t->SetIndexFieldNames("Tutar");
  EXPECT_EQ(Walk(*t), (std::vector<std::string>{"3", "1", "2", "0"}));
  // A second field after a semicolon breaks ties; the space after the semicolon and the lower-case
  // name are both accepted. The three equal surnames now come out by Sicilno as 1, 2, 3.
  t->SetIndexFieldNames("Soyadi; sicilno");
  EXPECT_EQ(Walk(*t), (std::vector<std::string>{"0", "1", "2", "3"}));
}

TEST_F(Table_, FilterMembershipIsFixedSoAWalkThatPostsVisitsEveryRowOnce) {
  const std::string path =
      MakeFile("hocalar.mdb", {{"1", "A", 0, 1}, {"2", "B", 0, 2, true}, {"3", "C", 0, 3}, {"4", "D", 0, 4}});
  auto t = OpenTable(path);
  // Sorted by Sira the rows are 1, 2, 3, 4. Row 2 is Aktif and fails the filter, so three rows
  // pass.
  t->SetIndexFieldNames("Sira");
  t->SetOnFilterRecord([](const Table& row) { return !row.AsBoolean("Aktif"); });
  t->SetFiltered(true);
  ASSERT_EQ(t->RecordCount(), 3);
  // Each post takes the row out of the filter and moves it to the end of the
  // order; the walk must go on as it started.
  std::vector<std::string> visited;
  // Each pass posts Sira + 100 and Aktif true. If order or filter were recomputed, that would drop
  // the row and move it to the end; the walk still goes 1, 3, 4 and then ends.
  for (t->First(); !t->Eof(); t->Next()) {
    visited.push_back(t->Text("Sicilno"));
    t->Edit();
    t->SetBoolean("Aktif", true);
    t->SetInteger("Sira", t->AsInteger("Sira") + 100);
    t->Post();
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"1", "3", "4"}));
  // All four rows are Aktif on disk, which SQLite reads back as 1: row 2 from the start, the other
  // three from the posts.
  EXPECT_EQ(OnDisk(path, "Aktif"), (std::vector<std::string>{"1", "1", "1", "1"}));
  // Membership fixed at filtering stands until Refresh rereads the rows and applies the filter
  // again, which now rejects every row.
  EXPECT_EQ(t->RecordCount(), 3);
  t->Refresh();
  EXPECT_EQ(t->RecordCount(), 0);
  t->SetFiltered(false);
  // Unfiltered, Sira reads 101, 2, 103, 104 for rows 1 to 4, so row 2 leads.
  EXPECT_EQ(Walk(*t), (std::vector<std::string>{"2", "1", "3", "4"}));
}

// The filter is set before Open, so the first read already applies it. Of Ak, Bal and Alp only the
// two surnames starting with 'A' pass, and Locate cannot reach the hidden row 2.
TEST_F(Table_, FilterIsAppliedAtOpenAndCountsOnlyAcceptedRows) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}, {"2", "Bal"}, {"3", "Alp"}});
  Table t;
  t.SetConnectionString(path);
  t.SetTableName("Hocalar");
  t.SetOnFilterRecord([](const Table& row) { return row.Text("Soyadi").front() == 'A'; });
  t.SetFiltered(true);
  t.Open();
  EXPECT_EQ(t.RecordCount(), 2);
  EXPECT_EQ(Walk(t), (std::vector<std::string>{"1", "3"}));
  EXPECT_FALSE(t.Locate("Sicilno", "2"));
}

// Before each case the cursor goes to the fourth row and a counting AfterScroll listener is added.
// A miss must show as an unmoved cursor with no scroll; a hit as exactly one scroll onto the first
// match in walk order.
TEST_F(Table_, LocateFindsTheFirstMatchOrLeavesTheCursorUnmoved) {
  const std::string path = MakeFile(
      "hocalar.mdb", {{"1", "Işık"}, {"2", "İŞÇİ"}, {"3", "İşçiler"}, {"4", "Ilık"}, {"5", "işçi"}, {"6", "Çam"}});
  auto t = OpenTable(path);
  struct Case {
    std::string field;
    std::string value;
    LocateOptions options;
    std::string found;  // empty: no match
  };
  const std::vector<Case> cases = {
      {"Soyadi", "işçi", {}, "5"},
      {"Soyadi", "İŞÇİ", {}, "2"},
      {"Soyadi", "işçi", {false, true}, "2"},
      {"Soyadi", "IŞIK", {false, true}, "1"},
      {"Soyadi", "ışık", {false, true}, "1"},
      {"Soyadi", "işık", {false, true}, ""},  // i and ı are different letters
      {"soyadi", "İşç", {true, false}, "3"},
      {"Soyadi", "işç", {true, true}, "2"},
      {"Soyadi", "ıl", {true, true}, "4"},
      {"Soyadi", "il", {true, true}, ""},
      {"Soyadi", "İş", {false, false}, ""},
      {"Soyadi", "çam", {false, true}, "6"},
      {"Sicilno", "7", {}, ""},
      {"Tutar", "0", {}, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field + " = " + c.value);
    t->First();
    t->MoveBy(3);
    // RecNo counts from 1, so MoveBy(3) from the first row lands on 4.
    ASSERT_EQ(t->RecNo(), 4);
    int scrolls = 0;
    const Hook::Id counting = t->AfterScroll.Add([&](Table&) { ++scrolls; });
    const bool found = t->Locate(c.field, c.value, c.options);
    // The listener is removed by its Id so listeners do not pile up across cases.
    t->AfterScroll.Remove(counting);
    EXPECT_EQ(found, !c.found.empty());
    if (c.found.empty()) {
      EXPECT_EQ(t->RecNo(), 4);
      EXPECT_EQ(scrolls, 0);
    } else {
      EXPECT_EQ(t->Text("Sicilno"), c.found);
      EXPECT_EQ(scrolls, 1);
    }
  }
}

// Locate returns the first match in the current order. In added order Zeki (row 1) comes first; by
// Tutar, Zehra with 1 precedes Zeki with 2.
TEST_F(Table_, LocateWalksInIndexOrder) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Zeki", 2}, {"2", "Zehra", 1}});
  auto t = OpenTable(path);
  ASSERT_TRUE(t->Locate("Soyadi", "ze", {true, true}));
  EXPECT_EQ(t->Text("Sicilno"), "1");
  t->SetIndexFieldNames("Tutar");
  ASSERT_TRUE(t->Locate("Soyadi", "ze", {true, true}));
  EXPECT_EQ(t->Text("Sicilno"), "2");
}

// An empty table stands at both ends at once. Edit there turns into an insert, and the posted row
// becomes the only row in the file.
TEST_F(Table_, EditOnAnEmptyTableStartsAnInsert) {
  const std::string path = MakeFile("hocalar.mdb", {});
  auto t = OpenTable(path);
  ASSERT_TRUE(t->IsEmpty());
  EXPECT_TRUE(t->Eof());
  EXPECT_TRUE(t->Bof());
  t->Edit();
  EXPECT_EQ(t->State(), TableState::Insert);
  t->SetText("Sicilno", "12345");
  t->Post();
  EXPECT_EQ(t->RecordCount(), 1);
  EXPECT_EQ(OnDisk(path, "Sicilno"), std::vector<std::string>{"12345"});
}

// Each case changes row 2's surname and then leaves the row a different way. These include a
// Locate that finds nothing and a GotoBookmark back to the same row. Every way must post the
// change and return to Browse.
TEST_F(Table_, LeavingAChangedRowPostsIt) {
  struct Case {
    const char* move;
    std::function<void(Table&)> leave;
  };
  const std::vector<Case> cases = {
      {"Next", [](Table& t) { t.Next(); }},
      {"Prior", [](Table& t) { t.Prior(); }},
      {"First", [](Table& t) { t.First(); }},
      {"Last", [](Table& t) { t.Last(); }},
      {"MoveBy", [](Table& t) { t.MoveBy(-1); }},
      {"Locate", [](Table& t) { t.Locate("Sicilno", "1"); }},
      {"failed Locate", [](Table& t) { t.Locate("Sicilno", "yok"); }},
      {"GotoBookmark", [](Table& t) { t.GotoBookmark(t.GetBookmark()); }},
      {"index change", [](Table& t) { t.SetIndexFieldNames("Soyadi"); }},
      {"filter change", [](Table& t) { t.SetFiltered(true); }},
      {"Refresh", [](Table& t) { t.Refresh(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.move);
    // The file is removed and made again so every case starts from the same three rows.
    std::filesystem::remove(PathOf("hocalar.mdb"));
    const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}, {"2", "Bal"}, {"3", "Can"}});
    auto t = OpenTable(path);
    t->Next();
    t->Edit();
    t->SetText("Soyadi", "Değişti");
    c.leave(*t);
    EXPECT_EQ(t->State(), TableState::Browse);
    EXPECT_EQ(OnDisk(path, "Soyadi"), (std::vector<std::string>{"Ak", "Değişti", "Can"}));
  }
}

// Append followed by a move, with no field set, drops the new row: the count stays 1 and nothing
// new reaches the file.
TEST_F(Table_, LeavingAnUntouchedNewRowDropsIt) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}});
  auto t = OpenTable(path);
  t->Append();
  t->First();
  EXPECT_EQ(t->State(), TableState::Browse);
  EXPECT_EQ(t->RecordCount(), 1);
  EXPECT_EQ(OnDisk(path, "Sicilno").size(), 1u);
}

// Close and destruction both end an edit or insert without posting. Close leaves the table
// Inactive, reopening shows "Ak" again, and the appended "2" never reaches the file.
TEST_F(Table_, CloseDiscardsAnUnpostedEditOrInsert) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}});
  {
    auto t = OpenTable(path);
    t->Edit();
    t->SetText("Soyadi", "Değişti");
    t->Close();
    EXPECT_EQ(t->State(), TableState::Inactive);
    t->Open();
    EXPECT_EQ(t->Text("Soyadi"), "Ak");
    t->Append();
    t->SetText("Sicilno", "2");
    t->Close();
  }
  {
    auto t = OpenTable(path);
    t->Edit();
    t->SetText("Soyadi", "Değişti");
  }  // destroyed while editing
  EXPECT_EQ(OnDisk(path, "Soyadi"), std::vector<std::string>{"Ak"});
}

// Cancel of an edit restores the value read, "Bal". Insert on row 2 places a pending row at RecNo
// 2 and already counts it (3 rows). Cancel removes it and returns to row "2", and the file never
// changes.
TEST_F(Table_, CancelRestoresTheRowAndThePosition) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}, {"2", "Bal"}});
  auto t = OpenTable(path);
  t->Next();
  t->Edit();
  t->SetText("Soyadi", "X");
  t->Cancel();
  EXPECT_EQ(t->Text("Soyadi"), "Bal");
  t->Insert();
  EXPECT_EQ(t->RecNo(), 2);
  EXPECT_EQ(t->RecordCount(), 3);
  t->SetText("Sicilno", "9");
  t->Cancel();
  EXPECT_EQ(t->RecordCount(), 2);
  EXPECT_EQ(t->Text("Sicilno"), "2");
  EXPECT_EQ(OnDisk(path, "Soyadi"), (std::vector<std::string>{"Ak", "Bal"}));
}

// Each setter must raise in Browse, reached three ways: never edited, after Cancel, and after
// Post. The loop's own Edit and Post touch only Soyadi.
TEST_F(Table_, SettingAFieldOutsideEditOrInsertRaises) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}});
  auto t = OpenTable(path);
  struct Case {
    const char* setter;
    std::function<void(Table&)> set;
  };
  const std::vector<Case> cases = {
      {"SetText", [](Table& t) { t.SetText("Soyadi", "X"); }},
      {"SetInteger", [](Table& t) { t.SetInteger("Sira", 1); }},
      {"SetFloat", [](Table& t) { t.SetFloat("Tutar", 1.5); }},
      {"SetBoolean", [](Table& t) { t.SetBoolean("Aktif", true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setter);
    EXPECT_THROW(c.set(*t), StoreError);
    t->Edit();
    t->Cancel();
    EXPECT_THROW(c.set(*t), StoreError);
    t->Edit();
    t->SetText("Soyadi", "Y");
    t->Post();
    EXPECT_THROW(c.set(*t), StoreError);
  }
  // A table that was never opened raises too.
  Table closed;
  EXPECT_THROW(closed.SetText("Soyadi", "X"), StoreError);
}

// Sicilno is five wide in LecturerTable, and width is counted in characters rather than bytes. A
// character of several bytes counts once. A combining mark stays with its letter, so "abcdI" keeps
// the dot that follows it.
TEST_F(Table_, TextIsCutToTheFieldWidthInCharacters) {
  const std::string path = MakeFile("hocalar.mdb", {});
  struct Case {
    std::string given, kept;
  };
  const std::vector<Case> cases = {
      {"ğüşiöçĞÜŞİÖÇ", "ğüşiö"},
      {"12345678", "12345"},
      {"İŞ", "İŞ"},
      {"ab\xF0\x9F\x98\x80"
       "cdef",
       "ab\xF0\x9F\x98\x80"
       "cd"},
      // "Şükrü Işık" with its letters decomposed: a mark stays on its letter.
      {"S\u0327u\u0308kru\u0308 Is\u0327\u0131k", "S\u0327u\u0308kru\u0308"},
      {"abcdI\u0307stanbul", "abcdI\u0307"},
      {"\U0001D54F\U0001D54F\U0001D54F\U0001D54F\U0001D54F\U0001D54F",
       "\U0001D54F\U0001D54F\U0001D54F\U0001D54F\U0001D54F"},
  };
  auto t = OpenTable(path);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    t->Append();
    // The cut happens when the text is set, so Text shows the kept form before Post, and the file
    // receives the same.
    t->SetText("Sicilno", c.given);
    EXPECT_EQ(t->Text("Sicilno"), c.kept);
    t->Post();
    EXPECT_EQ(OnDisk(path, "Sicilno").back(), c.kept);
  }
}

// Sicilno is the table's key, so a second "1" fails with a KeyViolation whose message names the
// violation. The row stays in Insert with what was typed, and the file keeps its two rows.
TEST_F(Table_, AKeyViolationLeavesTheRowPending) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}, {"2", "Bal"}});
  auto t = OpenTable(path);
  t->Append();
  t->SetText("Sicilno", "1");
  t->SetText("Soyadi", "Yeni");
  try {
    t->Post();
    FAIL() << "no key violation";
  } catch (const KeyViolation& e) {
    EXPECT_NE(std::string(e.what()).find("Key violation"), std::string::npos) << e.what();
  }
  EXPECT_EQ(t->State(), TableState::Insert);
  EXPECT_EQ(t->Text("Soyadi"), "Yeni");
  EXPECT_EQ(OnDisk(path, "Soyadi"), (std::vector<std::string>{"Ak", "Bal"}));
  // Leaving a pending row tries to post it, so First raises the same violation and the insert
  // stays pending rather than being dropped.
  EXPECT_THROW(t->First(), KeyViolation);  // leaving tries the post again
  EXPECT_EQ(t->State(), TableState::Insert);
  t->SetText("Sicilno", "3");
  t->Post();
  EXPECT_EQ(OnDisk(path, "Sicilno"), (std::vector<std::string>{"1", "2", "3"}));

  // The same for a changed key of a stored row.
  t->First();
  t->Edit();
  t->SetText("Sicilno", "2");
  // Changing a stored row's key to the taken "2" fails on the move. The cursor stays on row 1,
  // still in Edit with the typed key, and the file is unchanged until the free key "9" lets Next
  // post it.
  EXPECT_THROW(t->Next(), KeyViolation);
  EXPECT_EQ(t->RecNo(), 1);
  EXPECT_EQ(t->State(), TableState::Edit);
  EXPECT_EQ(t->Text("Sicilno"), "2");
  EXPECT_EQ(OnDisk(path, "Sicilno"), (std::vector<std::string>{"1", "2", "3"}));
  t->SetText("Sicilno", "9");
  t->Next();
  EXPECT_EQ(OnDisk(path, "Sicilno"), (std::vector<std::string>{"9", "2", "3"}));
}

// A row whose write fails outside any change (a failing disk) is neither
// stored nor lost: the table keeps it as typed, the file keeps what it had,
// and the same post or delete goes through once the disk writes again. The
// edits take both ways of writing a row: whole, while the table knows the
// file, and only the changed fields after another table changed it.
TEST_F(Table_, ARowWhoseWriteFailsStaysAsTypedAndTheFileAsItWas) {
  // Each case readies a pending change with type and then tries write while a fault hook throws on
  // every write. It checks that the table and file stayed as they were, then runs write again with
  // the hook gone.
  struct Case {
    const char* name;
    std::function<void(Table& t, Table& other)> type;
    std::function<void(Table& t)> write;
    TableState pending;
    std::string shown;                  // the current row's surname after the failure
    std::vector<std::string> surnames;  // on the disk once the write went through
  };
  const auto post = [](Table& t) { t.Post(); };
  // Changes both Soyadi and Tutar of the first row and leaves it pending in Edit.
  const auto editFirst = [](Table& t) {
    t.First();
    t.Edit();
    t.SetText("Soyadi", "Yeni");
    t.SetFloat("Tutar", 7);
  };
  const std::vector<Case> cases = {
      {"edit of a row the table knows",
       [&](Table& t, Table&) { editFirst(t); },
       post,
       TableState::Edit,
       "Yeni",
       {"Yeni", "Bal"}},
      {"edit after another table changed the file",
       [&](Table& t, Table& other) {
         // The other table posts "Öteki" into row 2 first, so t's rows no longer match the file.
         // t's later post must write only its changed fields, and "Öteki" must survive it.
         other.Last();
         other.Edit();
         other.SetText("Soyadi", "Öteki");
         other.Post();
         editFirst(t);
       },
       post,
       TableState::Edit,
       "Yeni",
       {"Yeni", "Öteki"}},
      {"new row",
       [](Table& t, Table&) {
         // The new row stays pending in Insert; after the failure it is still counted and shown as
         // typed.
         t.Append();
         t.SetText("Sicilno", "3");
         t.SetText("Soyadi", "Cem");
       },
       post,
       TableState::Insert,
       "Cem",
       {"Ak", "Bal", "Cem"}},
      {"deleted row",
       [](Table& t, Table&) { t.First(); },
       [](Table& t) { t.Delete(); },
       TableState::Browse,
       "Ak",
       {"Bal"}},
  };
  // Each case gets its own numbered file, so earlier cases leave nothing behind.
  int file = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = MakeFile("hocalar" + std::to_string(++file) + ".mdb", {{"1", "Ak", 10}, {"2", "Bal", 20}});
    auto t = OpenTable(path);
    auto other = OpenTable(path);
    c.type(*t, *other);
    // Taken after type, so in the second case "before" already holds the other table's post.
    const std::vector<std::string> before = OnDisk(path, "Soyadi");
    const int count = t->RecordCount();
    // SetWriteFaultHook returns the hook it replaces. That hook is restored before the checks and
    // the retry, so later cases and tests write normally.
    const WriteFaultHook previous =
        SetWriteFaultHook([](const std::string&) { throw StoreError("Sınama: yazılamadı"); });
    std::string refusal;
    try {
      c.write(*t);
    } catch (const StoreError& e) {
      refusal = e.what();
    }
    SetWriteFaultHook(previous);
    // The hook's exception reaches the caller unchanged, message and all.
    EXPECT_EQ(refusal, "Sınama: yazılamadı");
    EXPECT_EQ(t->State(), c.pending);
    EXPECT_EQ(t->Text("Soyadi"), c.shown);
    // In the new-row case the count taken after Append already includes the pending row; the
    // failure neither drops it nor adds another.
    EXPECT_EQ(t->RecordCount(), count);
    EXPECT_EQ(OnDisk(path, "Soyadi"), before);

    // The retry reuses the pending row as it stands; nothing is typed again.
    c.write(*t);
    EXPECT_EQ(t->State(), TableState::Browse);
    EXPECT_EQ(OnDisk(path, "Soyadi"), c.surnames);
    EXPECT_EQ(IntegrityOf(path), "ok");
  }
}

// The same on a full disk: the new row that found no room stays as typed,
// and goes in once there is room again.
TEST_F(Table_, ANewRowAFullDiskRefusedStaysAsTypedUntilThereIsRoom) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}});
  auto t = OpenTable(path);
  Database& db = *t->GetDatabase();
  // Caps max_page_count at the pages the file has now, so the file cannot grow and posts fail once
  // the free room inside those pages runs out.
  db.Execute("PRAGMA max_page_count = " + std::to_string(PageCount(db)));
  std::string refusal;
  std::size_t stored = 0;
  // Posts rows until one is refused; stored counts the posts that went through. The bound on
  // stored ends the loop if the limit is never reached.
  while (refusal.empty() && stored < 20000) {
    t->Append();
    t->SetText("Sicilno", std::to_string(10000 + stored));
    t->SetText("Soyadi", std::string(20, 'x'));
    try {
      t->Post();
      ++stored;
    } catch (const StoreError& e) {
      refusal = e.what();
    }
  }
  // rfind from position 0 matches only at the start, so the refusal message must begin with that
  // text.
  ASSERT_EQ(refusal.rfind("Diskte yer kalmadı", 0), 0u) << refusal;
  // The refused row's Sicilno is the next one the loop would have stored, and it must still be
  // typed in the pending insert.
  const std::string typed = std::to_string(10000 + stored);
  EXPECT_EQ(t->State(), TableState::Insert);
  EXPECT_EQ(t->Text("Sicilno"), typed);
  // The file holds the first row "1" plus the stored rows, and nothing of the refused one.
  EXPECT_EQ(OnDisk(path, "Sicilno").size(), stored + 1);
  EXPECT_EQ(IntegrityOf(path), "ok");

  // Raising the cap gives room again. The same pending row then posts without being retyped and
  // lands last with its surname.
  db.Execute("PRAGMA max_page_count = 1000000");
  t->Post();
  const std::vector<std::string> after = OnDisk(path, "Sicilno");
  EXPECT_EQ(after.size(), stored + 2);
  EXPECT_EQ(after.back(), typed);
  EXPECT_EQ(OnDisk(path, "Soyadi").back(), std::string(20, 'x'));
}

// Row "2" is remembered. By Soyadi the order becomes Ak (2), Bal (3), Can (1), so the same
// bookmark now leads to RecNo 1. Once the row is deleted the bookmark is invalid and GotoBookmark
// raises StoreError.
TEST_F(Table_, BookmarksReturnToTheRememberedRow) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Can"}, {"2", "Ak"}, {"3", "Bal"}});
  auto t = OpenTable(path);
  t->Next();
  const Table::Bookmark mark = t->GetBookmark();
  ASSERT_TRUE(t->BookmarkValid(mark));
  t->Last();
  t->GotoBookmark(mark);
  EXPECT_EQ(t->Text("Sicilno"), "2");
  t->SetIndexFieldNames("Soyadi");
  t->Last();
  t->GotoBookmark(mark);
  EXPECT_EQ(t->Text("Sicilno"), "2");
  EXPECT_EQ(t->RecNo(), 1);
  t->Delete();
  EXPECT_FALSE(t->BookmarkValid(mark));
  EXPECT_THROW(t->GotoBookmark(mark), StoreError);
}

// Every change of the walk moves the rows after it: a bookmark must still
// lead to its own row, and to the place the row stands in now.
TEST_F(Table_, BookmarksFollowTheirRowsWhenTheWalkChanges) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Can"}, {"2", "Ak"}, {"3", "Bal"}, {"4", "Dal"}});
  auto t = OpenTable(path);
  std::map<std::string, Table::Bookmark> marks;
  // Bookmarks for rows 1 to 4 are taken in one walk and kept in marks by Sicilno.
  for (t->First(); !t->Eof(); t->Next()) marks[t->Text("Sicilno")] = t->GetBookmark();
  // Each staff number with the place its row must stand at (1-based), or 0
  // when the row is not in the walk.
  auto expect = [&](const std::map<std::string, int>& places) {
    // For place 0, RowOfBookmark must give -1 and BookmarkValid false. Otherwise the bookmark must
    // lead to its row, standing at that 1-based place.
    for (const auto& [sicil, place] : places) {
      SCOPED_TRACE("row " + sicil);
      const Table::Bookmark mark = marks.at(sicil);
      EXPECT_EQ(t->BookmarkValid(mark), place != 0);
      EXPECT_EQ(t->RowOfBookmark(mark), place - 1);
      if (place == 0) continue;
      t->GotoBookmark(mark);
      EXPECT_EQ(t->Text("Sicilno"), sicil);
      EXPECT_EQ(t->RecNo(), place);
    }
  };
  expect({{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}});

  t->GotoBookmark(marks.at("2"));
  // Insert puts the pending row before "2", at index 1. While it is typed, "2" moves from index 1
  // to 2 and "4" from 3 to 4.
  t->Insert();  // before "2"
  // A grid paints the rows while the new one is being typed.
  EXPECT_EQ(t->RowOfBookmark(marks.at("2")), 2);
  EXPECT_EQ(t->RowOfBookmark(marks.at("4")), 4);
  t->SetText("Sicilno", "5");
  t->Post();
  marks["5"] = t->GetBookmark();
  expect({{"1", 1}, {"5", 2}, {"2", 3}, {"3", 4}, {"4", 5}});

  t->GotoBookmark(marks.at("1"));
  // Deleting "1" shifts every later row up one place.
  t->Delete();
  expect({{"1", 0}, {"5", 1}, {"2", 2}, {"3", 3}, {"4", 4}});

  // The appended "6" stands last. A pending insert before "3" that is then cancelled must leave
  // "3" and "4" where they were.
  t->Append();
  t->SetText("Sicilno", "6");
  t->Post();
  marks["6"] = t->GetBookmark();
  t->GotoBookmark(marks.at("3"));
  t->Insert();
  t->Cancel();  // a new row given up leaves no gap
  expect({{"5", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"6", 5}});

  // "5" and "6" have no surname, so they sort first and keep their added order.
  t->SetIndexFieldNames("Soyadi");  // Ak, Bal, Dal, then the two without a surname first
  expect({{"5", 1}, {"6", 2}, {"2", 3}, {"3", 4}, {"4", 5}});

  t->SetOnFilterRecord([](const Table& row) { return !row.Text("Soyadi").empty(); });
  t->SetFiltered(true);
  // The filter drops the two rows without a surname. Their bookmarks become invalid, and the rest
  // close up to places 1 to 3.
  expect({{"5", 0}, {"6", 0}, {"2", 1}, {"3", 2}, {"4", 3}});

  // Row identities far apart, as a file another program wrote may have them.
  const std::string spread = MakeFile("dagnik.mdb", {});
  {
    // The rows are written with explicit rowids through a separate connection, bypassing the
    // table.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(spread.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO Hocalar (rowid, Sicilno, Soyadi) VALUES "
                           "(7, '7', 'Ak'), (90000, '8', 'Bal'), (123456789, '9', 'Can')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  // The assignment replaces the earlier table with one opened on the new file.
  t = OpenTable(spread);
  marks.clear();
  for (t->First(); !t->Eof(); t->Next()) marks[t->Text("Sicilno")] = t->GetBookmark();
  expect({{"7", 1}, {"8", 2}, {"9", 3}});
  t->Append();
  t->SetText("Sicilno", "1");
  t->Post();
  marks["1"] = t->GetBookmark();
  // A row appended after the far-apart ones still gets place 4 and a bookmark that leads to it.
  expect({{"7", 1}, {"8", 2}, {"9", 3}, {"1", 4}});
}

TEST_F(Table_, HooksAreCalledAroundEachStep) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}, {"2", "Bal"}});
  auto t = OpenTable(path);
  std::vector<std::string> calls;
  // Records hook names in call order. Each case continues on the same table from where the
  // previous one left it.
  auto record = [&](const char* name) { return [&calls, name](Table&) { calls.push_back(name); }; };
  t->BeforeInsert.Add(record("BeforeInsert"));
  t->AfterInsert.Add(record("AfterInsert"));
  t->BeforePost.Add(record("BeforePost"));
  t->AfterPost.Add(record("AfterPost"));
  t->BeforeDelete.Add(record("BeforeDelete"));
  t->AfterDelete.Add(record("AfterDelete"));
  t->AfterScroll.Add(record("AfterScroll"));
  struct Case {
    const char* step;
    std::function<void(Table&)> run;
    std::vector<std::string> expected;
  };
  // After "Next" the cursor is on row 2 of three. In "Next past the end", Last scrolls once onto
  // row 3 and the Next beyond it scrolls no more; Delete there then scrolls onto the new last row.
  // Post alone never scrolls, and no AfterCancel appears because none is listened to here.
  const std::vector<Case> cases = {
      {"Append", [](Table& t) { t.Append(); }, {"BeforeInsert", "AfterInsert", "AfterScroll"}},
      {"Post",
       [](Table& t) {
         t.SetText("Sicilno", "3");
         t.Post();
       },
       {"BeforePost", "AfterPost"}},
      {"Edit and move",
       [](Table& t) {
         t.Edit();
         t.SetText("Soyadi", "X");
         t.First();
       },
       {"BeforePost", "AfterPost", "AfterScroll"}},
      {"Next", [](Table& t) { t.Next(); }, {"AfterScroll"}},
      {"Next past the end",
       [](Table& t) {
         t.Last();
         t.Next();
       },
       {"AfterScroll"}},
      {"Delete", [](Table& t) { t.Delete(); }, {"BeforeDelete", "AfterDelete", "AfterScroll"}},
      {"Insert", [](Table& t) { t.Insert(); }, {"BeforeInsert", "AfterInsert", "AfterScroll"}},
      {"Cancel", [](Table& t) { t.Cancel(); }, {"AfterScroll"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    calls.clear();
    c.run(*t);
    EXPECT_EQ(calls, c.expected);
  }
}

TEST_F(Table_, ABeforePostThatRaisesStopsThePost) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}});
  auto t = OpenTable(path);
  // A BeforePost listener that throws stops the post. The exception leaves Post, the row stays in
  // Edit, and the file keeps "Ak". Once the listener stops throwing, the same row posts.
  t->BeforePost.Add([](Table& row) {
    if (row.Text("Soyadi").empty()) throw StoreError("Soyadı boş olamaz");
  });
  t->Edit();
  t->SetText("Soyadi", "");
  EXPECT_THROW(t->Post(), StoreError);
  EXPECT_EQ(t->State(), TableState::Edit);
  EXPECT_EQ(OnDisk(path, "Soyadi"), std::vector<std::string>{"Ak"});
  t->SetText("Soyadi", "Bal");
  t->Post();
  EXPECT_EQ(OnDisk(path, "Soyadi"), std::vector<std::string>{"Bal"});
}

TEST_F(Table_, InsertGoesBeforeTheCurrentRowAndStaysPutAfterPost) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}, {"2", "Bal"}, {"3", "Can"}});
  auto t = OpenTable(path);
  // By Soyadi the rows are Ak (1), Bal (2), Can (3), so Insert on "2" puts the new row at RecNo 2.
  // Posting "Zor" keeps it there rather than moving it to the end, and the appended "Aa" stays
  // last at RecNo 5. Only Refresh sorts both into place: Aa, Ak, Bal, Can, Zor.
  t->SetIndexFieldNames("Soyadi");
  ASSERT_TRUE(t->Locate("Sicilno", "2"));
  t->Insert();
  EXPECT_EQ(t->RecNo(), 2);
  t->SetText("Sicilno", "4");
  t->SetText("Soyadi", "Zor");
  t->Post();
  EXPECT_EQ(t->RecNo(), 2);
  t->Next();
  EXPECT_EQ(t->Text("Sicilno"), "2");
  t->Append();
  t->SetText("Sicilno", "5");
  t->SetText("Soyadi", "Aa");
  t->Post();
  EXPECT_EQ(t->RecNo(), 5);
  EXPECT_EQ(Walk(*t), (std::vector<std::string>{"1", "4", "2", "3", "5"}));
  t->Refresh();
  EXPECT_EQ(Walk(*t), (std::vector<std::string>{"5", "1", "2", "3", "4"}));
}

TEST_F(Table_, DeleteMovesToTheNextRowOrTheNewLast) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}, {"2", "Bal"}, {"3", "Can"}, {"4", "Dal"}});
  auto t = OpenTable(path);
  // Delete moves to the row after the deleted one, or to the new last row when the last is
  // deleted. Deleting "2" lands on "3", and deleting "4" lands on "3" too.
  t->Next();
  t->Delete();
  EXPECT_EQ(t->Text("Sicilno"), "3");
  t->Last();
  t->Delete();
  EXPECT_EQ(t->Text("Sicilno"), "3");
  EXPECT_EQ(t->RecordCount(), 2);
  // The loop needs no Next because each Delete moves on. It ends once the table is empty, and
  // Delete then raises.
  for (t->First(); !t->Eof();) t->Delete();
  EXPECT_TRUE(t->IsEmpty());
  EXPECT_TRUE(OnDisk(path, "Sicilno").empty());
  EXPECT_THROW(t->Delete(), StoreError);
}

TEST_F(Table_, WalkEndsAreReportedAndMoveByCountsTheSteps) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}, {"2", "Bal"}, {"3", "Can"}});
  auto t = OpenTable(path);
  EXPECT_TRUE(t->Bof());
  EXPECT_FALSE(t->Eof());
  // MoveBy returns the steps it actually took. From row 1 of three, MoveBy(5) stops after 2 at row
  // 3 and sets Eof. MoveBy(-5) from row 2 takes only 1 step back to row 1 and sets Bof.
  EXPECT_EQ(t->MoveBy(5), 2);
  EXPECT_TRUE(t->Eof());
  EXPECT_EQ(t->RecNo(), 3);
  EXPECT_EQ(t->MoveBy(-1), -1);
  EXPECT_FALSE(t->Eof());
  EXPECT_EQ(t->MoveBy(-5), -1);
  EXPECT_TRUE(t->Bof());
  EXPECT_EQ(t->RecNo(), 1);
  t->Prior();
  EXPECT_EQ(t->RecNo(), 1);
  t->Next();
  EXPECT_FALSE(t->Bof());
  EXPECT_EQ(t->Text("Sicilno"), "2");
}

TEST_F(Table_, NumberAndBooleanAccess) {
  const std::string path = MakeFile("hocalar.mdb", {{"12", "abc", 0.1 + 0.2, 42, true}});
  auto t = OpenTable(path);
  EXPECT_EQ(t->Text("Tutar"), "0.3");
  EXPECT_DOUBLE_EQ(t->AsFloat("Tutar"), 0.1 + 0.2);
  // Sicilno holds the text "12", which AsInteger and AsFloat both parse; Soyadi's "abc" is not a
  // number and raises.
  EXPECT_EQ(t->AsInteger("Sicilno"), 12);
  EXPECT_DOUBLE_EQ(t->AsFloat("Sicilno"), 12.0);
  EXPECT_EQ(t->AsInteger("Sira"), 42);
  EXPECT_EQ(t->Text("Sira"), "42");
  EXPECT_TRUE(t->AsBoolean("Aktif"));
  EXPECT_EQ(t->Text("Aktif"), "True");
  EXPECT_THROW(t->AsInteger("Soyadi"), StoreError);
  EXPECT_THROW(t->AsFloat("Soyadi"), StoreError);

  struct Case {
    std::string text;
    bool isInteger;
    bool isFloat;
  };
  // Surrounding spaces and a sign are accepted. A comma as decimal mark, empty text, trailing
  // letters and "inf" are not numbers, and "2.5" is a float but not an integer.
  const std::vector<Case> cases = {
      {"7", true, true},     {" 7 ", true, true}, {"-3", true, true},    {"2.5", false, true},
      {"1,5", false, false}, {"", false, false},  {"12a", false, false}, {"inf", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    t->Edit();
    t->SetText("Soyadi", c.text);
    if (c.isInteger) {
      EXPECT_NO_THROW(t->AsInteger("Soyadi"));
    } else {
      EXPECT_THROW(t->AsInteger("Soyadi"), StoreError);
    }
    if (c.isFloat) {
      EXPECT_NO_THROW(t->AsFloat("Soyadi"));
    } else {
      EXPECT_THROW(t->AsFloat("Soyadi"), StoreError);
    }
    // The text given to Tutar is never a number: "x" when the case's text is a float, "y" when it
    // is empty, otherwise the case's own text.
    EXPECT_THROW(t->SetText("Tutar", c.isFloat ? "x" : c.text.empty() ? "y" : c.text), StoreError);
    // Cancel drops the edit so the next case starts from the stored row.
    t->Cancel();
  }

  // Text setters parse into number fields and empty text makes a field null. Number setters on a
  // text field store the number's text form.
  t->Edit();
  t->SetText("Tutar", "1250.50");
  t->SetText("Sira", "");
  t->SetFloat("Soyadi", 2.5);
  t->SetInteger("Sicilno", 7);
  t->SetBoolean("Aktif", false);
  t->Post();
  // Refresh rereads the row, so the checks see what was stored rather than what was typed.
  t->Refresh();
  EXPECT_DOUBLE_EQ(t->AsFloat("Tutar"), 1250.5);
  EXPECT_TRUE(t->IsNull("Sira"));
  // A null integer field reads as 0 through AsInteger, while IsNull still reports it.
  EXPECT_EQ(t->AsInteger("Sira"), 0);
  EXPECT_EQ(t->Text("Soyadi"), "2.5");
  EXPECT_EQ(t->Text("Sicilno"), "7");
  EXPECT_FALSE(t->AsBoolean("Aktif"));
  EXPECT_THROW(t->Text("Yok"), StoreError);
}

TEST_F(Table_, FreezeCounterNests) {
  // Disable and Enable nest as a counter: two disables need two enables. An Enable with nothing
  // disabled is ignored, so one later Disable is enough to disable again.
  Table t;
  EXPECT_FALSE(t.ControlsDisabled());
  t.DisableControls();
  t.DisableControls();
  t.EnableControls();
  EXPECT_TRUE(t.ControlsDisabled());
  t.EnableControls();
  EXPECT_FALSE(t.ControlsDisabled());
  t.EnableControls();
  t.DisableControls();
  EXPECT_TRUE(t.ControlsDisabled());
}

// A table writes a whole row only while what it holds is what the file
// holds: a field another table of the program changed meanwhile, or one the
// file filled in itself for a row added here, must survive this table's post.
TEST_F(Table_, APostKeepsWhatTheTableDidNotChange) {
  // Both tables open the same file. second posts "Can" to row 1, after which first's rows no
  // longer match the file.
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak", 10}, {"2", "Bal", 20}});
  auto first = OpenTable(path);
  auto second = OpenTable(path);
  second->Edit();
  second->SetText("Soyadi", "Can");
  second->Post();
  first->Edit();  // still holds "Ak" for the first row
  first->SetFloat("Tutar", 11);
  // first still holds "Ak" but posts only the Tutar it changed, so "Can" survives; the same holds
  // for row 2.
  first->Post();
  first->Next();
  first->Edit();
  first->SetFloat("Tutar", 21);
  first->Post();
  EXPECT_EQ(OnDisk(path, "Soyadi"), (std::vector<std::string>{"Can", "Bal"}));
  // SQLite reads a stored REAL back as text with a decimal point, hence "11.0".
  EXPECT_EQ(OnDisk(path, "Tutar"), (std::vector<std::string>{"11.0", "21.0"}));

  // Read again, it knows the file: its own posts keep both fields.
  first->Refresh();
  // After Refresh, first's rows match the file again. Each of the two posts that follow must keep
  // the field the other one wrote.
  first->First();
  first->Edit();
  first->SetText("Soyadi", "Dal");
  first->Post();
  first->Edit();
  first->SetInteger("Sira", 5);
  first->Post();
  EXPECT_EQ(OnDisk(path, "Soyadi"), (std::vector<std::string>{"Dal", "Bal"}));
  EXPECT_EQ(OnDisk(path, "Sira"), (std::vector<std::string>{"5", "0"}));

  // A file whose column has a value of its own for new rows.
  const std::string filled = PathOf("dolu.mdb");
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(filled.c_str(), &db), SQLITE_OK);
    // The file is made outside the store, with a Kontrol column whose DEFAULT the table never
    // sets.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE Hocalar (Sicilno VARCHAR(5) UNIQUE, Soyadi VARCHAR(20), "
                           "Kontrol VARCHAR(255) DEFAULT '>')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  auto added = OpenTable(filled);
  added->Append();
  added->SetText("Sicilno", "3");
  // Posting the new row leaves Kontrol to its default. The later edit of that row must not
  // overwrite the default with what the table held for it.
  added->Post();
  added->Edit();
  added->SetText("Soyadi", "Er");
  added->Post();
  EXPECT_EQ(OnDisk(filled, "Kontrol"), (std::vector<std::string>{">"}));
  EXPECT_EQ(OnDisk(filled, "Soyadi"), (std::vector<std::string>{"Er"}));
}

// The main window only counts its lecturers: the rows are read when first
// looked at, and what the file holds by then is what the table shows.
TEST_F(Table_, RowsReadWhenNeededAreCountedInTheFileAndReadAtTheFirstLook) {
  const std::string path = MakeFile("hocalar.mdb", {{"3", "Can"}, {"1", "Ak"}, {"2", "Bal"}});
  Table counted;
  counted.SetConnectionString(path);
  counted.SetTableName("Hocalar");
  // Rows were added as 3, 1, 2. Opened with rows read when needed, the table takes RecordCount
  // from the file.
  counted.SetRowsReadWhenNeeded(true);
  counted.Open();
  counted.SetIndexFieldNames("Sicilno");
  EXPECT_EQ(counted.RecordCount(), 3);
  auto other = OpenTable(path);
  other->Append();
  other->SetText("Sicilno", "0");
  other->SetText("Soyadi", "Dal");
  other->Post();
  // The other table's post is counted at once, without a Refresh.
  EXPECT_EQ(counted.RecordCount(), 4);  // counted in the file again
  counted.Refresh();
  // Sicilno is text, so "0" sorts first and the surname read at First is the new row's.
  EXPECT_EQ(Walk(counted), (std::vector<std::string>{"0", "1", "2", "3"}));
  counted.First();
  EXPECT_EQ(counted.Text("Soyadi"), "Dal");

  // A filter counts only the rows that pass, which needs them read.
  counted.Close();
  // Set while the table is closed, the filter applies at Open, which must read the rows to count
  // them. Ak is excluded, leaving 3.
  counted.SetOnFilterRecord([](const Table& row) { return row.Text("Soyadi") != "Ak"; });
  counted.SetFiltered(true);
  counted.Open();
  EXPECT_EQ(counted.RecordCount(), 3);
  EXPECT_FALSE(counted.Eof());
  EXPECT_EQ(counted.Text("Sicilno"), "0");
  // The edit posts into the row the other table appended, the fourth in the file.
  counted.Edit();
  counted.SetText("Soyadi", "Er");
  counted.Post();
  EXPECT_EQ(OnDisk(path, "Soyadi"), (std::vector<std::string>{"Can", "Ak", "Bal", "Er"}));
}

TEST_F(Table_, AnEditOfARowDeletedElsewhereIsNotReportedAsStored) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}, {"2", "Bal"}});
  auto editor = OpenTable(path);
  auto deleter = OpenTable(path);
  // deleter removes row 1, where editor still stands. editor's post must raise StoreError and stay
  // in Edit instead of reporting success, and only "Bal" remains.
  deleter->Delete();
  editor->Edit();
  editor->SetText("Soyadi", "Yeni");
  EXPECT_THROW(editor->Post(), StoreError);
  EXPECT_EQ(editor->State(), TableState::Edit);
  editor->Cancel();
  EXPECT_EQ(OnDisk(path, "Soyadi"), std::vector<std::string>{"Bal"});
}

TEST_F(Table_, RefreshSeesWhatAnotherCursorPosted) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}});
  auto reader = OpenTable(path);
  auto writer = OpenTable(path);
  writer->Edit();
  writer->SetText("Soyadi", "Bal");
  // writer's Append leaves its changed row 1, which posts "Bal". Row 2 is then posted with no
  // surname. reader keeps "Ak" until Refresh, and the surname never set reads as empty text.
  writer->Append();
  writer->SetText("Sicilno", "2");
  writer->Post();
  EXPECT_EQ(reader->Text("Soyadi"), "Ak");
  reader->Refresh();
  EXPECT_EQ(Walk(*reader, "Soyadi"), (std::vector<std::string>{"Bal", ""}));
}

// Callers test Bof() && Eof() for "no rows", and loop on Eof(); on a table of
// one row neither may mistake the row for an empty table.
TEST_F(Table_, WalkEndsOnEmptyAndOneRowTables) {
  // Each case gives the moves, the rows, and the Bof, Eof and RecNo expected afterwards. The file
  // is remade for every case.
  struct Case {
    const char* moves;
    std::vector<Lecturer> rows;
    std::function<void(Table&)> run;
    bool bof, eof;
    int recNo;
  };
  const std::vector<Lecturer> none;
  const std::vector<Lecturer> one = {{"1", "Ak"}};
  const std::vector<Lecturer> two = {{"1", "Ak"}, {"2", "Bal"}};
  // On one row, Last or a Next past the row sets Eof only, and a move back sets Bof only; RecNo
  // stays 1. With two rows, a Next off the end followed by Prior stands on row 1 with neither end
  // set.
  const std::vector<Case> cases = {
      {"empty: open", none, [](Table&) {}, true, true, 0},
      {"empty: First", none, [](Table& t) { t.First(); }, true, true, 0},
      {"empty: Last", none, [](Table& t) { t.Last(); }, true, true, 0},
      {"empty: Next", none, [](Table& t) { t.Next(); }, true, true, 0},
      {"empty: Prior", none, [](Table& t) { t.Prior(); }, true, true, 0},
      {"empty: MoveBy", none,
       [](Table& t) {
         EXPECT_EQ(t.MoveBy(3), 0);
         EXPECT_EQ(t.MoveBy(-3), 0);
       },
       true, true, 0},
      {"one: open", one, [](Table&) {}, true, false, 1},
      {"one: First", one, [](Table& t) { t.First(); }, true, false, 1},
      {"one: Last", one, [](Table& t) { t.Last(); }, false, true, 1},
      {"one: First Next", one,
       [](Table& t) {
         t.First();
         t.Next();
       },
       false, true, 1},
      {"one: Last Prior", one,
       [](Table& t) {
         t.Last();
         t.Prior();
       },
       true, false, 1},
      {"one: Next Prior", one,
       [](Table& t) {
         t.Next();
         t.Prior();
       },
       true, false, 1},
      {"one: MoveBy 1", one, [](Table& t) { EXPECT_EQ(t.MoveBy(1), 0); }, false, true, 1},
      {"one: MoveBy 1 then -1", one,
       [](Table& t) {
         EXPECT_EQ(t.MoveBy(1), 0);
         EXPECT_EQ(t.MoveBy(-1), 0);
       },
       true, false, 1},
      {"one: First Prior", one,
       [](Table& t) {
         t.First();
         t.Prior();
       },
       true, false, 1},
      {"two: Next Next", two,
       [](Table& t) {
         t.Next();
         t.Next();
       },
       false, true, 2},
      {"two: Last Prior Prior", two,
       [](Table& t) {
         t.Last();
         t.Prior();
         t.Prior();
       },
       true, false, 1},
      {"two: Last Next Prior", two,
       [](Table& t) {
         t.Last();
         t.Next();
         t.Prior();
       },
       false, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moves);
    std::filesystem::remove(PathOf("hocalar.mdb"));
    auto t = OpenTable(MakeFile("hocalar.mdb", c.rows));
    c.run(*t);
    EXPECT_EQ(t->Bof(), c.bof);
    EXPECT_EQ(t->Eof(), c.eof);
    EXPECT_EQ(t->RecNo(), c.recNo);
    if (!c.rows.empty()) {
      // A table with rows must never report both ends at once.
      EXPECT_FALSE(t->Bof() && t->Eof());
    }
  }
}

TEST_F(Table_, CursorAfterCancelOfAnAppendPostOfAnAppendAndDelete) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}, {"2", "Bal"}, {"3", "Can"}});
  auto t = OpenTable(path);
  // A cancelled append leaves the cursor on the last row, inside the walk.
  t->Append();
  t->SetText("Sicilno", "9");
  t->Cancel();
  EXPECT_EQ(t->RecordCount(), 3);
  EXPECT_EQ(t->Text("Sicilno"), "3");
  EXPECT_FALSE(t->Eof());
  EXPECT_FALSE(t->Bof());
  // A posted append keeps the cursor on the new row; the next step ends the walk.
  t->First();
  t->Append();
  t->SetText("Sicilno", "4");
  t->Post();
  EXPECT_EQ(t->Text("Sicilno"), "4");
  EXPECT_EQ(t->RecNo(), 4);
  EXPECT_FALSE(t->Eof());
  t->Next();
  EXPECT_TRUE(t->Eof());
  EXPECT_EQ(t->Text("Sicilno"), "4");
  // Delete at the end of the walk: the new last row, no longer at an end.
  t->Delete();
  EXPECT_EQ(t->Text("Sicilno"), "3");
  EXPECT_FALSE(t->Eof());
  EXPECT_FALSE(t->Bof());
  // Cancelling an insert on an empty walk leaves it empty at both ends.
  for (t->First(); !t->IsEmpty();) t->Delete();
  // Every row has just been deleted, so Insert and Cancel on an empty table leave RecNo 0 with
  // both ends set.
  t->Insert();
  t->Cancel();
  EXPECT_TRUE(t->Bof() && t->Eof());
  EXPECT_EQ(t->RecNo(), 0);
  EXPECT_TRUE(OnDisk(path, "Sicilno").empty());
}

TEST_F(Table_, LocateOnAFilteredTableSeesOnlyTheRowsThatPass) {
  const std::string path =
      MakeFile("hocalar.mdb", {{"1", "Alp", 0, 0, true}, {"2", "Bal"}, {"3", "Ak"}, {"4", "Alkan", 0, 0, true}});
  auto t = OpenTable(path);
  // Rows 1 and 4 are Aktif and hidden, so the walk has only 2 (Bal) and 3 (Ak).
  t->SetOnFilterRecord([](const Table& row) { return !row.AsBoolean("Aktif"); });
  t->SetFiltered(true);
  ASSERT_EQ(Walk(*t), (std::vector<std::string>{"2", "3"}));
  t->First();
  // Locate misses hidden rows, whether searched by surname or by key, and a miss leaves the cursor
  // on "2".
  EXPECT_FALSE(t->Locate("Soyadi", "Alp"));
  EXPECT_EQ(t->Text("Sicilno"), "2");
  EXPECT_FALSE(t->Locate("Sicilno", "4"));
  EXPECT_EQ(t->Text("Sicilno"), "2");
  ASSERT_TRUE(t->Locate("Soyadi", "A", {true, true}));
  EXPECT_EQ(t->Text("Sicilno"), "3");  // the hidden Alp is passed over
  t->First();
  // As a case-free prefix, "al" matches only the hidden Alp and Alkan, so it misses. With the
  // filter off it finds Alp, row 1, first.
  EXPECT_FALSE(t->Locate("Soyadi", "al", {true, true}));
  EXPECT_EQ(t->Text("Sicilno"), "2");
  t->SetFiltered(false);
  ASSERT_TRUE(t->Locate("Soyadi", "al", {true, true}));
  EXPECT_EQ(t->Text("Sicilno"), "1");
}

// The windows compute a new row's ordering key in the before-insert hook by
// walking to the last row, and their after-scroll handler puts every row it
// reaches into edit state and writes into it. Neither the walk nor the new
// row may lose what the handler wrote.
TEST_F(Table_, HooksThatMoveTheCursorDuringAnInsertLoseNothing) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak", 0, 1}, {"2", "Bal", 0, 2}, {"3", "Can", 0, 3}});
  auto t = OpenTable(path);
  std::vector<std::string> calls;
  // The handler marks each row it reaches by putting it in Edit with Aktif true. It skips the
  // pending new row, whose state is Insert.
  t->AfterScroll.Add([&calls](Table& row) {
    calls.push_back("AfterScroll " + row.Text("Sicilno"));
    if (row.IsEmpty() || row.State() != TableState::Browse) return;
    row.Edit();
    row.SetBoolean("Aktif", true);  // "visited"
  });
  std::int64_t key = 0;
  // The before-insert listener walks to the last row to read its Sira. AfterScroll is still heard
  // inside the Disable/EnableControls pair, as the expected calls show.
  t->BeforeInsert.Add([&](Table& row) {
    calls.push_back("BeforeInsert");
    row.DisableControls();
    row.Last();
    key = row.AsInteger("Sira") + 1;
    row.EnableControls();
  });
  t->AfterInsert.Add([&calls](Table&) { calls.push_back("AfterInsert"); });
  // First reaches row 1, whose mark is pending when Append starts; leaving it for Last posts it.
  t->First();
  calls.clear();
  t->Append();
  // Last moves from row 1 to 3, posting row 1's mark, and the handler marks row 3. The insert then
  // leaves row 3, posting that mark too. The final AfterScroll lands on the new row, whose Sicilno
  // is empty.
  EXPECT_EQ(calls, (std::vector<std::string>{"BeforeInsert", "AfterScroll 3", "AfterInsert", "AfterScroll "}));
  EXPECT_EQ(t->State(), TableState::Insert);
  t->SetText("Sicilno", "4");
  // key is row 3's Sira, 3, plus 1.
  t->SetInteger("Sira", key);
  t->Post();
  EXPECT_EQ(t->RecNo(), 4);
  EXPECT_EQ(OnDisk(path, "Sira"), (std::vector<std::string>{"1", "2", "3", "4"}));
  // Rows 1 and 3 were reached by the handler and kept its mark.
  EXPECT_EQ(OnDisk(path, "Aktif"), (std::vector<std::string>{"1", "0", "1", "<null>"}));
}

TEST_F(Table_, ChangesMadeInABeforeDeleteHookNeverLandOnTheNextRow) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}, {"2", "Bal"}, {"3", "Can"}});
  auto t = OpenTable(path);
  // The listener puts the row about to go into Edit and changes it. Delete must discard that
  // change, so neither the deleted row nor "2", the next row, gets "Silinecek".
  t->BeforeDelete.Add([](Table& row) {
    row.Edit();
    row.SetText("Soyadi", "Silinecek");
  });
  t->Delete();
  EXPECT_EQ(t->State(), TableState::Browse);
  EXPECT_EQ(t->Text("Sicilno"), "2");
  // Moving on would post any change left pending on "2"; the file and the walk show none.
  t->Next();
  t->Last();
  EXPECT_EQ(OnDisk(path, "Soyadi"), (std::vector<std::string>{"Bal", "Can"}));
  EXPECT_EQ(Walk(*t, "Soyadi"), (std::vector<std::string>{"Bal", "Can"}));
}

TEST_F(Table_, TurkishOrderOfMixedCaseAndOfPrefixes) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "ali"},
                                                    {"2", "ALI"},
                                                    {"3", "Alioğlu"},
                                                    {"4", "ALİ"},
                                                    {"5", "Alı"},
                                                    {"6", "al"},
                                                    {"7", "Al"},
                                                    {"8", "AL İ"},
                                                    {"9", "ALIM"}});
  auto t = OpenTable(path);
  // The lower-case field name is accepted. In Turkish order ı comes before i, so ALI and Alı (alı)
  // sort before ALİ and ali, and the space in "AL İ" sorts before ı.
  t->SetIndexFieldNames("soyadi");
  // al = Al < "al i" < alı = ALI < alım < ali = ALİ < alioğlu; equal keys keep
  // insertion order.
  EXPECT_EQ(Walk(*t), (std::vector<std::string>{"6", "7", "8", "2", "5", "9", "1", "4", "3"}));
}

TEST_F(Table_, NumbersOrderNumericallyAndTextsHoldingNumbersStayText) {
  const std::string path = MakeFile("hocalar.mdb", {{"9", "", -2.5, 9},
                                                    {"10", "", -10, 10},
                                                    {"100", "", 0, 100},
                                                    {"-1", "", -3, -1},
                                                    {"1.5", "", 0.5, 2},
                                                    {"09", "", -0.25, 0}});
  auto t = OpenTable(path);
  struct Case {
    std::string index;
    std::vector<std::string> expected;
  };
  // Tutar by value: -10 (10), -3 (-1), -2.5 (9), -0.25 (09), 0 (100), 0.5 (1.5). Sira by value:
  // -1, 0, 2, 9, 10, 100. Sicilno is text and sorts character by character: "-1", "09", "1.5",
  // "10", "100", "9".
  const std::vector<Case> cases = {
      {"Tutar", {"10", "-1", "9", "09", "100", "1.5"}},
      {"Sira", {"-1", "09", "1.5", "9", "10", "100"}},
      {"Sicilno", {"-1", "09", "1.5", "10", "100", "9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    t->SetIndexFieldNames(c.index);
    EXPECT_EQ(Walk(*t), c.expected);
  }

  // A text column of a file made elsewhere, whose declaration lets SQLite
  // store numbers as numbers, still reads and orders as text.
  auto db = Database::Open(path);
  // SQLite gives a column declared STRING numeric affinity, so 9, 10 and 100 are stored as
  // numbers. The table must still read and order them as text, and Locate must match "10" by its
  // text.
  db->Execute("CREATE TABLE Kodlar (Kod STRING(5))");
  db->Execute("INSERT INTO Kodlar (Kod) VALUES (9), (10), ('1.5'), (100)");
  auto codes = OpenTable(path, "Kodlar");
  codes->SetIndexFieldNames("Kod");
  EXPECT_EQ(Walk(*codes, "Kod"), (std::vector<std::string>{"1.5", "10", "100", "9"}));
  EXPECT_TRUE(codes->Locate("Kod", "10"));
}

TEST_F(Table_, MalformedNumbersRaiseWithTheTextAndTheField) {
  const std::string path = MakeFile("hocalar.mdb", {{"12", "abc"}});
  auto t = OpenTable(path);
  struct Case {
    std::string text;
    bool isInteger;
    bool isFloat;
  };
  // A single leading plus is allowed. Doubled or misplaced signs, a bare sign, hex, "nan", inner
  // spaces and an exponent too large for a double are all rejected. A value beyond the integer
  // range, "1e3" and ".5" are floats but not integers.
  const std::vector<Case> cases = {
      {"+5", true, true},     {"+-5", false, false}, {"-+5", false, false}, {"--5", false, false},
      {"+", false, false},    {"-", false, false},   {"5-", false, false},  {"1e999", false, false},
      {"0x10", false, false}, {"nan", false, false}, {"1 2", false, false}, {"99999999999999999999", false, true},
      {"1e3", false, true},   {".5", false, true},   {"١٢", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    t->Edit();
    t->SetText("Soyadi", c.text);
    // Each case is read both ways, with the field named in lower case.
    for (const bool asInteger : {true, false}) {
      const bool ok = asInteger ? c.isInteger : c.isFloat;
      try {
        if (asInteger) {
          t->AsInteger("soyadi");
        } else {
          t->AsFloat("soyadi");
        }
        EXPECT_TRUE(ok) << "no error raised";
      } catch (const StoreError& e) {
        EXPECT_FALSE(ok) << e.what();
        const std::string message = e.what();
        // The error message must carry the offending text in double quotes and the field under its
        // declared name "Soyadi", though it was asked for as "soyadi".
        EXPECT_NE(message.find("\"" + c.text + "\""), std::string::npos) << message;
        EXPECT_NE(message.find("Soyadi"), std::string::npos) << message;
      }
    }
    // Text that cannot be read as a float or integer is also refused by SetText on Tutar or Sira
    // respectively.
    if (!c.isFloat) {
      EXPECT_THROW(t->SetText("Tutar", c.text), StoreError);
    }
    if (!c.isInteger) {
      EXPECT_THROW(t->SetText("Sira", c.text), StoreError);
    }
    t->Cancel();
  }
  // Every case ends with Cancel, so the file keeps "abc".
  EXPECT_EQ(OnDisk(path, "Soyadi"), std::vector<std::string>{"abc"});
}

// The insert windows lock their control pane while a row is inserted and
// unlock it in the after-cancel hook, so the hook must also come when a move
// drops an untouched new row, not only on an explicit Cancel.
TEST_F(Table_, AfterCancelComesWheneverAnEditOrInsertIsGivenUp) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}, {"2", "Bal"}});
  auto t = OpenTable(path);
  std::vector<std::string> calls;
  t->AfterCancel.Add([&calls](Table& row) {
    // The table must already be back in Browse when AfterCancel arrives.
    EXPECT_EQ(row.State(), TableState::Browse);
    calls.push_back("AfterCancel");
  });
  t->AfterScroll.Add([&calls](Table&) { calls.push_back("AfterScroll"); });
  t->AfterPost.Add([&calls](Table&) { calls.push_back("AfterPost"); });
  struct Case {
    const char* step;
    std::function<void(Table&)> run;
    std::vector<std::string> expected;
  };
  // Cases run in order on one table. Giving up a pending row is a cancel whichever way it happens:
  // an explicit Cancel, a move or Locate off an untouched row, or Delete of a new row. Cancelling
  // an Insert scrolls onto the new row and back again. Cancel in Browse is silent, a changed row
  // posts instead, and Close drops the pending edit without AfterCancel.
  const std::vector<Case> cases = {
      {"Cancel of an insert",
       [](Table& t) {
         t.Insert();
         t.Cancel();
       },
       {"AfterScroll", "AfterCancel", "AfterScroll"}},
      {"Cancel of an edit",
       [](Table& t) {
         t.Edit();
         t.SetText("Soyadi", "X");
         t.Cancel();
       },
       {"AfterCancel"}},
      {"Cancel while browsing", [](Table& t) { t.Cancel(); }, {}},
      {"moving off an untouched insert",
       [](Table& t) {
         t.Append();
         t.First();
       },
       {"AfterScroll", "AfterCancel", "AfterScroll"}},
      {"moving off an untouched edit",
       [](Table& t) {
         t.Edit();
         t.Next();
       },
       {"AfterCancel", "AfterScroll"}},
      {"locating off an untouched insert",
       [](Table& t) {
         t.Append();
         t.Locate("Sicilno", "1");
       },
       {"AfterScroll", "AfterCancel", "AfterScroll"}},
      {"Delete of a new row",
       [](Table& t) {
         t.Append();
         t.Delete();
       },
       {"AfterScroll", "AfterCancel", "AfterScroll"}},
      {"moving off a changed row posts instead",
       [](Table& t) {
         t.Edit();
         t.SetText("Soyadi", "Can");
         t.First();
       },
       {"AfterPost", "AfterScroll"}},
      {"Close drops quietly",
       [](Table& t) {
         t.Edit();
         t.Close();
         t.Open();
       },
       {"AfterScroll"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    calls.clear();
    c.run(*t);
    EXPECT_EQ(calls, c.expected);
  }
  // Only the posting case reached the file, changing the second row to "Can".
  EXPECT_EQ(OnDisk(path, "Soyadi"), (std::vector<std::string>{"Ak", "Can"}));
}

}  // namespace
}  // namespace store
