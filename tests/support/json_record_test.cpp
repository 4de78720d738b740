/*
 * Tests the JSON record layer: RecordLayout builds a layout from member pointers and JSON kinds,
 * RecordLoadJSON fills a struct from text through it, and RecordSaveJSON writes the struct back.
 * The cases cover member order, missing, unknown and repeated members, strict type and range
 * checks for each kind, arrays of records and of values, nesting depth, the type-name table and a
 * custom serialiser registered by name. Members absent from the JSON keep their default
 * initialisers, and the expected values rely on that.
 */
#include "support/json_record.h"

#include <gtest/gtest.h>

using namespace support;

namespace {

// The defaults 7 and 8 tell a loaded member apart from one left untouched.
struct AB {
  int32_t a = 7;
  int32_t b = 8;
};

std::unique_ptr<TJSONCustomParserRTTI> ABLayout() {
  return RecordLayout<AB>().Add("a", &AB::a).Add("b", &AB::b).Build();
}

struct Holder {
  std::vector<AB> items;
  std::vector<int32_t> numbers;
};

// The std::string members carry explicit kinds, since one C++ type serves raw JSON, raw bytes,
// ANSI text and UTF-8.
struct Everything {
  bool flag = false;
  uint8_t byte = 0;
  uint16_t word = 0;
  uint32_t cardinal = 0;
  int32_t integer = 0;
  int64_t int64 = 0;
  Currency money;
  double real = 0;
  float single = 0;
  std::string utf8;
  std::string json;
  std::string bytes;
  std::string ansi;
  std::u16string wide;
  double when = 0;
  TGuid guid;
  uint64_t log = 0;
  TVariant any;
};

std::unique_ptr<TJSONCustomParserRTTI> EverythingLayout() {
  return RecordLayout<Everything>()
      .Add("flag", &Everything::flag)
      .Add("byte", &Everything::byte)
      .Add("word", &Everything::word)
      .Add("cardinal", &Everything::cardinal)
      .Add("integer", &Everything::integer)
      .Add("int64", &Everything::int64)
      .Add("money", &Everything::money)
      .Add("real", &Everything::real)
      .Add("single", &Everything::single)
      .Add("utf8", &Everything::utf8)
      .Add("json", &Everything::json, JsonKind::RawJSON)
      .Add("bytes", &Everything::bytes, JsonKind::RawByteString)
      .Add("ansi", &Everything::ansi, JsonKind::String)
      .Add("wide", &Everything::wide)
      .Add("when", &Everything::when, JsonKind::DateTime)
      .Add("guid", &Everything::guid)
      .Add("log", &Everything::log)
      .Add("any", &Everything::any)
      .Build();
}

}  // namespace

