// What a grid relies on: rows read by position without disturbing the
// cursor, and hooks heard by the grid, the window and a check at once.
#include <functional>
#include <map>
#include <memory>

#include "store_fixture.h"

namespace store {
namespace {

using testing::StoreTest;

using TableRows = StoreTest;
using TableHooks = StoreTest;

// Counts every call of every hook of a table.
struct HookCounter {
  explicit HookCounter(Table& t) {
    for (auto [name, hook] : std::initializer_list<std::pair<const char*, Hook*>>{{"BeforeInsert", &t.BeforeInsert},
                                                                                  {"AfterInsert", &t.AfterInsert},
                                                                                  {"BeforePost", &t.BeforePost},
                                                                                  {"AfterPost", &t.AfterPost},
                                                                                  {"BeforeDelete", &t.BeforeDelete},
                                                                                  {"AfterDelete", &t.AfterDelete},
                                                                                  {"AfterScroll", &t.AfterScroll},
                                                                                  {"AfterCancel", &t.AfterCancel},
                                                                                  {"AfterRefresh", &t.AfterRefresh}}) {
      listening.emplace_back(*hook, [this, name = std::string(name)](Table&) { ++calls[name]; });
    }
  }
  int Total() const {
    int total = 0;
    for (const auto& [name, count] : calls) total += count;
    return total;
  }
  std::map<std::string, int> calls;
  std::vector<Listening> listening;
};

std::vector<std::string> Column(const Table& t, const std::string& field) {
  std::vector<std::string> out;
  for (int row = 0; row < t.RecordCount(); ++row) out.push_back(t.RowText(row, field));
  return out;
}

TEST_F(TableRows, ReadRowsInTheCurrentOrderAndFilterWithoutTouchingTheEditedRow) {
  const std::string path = MakeFile(
      "hocalar.mdb",
      {{"1", "Dağ", 10, 0, true}, {"2", "Çelik", 2.5, 0, false}, {"3", "Ak", 7, 0, true}, {"4", "Işık", 1, 0, true}});
  auto t = OpenTable(path);
  t->SetIndexFieldNames("Soyadi");
  t->SetOnFilterRecord([](const Table& row) { return row.AsBoolean("Aktif"); });
  t->SetFiltered(true);
  ASSERT_TRUE(t->Locate("Sicilno", "1"));
  t->Edit();
  t->SetText("Soyadi", "Değişti");
  t->SetFloat("Tutar", 0.5);

  HookCounter counter(*t);
  // Turkish order over the rows that pass: Ak, Dağ, Işık; Çelik is filtered out.
  EXPECT_EQ(t->RecordCount(), 3);
  EXPECT_EQ(Column(*t, "Sicilno"), (std::vector<std::string>{"3", "1", "4"}));
  // The row being edited reads as edited, in its old place: order is fixed at
  // the order change, not at every keystroke.
  EXPECT_EQ(Column(*t, "Soyadi"), (std::vector<std::string>{"Ak", "Değişti", "Işık"}));
  EXPECT_EQ(t->RowText(1, t->FieldIndex("TUTAR")), "0.5");
  EXPECT_EQ(t->RowText(0, "Aktif"), "True");
  // Outside the walk there is nothing to read.
  EXPECT_EQ(t->RowText(3, "Sicilno"), "");
  EXPECT_EQ(t->RowText(-1, "Sicilno"), "");
  EXPECT_EQ(t->RowBookmark(3), 0);
  EXPECT_THROW(t->RowText(0, std::size_t{99}), StoreError);
  EXPECT_THROW(t->RowText(0, "Yok"), StoreError);
  // The rows a field's text picks out, seen the same way: the walk's order,
  // the edited row as edited, numbers as their text.
  const auto surnames = [](std::string_view text) { return text == "Ak" || text == "Değişti" || text == "Dağ"; };
  EXPECT_EQ(t->RowsWhere(t->FieldIndex("Soyadi"), surnames), (std::vector<int>{0, 1}));
  EXPECT_EQ(t->RowsWhere(t->FieldIndex("Tutar"), [](std::string_view text) { return text == "0.5" || text == "1"; }),
            (std::vector<int>{1, 2}));
  EXPECT_THROW(t->RowsWhere(99, surnames), StoreError);

  // Nothing moved, nothing was posted, nobody was told.
  EXPECT_EQ(counter.Total(), 0);
  EXPECT_EQ(t->State(), TableState::Edit);
  EXPECT_EQ(t->CurrentRow(), 1);
  EXPECT_EQ(t->Text("Soyadi"), "Değişti");
  EXPECT_EQ(OnDisk(path, "Soyadi"), (std::vector<std::string>{"Dağ", "Çelik", "Ak", "Işık"}));

  // Bookmarks by position and back.
  const Table::Bookmark ak = t->RowBookmark(0);
  EXPECT_EQ(t->RowOfBookmark(ak), 0);
  EXPECT_EQ(t->RowOfBookmark(0), -1);
  EXPECT_EQ(counter.Total(), 0);
}

TEST_F(TableRows, MovingToARowPostsTheEditedOneAsAnyMoveDoes) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}, {"2", "Bal"}, {"3", "Can"}});
  auto t = OpenTable(path);
  HookCounter counter(*t);
  ASSERT_TRUE(t->MoveTo(2));
  EXPECT_EQ(t->Text("Sicilno"), "3");
  EXPECT_EQ(counter.calls["AfterScroll"], 1);
  // Onto the row it is on: no scroll.
  ASSERT_TRUE(t->MoveTo(2));
  EXPECT_EQ(counter.calls["AfterScroll"], 1);
  t->Edit();
  t->SetText("Soyadi", "Cem");
  ASSERT_TRUE(t->MoveTo(0));
  EXPECT_EQ(counter.calls["AfterPost"], 1);
  EXPECT_EQ(OnDisk(path, "Soyadi"), (std::vector<std::string>{"Ak", "Bal", "Cem"}));
  EXPECT_FALSE(t->MoveTo(3));
  EXPECT_EQ(t->CurrentRow(), 0);

  // An untouched new row is dropped on the way, and the row asked for is
  // still the one reached, though its position shifted.
  t->First();
  t->Insert();
  ASSERT_EQ(t->RowText(2, "Sicilno"), "2");
  EXPECT_EQ(t->RowText(0, "Sicilno"), "");  // the new row reads as it is being made
  ASSERT_TRUE(t->MoveTo(2));
  EXPECT_EQ(t->RecordCount(), 3);
  EXPECT_EQ(t->Text("Sicilno"), "2");
}

