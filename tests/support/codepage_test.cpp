/*
 * Tests conversions between UTF-8, UTF-16 and code pages. TAnsiConvert::ForCodePage picks an
 * engine class by code page number, with 0 meaning the system page, and hands back the same engine
 * on repeated requests. Table engines for 1250–1258 are checked against the C library's iconv, and
 * the general engine runs on code pages iconv supplies, with a skip where it lacks them. The
 * low-level UTF-8/UTF-16 buffer routines are checked on malformed input, surrogates and output
 * capacity. The two local helpers call iconv directly, so expected values do not come from the
 * code under test.
 */
#include "support/codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <functional>
#include <string>
#include <vector>

#include "support/exception.h"

using namespace support;

namespace {

// Builds bytes from integers so values such as 0x00 can be written without ending a string
// literal.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// Asks the C library what one byte of a code page means; -1 when it does not know the byte.
int IconvByte(uint32_t codePage, uint8_t byte) {
  // Converting to UTF-32LE makes one character exactly four bytes; the source is named "CP" plus
  // the number.
  iconv_t cd = iconv_open("UTF-32LE", ("CP" + std::to_string(codePage)).c_str());
  // iconv_open reports failure by returning (iconv_t)-1.
  if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
  char in[1] = {static_cast<char>(byte)};
  char out[16];
  char* inPtr = in;
  char* outPtr = out;
  size_t inLeft = 1, outLeft = sizeof out;
  const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  // A failed conversion, or one that produced anything other than a single 4-byte unit, counts as
  // unknown.
  if (r == static_cast<size_t>(-1) || sizeof out - outLeft != 4) return -1;
  // The little-endian value is rebuilt from its low three bytes, enough for any Unicode code
  // point.
  return static_cast<uint8_t>(out[0]) | static_cast<uint8_t>(out[1]) << 8 | static_cast<uint8_t>(out[2]) << 16;
}

}  // namespace

TEST(Cp1254, TurkishLettersAndEuroRoundTrip) {
  struct Case {
    const char* utf8;
    std::string cp1254;
  };
  const Case cases[] = {
      {"ğ", "\xF0"},
      {"Ğ", "\xD0"},
      {"ı", "\xFD"},
      {"İ", "\xDD"},
      {"ş", "\xFE"},
      {"Ş", "\xDE"},
      {"€", "\x80"},
      {"çÇöÖüÜ", "\xE7\xC7\xF6\xD6\xFC\xDC"},
      {"Ek ders ücreti: 1,234.56 €\r\n",
       "Ek ders \xFC"
       "creti: 1,234.56 \x80\r\n"},
  };
  // Each case is checked in both directions, so the tables must be exact inverses for these
  // characters.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToCp1254(c.utf8), c.cp1254);
    EXPECT_EQ(Cp1254ToUtf8(c.cp1254), c.utf8);
  }
}

TEST(Cp1254, MissingCharactersBecomeQuestionMarks) {
  // Cyrillic and a character outside the 16-bit range each become a single '?', even when their
  // UTF-8 form is several bytes.
  EXPECT_EQ(Utf8ToCp1254("aЖb"), "a?b");
  EXPECT_EQ(Utf8ToCp1254("a😀b"), "a?b");
  EXPECT_EQ(Utf8ToCp1254("Ž"), "?");  // 1254 has no Ž, unlike 1252
}

TEST(CodePageEngines, SystemCodePageIsTurkishWhateverTheLocale) {
  // The system page must be 1254 whatever the process locale is, and both 0 and 1254 must yield
  // the very same engine pointer.
  EXPECT_EQ(CurrentCodePageEngine()->CodePage(), 1254u);
  EXPECT_EQ(TAnsiConvert::ForCodePage(0), TAnsiConvert::ForCodePage(1254));
  EXPECT_EQ(TAnsiConvert::ForCodePage(1254), TAnsiConvert::ForCodePage(1254));
  EXPECT_EQ(AnsiTextToUtf8("\xDD"), "İ");
  EXPECT_EQ(Utf8ToAnsiText("İ"), "\xDD");
}

