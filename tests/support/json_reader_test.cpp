/*
 * Tests the JSON cursor routines: JsonNextValue reads one value in place and reports the separator
 * after it, and JsonSkipValue steps over a value. ReadAll drives JsonNextValue over a
 * comma-separated list and stops at the first failure or at any separator other than a comma.
 */
#include "support/json_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace support;

namespace {

// The values of a comma-separated list, read one after the other, with their separators.
struct Read {
  bool ok = true;
  std::vector<std::string> texts;
  std::vector<JsonValueKind> kinds;
  std::string separators;
};

Read ReadAll(std::string text) {
  Read r;
  JsonCursor c(text.data(), text.data() + text.size());
  char separator = ',';
  while (separator == ',') {
    JsonValue v;
    if (!JsonNextValue(c, v, separator)) {
      r.ok = false;
      break;
    }
    r.texts.emplace_back(v.text);
    r.kinds.push_back(v.kind);
    // The zero separator that ends the input is stored as '0', so the string shows where reading
    // stopped.
    r.separators += separator ? separator : '0';
  }
  return r;
}

}  // namespace

TEST(JsonReader, ValuesInPlaceWithTheirSeparators) {
  const Read r = ReadAll(R"( "a\"b\\c\/d\u0041\u00e7" , 12.5e-3,true ,false, null, {"x":[1,{}]} ,[ ] ,-0)");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.texts, (std::vector<std::string>{"a\"b\\c/dAç", "12.5e-3", "true", "false", "null", R"({"x":[1,{}]})",
                                               "[ ]", "-0"}));
  EXPECT_EQ(r.kinds, (std::vector<JsonValueKind>{JsonValueKind::String, JsonValueKind::Number, JsonValueKind::True,
                                                 JsonValueKind::False, JsonValueKind::Null, JsonValueKind::Object,
                                                 JsonValueKind::Array, JsonValueKind::Number}));
  EXPECT_EQ(r.separators, ",,,,,,,0");
}

TEST(JsonReader, SurrogatesPairedOrReplaced) {
  struct Case {
    const char* json;
    const char* text;
  };
  // Unpaired surrogates are replaced rather than refused, so every case still reads with ok true.
  const Case cases[] = {
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {R"("\ud83d")", "\xEF\xBF\xBD"},    // lone high surrogate
      {R"("\ude00x")", "\xEF\xBF\xBDx"},  // lone low surrogate
      {R"("\ud83d\u0041")",
       "\xEF\xBF\xBD"
       "A"},  // high surrogate then no low one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const Read r = ReadAll(c.json);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.texts.front(), c.text);
  }
}

TEST(JsonReader, RefusesMalformedText) {
  // Covers unterminated strings and containers, bad escapes, a missing colon, unquoted keys,
  // numbers outside the JSON grammar, trailing commas, partial literals and input with no value.
  for (const char* json :
       {"\"abc", "\"a\\", "\"\\u12\"", "\"\\x\"", "[1,2", "{\"a\":1", "{\"a\" 1}", "{a:1}", "[1 2]", "01", "1.",
        ".5",    "-",     "1e",        "+1",      "tru",  "nulls",    "[1,]",      "{,}",   "",      "   "}) {
    SCOPED_TRACE(json);
    EXPECT_FALSE(ReadAll(json).ok);
  }
}

TEST(JsonReader, NestingStopsAt512) {
  auto nested = [](int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
  };
  // 512 nested arrays read and 513 fail, so the limit counts open levels.
  EXPECT_TRUE(ReadAll(nested(512)).ok);
  EXPECT_FALSE(ReadAll(nested(513)).ok);
  EXPECT_FALSE(ReadAll(nested(100000)).ok);  // no stack overflow either
}

TEST(JsonReader, NeverReadsPastTheGivenLength) {
  // The bytes after the length complete the value; the reader must not see them.
  const std::string buffer = R"(["abc"])";
  for (size_t length = 0; length < buffer.size(); ++length) {
    SCOPED_TRACE(length);
    // A vector of exactly length bytes puts any overread outside its allocation.
    std::vector<char> exact(buffer.begin(), buffer.begin() + static_cast<long>(length));  // ASan sees overreads
    JsonCursor c(exact.data(), exact.data() + exact.size());
    EXPECT_FALSE(JsonSkipValue(c));
  }
}
