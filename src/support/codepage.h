// Code-page converter engines and the UTF-8 / UTF-16 routines.
//
// Text inside the program is UTF-8. Files that the bank, the tax office and the clerk read are
// Windows-1254; use Utf8ToCp1254 / Cp1254ToUtf8 for them (line ends are the caller's business).
//
// Buffer conversions take a destination, a source and a source length (bytes for code-page and
// UTF-8 sources, UTF-16 units for UTF-16 sources) and return the pointer just past the last unit
// written; the caller sizes the destination (see each engine's bound below). Text conversions
// size their own buffers and return a new string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace support {

class TTextWriter;
enum class TextEscape;

// The program serves Turkish offices: the "system" code page is always Windows-1254, whatever
// the locale says (a UTF-8 locale must not route Turkish text through the UTF-8 engine).
inline constexpr uint32_t SystemCodePage = 1254;

// Windows-1254 text for the files others read, and back. Characters 1254 lacks become "?".
std::string Utf8ToCp1254(std::string_view utf8);
std::string Cp1254ToUtf8(std::string_view cp1254);

// One engine per code page. The general engine uses the C library's iconv for code pages other
// than 1250-1258, 1200 and 65001.
class TAnsiConvert {
 public:
  explicit TAnsiConvert(uint32_t codePage);
  TAnsiConvert(const TAnsiConvert&) = delete;
  TAnsiConvert& operator=(const TAnsiConvert&) = delete;
  virtual ~TAnsiConvert() = default;

  virtual const char* ClassName() const { return "TAnsiConvert"; }

  // Appends the code-page bytes to the writer as UTF-8, escaped as asked.
  virtual void AnsiBufferToTextWriter(const char* source, size_t bytes, TextEscape escape, TTextWriter& writer) const;

  // Writes a zero unit after the output. dest must hold bytes + 1 units.
  virtual char16_t* AnsiBufferToWideBuffer(char16_t* dest, const char* source, size_t bytes) const;
  // Writes a zero byte after the output. dest must hold 3 * bytes + 1 bytes.
  virtual char* AnsiBufferToUtf8Buffer(char* dest, const char* source, size_t bytes) const;
  // UTF-16LE bytes plus one extra zero byte (with the string's own terminator: a zero unit).
  virtual std::string AnsiBufferToRawWide(const char* source, size_t bytes) const;
  virtual std::string AnsiTextToUtf8(std::string_view text) const;
  virtual std::string AnsiBufferToUtf8Text(const char* buffer, size_t bytes) const;
  // No terminator. dest must hold MaxBytesPerWideUnit() * units + 2 bytes.
  virtual char* WideBufferToAnsiBuffer(char* dest, const char16_t* source, size_t units) const;
  // No terminator. dest must hold MaxBytesPerWideUnit() * bytes + 2 bytes.
  virtual char* Utf8BufferToAnsiBuffer(char* dest, const char* source, size_t bytes) const;
  virtual std::string Utf8BufferToAnsiString(const char* source, size_t bytes) const;
  virtual std::string Utf8TextToAnsi(std::string_view text) const;

  // The engine of a code page; 0 means the system code page. Engines live until shutdown.
  static TAnsiConvert* ForCodePage(uint32_t codePage);
  static std::string Utf8BufferToAnsiText(const TAnsiConvert* engine, const char* source, size_t bytes);
  static std::string WideBufferToAnsiText(const TAnsiConvert* engine, const char16_t* source, size_t units);

  uint32_t CodePage() const { return codePage_; }
  uint8_t CharShift() const { return charShift_; }
  // Most code-page bytes one UTF-16 unit can need with this engine.
  virtual size_t MaxBytesPerWideUnit() const { return 4; }

 protected:
  uint32_t codePage_;
  uint8_t charShift_ = 1;
  // Bytes 0x01-0x7F are ASCII here, so they may be copied without asking the system (not so
  // in the EBCDIC code pages, where "a" is 0x81).
  bool keepsAscii_ = true;
};

// Table-driven engine for the single-byte Windows code pages 1250-1258.
class TAnsiFixedWidth : public TAnsiConvert {
 public:
  explicit TAnsiFixedWidth(uint32_t codePage);
  // Builds the engine from the 128 characters of bytes 0x80-0xFF (FixedWidthHighTable's form).
  TAnsiFixedWidth(uint32_t codePage, const char16_t* highTable);
  const char* ClassName() const override { return "TAnsiFixedWidth"; }

  void AnsiBufferToTextWriter(const char* source, size_t bytes, TextEscape escape, TTextWriter& writer) const override;

  char16_t* AnsiBufferToWideBuffer(char16_t* dest, const char* source, size_t bytes) const override;
  char* AnsiBufferToUtf8Buffer(char* dest, const char* source, size_t bytes) const override;
  std::string AnsiBufferToRawWide(const char* source, size_t bytes) const override;
  char* WideBufferToAnsiBuffer(char* dest, const char16_t* source, size_t units) const override;
  char* Utf8BufferToAnsiBuffer(char* dest, const char* source, size_t bytes) const override;
  size_t MaxBytesPerWideUnit() const override { return 1; }

