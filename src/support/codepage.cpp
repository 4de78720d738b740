/*
 * Implements the code-page engines declared in codepage.h and the UTF-8 / UTF-16 routines they
 * share. A mutex-guarded registry is built on the first request and freed through RegisterCleanup.
 * It hands out one engine per code page: a table engine for 1250-1258, pass-through engines for
 * 65001 and 1200, and an iconv-backed general engine for the rest. Code-page bytes are turned into
 * UTF-16 units or code points (by table or by iconv) and then encoded as UTF-8; UTF-8 input goes
 * through Utf8BufferToWide or DecodeMultiByte before reaching the code page. Buffer routines write
 * into memory the caller sizes, while text routines size a string by the same bounds and then trim
 * it.
 */
#include "support/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "support/cleanup.h"
#include "support/exception.h"
#include "support/text_writer.h"

namespace support {
namespace {

// ---------------------------------------------------------------- UTF-8 / UTF-16 primitives

constexpr uint32_t kReplacement = 0xFFFD;

// Extra bytes after a lead byte; 0 for ASCII, continuation bytes and 0xFE/0xFF.
constexpr uint8_t ExtraBytes(uint8_t lead) {
  // The thresholds follow the lead-byte patterns: 0xC0-0xDF opens a 2-byte form, 0xE0-0xEF a
  // 3-byte form, 0xF0-0xF7 a 4-byte form, and 0xF8-0xFD the old 5- and 6-byte forms, which
  // DecodeMultiByte then rejects.
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF8) return 3;
  if (lead < 0xFC) return 4;
  if (lead < 0xFE) return 5;
  return 0;
}

// Subtracting the entry for the sequence length strips the marker bits that the shift-and-add loop
// leaves in; for example, C3 A9 gives (0xC3 << 6) + 0xA9 = 0x3169, and 0x3169 - 0x3080 = U+00E9.
// kLeastValid is the smallest code point that needs that many bytes, so anything below it is an
// overlong form; entry 0 is never read because extra == 0 returns early.
constexpr uint32_t kExtraOffset[6] = {0, 0x3080, 0xE2080, 0x3C82080, 0xFA082080u, 0x82082080u};
constexpr uint32_t kLeastValid[6] = {0x10000, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};

// Decodes one multi-byte character starting at p (*p >= 0x80). Returns the code point and the
// bytes used, or -1 when the sequence is malformed: not a lead byte, cut by the end, a bad
// continuation byte, an overlong form, a surrogate, or beyond U+10FFFF.
inline int32_t DecodeMultiByte(const uint8_t* p, const uint8_t* end, size_t& used) {
  const uint8_t extra = ExtraBytes(*p);
  // The sequence needs extra + 1 bytes in all, so the check fails when only extra bytes or fewer
  // remain before end; lengths 4 and 5 of ExtraBytes are refused here.
  if (extra == 0 || extra > 3 || static_cast<size_t>(end - p) <= extra) return -1;
  uint32_t c = *p;
  for (uint8_t i = 1; i <= extra; ++i) {
    if ((p[i] & 0xC0) != 0x80) return -1;
    c = (c << 6) + p[i];
  }
  // The raw continuation bytes were added unmasked, so their 0x80 bits are also removed by this
  // single subtraction.
  c -= kExtraOffset[extra];
  if (c < kLeastValid[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
  used = extra + 1u;
  return static_cast<int32_t>(c);
}

inline bool IsHighSurrogate(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool IsLowSurrogate(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Takes one character from UTF-16: a pair (also in reversed order) or one unit; a surrogate
// without its partner gives U+FFFD and consumes only itself.
inline uint32_t NextWideChar(const char16_t*& s, const char16_t* end) {
  uint32_t c = *s++;
  if (IsHighSurrogate(c)) {
    // The pair is combined as 0x10000 + (high - 0xD800) * 1024 + (low - 0xDC00); for example, D83D
    // DE00 gives U+1F600.
    if (s < end && IsLowSurrogate(*s)) return ((c - 0xD800) << 10) + (*s++ - 0xDC00u) + 0x10000;
    return kReplacement;
  }
  if (IsLowSurrogate(c)) {
    if (s < end && IsHighSurrogate(*s)) return ((*s++ - 0xD800u) << 10) + (c - 0xDC00) + 0x10000;
    return kReplacement;
  }
  return c;
}

// Uses the same thresholds as EncodeUtf8, so WideBufferToUtf8Buffer can check for room before
// anything is written.
inline size_t Utf8Length(uint32_t c) {
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  if (c < 0x10000) return 3;
  return 4;
}

}  // namespace

// Does not validate c: the length is chosen only by the thresholds. For example, U+00E9 takes two
// bytes, 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
size_t EncodeUtf8(char* dest, uint32_t c) {
  auto* d = reinterpret_cast<uint8_t*>(dest);
  if (c < 0x80) {
    d[0] = static_cast<uint8_t>(c);
    return 1;
  }
  if (c < 0x800) {
    d[0] = static_cast<uint8_t>(0xC0 | (c >> 6));
    d[1] = static_cast<uint8_t>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    d[0] = static_cast<uint8_t>(0xE0 | (c >> 12));
    d[1] = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
    d[2] = static_cast<uint8_t>(0x80 | (c & 0x3F));
    return 3;
  }
  d[0] = static_cast<uint8_t>(0xF0 | (c >> 18));
  d[1] = static_cast<uint8_t>(0x80 | ((c >> 12) & 0x3F));
  d[2] = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
  d[3] = static_cast<uint8_t>(0x80 | (c & 0x3F));
  return 4;
}

namespace {

// memcpy avoids an unaligned or type-punned read. The 0x80808080 mask has the same byte in every
// position, so a high-bit test on the result does not depend on host byte order.
inline uint32_t Load32(const void* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// ---------------------------------------------------------------- iconv for the general engine

std::string IconvName(uint32_t codePage) { return "CP" + std::to_string(codePage); }

// Bytes the code page cannot read become U+FFFD, one per byte.
std::u16string IconvDecode(uint32_t codePage, const char* source, size_t bytes) {
  std::u16string out;
  if (bytes == 0) return out;
  iconv_t cd = iconv_open("UTF-16LE", IconvName(codePage).c_str());
  // iconv_open failed (the system does not know "CP<n>"): ASCII bytes are kept as they are and
  // every other byte becomes U+FFFD.
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (size_t i = 0; i < bytes; ++i)
      out.push_back(static_cast<uint8_t>(source[i]) < 0x80 ? char16_t(source[i]) : char16_t(kReplacement));
    return out;
  }
  // Sized generously for one call; when iconv still runs out of room it reports E2BIG, and the
  // loop starts again with the same buffer after draining what was produced.
  std::string buffer(bytes * 4 + 16, '\0');
  char* in = const_cast<char*>(source);
  size_t inLeft = bytes;
  while (inLeft > 0) {
    char* outPtr = buffer.data();
    size_t outLeft = buffer.size();
    size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    const size_t produced = buffer.size() - outLeft;
    // The bytes are assembled as little-endian pairs explicitly, matching the "UTF-16LE" target
    // whatever the host byte order.
    for (size_t i = 0; i + 1 < produced; i += 2)
      out.push_back(
          static_cast<char16_t>(static_cast<uint8_t>(buffer[i]) | (static_cast<uint8_t>(buffer[i + 1]) << 8)));
    // E2BIG only means the buffer was full; any other failure (an invalid or incomplete sequence)
    // stops at the offending byte, so one byte is skipped and one U+FFFD stands for it.
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      out.push_back(static_cast<char16_t>(kReplacement));
      ++in;
      --inLeft;
      // Resets iconv's shift state, so that decoding resumes after the skipped byte from the
      // initial state.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

// Characters the code page lacks become "?".
std::string IconvEncode(uint32_t codePage, const char16_t* source, size_t units) {
  std::string out;
  if (units == 0) return out;
  iconv_t cd = iconv_open(IconvName(codePage).c_str(), "UTF-16LE");
  const char16_t* end = source + units;
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (const char16_t* s = source; s < end;) {
      uint32_t c = NextWideChar(s, end);
      out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return out;
  }
  char buffer[64];
  // Each character is converted in its own iconv call, so a character the code page lacks affects
  // only its own output and not its neighbours.
  for (const char16_t* s = source; s < end;) {
    const char16_t* start = s;
    const uint32_t c = NextWideChar(s, end);
    char16_t units16[2];
    size_t count = 0;
    // A lone surrogate was turned into U+FFFD by NextWideChar; that U+FFFD is sent instead of the
    // surrogate so that iconv receives well-formed UTF-16. A genuine U+FFFD in the source takes
    // the last branch instead.
    if (c == kReplacement && *start != 0xFFFD) {
      units16[count++] = 0xFFFD;
    } else if (c >= 0x10000) {
      units16[count++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      units16[count++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      units16[count++] = static_cast<char16_t>(c);
    }
    char le[4];
    for (size_t i = 0; i < count; ++i) {
      le[2 * i] = static_cast<char>(units16[i] & 0xFF);
      le[2 * i + 1] = static_cast<char>(units16[i] >> 8);
    }
    char* in = le;
    size_t inLeft = count * 2;
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
      // The character was not taken, so the shift state still holds: write the code
      // page's own "?" in that state (in EBCDIC it is not byte 0x3F).
      char question[2] = {'?', 0};
      in = question;
      // "?" as UTF-16LE is the two bytes '?' and 0.
      inLeft = 2;
      outPtr = buffer;
      outLeft = sizeof buffer;
      // Falls back to the ASCII "?" byte only when the code page cannot write even its own
      // question mark.
      if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
        out.push_back('?');
      else
        out.append(buffer, sizeof buffer - outLeft);
    } else {
      out.append(buffer, sizeof buffer - outLeft);
    }
  }
  // Flush any shift state back to the initial one.
  char* outPtr = buffer;
  size_t outLeft = sizeof buffer;
  // With a null input, iconv writes the bytes that return a stateful encoding to its initial
  // state, so the output ends in a well-defined state.
  iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  out.append(buffer, sizeof buffer - outLeft);
  iconv_close(cd);
  return out;
}

// ---------------------------------------------------------------- registry

std::mutex& RegistryMutex() {
  // A function-local static is built on first use, so the lock exists before any engine is
  // requested, whatever the order of static initialisation.
  static std::mutex mutex;
  return mutex;
}

// The registry owns every engine. The vector moves only the unique_ptrs when it grows, so the
// engine pointers handed out stay valid until the cleanup deletes the registry.
std::vector<std::unique_ptr<TAnsiConvert>>* registry = nullptr;
TAnsiConvert* currentEngine = nullptr;
TAnsiFixedWidth* winAnsiEngine = nullptr;
TAnsiConvert* utf8Engine = nullptr;

// The caller must hold RegistryMutex and the registry must exist. The search is linear, so a
// second request for a code page returns the engine already built.
TAnsiConvert* FindOrCreate(uint32_t codePage) {
  for (auto& engine : *registry)
    if (engine->CodePage() == codePage) return engine.get();
  std::unique_ptr<TAnsiConvert> engine;
  if (codePage == 65001)
    engine = std::make_unique<TAnsiUTF8>(codePage);
  else if (codePage == 1200)
    engine = std::make_unique<TAnsiUTF16>(codePage);
  else if (IsFixedWidthCodePage(codePage))
    engine = std::make_unique<TAnsiFixedWidth>(codePage);
  else
    engine = std::make_unique<TAnsiConvert>(codePage);
  // Engines are built while the lock is held; the general engine's constructor runs an iconv probe
  // at this point.
  registry->push_back(std::move(engine));
  return registry->back().get();
}

// Runs once under the lock. The cleanup it registers takes the same lock, clears the three cached
// pointers and then deletes the engines.
void EnsureRegistry() {
  if (registry) return;
  registry = new std::vector<std::unique_ptr<TAnsiConvert>>();
  RegisterCleanup([] {
    std::lock_guard lock(RegistryMutex());
    currentEngine = nullptr;
    winAnsiEngine = nullptr;
    utf8Engine = nullptr;
    delete registry;
    registry = nullptr;
  });
  // The system code page is 1254, which is in the fixed-width range, so a table engine is built
  // for it.
  currentEngine = FindOrCreate(SystemCodePage);
  // The cast holds because 1252 lies in 1250-1258, so FindOrCreate builds a TAnsiFixedWidth for
  // it.
  winAnsiEngine = static_cast<TAnsiFixedWidth*>(FindOrCreate(1252));
  utf8Engine = FindOrCreate(65001);
}

}  // namespace

// ================================================================ TAnsiConvert (general engine)

TAnsiConvert::TAnsiConvert(uint32_t codePage) : codePage_(codePage) {
  // The UTF-8, UTF-16 and table engines keep the default keepsAscii_ of true and never use iconv
  // here.
  if (codePage == 65001 || codePage == 1200 || IsFixedWidthCodePage(codePage)) return;
  // Bytes 1-127 are decoded once. keepsAscii_ stays true only if exactly 127 units come back and
  // each one equals its byte; an extra, missing or different unit turns the ASCII shortcut off for
  // this engine.
  char ascii[127];
  for (int b = 1; b < 128; ++b) ascii[b - 1] = static_cast<char>(b);
  const std::u16string wide = IconvDecode(codePage, ascii, sizeof ascii);
  keepsAscii_ = wide.size() == sizeof ascii;
  for (size_t i = 0; keepsAscii_ && i < wide.size(); ++i) keepsAscii_ = wide[i] == i + 1;
}

TAnsiConvert* TAnsiConvert::ForCodePage(uint32_t codePage) {
  std::lock_guard lock(RegistryMutex());
  EnsureRegistry();
  // A code page of 0 returns the engine that EnsureRegistry cached for SystemCodePage.
  if (codePage == 0) return currentEngine;
  return FindOrCreate(codePage);
}

TAnsiConvert* CurrentCodePageEngine() { return TAnsiConvert::ForCodePage(0); }

TAnsiFixedWidth* WinAnsiEngine() {
  // Called for its side effect of building the registry. It must run before the lock below is
  // taken, because ForCodePage takes the same non-recursive mutex.
  TAnsiConvert::ForCodePage(0);
  std::lock_guard lock(RegistryMutex());
  return winAnsiEngine;
}

TAnsiConvert* Utf8Engine() { return TAnsiConvert::ForCodePage(65001); }

char16_t* TAnsiConvert::AnsiBufferToWideBuffer(char16_t* dest, const char* source, size_t bytes) const {
  if (!dest) return dest;
  if (!source) bytes = 0;
  size_t i = 0;
  const auto* s = reinterpret_cast<const uint8_t*>(source);
  while (keepsAscii_ && i < bytes && s[i] < 0x80) *dest++ = s[i++];
  if (i < bytes) {
    const std::u16string rest = IconvDecode(codePage_, source + i, bytes - i);
    std::memcpy(dest, rest.data(), rest.size() * sizeof(char16_t));
    dest += rest.size();
  }
  *dest = 0;
  return dest;
}

char* TAnsiConvert::AnsiBufferToUtf8Buffer(char* dest, const char* source, size_t bytes) const {
  if (!dest) return dest;
  if (!source) bytes = 0;
  size_t i = 0;
  const auto* s = reinterpret_cast<const uint8_t*>(source);
  while (keepsAscii_ && i < bytes && s[i] < 0x80) *dest++ = static_cast<char>(s[i++]);
  if (i < bytes) {
    const std::u16string rest = IconvDecode(codePage_, source + i, bytes - i);
    // Each byte gives at most one unit and each unit at most three bytes.
    dest += WideBufferToUtf8Buffer(dest, 3 * (bytes - i), rest.data(), rest.size());
  }
  *dest = 0;
  return dest;
}

void TAnsiConvert::AnsiBufferToTextWriter(const char* source, size_t bytes, TextEscape escape,
                                          TTextWriter& writer) const {
  writer.AddText(AnsiBufferToUtf8Text(source, bytes), escape);
}

std::string TAnsiConvert::AnsiBufferToRawWide(const char* source, size_t bytes) const {
  // The units fill units * 2 bytes and one zero byte follows them; with the string's own
  // terminator, this makes a zero unit. For example, "AB" gives 41 00 42 00 00.
  if (!source || bytes == 0) return {};
  std::u16string wide(bytes + 1, u'\0');
  const char16_t* end = AnsiBufferToWideBuffer(wide.data(), source, bytes);
  const size_t units = static_cast<size_t>(end - wide.data());
  std::string out(units * 2 + 1, '\0');
  std::memcpy(out.data(), wide.data(), units * 2);
  return out;
}

std::string TAnsiConvert::AnsiTextToUtf8(std::string_view text) const {
  return AnsiBufferToUtf8Text(text.data(), text.size());
}

std::string TAnsiConvert::AnsiBufferToUtf8Text(const char* buffer, size_t bytes) const {
  if (!buffer || bytes == 0) return {};
  // 3 * bytes + 1 is the bound AnsiBufferToUtf8Buffer requires. The resize then drops the unused
  // tail and the explicit terminator.
  std::string out(3 * bytes + 1, '\0');
  const char* end = AnsiBufferToUtf8Buffer(out.data(), buffer, bytes);
  out.resize(static_cast<size_t>(end - out.data()));
  return out;
}

char* TAnsiConvert::WideBufferToAnsiBuffer(char* dest, const char16_t* source, size_t units) const {
  if (!dest || !source) return dest;
  size_t i = 0;
  while (keepsAscii_ && i < units && source[i] < 0x80) *dest++ = static_cast<char>(source[i++]);
  if (i < units) {
    const std::string rest = IconvEncode(codePage_, source + i, units - i);
    std::memcpy(dest, rest.data(), rest.size());
    dest += rest.size();
  }
  return dest;
}

char* TAnsiConvert::Utf8BufferToAnsiBuffer(char* dest, const char* source, size_t bytes) const {
  if (!dest || !source || bytes == 0) return dest;
  // bytes + 1 units are enough, because each UTF-8 byte yields at most one unit (a 4-byte form
  // gives two units). The divide by 2 turns the returned byte count into units.
  std::u16string wide(bytes + 1, u'\0');
  const size_t units = Utf8BufferToWide(wide.data(), source, bytes) / 2;
  return WideBufferToAnsiBuffer(dest, wide.data(), units);
}

std::string TAnsiConvert::Utf8BufferToAnsiString(const char* source, size_t bytes) const {
  if (!source || bytes == 0) return {};
  // MaxBytesPerWideUnit() * bytes + 2 is the bound stated for Utf8BufferToAnsiBuffer; with the
  // general engine's 4, for example, 10 UTF-8 bytes reserve 42.
  std::string out(MaxBytesPerWideUnit() * bytes + 2, '\0');
  const char* end = Utf8BufferToAnsiBuffer(out.data(), source, bytes);
  out.resize(static_cast<size_t>(end - out.data()));
  return out;
}

std::string TAnsiConvert::Utf8TextToAnsi(std::string_view text) const {
  return Utf8BufferToAnsiString(text.data(), text.size());
}

std::string TAnsiConvert::Utf8BufferToAnsiText(const TAnsiConvert* engine, const char* source, size_t bytes) {
  // A null engine gives an empty string instead of a call.
  return engine ? engine->Utf8BufferToAnsiString(source, bytes) : std::string();
}

std::string TAnsiConvert::WideBufferToAnsiText(const TAnsiConvert* engine, const char16_t* source, size_t units) {
  if (!engine || !source || units == 0) return {};
  std::string out(engine->MaxBytesPerWideUnit() * units + 2, '\0');
  const char* end = engine->WideBufferToAnsiBuffer(out.data(), source, units);
  out.resize(static_cast<size_t>(end - out.data()));
  return out;
}

// ================================================================ TAnsiFixedWidth

bool IsFixedWidthCodePage(uint32_t codePage) { return codePage >= 1250 && codePage <= 1258; }

TAnsiFixedWidth::TAnsiFixedWidth(uint32_t codePage) : TAnsiFixedWidth(codePage, FixedWidthHighTable(codePage)) {}

// The base constructor returns early for 1250-1258 without probing iconv, so this engine's state
// comes only from the table.
TAnsiFixedWidth::TAnsiFixedWidth(uint32_t codePage, const char16_t* high) : TAnsiConvert(codePage) {
  if (!IsFixedWidthCodePage(codePage))
    throw ESupportException(std::string(ClassName()) + ".Create - Invalid code page " + std::to_string(codePage));
  // Bytes below 0x80 map to themselves; the 128 entries of the high table supply bytes 0x80-0xFF
  // in order.
  byteToWide_.resize(256);
  for (unsigned b = 0; b < 128; ++b) byteToWide_[b] = static_cast<char16_t>(b);
  for (unsigned b = 0; b < 128; ++b) {
    // A table with a hole would turn letters into U+0000: refuse it rather than lose text.
    if (!high || high[b] == 0)
      throw ESupportException("OS error for " + std::string(ClassName()) + ".Create(" + std::to_string(codePage) + ")");
    byteToWide_[128 + b] = high[b];
  }
  // Every unit the code page lacks reads as '?'. Units 0-126 map to themselves; 127 is set by the
  // loop below, because byteToWide_[127] is 127.
  wideToByte_.assign(65536, '?');
  wideToByte_[0] = 0;
  for (unsigned u = 1; u < 127; ++u) wideToByte_[u] = static_cast<uint8_t>(u);
  // If two bytes share a character, the later (higher) byte wins. A high byte whose character is
  // '?' is left out, so '?' keeps byte 0x3F.
  for (unsigned b = 127; b < 256; ++b) {
    const char16_t u = byteToWide_[b];
    if (u != 0 && u != '?') wideToByte_[u] = static_cast<uint8_t>(b);
  }
  charShift_ = 0;
}

char16_t* TAnsiFixedWidth::AnsiBufferToWideBuffer(char16_t* dest, const char* source, size_t bytes) const {
  if (!dest) return dest;
  if (!source) bytes = 0;
  const auto* s = reinterpret_cast<const uint8_t*>(source);
  // The output is exactly one unit per byte, so bytes + 1 units always suffice.
  for (size_t i = 0; i < bytes; ++i) *dest++ = byteToWide_[s[i]];
  *dest = 0;
  return dest;
}

char* TAnsiFixedWidth::AnsiBufferToUtf8Buffer(char* dest, const char* source, size_t bytes) const {
  if (!dest) return dest;
  if (!source) bytes = 0;
  const auto* s = reinterpret_cast<const uint8_t*>(source);
  size_t i = 0;
  while (i < bytes) {
    // Runs of four ASCII bytes are copied in one step. A high byte becomes 2 or 3 UTF-8 bytes,
    // because table units lie below 0x10000, which stays within 3 * bytes + 1.
    if (i + 4 <= bytes && (Load32(s + i) & 0x80808080u) == 0) {
      std::memcpy(dest, s + i, 4);
      dest += 4;
      i += 4;
      continue;
    }
    const uint8_t b = s[i++];
    if (b < 0x80)
      *dest++ = static_cast<char>(b);
    else
      dest += EncodeUtf8(dest, byteToWide_[b]);
  }
  *dest = 0;
  return dest;
}

void TAnsiFixedWidth::AnsiBufferToTextWriter(const char* source, size_t bytes, TextEscape escape,
                                             TTextWriter& writer) const {
  // Table-driven in slices, so that a long text needs no buffer of three times its size.
  char utf8[3 * 256 + 1];
  while (bytes > 0) {
    // Each slice of at most 256 bytes expands to at most 768 UTF-8 bytes plus the terminator,
    // which is exactly the size of utf8.
    const size_t slice = bytes < 256 ? bytes : 256;
    const char* end = AnsiBufferToUtf8Buffer(utf8, source, slice);
    writer.AddText(std::string_view(utf8, static_cast<size_t>(end - utf8)), escape);
    source += slice;
    bytes -= slice;
  }
}

std::string TAnsiFixedWidth::AnsiBufferToRawWide(const char* source, size_t bytes) const {
  if (!source || bytes == 0) return {};
  // Always two bytes per source byte and one zero byte after them; for example, 3 bytes give 7
  // bytes.
  std::string out(bytes * 2 + 1, '\0');
  const auto* s = reinterpret_cast<const uint8_t*>(source);
  for (size_t i = 0; i < bytes; ++i) {
    const char16_t u = byteToWide_[s[i]];
    out[2 * i] = static_cast<char>(u & 0xFF);
    out[2 * i + 1] = static_cast<char>(u >> 8);
  }
  return out;
}

char* TAnsiFixedWidth::WideBufferToAnsiBuffer(char* dest, const char16_t* source, size_t units) const {
  if (!dest || !source) return dest;
  // One byte per unit, read directly from the 65536-entry table, so surrogate halves and missing
  // characters come out as '?'.
  for (size_t i = 0; i < units; ++i) *dest++ = static_cast<char>(wideToByte_[source[i]]);
  return dest;
}

char* TAnsiFixedWidth::Utf8BufferToAnsiBuffer(char* dest, const char* source, size_t bytes) const {
  if (!dest || !source) return dest;
  const auto* s = reinterpret_cast<const uint8_t*>(source);
  const uint8_t* end = s + bytes;
  while (s < end) {
    if (*s < 0x80) {
      *dest++ = static_cast<char>(*s++);
      continue;
    }
    size_t used = 0;
    const int32_t c = DecodeMultiByte(s, end, used);
    // Malformed UTF-8 ends the output, as it does in Utf8BufferToWide; the bytes converted so far
    // stay written.
    if (c < 0) break;
    s += used;
    *dest++ = c < 0x10000 ? static_cast<char>(wideToByte_[static_cast<size_t>(c)]) : '?';
  }
  return dest;
}

int TAnsiFixedWidth::WideCharToAnsiByte(const TAnsiFixedWidth* engine, uint32_t codePoint) {
  // "?" is what the table gives for a missing character, so it cannot answer for itself.
  if (!engine || codePoint == '?') return -1;
  // "Same number" holds only where the byte really stands for that character (not so in
  // 1257, where byte 0xA8 is Ø and U+00A8 is byte 0x8D).
  if (codePoint < 256 && engine->byteToWide_[codePoint] == codePoint) return static_cast<int>(codePoint);
  // The table gives '?' for characters the code page lacks, which is why '?' was refused above.
  if (codePoint < 65536) {
    const uint8_t b = engine->wideToByte_[codePoint];
    return b == '?' ? -1 : b;
  }
  return -1;
}

bool TAnsiFixedWidth::IsRepresentableUtf8(const TAnsiFixedWidth* engine, const char* utf8) {
  // A null text counts as representable; a null engine counts as not.
  if (!utf8) return true;
  if (!engine) return false;
  const auto* s = reinterpret_cast<const uint8_t*>(utf8);
  const uint8_t* end = s + std::strlen(utf8);
  while (s < end) {
    if (*s < 0x80) {
      ++s;
      continue;
    }
    size_t used = 0;
    const int32_t c = DecodeMultiByte(s, end, used);
    // A character passes only if it is below 256 and this code page puts it at the byte with its
    // own number. A character the code page holds at some other byte, or malformed UTF-8, returns
    // false.
    if (c < 0 || c >= 256 || engine->byteToWide_[static_cast<size_t>(c)] != c) return false;
    s += used;
  }
  return true;
}

// ================================================================ TAnsiUTF8

TAnsiUTF8::TAnsiUTF8(uint32_t codePage) : TAnsiConvert(codePage) {
  if (codePage != 65001) throw ESupportException::CreateFormatted("%.Create(%)", {this, codePage});
}

char16_t* TAnsiUTF8::AnsiBufferToWideBuffer(char16_t* dest, const char* source, size_t bytes) const {
  if (!dest) return dest;
  // Returning here matters: Utf8BufferToWide would read bytes == 0 as "up to the terminating zero"
  // and convert the whole zero-terminated source.
  if (!source || bytes == 0) {
    *dest = 0;
    return dest;
  }
  return dest + Utf8BufferToWide(dest, source, bytes) / 2;
}

char* TAnsiUTF8::AnsiBufferToUtf8Buffer(char* dest, const char* source, size_t bytes) const {
  if (!dest) return dest;
  // Code-page text is already UTF-8, so the bytes are copied without validation.
  if (source && bytes) std::memcpy(dest, source, bytes);
  dest[source ? bytes : 0] = 0;
  return dest + (source ? bytes : 0);
}

void TAnsiUTF8::AnsiBufferToTextWriter(const char* source, size_t bytes, TextEscape escape, TTextWriter& writer) const {
  writer.AddText(std::string_view(source, bytes), escape);
}

std::string TAnsiUTF8::AnsiBufferToRawWide(const char* source, size_t bytes) const {
  if (!source) return {};
  // Unlike the other engines, bytes == 0 here means the source is zero-terminated.
  if (bytes == 0) bytes = std::strlen(source);
  if (bytes == 0) return {};
  std::u16string wide(bytes + 1, u'\0');
  const size_t written = Utf8BufferToWide(wide.data(), source, bytes);
  // written already counts bytes (two per unit); one more zero byte follows, as in the other
  // engines.
  std::string out(written + 1, '\0');
  std::memcpy(out.data(), wide.data(), written);
  return out;
}

std::string TAnsiUTF8::AnsiTextToUtf8(std::string_view text) const { return std::string(text); }

std::string TAnsiUTF8::AnsiBufferToUtf8Text(const char* buffer, size_t bytes) const {
  return buffer ? std::string(buffer, bytes) : std::string();
}

char* TAnsiUTF8::WideBufferToAnsiBuffer(char* dest, const char16_t* source, size_t units) const {
  if (!dest || !source) return dest;
  // Capacity 3 * units holds every character, since a surrogate pair takes 4 bytes for 2 units.
  // The terminator at dest + capacity still falls within the MaxBytesPerWideUnit() * units + 2 the
  // caller reserves.
  return dest + WideBufferToUtf8Buffer(dest, 3 * units, source, units);
}

char* TAnsiUTF8::Utf8BufferToAnsiBuffer(char* dest, const char* source, size_t bytes) const {
  if (!dest || !source) return dest;
  std::memcpy(dest, source, bytes);
  return dest + bytes;
}

std::string TAnsiUTF8::Utf8BufferToAnsiString(const char* source, size_t bytes) const {
  return source ? std::string(source, bytes) : std::string();
}

std::string TAnsiUTF8::Utf8TextToAnsi(std::string_view text) const { return std::string(text); }

// ================================================================ TAnsiUTF16

TAnsiUTF16::TAnsiUTF16(uint32_t codePage) : TAnsiConvert(codePage) {
  if (codePage != 1200) throw ESupportException::CreateFormatted("%.Create(%)", {this, codePage});
}

char16_t* TAnsiUTF16::AnsiBufferToWideBuffer(char16_t* dest, const char* source, size_t bytes) const {
  if (!dest) return dest;
  // An odd trailing byte is dropped, because only whole units are copied.
  const size_t units = source ? bytes / 2 : 0;
  // The units are taken in host byte order; the memcpy does not swap bytes.
  if (units) std::memcpy(dest, source, units * 2);
  dest[units] = 0;
  return dest + units;
}

char* TAnsiUTF16::AnsiBufferToUtf8Buffer(char* dest, const char* source, size_t bytes) const {
  if (!dest) return dest;
  const size_t units = source ? bytes / 2 : 0;
  std::u16string wide(units, u'\0');
  if (units) std::memcpy(wide.data(), source, units * 2);
  return dest + WideBufferToUtf8Buffer(dest, units * 3, wide.data(), units);
}

std::string TAnsiUTF16::AnsiBufferToRawWide(const char* source, size_t bytes) const {
  if (!source || bytes == 0) return {};
  // Clearing the low bit drops an odd trailing byte. The pushed zero and the string's terminator
  // form the zero unit.
  std::string out(source, bytes & ~size_t(1));
  out.push_back('\0');
  return out;
}

char* TAnsiUTF16::WideBufferToAnsiBuffer(char* dest, const char16_t* source, size_t units) const {
  if (!dest || !source) return dest;
  std::memcpy(dest, source, units * 2);
  return dest + units * 2;
}

char* TAnsiUTF16::Utf8BufferToAnsiBuffer(char* dest, const char* source, size_t bytes) const {
  if (!dest || !source || bytes == 0) return dest;
  std::u16string wide(bytes + 1, u'\0');
  // Utf8BufferToWide already returns a byte count, so the units are copied as raw bytes with no
  // further scaling.
  const size_t written = Utf8BufferToWide(wide.data(), source, bytes);
  std::memcpy(dest, wide.data(), written);
  return dest + written;
}

// ================================================================ free routines

std::string Utf8ToCp1254(std::string_view utf8) { return TAnsiConvert::ForCodePage(1254)->Utf8TextToAnsi(utf8); }

// Both routines go through the registry's 1254 table engine, which is built on first use.
std::string Cp1254ToUtf8(std::string_view cp1254) { return TAnsiConvert::ForCodePage(1254)->AnsiTextToUtf8(cp1254); }

// -1 means the character has no byte of its own in this engine, or the character is '?'.
int WideCharToWinAnsiByte(uint32_t codePoint) {
  return TAnsiFixedWidth::WideCharToAnsiByte(WinAnsiEngine(), codePoint);
}

bool IsWinAnsiUtf8(const char* utf8) { return TAnsiFixedWidth::IsRepresentableUtf8(WinAnsiEngine(), utf8); }

std::string Utf8ToWinAnsiText(std::string_view utf8) { return WinAnsiEngine()->Utf8TextToAnsi(utf8); }

char* WideBufferToWinAnsiBuffer(char* dest, const char16_t* source, size_t units) {
  return WinAnsiEngine()->WideBufferToAnsiBuffer(dest, source, units);
}

std::string AnsiTextToUtf8(std::string_view systemCodePageText) {
  return CurrentCodePageEngine()->AnsiTextToUtf8(systemCodePageText);
}

// Uses the system engine, 1254, rather than the locale's code page.
std::string Utf8ToAnsiText(std::string_view utf8) {
  return CurrentCodePageEngine()->Utf8BufferToAnsiString(utf8.data(), utf8.size());
}

// 0x7F (DEL) is 7-bit and counts as plain wherever it stands.
bool IsPlainAscii(std::string_view text) {
  // Checks four bytes at a time while four remain, then the tail byte by byte.
  size_t i = 0;
  for (; i + 4 <= text.size(); i += 4)
    if (Load32(text.data() + i) & 0x80808080u) return false;
  for (; i < text.size(); ++i)
    if (static_cast<uint8_t>(text[i]) & 0x80) return false;
  return true;
}

size_t Utf8BufferToWide(char16_t* dest, const char* source, size_t bytes) {
  if (!dest) return 0;
  if (!source) {
    *dest = 0;
    return 0;
  }
  // A zero length means the source is read up to its terminating zero.
  if (bytes == 0) bytes = std::strlen(source);
  const auto* s = reinterpret_cast<const uint8_t*>(source);
  const uint8_t* end = s + bytes;
  char16_t* d = dest;
  while (s < end) {
    // Four ASCII bytes at a time are widened unit by unit.
    if (end - s >= 4 && (Load32(s) & 0x80808080u) == 0) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      d[3] = s[3];
      d += 4;
      s += 4;
      continue;
    }
    if (*s < 0x80) {
      *d++ = *s++;
      continue;
    }
    size_t used = 0;
    const int32_t c = DecodeMultiByte(s, end, used);
    // Malformed input stops the loop; the terminator is still written after the units decoded so
    // far.
    if (c < 0) break;
    s += used;
    if (c <= 0xFFFF) {
      *d++ = static_cast<char16_t>(c);
    } else {
      // For example, U+1F600 gives v = 0xF600, so the high unit is 0xD800 + 0x3D = 0xD83D and the
      // low unit is 0xDC00 + 0x200 = 0xDE00.
      const uint32_t v = static_cast<uint32_t>(c) - 0x10000;
      *d++ = static_cast<char16_t>(0xD800 + (v >> 10));
      *d++ = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    }
  }
  *d = 0;
  // Returns bytes rather than units, which is why callers divide by 2.
  return static_cast<size_t>(d - dest) * 2;
}

std::string Utf8ToRawWide(std::string_view utf8, size_t* outBytes) {
  std::u16string wide(utf8.size() + 1, u'\0');
  size_t written = 0;
  if (!utf8.empty()) written = Utf8BufferToWide(wide.data(), utf8.data(), utf8.size());
  if (outBytes) *outBytes = written;
  // Two extra zero bytes form the zero unit, so even an empty input gives a two-byte string and an
  // outBytes of 0.
  std::string out(written + 2, '\0');
  std::memcpy(out.data(), wide.data(), written);
  return out;
}

size_t WideBufferToUtf8Buffer(char* dest, size_t capacity, const char16_t* source, size_t units) {
  if (!dest || !source) return 0;
  const char16_t* s = source;
  const char16_t* end = source + units;
  char* d = dest;
  char* limit = dest + capacity;
  // ASCII units take one byte, and the d < limit test in the loop condition guarantees room for
  // that byte.
  while (s < end && d < limit) {
    if (*s < 0x80) {
      *d++ = static_cast<char>(*s++);
      continue;
    }
    const char16_t* before = s;
    const uint32_t c = NextWideChar(s, end);
    // A character that does not fit whole is left unread and the loop stops, so the output never
    // ends in the middle of a sequence.
    if (Utf8Length(c) > static_cast<size_t>(limit - d)) {
      s = before;
      break;
    }
    d += EncodeUtf8(d, c);
  }
  *d = 0;
  return static_cast<size_t>(d - dest);
}

std::string WideToUtf8Text(const char16_t* source, size_t units) {
  if (!source || units == 0) return {};
  // Three bytes per unit bound the output, because a pair needs only 4 bytes for its 2 units.
  std::string out(3 * units + 1, '\0');
  out.resize(WideBufferToUtf8Buffer(out.data(), 3 * units, source, units));
  return out;
}

std::string WideToUtf8Text(std::u16string_view source) { return WideToUtf8Text(source.data(), source.size()); }

std::u16string Utf8ToWideText(std::string_view utf8) {
  if (utf8.empty()) return {};
  std::u16string out(utf8.size() + 1, u'\0');
  // The returned byte count halved gives the number of units, and the resize drops the terminator
  // and the unused tail.
  out.resize(Utf8BufferToWide(out.data(), utf8.data(), utf8.size()) / 2);
  return out;
}

int32_t NextUtf8Char(const char*& s, const char* end) {
  if (!s || s >= end) return -1;
  const auto* p = reinterpret_cast<const uint8_t*>(s);
  if (*p < 0x80) {
    ++s;
    return *p;
  }
  size_t used = 0;
  const int32_t c = DecodeMultiByte(p, reinterpret_cast<const uint8_t*>(end), used);
  // On malformed input the pointer moves one byte, so a caller can keep reading and resynchronise
  // at the next valid byte.
  s += c < 0 ? 1 : used;
  return c;
}

size_t WideCharToUtf8(char* dest, const char16_t*& source, const char16_t* end) {
  if (!dest || !source || source >= end) return 0;
  // NextWideChar consumes one unit, or two for a pair, and a lone surrogate is encoded as U+FFFD.
  return EncodeUtf8(dest, NextWideChar(source, end));
}

}  // namespace support