TEST(JsonRecord, MembersInEitherOrderOrMissing) {
  const auto layout = ABLayout();
  struct Case {
    const char* json;
    uint8_t options;
    bool ok;
    int32_t a, b;
  };
  // Unknown members fail unless jroIgnoreUnknownProperty is set, wherever they appear and however
  // nested. Names match ignoring case, a repeated member fails, and both {} and null leave the
  // defaults.
  const Case cases[] = {
      {R"({"a":1,"b":2})", 0, true, 1, 2},
      {R"({"b":2,"a":1})", 0, true, 1, 2},
      {R"({"a":1})", 0, true, 1, 8},
      {R"({"b":2})", 0, true, 7, 2},
      {R"({"a":1,"c":3})", 0, false, 0, 0},
      {R"({"a":1,"b":2,"c":3})", 0, false, 0, 0},
      {R"({"c":3,"a":1})", 0, false, 0, 0},
      {R"({"a":1,"c":3})", jroIgnoreUnknownProperty, true, 1, 8},
      {R"({"a":1,"b":2,"c":{"d":[1]}})", jroIgnoreUnknownProperty, true, 1, 2},
      {R"({"c":3,"b":2,"a":1})", jroIgnoreUnknownProperty, true, 1, 2},
      {R"({"A":1,"B":2})", 0, true, 1, 2},
      {R"({"a":1,"a":2})", 0, false, 0, 0},
      {"{}", 0, true, 7, 8},
      {"null", 0, true, 7, 8},
      {R"( { "a" : 1 , "b" : 2 } )", 0, true, 1, 2},
      {R"({"a":1,"b":2)", 0, false, 0, 0},
      {R"({"a":1,})", 0, false, 0, 0},
      {R"({"a" 1})", 0, false, 0, 0},
      {R"([1,2])", 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    AB ab;
    // A fresh AB for each case means a partial object must show exactly the defaults.
    EXPECT_EQ(RecordLoadJSON(*layout, c.json, &ab, c.options), c.ok);
    if (c.ok) {
      EXPECT_EQ(ab.a, c.a);
      EXPECT_EQ(ab.b, c.b);
    }
  }
}

TEST(JsonRecord, ValuesMustHaveTheirJsonType) {
  const auto layout = EverythingLayout();
  struct Case {
    const char* json;
    bool ok;
  };
  // Values must fit their member exactly: out-of-range integers, overflowing floats and mistyped
  // JSON values fail instead of being truncated, wrapped or converted, while null is accepted.
  const Case cases[] = {
      {R"({"integer":"1"})", false},  // a number as a string
      {R"({"utf8":1})", false},       // a string as a number
      {R"({"integer":null,"utf8":null})", true},
      {R"({"integer":[1]})", false},
      {R"({"byte":255})", true},
      {R"({"byte":300})", false},  // does not fit: no silent 44
      {R"({"byte":-1})", false},
      {R"({"word":65536})", false},
      {R"({"cardinal":4294967295})", true},
      {R"({"cardinal":4294967296})", false},
      {R"({"integer":3000000000})", false},  // no silent wrap
      {R"({"integer":-2147483648})", true},
      {R"({"int64":9223372036854775807})", true},
      {R"({"int64":9223372036854775808})", false},
      {R"({"int64":123456789012345678901234567890})", false},
      {R"({"money":922337203685477.5807})", true},
      {R"({"money":922337203685478})", false},
      {R"({"bytes":"Zm9v"})", false},  // no EF BF B0 in front
      {"{\"bytes\":\"\xEF\xBF\xB0\"}", false},
      {"{\"bytes\":\"\xEF\xBF\xB0Zm9\"}", false},  // Base64 that does not decode
      {"{\"bytes\":\"\xEF\xBF\xB0Zm9v\"}", true},
      {R"({"guid":"not a guid"})", false},
      {R"({"guid":"3F2504E0-4F89-11D3-9A0C-0305E82C3301"})", true},
      {R"({"flag":true})", true},
      {R"({"flag":"true"})", false},
      {R"({"single":3e38})", true},
      {R"({"single":1e39})", false},  // no silent infinity, written back as null
      {R"({"single":-1e39})", false},
      {R"({"real":1e308})", true},
      {R"({"real":1e400})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Everything e;
    EXPECT_EQ(RecordLoadJSON(*layout, c.json, &e), c.ok);
  }
  // Preset values show that null resets integer to 0 and utf8 to empty rather than leaving them.
  Everything e;
  e.integer = 5;
  e.utf8 = "x";
  ASSERT_TRUE(RecordLoadJSON(*layout, R"({"integer":null,"utf8":null})", &e));
  EXPECT_EQ(e.integer, 0);
  EXPECT_EQ(e.utf8, "");
}

TEST(JsonRecord, EveryKindWrittenAndReadBack) {
  const auto layout = EverythingLayout();
  Everything e;
  e.flag = true;
  e.byte = 200;
  e.word = 60000;
  e.cardinal = 4000000000u;
  e.integer = -5;
  // -2^40 needs more than 32 bits, so it exercises the full int64 width.
  e.int64 = -1LL << 40;
  e.money = Currency{-12345};
  e.real = 0.0009765625;
  e.single = 0.5f;
  e.utf8 = "Şırnak \"x\"\n";
  e.json = R"({"k":[1,"v"]})";
  // The explicit length 3 keeps the leading zero byte, where a C-string constructor would stop.
  e.bytes = std::string("\x00\xFF\x10", 3);
  e.ansi = "\xDE\xFD";  // Windows-1254 "Şı"
  e.wide = u"ğü";
  e.when = EncodeDateDays(2015, 1, 2) + 0.5;
  e.guid = *TextToGuid("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
  e.log = PackDateTime(2016, 2, 29, 23, 59, 58);
  JsonToVariant(R"({"n":[1,2.5,"s"]})", e.any);

  const std::string json = RecordSaveJSON(*layout, &e);
  // ANSI text is written as UTF-8, and Currency -12345 is written as -1.2345 with four implied
  // decimals.
  EXPECT_NE(json.find("\"ansi\":\"Şı\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"money\":-1.2345"), std::string::npos) << json;
  Everything back;
  ASSERT_TRUE(RecordLoadJSON(*layout, json, &back)) << json;
  // Saving the loaded copy must give identical text, so each kind survives a round trip unchanged.
  EXPECT_EQ(RecordSaveJSON(*layout, &back), json);
  EXPECT_EQ(back.bytes, e.bytes);
  EXPECT_EQ(back.ansi, e.ansi);
  EXPECT_EQ(back.wide, e.wide);
  EXPECT_EQ(back.guid, e.guid);
  EXPECT_EQ(back.log, e.log);
  EXPECT_EQ(back.any, e.any);
  EXPECT_EQ(back.json, e.json);
}

TEST(JsonRecord, ArraysOfRecordsAndOfValues) {
  const auto layout = RecordLayout<Holder>()
                          .AddArray("items", &Holder::items, RecordLayout<AB>().Add("a", &AB::a).Add("b", &AB::b))
                          .AddArray("numbers", &Holder::numbers)
                          .Build();
  Holder h;
  // A null element still adds an element, giving three, and {} gives one with defaults.
  ASSERT_TRUE(RecordLoadJSON(*layout, R"({"items":[{"a":1},{},null],"numbers":[1,2]})", &h));
  ASSERT_EQ(h.items.size(), 3u);
  EXPECT_EQ(h.items[0].a, 1);
  EXPECT_EQ(h.items[0].b, 8);  // a new element keeps what a new element holds
  EXPECT_EQ(h.items[1].a, 7);
  EXPECT_EQ(h.numbers, (std::vector<int32_t>{1, 2}));

  ASSERT_TRUE(RecordLoadJSON(*layout, R"({"numbers":[]})", &h));
  EXPECT_TRUE(h.numbers.empty());
  h.numbers = {5};
  // null for an array member empties it, just as [] does.
  ASSERT_TRUE(RecordLoadJSON(*layout, R"({"numbers":null})", &h));
  EXPECT_TRUE(h.numbers.empty());
  h.numbers = {5};
  EXPECT_FALSE(RecordLoadJSON(*layout, R"({"numbers":[1,"x"]})", &h));
  EXPECT_TRUE(h.numbers.empty());  // a failed array is freed whole
  EXPECT_FALSE(RecordLoadJSON(*layout, R"({"numbers":[1,2})", &h));
  // A number where a record is expected fails.
  EXPECT_FALSE(RecordLoadJSON(*layout, R"({"items":[1]})", &h));
}

TEST(JsonRecord, LongArraysAreReadWhole) {
  // More than 131072 bytes of text: every element ends up in the array, and no more.
  std::string json = "[";
  const int count = 40000;
  for (int i = 0; i < count; ++i) {
    if (i) json += ',';
    json += std::to_string(100000 + i);
  }
  json += ']';
  ASSERT_GT(json.size(), 131072u);
  std::vector<int32_t> numbers{9};
  const auto layout = ArrayLayout<int32_t>();
  ASSERT_TRUE(RecordLoadJSON(*layout, json, &numbers));
  // The size equals the count, so the earlier {9} was replaced, not appended to.
  ASSERT_EQ(numbers.size(), static_cast<size_t>(count));
  EXPECT_EQ(numbers.back(), 100000 + count - 1);
}

TEST(JsonRecord, NestingPast512Fails) {
  struct Node {
    std::vector<TVariant> children;
  };
  const auto layout = RecordLayout<Node>().AddArray("c", &Node::children).Build();
  // 600 levels inside a TVariant array pass the 512 limit, so the limit also applies to values
  // read through a record.
  std::string deep = R"({"c":[)" + std::string(600, '[') + std::string(600, ']') + "]}";
  Node n;
  EXPECT_FALSE(RecordLoadJSON(*layout, deep, &n));
}

TEST(JsonRecord, KindsAndTypeNames) {
  // Type names match ignoring case, several alias names map to one kind, and unknown names fall
  // back to Custom.
  EXPECT_EQ(JsonKindFromTypeName("rawutf8"), JsonKind::RawUTF8);
  EXPECT_EQ(JsonKindFromTypeName("ARRAY"), JsonKind::Array);
  EXPECT_EQ(JsonKindFromTypeName("word"), JsonKind::Word);
  EXPECT_EQ(JsonKindFromTypeName("TSQLRawBlob"), JsonKind::RawByteString);
  EXPECT_EQ(JsonKindFromTypeName("PtrUInt"), JsonKind::Cardinal);
  EXPECT_EQ(JsonKindFromTypeName("TCreateTime"), JsonKind::TimeLog);
  EXPECT_EQ(JsonKindFromTypeName("PtrInt"), JsonKind::Integer);
  EXPECT_EQ(JsonKindFromTypeName("TMyThing"), JsonKind::Custom);
  // 21 pins Word's numeric position in JsonKind.
  EXPECT_EQ(static_cast<int>(JsonKindFromTypeName("WORD")), 21);
  // A kind that does not fit the member's type would write the wrong type into it.
  EXPECT_THROW(RecordLayout<AB>().Add("a", &AB::a, JsonKind::Int64), ESupportException);
}

TEST(JsonRecord, CustomSerialiserReadsItsOwnMembers) {
  struct Pair {
    int32_t x = 0;
    int32_t y = 0;
  };
  struct Shape {
    Pair at;
  };
  TJSONCustomSerialiser s;
  s.CustomReader = [](JsonCursor& c, void* member) {
    JsonValue v;
    char separator = 0;
    // "x;y" as one string
    JsonCursor inner = c;
    if (!JsonNextValue(inner, v, separator) || !v.WasString()) return false;
    const auto semi = v.text.find(';');
    if (semi == std::string_view::npos) return false;
    auto& p = *static_cast<Pair*>(member);
    // value_or(0) turns an unparsable half into 0 instead of failing the member.
    p.x = TextToInt32(v.text.substr(0, semi)).value_or(0);
    p.y = TextToInt32(v.text.substr(semi + 1)).value_or(0);
    // Leave the cursor just after the value, before its separator.
    c.p = inner.p - (separator ? 1 : 0);
    return true;
  };
  s.CustomWriter = [](TTextWriter& w, const void* member) {
    const auto& p = *static_cast<const Pair*>(member);
    w.Add('"');
    w.AddInt32(p.x);
    w.Add(';');
    w.AddInt32(p.y);
    w.Add('"');
  };
  // Registered as "TPair" and found as "tpair", so look-up by name ignores case.
  TJSONCustomParsers::Instance().Register("TPair", s);
  const auto layout = RecordLayout<Shape>().AddCustom("at", &Shape::at, "tpair").Build();
  Shape shape;
  ASSERT_TRUE(RecordLoadJSON(*layout, R"({"at":"3;-4"})", &shape));
  EXPECT_EQ(shape.at.x, 3);
  EXPECT_EQ(shape.at.y, -4);
  EXPECT_EQ(RecordSaveJSON(*layout, &shape), R"({"at":"3;-4"})");
}