TEST_F(TableHooks, EveryListenerHearsInTheOrderItCame) {
  auto t = OpenTable(MakeFile("hocalar.mdb", {{"1", "Ak"}, {"2", "Bal"}}));
  std::vector<std::string> heard;
  const Hook::Id grid = t->AfterScroll.Add([&](Table& row) { heard.push_back("grid " + row.Text("Sicilno")); });
  const Hook::Id window = t->AfterScroll.Add([&](Table& row) { heard.push_back("window " + row.Text("Sicilno")); });
  Listening check(t->AfterScroll, [&](Table&) { heard.push_back("check"); });
  t->Next();
  EXPECT_EQ(heard, (std::vector<std::string>{"grid 2", "window 2", "check"}));

  heard.clear();
  t->AfterScroll.Remove(window);
  t->AfterScroll.Remove(window);  // a second time is no fault
  t->Prior();
  EXPECT_EQ(heard, (std::vector<std::string>{"grid 1", "check"}));

  heard.clear();
  check.Reset();
  t->AfterScroll.Remove(grid);
  EXPECT_TRUE(t->AfterScroll.Empty());
  t->Next();
  EXPECT_TRUE(heard.empty());
}

TEST_F(TableHooks, AListenerMayAddOrRemoveListenersWhileItIsCalled) {
  auto t = OpenTable(MakeFile("hocalar.mdb", {{"1", "Ak"}, {"2", "Bal"}, {"3", "Can"}}));
  std::vector<std::string> heard;
  Hook::Id once = 0;
  Hook::Id later = 0;
  // Removes itself after the first call; the lambda's own captures are used
  // after the removal, so it must still be alive.
  once = t->AfterScroll.Add([&, name = std::string("once")](Table& row) {
    row.AfterScroll.Remove(once);
    heard.push_back(name);
    if (later == 0) later = row.AfterScroll.Add([&](Table&) { heard.push_back("later"); });
  });
  t->AfterScroll.Add([&](Table&) { heard.push_back("always"); });
  t->Next();
  // The one added during the call waits for the next time.
  EXPECT_EQ(heard, (std::vector<std::string>{"once", "always"}));
  heard.clear();
  t->Next();
  EXPECT_EQ(heard, (std::vector<std::string>{"always", "later"}));
}

