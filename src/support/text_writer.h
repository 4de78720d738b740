// A buffered UTF-8 text writer with JSON escaping, in front of any stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/binary_text.h"
#include "support/streams.h"
#include "support/text.h"

namespace support {

class TAnsiConvert;

// How text goes into the writer.
enum class TextEscape {
  None,          // bytes as they are
  Json,          // JSON string escaping (without the quotes)
  ControlSpace,  // control characters become spaces
};

// What begins a JSON string that carries binary data as Base64 (U+FFF0 in UTF-8).
inline constexpr std::string_view JsonBinaryMagic = "\xEF\xBF\xB0";

// Appends the JSON-escaped form of text: 0x08, 0x09, 0x0A, 0x0C, 0x0D as \b \t \n \f \r, the
// double quote and the backslash with a backslash before them, other bytes below 0x20 as
// \u00XX; every other byte as it is.
void AppendJsonEscaped(std::string& out, std::string_view text);

class TTextWriter {
 public:
  // Writes into stream (owned when ownsStream). Buffers below 256 bytes are raised to 256.
  TTextWriter(TStream* stream, size_t bufferSize = 8192, bool ownsStream = false);
  // Writes into an owned byte-string stream; Text() hands out everything written.
  explicit TTextWriter(size_t bufferSize = 8192);
  TTextWriter(const TTextWriter&) = delete;
  TTextWriter& operator=(const TTextWriter&) = delete;
  virtual ~TTextWriter();

  virtual const char* ClassName() const { return "TTextWriter"; }

  // Writes the buffered bytes to the stream. Once more than 256 KB went through a small
  // buffer (below 48 KB), the buffer grows to 64 KB, unless this was the final flush.
  virtual void FlushToStream();
  void FlushFinal();
  // Everything written, for the writer made without a stream (empty otherwise).
  std::string Text();
  // Bytes written so far, flushed or not.
  uint64_t TextLength() const { return flushed_ + pending_.size(); }
  size_t BufferSize() const { return bufferSize_; }

  void Add(char c);
  void Add(char a, char b);
  // CR LF, then one tab per indentation level.
  void AddCR(int indentation = 0);
  void AddText(std::string_view text, TextEscape escape = TextEscape::None);
  void AddJSONEscape(std::string_view text) { AddText(text, TextEscape::Json); }
  // A JSON string: quotes around the escaped text.
  void AddJSONString(std::string_view text);
  // Code-page bytes, converted to UTF-8 by the engine.
  void AddAnsiText(const TAnsiConvert& engine, std::string_view bytes, TextEscape escape);
  // UTF-16 text, one character at a time; control characters become spaces, unless escape
  // is Json (then they are escaped). A lone surrogate becomes U+FFFD.
  void AddWide(std::u16string_view text, TextEscape escape = TextEscape::ControlSpace);
  void AddInt32(int32_t value);
  void AddUInt32(uint32_t value);
  void AddInt64(int64_t value);
  void AddUInt64(uint64_t value);
  // Trailing decimal zeros removed: 1.5000 as 1.5, 2.0000 as 2.
  void AddCurrency(Currency value);
  // 15 significant digits ("0" for zero); a value that is not finite is written null, as no
  // JSON reader takes NAN or INF.
  void AddDouble(double value);
  // 8 significant digits.
  void AddSingle(float value);
  // ISO-8601: the date when the day number is not 0, "T" and the time when the time of day
  // is not 0; between quote characters when quote is not 0.
  void AddDateTime(double dateTime, char quote = 0);
  void AddGuid(const TGuid& guid);
  // Binary data as a JSON string: EF BF B0, then its Base64 text.
  void AddBinaryJSON(std::string_view bytes);
  // Drops the last byte written when it is c (the comma after the last item of a list).
  void CancelLastChar(char c);

 protected:
  void Append(const char* data, size_t size);
  void AddFloat(double value, int significantDigits);

 private:
  TStream* stream_;
  bool ownsStream_;
  int64_t initialPosition_ = 0;
  uint64_t flushed_ = 0;
  size_t bufferSize_;
  std::string pending_;
  bool finalFlush_ = false;
};

}  // namespace support