  // The byte of a code point, or -1 when the code page has none ("?" itself gives -1).
  static int WideCharToAnsiByte(const TAnsiFixedWidth* engine, uint32_t codePoint);
  // True when every character of the zero-terminated UTF-8 text keeps its own number here.
  static bool IsRepresentableUtf8(const TAnsiFixedWidth* engine, const char* utf8);

  const std::vector<char16_t>& ByteToWide() const { return byteToWide_; }
  const std::vector<uint8_t>& WideToByte() const { return wideToByte_; }

 private:
  std::vector<char16_t> byteToWide_;  // 256 entries
  std::vector<uint8_t> wideToByte_;   // 65536 entries, "?" where the code page has none
};

class TAnsiUTF8 : public TAnsiConvert {
 public:
  explicit TAnsiUTF8(uint32_t codePage);
  const char* ClassName() const override { return "TAnsiUTF8"; }

  void AnsiBufferToTextWriter(const char* source, size_t bytes, TextEscape escape, TTextWriter& writer) const override;

  char16_t* AnsiBufferToWideBuffer(char16_t* dest, const char* source, size_t bytes) const override;
  char* AnsiBufferToUtf8Buffer(char* dest, const char* source, size_t bytes) const override;
  std::string AnsiBufferToRawWide(const char* source, size_t bytes) const override;
  std::string AnsiTextToUtf8(std::string_view text) const override;
  std::string AnsiBufferToUtf8Text(const char* buffer, size_t bytes) const override;
  char* WideBufferToAnsiBuffer(char* dest, const char16_t* source, size_t units) const override;
  char* Utf8BufferToAnsiBuffer(char* dest, const char* source, size_t bytes) const override;
  std::string Utf8BufferToAnsiString(const char* source, size_t bytes) const override;
  std::string Utf8TextToAnsi(std::string_view text) const override;
  size_t MaxBytesPerWideUnit() const override { return 3; }
};

// "Code-page text" is UTF-16LE bytes.
class TAnsiUTF16 : public TAnsiConvert {
 public:
  explicit TAnsiUTF16(uint32_t codePage);
  const char* ClassName() const override { return "TAnsiUTF16"; }

  char16_t* AnsiBufferToWideBuffer(char16_t* dest, const char* source, size_t bytes) const override;
  char* AnsiBufferToUtf8Buffer(char* dest, const char* source, size_t bytes) const override;
  std::string AnsiBufferToRawWide(const char* source, size_t bytes) const override;
  char* WideBufferToAnsiBuffer(char* dest, const char16_t* source, size_t units) const override;
  char* Utf8BufferToAnsiBuffer(char* dest, const char* source, size_t bytes) const override;
  size_t MaxBytesPerWideUnit() const override { return 2; }
};

// The three engines in constant use (created on first use, owned by the registry).
TAnsiConvert* CurrentCodePageEngine();
TAnsiFixedWidth* WinAnsiEngine();
TAnsiConvert* Utf8Engine();

bool IsFixedWidthCodePage(uint32_t codePage);

// The Unicode characters of bytes 0x80-0xFF of a single-byte code page 1250-1258; nullptr else.
const char16_t* FixedWidthHighTable(uint32_t codePage);

int WideCharToWinAnsiByte(uint32_t codePoint);
bool IsWinAnsiUtf8(const char* utf8);
std::string Utf8ToWinAnsiText(std::string_view utf8);
char* WideBufferToWinAnsiBuffer(char* dest, const char16_t* source, size_t units);
std::string AnsiTextToUtf8(std::string_view systemCodePageText);
std::string Utf8ToAnsiText(std::string_view utf8);
bool IsPlainAscii(std::string_view text);

// UTF-8 to UTF-16. bytes == 0 means up to the terminating zero. dest must hold bytes + 1 units.
// Malformed input (a stray continuation byte, a cut sequence, an overlong form, a surrogate or a
// value above U+10FFFF) ends the output. Always writes a zero unit; returns the BYTES written
// before it (2 per unit).
size_t Utf8BufferToWide(char16_t* dest, const char* source, size_t bytes);
// UTF-16LE bytes of the converted units and a zero unit; outBytes receives Utf8BufferToWide's count.
std::string Utf8ToRawWide(std::string_view utf8, size_t* outBytes = nullptr);
// UTF-16 to UTF-8, at most capacity bytes (whole characters only); writes a zero byte after the
// output, so dest must hold capacity + 1 bytes. A lone surrogate becomes U+FFFD.
size_t WideBufferToUtf8Buffer(char* dest, size_t capacity, const char16_t* source, size_t units);
std::string WideToUtf8Text(const char16_t* source, size_t units);
std::string WideToUtf8Text(std::u16string_view source);
std::u16string Utf8ToWideText(std::string_view utf8);
// Decodes the character at s and moves s past it; -1 (moving one byte) when the bytes there are
// not well-formed UTF-8. Never reads at or past end.
int32_t NextUtf8Char(const char*& s, const char* end);
// One character: consumes one unit or a surrogate pair (never reading at or past end), writes 1-4 bytes.
size_t WideCharToUtf8(char* dest, const char16_t*& source, const char16_t* end);
// One code point as UTF-8 at dest (room for 4 bytes); returns the bytes written.
size_t EncodeUtf8(char* dest, uint32_t codePoint);

}  // namespace support