TEST_F(TableHooks, AListenerThatOutlivesItsTableGoesQuietly) {
  std::unique_ptr<Listening> survivor;
  int heardWhileGoing = 0;
  {
    auto t = OpenTable(MakeFile("hocalar.mdb", {{"1", "Ak"}}));
    survivor = std::make_unique<Listening>(t->AfterRefresh, [&](Table&) { ++heardWhileGoing; });
    t->Edit();
    t->SetText("Soyadi", "Al");
  }
  // A table that goes closes without a word: its listeners may be going too.
  EXPECT_EQ(heardWhileGoing, 0);
  EXPECT_EQ(OnDisk(PathOf("hocalar.mdb"), "Soyadi"), std::vector<std::string>{"Ak"});
  survivor.reset();  // the table is gone: nothing to remove from, nothing touched
  Listening moved;
  {
    auto t = OpenTable(PathOf("hocalar.mdb"));
    int calls = 0;
    Listening first(t->AfterScroll, [&](Table&) { ++calls; });
    moved = std::move(first);
    t->Next();
    EXPECT_EQ(calls, 0);  // one row: Next did not move
    t->First();
    t->Last();
    EXPECT_EQ(calls, 2);
    moved.Reset();
    t->First();
    EXPECT_EQ(calls, 2);
  }
}

TEST_F(TableHooks, APauseSilencesTheHookButKeepsItsListeners) {
  auto t = OpenTable(MakeFile("hocalar.mdb", {{"1", "Ak"}, {"2", "Bal"}}));
  int calls = 0;
  t->AfterScroll.Add([&](Table&) { ++calls; });
  {
    HookPaused paused(t->AfterScroll);
    HookPaused twice(t->AfterScroll);
    t->Next();
    t->AfterScroll.Add([&](Table&) { calls += 10; });
    t->First();
  }
  EXPECT_EQ(calls, 0);
  t->Next();
  EXPECT_EQ(calls, 11);
}

TEST_F(TableHooks, RefreshIsHeardWheneverTheVisibleRowsMayHaveChanged) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak", 0, 0, true}, {"2", "Bal"}});
  auto t = OpenTable(path);
  int refreshes = 0;
  std::vector<int> countsSeen;
  t->AfterRefresh.Add([&](Table& table) {
    ++refreshes;
    countsSeen.push_back(table.RecordCount());
  });
  t->SetOnFilterRecord([](const Table& row) { return row.AsBoolean("Aktif"); });
  struct Case {
    const char* step;
    std::function<void(Table&)> run;
    int refreshes;
  };
  const std::vector<Case> cases = {
      {"close", [](Table& table) { table.Close(); }, 1},
      {"open", [](Table& table) { table.Open(); }, 1},
      {"order", [](Table& table) { table.SetIndexFieldNames("Soyadi"); }, 1},
      {"filter on", [](Table& table) { table.SetFiltered(true); }, 1},
      {"filter off", [](Table& table) { table.SetFiltered(false); }, 1},
      {"refresh", [](Table& table) { table.Refresh(); }, 1},
      {"a freeze ends once",
       [](Table& table) {
         table.DisableControls();
         table.DisableControls();
         table.Next();
         table.EnableControls();
         table.EnableControls();
         table.EnableControls();  // one too many changes nothing
       },
       1},
      {"a rollback reloads",
       [](Table& table) {
         Transaction transaction(*table.GetDatabase());
         table.Append();
         table.SetText("Sicilno", "3");
         table.Post();
       },
       1},
      {"moves, posts and deletes are heard elsewhere",
       [](Table& table) {
         table.First();
         table.Edit();
         table.SetText("Soyadi", "Al");
         table.Post();
         table.Next();
         table.Delete();
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    refreshes = 0;
    c.run(*t);
    EXPECT_EQ(refreshes, c.refreshes);
  }
  // The rollback's reload is heard with the rows read back: two, not three.
  EXPECT_EQ(countsSeen.at(countsSeen.size() - 1), 2);
}

}  // namespace
}  // namespace store
