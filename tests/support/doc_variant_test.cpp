/*
 * Tests TVariant, TDocVariantData and the JSON helpers around them. JsonTextToVariant picks a
 * variant type for one JSON token. TDocVariantData holds an object or array, built by InitJSON or
 * by AddValue and AddItem, and writes compact JSON in insertion order. Options given to SetOptions
 * or InitJSON change name lookup, missing-index handling, copying and string parsing. The binary
 * save and load pair and percent formatting of variants are checked too.
 */
#include "support/doc_variant.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace support;

TEST(JsonTextToVariant, NumbersTakeTheNarrowestFittingType) {
  struct Case {
    const char* text;
    bool wasString;
    VariantType type;
    const char* json;
  };
  // Unquoted numbers take Int32 if they fit, then Int64, then Double; up to four decimals give
  // Currency. So 2147483648, one over INT32_MAX, becomes Int64, and 9223372036854775808, one over
  // INT64_MAX, becomes a Double printed to 15 significant digits. A quoted token is always Text.
  const Case cases[] = {
      {"2147483647", false, VariantType::Int32, "2147483647"},
      {"-2147483648", false, VariantType::Int32, "-2147483648"},
      {"2147483648", false, VariantType::Int64, "2147483648"},
      {"9223372036854775807", false, VariantType::Int64, "9223372036854775807"},
      {"9223372036854775808", false, VariantType::Double, "9.22337203685478e+18"},
      {"1.5", false, VariantType::Currency, "1.5"},
      {"-0.0001", false, VariantType::Currency, "-0.0001"},
      {"1.23456", false, VariantType::Double, "1.23456"},
      // Too large for currency: a double, not an overflowed currency.
      {"922337203685478.5", false, VariantType::Double, "922337203685478"},
      {"1e3", false, VariantType::Double, "1000"},
      {"null", false, VariantType::Null, "null"},
      {"null", true, VariantType::Text, "\"null\""},
      {"true", false, VariantType::Boolean, "true"},
      {"true", true, VariantType::Text, "\"true\""},
      {"12", true, VariantType::Text, "\"12\""},
      {"1.2.3", false, VariantType::Text, "\"1.2.3\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.wasString ? " quoted" : ""));
    // Starting as Text shows that each call replaces the earlier value and its type.
    TVariant v = TVariant::FromText("previous");
    JsonTextToVariant(std::string_view(c.text), c.wasString, v);
    EXPECT_EQ(v.Type(), c.type);
    EXPECT_EQ(VariantToJSON(v), c.json);
  }
  TVariant absent = TVariant::FromInt32(5);
  // An absent token gives Null whatever the variant held.
  JsonTextToVariant(std::nullopt, false, absent);
  EXPECT_EQ(absent.Type(), VariantType::Null);
}

TEST(DocVariant, CompactJsonInInsertionOrder) {
  TDocVariantData doc;
  // Whitespace around every token is skipped, 2.50 is written back as 2.5, the tab is escaped, and
  // empty objects and arrays are kept.
  ASSERT_TRUE(doc.InitJSON(R"( { "b" : 1 , "a" : [ true , null , "x\ty" , 2.50 ] , "c" : { } , "d":[] } )"));
  EXPECT_EQ(doc.Kind(), TDocVariantKind::Object);
  EXPECT_EQ(doc.Count(), 4);
  EXPECT_EQ(doc.ToJSON(), R"({"b":1,"a":[true,null,"x\ty",2.5],"c":{},"d":[]})");
  TDocVariantData empty;
  // A null document, here with a capital N, loads as empty and prints as "{}".
  ASSERT_TRUE(empty.InitJSON(" Null"));
  EXPECT_EQ(empty.ToJSON(), "{}");
}

TEST(DocVariant, VariantsWrittenAndReadBackAreEqual) {
  TDocVariantData inner;
  inner.InitArray();
  // Values at edges: an int64 beyond 32 bits, currency 12345 (1.2345), a double that is 2^-10, a
  // very small double, and text with Turkish letters, a quote, a backslash, a newline and byte
  // 0x01.
  inner.AddItem(TVariant::FromInt64(-9000000000LL));
  inner.AddItem(TVariant::FromCurrency(Currency{12345}));
  inner.AddItem(TVariant::FromDouble(0.0009765625));
  inner.AddItem(TVariant::FromDouble(1e-7));
  inner.AddItem(TVariant::Null());
  TDocVariantData doc;
  doc.InitObject();
  doc.AddValue("tr", TVariant::FromText("ĞÜŞİÖÇ ğüşıöç \"\\\n\x01"));
  doc.AddValue("n", TVariant::FromInt32(-7));
  doc.AddValue("yes", TVariant::FromBoolean(true));
  doc.AddValue("list", TVariant::FromDocument(inner));
  const TVariant original = TVariant::FromDocument(doc);

  TVariant back;
  ASSERT_TRUE(JsonToVariant(VariantToJSON(original), back));
  EXPECT_EQ(back, original) << VariantToJSON(back);
}

TEST(DocVariant, OptionsDecideMissingNamesIndexesAndCase) {
  TDocVariantData doc;
  ASSERT_TRUE(doc.InitJSON(R"({"Name":"a","list":[1]})"));
  // By default names match regardless of case, while an unknown name or index throws, and the
  // message gives the index and the count.
  EXPECT_EQ(doc.Value("NAME").Text(), "a");
  EXPECT_THROW(doc.Value("other"), EDocVariant);
  EXPECT_THROW(doc.Value(5), EDocVariant);
  try {
    doc.Value(5);
  } catch (const EDocVariant& e) {
    EXPECT_STREQ(e.what(), "Out of range [5] (count=2)");
  }
  // Now NAME no longer matches and is treated like an unknown name, so it gives Null, as does
  // index 5. Adding an item to an object, or a named value to an array, still throws.
  doc.SetOptions(dvoNameCaseSensitive | dvoReturnNullForUnknownProperty | dvoReturnNullForOutOfRangeIndex);
  EXPECT_EQ(doc.Value("NAME").Type(), VariantType::Null);
  EXPECT_EQ(doc.Value(5).Type(), VariantType::Null);
  EXPECT_THROW(doc.AddItem(TVariant::FromInt32(1)), EDocVariant);
  TDocVariantData array;
  array.InitArray();
  EXPECT_THROW(array.AddValue("x", TVariant()), EDocVariant);
  // The exact-case name is needed now that lookup is case-sensitive.
  EXPECT_TRUE(doc.Delete("Name"));
  EXPECT_EQ(doc.ToJSON(), R"({"list":[1]})");
}

TEST(DocVariant, CopiesAreDeepUnlessByReference) {
  TDocVariantData doc;
  ASSERT_TRUE(doc.InitJSON("[1]"));
  TVariant a = TVariant::FromDocument(doc);
  // Copying a variant that holds a document copies the document, so the original keeps one item.
  TVariant copy = a;
  copy.Document()->AddItem(TVariant::FromInt32(2));
  EXPECT_EQ(a.Document()->Count(), 1);

  // With this option the copy shares the document, so an item added through alias is seen through
  // shared.
  doc.SetOptions(dvoValueCopiedByReference);
  TVariant shared = TVariant::FromDocument(doc);
  TVariant alias = shared;
  alias.Document()->AddItem(TVariant::FromInt32(2));
  EXPECT_EQ(shared.Document()->Count(), 2);
}

TEST(DocVariant, StringsHoldingJsonParsedWhenAsked) {
  TDocVariantData doc;
  // With the option, a string value that holds valid JSON becomes a document, while invalid JSON
  // such as "{x" stays text.
  ASSERT_TRUE(doc.InitJSON(R"({"a":"[1,2]","b":"{x"})", dvoJSONObjectParseWithinString));
  EXPECT_EQ(doc.Value("a").Type(), VariantType::Document);
  EXPECT_EQ(doc.Value("b").Type(), VariantType::Text);
  // Without the option the same string stays text.
  ASSERT_TRUE(doc.InitJSON(R"({"a":"[1,2]"})"));
  EXPECT_EQ(doc.Value("a").Type(), VariantType::Text);
}

TEST(DocVariant, MalformedTextLeavesTheDocumentEmpty) {
  // Refused: an unclosed object, a trailing comma, a missing value, trailing text, and bare
  // scalars; the earlier content must be cleared.
  for (const char* json : {"{\"a\":1", "[1,]", "{\"a\"}", "[1] x", "5", "\"s\""}) {
    SCOPED_TRACE(json);
    TDocVariantData doc;
    doc.InitObject();
    doc.AddValue("kept", TVariant::FromInt32(1));
    EXPECT_FALSE(doc.InitJSON(json));
    EXPECT_EQ(doc.Count(), 0);
  }
}

TEST(DocVariant, VariantArgumentOfPercentMessages) {
  TDocVariantData doc;
  ASSERT_TRUE(doc.InitJSON(R"({"a":[1,"x"]})"));
  const TVariant v = TVariant::FromDocument(doc);
  const TVariant text = TVariant::FromText("ş");
  const TVariant money = TVariant::FromCurrency(Currency{15000});
  // Each % takes the next argument in order: a document prints as JSON, text as it is, and
  // currency 15000 ten-thousandths as 1.5.
  EXPECT_EQ(FormatPercentText("%/%/%", {v, text, money}), R"({"a":[1,"x"]}/ş/1.5)");
}

TEST(DocVariant, SavedFormLoadsBack) {
  TDocVariantData doc;
  ASSERT_TRUE(doc.InitJSON(R"({"a":[1,2.5,"ğ"]})", dvoNameCaseSensitive));
  // One value of each type, including a default TVariant, which differs from Null, and a DateTime.
  const TVariant values[] = {TVariant(),
                             TVariant::Null(),
                             TVariant::FromBoolean(true),
                             TVariant::FromInt32(-3),
                             TVariant::FromInt64(1LL << 40),
                             TVariant::FromCurrency(Currency{-1}),
                             TVariant::FromDouble(3.25),
                             TVariant::FromDateTime(42000.5),
                             TVariant::FromText("ş"),
                             TVariant::FromDocument(doc)};
  for (const TVariant& v : values) {
    SCOPED_TRACE(VariantToJSON(v));
    std::string saved;
    VariantSave(saved, v);
    const auto* p = reinterpret_cast<const uint8_t*>(saved.data());
    TVariant back;
    // Loading must advance p exactly to the end of the saved bytes.
    ASSERT_TRUE(VariantLoad(p, p + saved.size(), back));
    EXPECT_EQ(back, v);
    EXPECT_EQ(p, reinterpret_cast<const uint8_t*>(saved.data()) + saved.size());
    // Every cut of the saved form is refused.
    for (size_t cut = 0; cut < saved.size(); ++cut) {
      // q restarts at the beginning for each cut length.
      const auto* q = reinterpret_cast<const uint8_t*>(saved.data());
      TVariant partial;
      EXPECT_FALSE(VariantLoad(q, q + cut, partial)) << cut;
    }
  }
}
