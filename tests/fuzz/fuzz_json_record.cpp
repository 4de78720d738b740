// Arbitrary text read as a record of every member kind (with nested records and arrays), with
// and without passing over unknown members: no crash, no read outside the input, and a record
// that was read writes JSON that reads back to the same JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/json_record.h"

using namespace support;

namespace {

struct Inner {
  int32_t a = 0;
  std::string s;
  std::vector<int64_t> list;
};

struct Outer {
  bool flag = false;
  uint8_t byte = 0;
  uint16_t word = 0;
  uint32_t cardinal = 0;
  int64_t id = 0;
  Currency money;
  double real = 0;
  float single = 0;
  std::string json;
  std::string bytes;
  std::string ansi;
  std::u16string wide;
  double when = 0;
  TGuid guid;
  uint64_t log = 0;
  TVariant any;
  Inner inner;
  std::vector<Inner> items;
};

const TJSONCustomParserRTTI& Layout() {
  static const auto layout = [] {
    auto inner = [] {
      RecordLayout<Inner> layout;
      layout.Add("a", &Inner::a).Add("s", &Inner::s).AddArray("list", &Inner::list);
      return layout;
    };
    return RecordLayout<Outer>()
        .Add("flag", &Outer::flag)
        .Add("byte", &Outer::byte)
        .Add("word", &Outer::word)
        .Add("cardinal", &Outer::cardinal)
        .Add("id", &Outer::id, JsonKind::ID)
        .Add("money", &Outer::money)
        .Add("real", &Outer::real)
        .Add("single", &Outer::single)
        .Add("json", &Outer::json, JsonKind::RawJSON)
        .Add("bytes", &Outer::bytes, JsonKind::RawByteString)
        .Add("ansi", &Outer::ansi, JsonKind::String)
        .Add("wide", &Outer::wide, JsonKind::WideString)
        .Add("when", &Outer::when, JsonKind::DateTime)
        .Add("guid", &Outer::guid)
        .Add("log", &Outer::log)
        .Add("any", &Outer::any)
        .AddRecord("inner", &Outer::inner, inner())
        .AddArray("items", &Outer::items, inner())
        .Build();
  }();
  return *layout;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  for (uint8_t options : {uint8_t{0}, uint8_t{jroIgnoreUnknownProperty | jroValueCopiedByReference}}) {
    Outer record;
    if (!RecordLoadJSON(Layout(), input, &record, options)) continue;
    const std::string json = RecordSaveJSON(Layout(), &record);
    Outer back;
    if (!RecordLoadJSON(Layout(), json, &back, options)) abort();
    if (RecordSaveJSON(Layout(), &back) != json) abort();
  }
  return 0;
}