TEST(CodePageEngines, EachCodePageGetsItsKindOfEngine) {
  struct Case {
    uint32_t codePage;
    const char* className;
  };
  // 1250–1258 use the fixed-width table engine; just outside that range, and for 866, the general
  // engine is used; 65001 and 1200 get their own classes.
  const Case cases[] = {{1250, "TAnsiFixedWidth"}, {1258, "TAnsiFixedWidth"}, {1259, "TAnsiConvert"},
                        {1249, "TAnsiConvert"},    {65001, "TAnsiUTF8"},      {1200, "TAnsiUTF16"},
                        {866, "TAnsiConvert"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    TAnsiConvert* engine = TAnsiConvert::ForCodePage(c.codePage);
    EXPECT_STREQ(engine->ClassName(), c.className);
    // Each engine remembers the number it was asked for, not the number of a shared table.
    EXPECT_EQ(engine->CodePage(), c.codePage);
  }
  EXPECT_EQ(WinAnsiEngine()->CodePage(), 1252u);
  EXPECT_EQ(Utf8Engine()->CodePage(), 65001u);
}

TEST(CodePageEngines, ConstructorsRefuseForeignCodePages) {
  struct Case {
    std::function<void()> make;
    const char* message;
  };
  // Each constructor refuses a code page outside its own kind by throwing ESupportException with a
  // message naming the class and number.
  const Case cases[] = {
      {[] { TAnsiFixedWidth e(1259); }, "TAnsiFixedWidth.Create - Invalid code page 1259"},
      {[] { TAnsiFixedWidth e(65001); }, "TAnsiFixedWidth.Create - Invalid code page 65001"},
      {[] { TAnsiUTF8 e(1252); }, "TAnsiUTF8.Create(1252)"},
      {[] { TAnsiUTF16 e(65001); }, "TAnsiUTF16.Create(65001)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      c.make();
      // Reached only when make() did not throw.
      ADD_FAILURE() << "no exception";
    } catch (const ESupportException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// A table with a hole would silently turn letters into U+0000; the engine refuses to be built.
TEST(CodePageEngines, TableWithAHoleIsRefused) {
  char16_t table[128];
  // Copies the 128 entries for bytes 0x80–0xFF, so index 0x50 is byte 0x80 + 0x50 = 0xD0.
  for (int i = 0; i < 128; ++i) table[i] = FixedWidthHighTable(1254)[i];
  table[0x50] = 0;  // byte 0xD0, Ğ
  try {
    TAnsiFixedWidth engine(1254, table);
    ADD_FAILURE() << "no exception";
  } catch (const ESupportException& e) {
    EXPECT_STREQ(e.what(), "OS error for TAnsiFixedWidth.Create(1254)");
  }
  // A null table is refused as well.
  EXPECT_THROW(TAnsiFixedWidth(1254, nullptr), ESupportException);
  // Restoring the entry lets construction succeed and the byte decode again, showing the hole
  // alone caused the refusal.
  table[0x50] = 0x011E;
  TAnsiFixedWidth rebuilt(1254, table);
  EXPECT_EQ(rebuilt.AnsiTextToUtf8("\xD0"), "Ğ");
}

// Every byte of every table means a real character (never U+0000), comes back as itself, and
// agrees with the C library wherever the C library defines the byte.
TEST(CodePageEngines, SingleByteTablesRoundTripAndAgreeWithTheSystem) {
  for (uint32_t cp = 1250; cp <= 1258; ++cp) {
    SCOPED_TRACE(cp);
    auto* engine = static_cast<TAnsiFixedWidth*>(TAnsiConvert::ForCodePage(cp));
    // Byte 0 is skipped because it stands for U+0000 itself.
    for (unsigned b = 1; b < 256; ++b) {
      SCOPED_TRACE(b);
      const char16_t u = engine->ByteToWide()[b];
      ASSERT_NE(u, 0);
      // WideToByte is indexed by UTF-16 unit and must give the same byte back, so no two bytes
      // share a character.
      EXPECT_EQ(engine->WideToByte()[u], b);
      // A byte iconv cannot convert is left to the round-trip check alone.
      const int system = IconvByte(cp, static_cast<uint8_t>(b));
      if (system >= 0) {
        EXPECT_EQ(system, u);
      }
    }
  }
}

TEST(CodePageEngines, WinAnsiEuroAndTheUndefinedBytes) {
  EXPECT_EQ(WinAnsiEngine()->AnsiTextToUtf8("\x80"), "€");
  EXPECT_EQ(Utf8ToWinAnsiText("€"), "\x80");
  struct Case {
    uint32_t codePoint;
    int byte;
  };
  // -1 means no byte. U+0080 has none because byte 0x80 is €, but U+0081 maps to 0x81; Ğ and the
  // emoji are outside the page.
  const Case cases[] = {{0x20AC, 0x80}, {0x0080, -1},   {0x0081, 0x81}, {0x003F, -1}, {0x0041, 0x41},
                        {0x00E9, 0xE9}, {0x0178, 0x9F}, {0x011E, -1},   {0x1F600, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePoint);
    EXPECT_EQ(WideCharToWinAnsiByte(c.codePoint), c.byte);
  }
}

// In 1257, byte 0xA8 is Ø and U+00A8 (diaeresis) is byte 0x8D: "same number" must not be assumed.
TEST(CodePageEngines, WideCharToAnsiByteKeepsSameNumberOnlyWhereTheByteMapsToItself) {
  // In 1254, U+00D0 gets -1 because byte 0xD0 is Ğ there, while Ğ (U+011E) does get 0xD0.
  auto* baltic = static_cast<TAnsiFixedWidth*>(TAnsiConvert::ForCodePage(1257));
  auto* turkish = static_cast<TAnsiFixedWidth*>(TAnsiConvert::ForCodePage(1254));
  struct Case {
    TAnsiFixedWidth* engine;
    uint32_t codePoint;
    int byte;
  };
  const Case cases[] = {{baltic, 0x00D8, 0xA8},  {baltic, 0x00A8, 0x8D},  {baltic, 0x00C6, 0xAF},
                        {baltic, 0x00E6, 0xBF},  {baltic, 0x00F8, 0xB8},  {turkish, 0x00D0, -1},
                        {turkish, 0x011E, 0xD0}, {turkish, 0x0131, 0xFD}, {turkish, 0x00E9, 0xE9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePoint);
    EXPECT_EQ(TAnsiFixedWidth::WideCharToAnsiByte(c.engine, c.codePoint), c.byte);
  }
}

// "Representable" means the character may be written as the byte of its own number; in 1257
// U+00A8 is byte 0x8D (byte 0xA8 is Ø), so it does not count.
TEST(CodePageEngines, IsRepresentableUtf8OnlyWhereTheByteMapsToItself) {
  auto* baltic = static_cast<TAnsiFixedWidth*>(TAnsiConvert::ForCodePage(1257));
  auto* turkish = static_cast<TAnsiFixedWidth*>(TAnsiConvert::ForCodePage(1254));
  struct Case {
    TAnsiFixedWidth* engine;
    const char* text;
    bool representable;
  };
  // Ğ is not representable even though it has a byte, because that byte (0xD0) is not its own
  // number (0x011E).
  const Case cases[] = {{baltic, "a\u00A8", false},      {baltic, "\u00D8", false},  {baltic, "\u00C4\u00E9", true},
                        {turkish, "\u00E9\u00FC", true}, {turkish, "\u00D0", false}, {turkish, "\u011E", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TAnsiFixedWidth::IsRepresentableUtf8(c.engine, c.text), c.representable);
  }
}

TEST(CodePageEngines, WideToTurkishThroughTheTable) {
  // Ğ, one emoji written as a surrogate pair, then 'x'; each unit of the pair becomes its own '?',
  // and the returned pointer marks the end of the output.
  const std::u16string wide = u"Ğ\xD83D\xDE00x";
  char out[16];
  char* end = TAnsiConvert::ForCodePage(1254)->WideBufferToAnsiBuffer(out, wide.data(), wide.size());
  EXPECT_EQ(std::string(out, end), "\xD0??x");
}

TEST(CodePageEngines, IsWinAnsiUtf8) {
  struct Case {
    const char* text;
    bool representable;
  };
  // Empty and null text count as representable; € has a byte but not one equal to its number; a
  // bare 0x80 and a cut 0xC3 are not valid UTF-8.
  const Case cases[] = {{"", true},   {nullptr, true}, {"abc", true}, {"é", true},    {"Ğ", false},
                        {"€", false}, {"\x80", false}, {"😀", false},  {"\xC3", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    EXPECT_EQ(IsWinAnsiUtf8(c.text), c.representable);
  }
}

TEST(CodePageEngines, GeneralEngineUsesTheSystemTables) {
  TAnsiConvert* dos = TAnsiConvert::ForCodePage(866);
  const std::string cyrillic = "Привет, мир";
  const std::string bytes = dos->Utf8TextToAnsi(cyrillic);
  // Eleven characters give eleven single bytes.
  EXPECT_EQ(bytes.size(), 11u);
  EXPECT_EQ(dos->AnsiTextToUtf8(bytes), cyrillic);
  EXPECT_EQ(dos->Utf8TextToAnsi("a€b"), "a?b");
  // The static wide-buffer path must agree with the UTF-8 path on the same engine.
  EXPECT_EQ(TAnsiConvert::WideBufferToAnsiText(dos, u"Мир", 3), dos->Utf8TextToAnsi("Мир"));
}

namespace {
bool SystemKnows(uint32_t codePage) {
  // Opening a converter is enough to learn whether the C library has the tables; nothing is
  // converted.
  iconv_t cd = iconv_open("UTF-16LE", ("CP" + std::to_string(codePage)).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}
}  // namespace

// EBCDIC code pages do not keep ASCII: copying bytes below 0x80 as they are turned "abc" into
// control bytes and back. A missing character becomes the code page's own "?" (0x6F here).
TEST(CodePageEngines, GeneralEngineOnCodePagesThatAreNotAscii) {
  if (!SystemKnows(500)) GTEST_SKIP() << "the C library has no EBCDIC tables";
  TAnsiConvert* ebcdic = TAnsiConvert::ForCodePage(500);
  struct Case {
    const char* utf8;
    std::string bytes;
  };
  const Case cases[] = {{"abc", "\x81\x82\x83"}, {"A1 b", "\xC1\xF1\x40\x82"}, {"é", "\x51"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(ebcdic->Utf8TextToAnsi(c.utf8), c.bytes);
    EXPECT_EQ(ebcdic->AnsiTextToUtf8(c.bytes), c.utf8);
    // All three paths are checked, UTF-8 to bytes, bytes to UTF-8 and UTF-16 to bytes, since each
    // could copy ASCII bytes through.
    const std::u16string wide = Utf8ToWideText(c.utf8);
    EXPECT_EQ(TAnsiConvert::WideBufferToAnsiText(ebcdic, wide.data(), wide.size()), c.bytes);
  }
  EXPECT_EQ(ebcdic->Utf8TextToAnsi("a€b"), "\x81\x6F\x82");
}

// A shifting code page needs more than two bytes per UTF-16 unit when it switches on every
// character (shift-out, two bytes, shift-in, one byte): the text must come out whole.
TEST(CodePageEngines, GeneralEngineShiftingCodePageIsNotCutShort) {
  if (!SystemKnows(930)) GTEST_SKIP() << "the C library has no CP930 tables";
  TAnsiConvert* shifting = TAnsiConvert::ForCodePage(930);
  std::u16string wide;
  // Each pair needs shift-out, two bytes, shift-in and one byte, which is 5 bytes. So 50 × 5 = 250
  // bytes, while two bytes per UTF-16 unit would allow only 50 × 2 × 2 = 200.
  for (int i = 0; i < 50; ++i) wide += u"漢a";
  const std::string bytes = TAnsiConvert::WideBufferToAnsiText(shifting, wide.data(), wide.size());
  EXPECT_EQ(bytes.size(), 250u);
  EXPECT_EQ(shifting->Utf8TextToAnsi(WideToUtf8Text(wide)), bytes);
  EXPECT_EQ(shifting->AnsiTextToUtf8(bytes), WideToUtf8Text(wide));
  // A missing character keeps the shift state: the "?" and everything after it still read back.
  EXPECT_EQ(shifting->AnsiTextToUtf8(shifting->Utf8TextToAnsi("漢€漢a")), "漢?漢a");
}

TEST(CodePageEngines, Utf16EngineTreatsBytesAsUtf16) {
  TAnsiConvert* utf16 = TAnsiConvert::ForCodePage(1200);
  // Little-endian UTF-16 for U+011E (Ğ) followed by 'a'.
  const std::string bytes = Bytes({0x1E, 0x01, 0x61, 0x00});
  EXPECT_EQ(utf16->AnsiTextToUtf8(bytes), "Ğa");
  EXPECT_EQ(utf16->Utf8TextToAnsi("Ğa"), bytes);
}

// The UTF-8 engine used to size its output at one byte per unit, cutting non-ASCII text.
TEST(CodePageEngines, WideToUtf8EngineIsNotCutShort) {
  const std::u16string wide = u"ğüş€😀";
  // Every character needs two to four UTF-8 bytes, and the emoji takes four bytes from two units.
  EXPECT_EQ(TAnsiConvert::WideBufferToAnsiText(Utf8Engine(), wide.data(), wide.size()), "ğüş€😀");
}

TEST(CodePageEngines, RawWideStrings) {
  // Byte 0xD0 of 1254 becomes U+011E in little-endian order, followed by 'a' and a zero byte.
  const std::string fixed = TAnsiConvert::ForCodePage(1254)->AnsiBufferToRawWide(
      "\xD0"
      "a",
      2);
  EXPECT_EQ(fixed, Bytes({0x1E, 0x01, 0x61, 0x00, 0x00}));
  size_t count = 0;
  EXPECT_EQ(Utf8ToRawWide("ab", &count), Bytes({0x61, 0x00, 0x62, 0x00, 0x00, 0x00}));
  // The count gives the bytes of text, excluding the terminator that follows.
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(Utf8ToRawWide("ğ", &count), Bytes({0x1F, 0x01, 0x00, 0x00}));
  EXPECT_EQ(count, 2u);
}

TEST(Utf8BufferToWide, DecodesAndStopsAtMalformedInput) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string wide;
  };
  const Case cases[] = {
      {"ascii", "abcdefg", u"abcdefg"},
      {"four-byte", Bytes({0xF0, 0x9F, 0x98, 0x80}), u"\xD83D\xDE00"},
      {"bad continuation", Bytes({'a', 0xC3, 0x28}), u"a"},
      {"lone continuation", Bytes({0x80, 'a'}), u""},
      {"cut sequence", Bytes({'a', 'b', 0xE2, 0x82}), u"ab"},
      {"overlong slash", Bytes({'x', 0xC0, 0xAF}), u"x"},
      {"overlong three-byte", Bytes({'x', 0xE0, 0x80, 0xAF}), u"x"},
      {"overlong four-byte", Bytes({'x', 0xF0, 0x80, 0x80, 0xAF}), u"x"},
      {"above U+10FFFF", Bytes({'x', 0xF4, 0x90, 0x80, 0x80}), u"x"},
      {"five-byte form", Bytes({'x', 0xF8, 0x88, 0x80, 0x80, 0x80}), u"x"},
      {"encoded surrogate", Bytes({'x', 0xED, 0xA0, 0x80}), u"x"},
      {"FE byte", Bytes({'x', 0xFE}), u"x"},
      {"largest", Bytes({0xF4, 0x8F, 0xBF, 0xBF}), u"\xDBFF\xDFFF"},
      {"turkish", "İşçi", u"İşçi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The output is filled with 0xAAAA so the test can see whether a terminator was written. One
    // unit per input byte plus one is always enough, since UTF-8 never has fewer bytes than UTF-16
    // units.
    std::u16string out(c.utf8.size() + 1, u'\xAAAA');
    const size_t written = Utf8BufferToWide(out.data(), c.utf8.data(), c.utf8.size());
    // The result counts bytes, two per unit. Decoding stops at the first malformed sequence and
    // keeps what came before it.
    EXPECT_EQ(written, c.wide.size() * 2);
    EXPECT_EQ(out.substr(0, written / 2), c.wide);
    EXPECT_EQ(out[written / 2], u'\0');
  }
}

TEST(Utf8BufferToWide, ZeroLengthMeansUpToTheTerminator) {
  char16_t out[8];
  // A length of 0 means read up to the NUL; empty input writes only the terminator, and a null
  // source or destination gives 0.
  EXPECT_EQ(Utf8BufferToWide(out, "ab", 0), 4u);
  EXPECT_EQ(Utf8BufferToWide(out, "", 0), 0u);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(Utf8BufferToWide(out, nullptr, 3), 0u);
  EXPECT_EQ(Utf8BufferToWide(nullptr, "ab", 2), 0u);
}

TEST(WideBufferToUtf8Buffer, SurrogatesAndCapacity) {
  struct Case {
    const char* name;
    std::u16string wide;
    size_t capacity;
    std::string utf8;
  };
  // Capacity counts bytes without the terminator, and only whole characters are written: é takes 2
  // and € takes 3, so a capacity of 2 keeps é alone. Pairs join in either order, and a lone
  // surrogate becomes U+FFFD (EF BF BD) without swallowing the next unit.
  const Case cases[] = {
      {"fits whole characters only", u"é€", 2, "é"},
      {"pair in order", u"\xD83D\xDE00", 16, "😀"},
      {"pair reversed", u"\xDE00\xD83D", 16, "😀"},
      {"lone high keeps next",
       u"\xD83D"
       "A",
       16,
       "\xEF\xBF\xBD"
       "A"},
      {"lone low keeps next",
       u"\xDE00"
       "A",
       16,
       "\xEF\xBF\xBD"
       "A"},
      {"high at the end", u"A\xD83D", 16, "A\xEF\xBF\xBD"},
      {"two highs", u"\xD83D\xD83D\xDE00", 16, "\xEF\xBF\xBD😀"},
      {"capacity reached", u"abcdef", 3, "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The extra byte, filled with 0x55, lets the test see the terminator at out[written].
    std::string out(c.capacity + 1, '\x55');
    const size_t written = WideBufferToUtf8Buffer(out.data(), c.capacity, c.wide.data(), c.wide.size());
    EXPECT_EQ(std::string(out.data(), written), c.utf8);
    EXPECT_EQ(out[written], '\0');
  }
}

TEST(WideCharToUtf8, ConsumesOneCharacter) {
  const std::u16string wide = u"\xD83D\xDE00\xD83Dx";
  const char16_t* p = wide.data();
  const char16_t* end = p + wide.size();
  char out[4];
  // Returns the bytes written and advances p by the units used: 2 for the pair, 1 for the high
  // surrogate followed by 'x', then 1 for 'x'.
  EXPECT_EQ(WideCharToUtf8(out, p, end), 4u);
  EXPECT_EQ(p, wide.data() + 2);
  EXPECT_EQ(WideCharToUtf8(out, p, end), 3u);  // U+FFFD for the lone high surrogate
  EXPECT_EQ(p, wide.data() + 3);
  EXPECT_EQ(WideCharToUtf8(out, p, end), 1u);
  EXPECT_EQ(out[0], 'x');
}

TEST(Utf8Text, RoundTripsThroughUtf16) {
  const char* texts[] = {"", "a", "Öğretim üyesi İŞÇİ ığüşöç", "€ and 😀 and 中文", "\x7F"};
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    EXPECT_EQ(WideToUtf8Text(Utf8ToWideText(t)), t);
  }
  EXPECT_EQ(Utf8ToWideText("Ğ😀"), u"Ğ\xD83D\xDE00");
}

TEST(IsPlainAscii, SevenBitBytesWherever) {
  struct Case {
    std::string text;
    bool plain;
  };
  // 0x7F still counts as plain. A byte of 0x80 or above fails wherever it sits, at the start,
  // after seven ASCII bytes, or inside a two-byte sequence.
  const Case cases[] = {{"", true},
                        {"abc", true},
                        {"abcd\x7F", true},
                        {"\x7F"
                         "abcd",
                         true},
                        {"abcdefg\x80", false},
                        {"\x80", false},
                        {"abcd\xC3\xA9", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsPlainAscii(c.text), c.plain);
  }
}
