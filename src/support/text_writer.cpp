/*
 * Formats numbers, currency, dates, GUIDs and escaped strings as text and collects them in a
 * pending buffer that is written to a stream in chunks. Every writer goes through Append, which
 * buffers a piece that fits and otherwise flushes first. A piece larger than the whole buffer goes
 * straight to the stream. Text() flushes and returns the bytes only when the writer created and
 * owns its string stream.
 */
#include "support/text_writer.h"

#include <cmath>

#include "support/codepage.h"

namespace support {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
// Once more than kGrowAfter bytes have been flushed, a buffer smaller than kSmallBufferLimit is
// raised to kLargeBuffer.
constexpr size_t kLargeBuffer = 65536;
constexpr size_t kSmallBufferLimit = 49152;
constexpr uint64_t kGrowAfter = 262144;

// "1.5000" -> "1.5", "2.0000" -> "2".
std::string CurrencyText(Currency value) {
  char buffer[32];
  char* end = buffer + sizeof buffer;
  const char* begin = WriteCurrencyBackwards(value.tenThousandths, end);
  std::string text(begin, static_cast<size_t>(end - begin));
  // Zero comes back as "0" with no dot and is kept as it is; -20000 gives "-2.0000", which is
  // trimmed to "-2".
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

}  // namespace

void AppendJsonEscaped(std::string& out, std::string_view text) {
  // run marks the start of the bytes not yet copied, so plain stretches go out in one append;
  // bytes from 0x80 up pass unchanged.
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case 0x08: out += "\\b"; break;
      case 0x09: out += "\\t"; break;
      case 0x0A: out += "\\n"; break;
      case 0x0C: out += "\\f"; break;
      case 0x0D: out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        out += "\\u00";
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 15];
    }
  }
  out.append(text.data() + run, text.size() - run);
}

TTextWriter::TTextWriter(TStream* stream, size_t bufferSize, bool ownsStream)
    : stream_(stream), ownsStream_(ownsStream), bufferSize_(bufferSize < 256 ? 256 : bufferSize) {
  if (stream_) initialPosition_ = stream_->GetPosition();
  pending_.reserve(bufferSize_);
}

// The writer owns this string stream, which is the only one Text() reads back.
TTextWriter::TTextWriter(size_t bufferSize) : TTextWriter(new TRawByteStringStream(), bufferSize, true) {}

TTextWriter::~TTextWriter() {
  if (ownsStream_) delete stream_;
}

void TTextWriter::FlushToStream() {
  // flushed_ counts the bytes even when there is no stream.
  if (!pending_.empty() && stream_) stream_->WriteBuffer(pending_.data(), static_cast<int64_t>(pending_.size()));
  flushed_ += pending_.size();
  pending_.clear();
  // finalFlush_ is never reset, so the buffer stops growing after FlushFinal. For example, a
  // 4096-byte buffer becomes 65536 once 262145 bytes have been flushed.
  if (!finalFlush_ && bufferSize_ < kSmallBufferLimit && flushed_ > kGrowAfter) {
    bufferSize_ = kLargeBuffer;
    pending_.reserve(bufferSize_);
  }
}

void TTextWriter::FlushFinal() {
  finalFlush_ = true;
  FlushToStream();
}

std::string TTextWriter::Text() {
  FlushFinal();
  auto* strings = ownsStream_ ? dynamic_cast<TRawByteStringStream*>(stream_) : nullptr;
  return strings ? strings->DataString() : std::string();
}

void TTextWriter::Append(const char* data, size_t size) {
  // With a 256-byte buffer holding 200 bytes, a 100-byte piece flushes the 200 and is then
  // buffered, while a 300-byte piece flushes and goes straight to the stream.
  if (pending_.size() + size > bufferSize_) {
    FlushToStream();
    if (size > bufferSize_) {
      // Too large for the buffer: straight through.
      if (stream_) stream_->WriteBuffer(data, static_cast<int64_t>(size));
      flushed_ += size;
      return;
    }
  }
  pending_.append(data, size);
}

void TTextWriter::Add(char c) { Append(&c, 1); }

void TTextWriter::Add(char a, char b) {
  const char two[2] = {a, b};
  Append(two, 2);
}

void TTextWriter::AddCR(int indentation) {
  Add('\r', '\n');
  for (int i = 0; i < indentation; ++i) Add('\t');
}

void TTextWriter::AddText(std::string_view text, TextEscape escape) {
  switch (escape) {
    case TextEscape::None: Append(text.data(), text.size()); return;
    case TextEscape::Json: {
      std::string out;
      out.reserve(text.size() + 8);
      AppendJsonEscaped(out, text);
      Append(out.data(), out.size());
      return;
    }
    case TextEscape::ControlSpace: {
      std::string out(text);
      // Control bytes become spaces, and every other byte is kept.
      for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
      Append(out.data(), out.size());
      return;
    }
  }
}

void TTextWriter::AddJSONString(std::string_view text) {
  Add('"');
  AddText(text, TextEscape::Json);
  Add('"');
}

void TTextWriter::AddAnsiText(const TAnsiConvert& engine, std::string_view bytes, TextEscape escape) {
  // The engine converts the bytes and writes them back into this writer.
  engine.AnsiBufferToTextWriter(bytes.data(), bytes.size(), escape, *this);
}

void TTextWriter::AddWide(std::u16string_view text, TextEscape escape) {
  std::string out;
  out.reserve(text.size());
  const char16_t* p = text.data();
  const char16_t* end = p + text.size();
  while (p < end) {
    const char16_t c = *p;
    // Control units are escaped for Json and turned into a space in any other mode, None included,
    // unlike AddText.
    if (c < 0x20) {
      ++p;
      if (escape == TextEscape::Json)
        AppendJsonEscaped(out, std::string_view(reinterpret_cast<const char*>(&c), 1));
      else
        out += ' ';
      continue;
    }
    char bytes[4];
    // The loop relies on WideCharToUtf8 moving p past the units it decodes.
    const size_t n = WideCharToUtf8(bytes, p, end);
    if (escape == TextEscape::Json)
      AppendJsonEscaped(out, std::string_view(bytes, n));
    else
      out.append(bytes, n);
  }
  Append(out.data(), out.size());
}

// Both 32-bit forms go through the 64-bit writers.
void TTextWriter::AddInt32(int32_t value) { AddInt64(value); }
void TTextWriter::AddUInt32(uint32_t value) { AddUInt64(value); }

void TTextWriter::AddInt64(int64_t value) {
  char buffer[24];
  char* end = buffer + sizeof buffer;
  const char* begin = WriteInt64Backwards(value, end);
  Append(begin, static_cast<size_t>(end - begin));
}

void TTextWriter::AddUInt64(uint64_t value) {
  char buffer[24];
  char* end = buffer + sizeof buffer;
  const char* begin = WriteUInt64Backwards(value, end);
  Append(begin, static_cast<size_t>(end - begin));
}

void TTextWriter::AddCurrency(Currency value) {
  const std::string text = CurrencyText(value);
  Append(text.data(), text.size());
}

void TTextWriter::AddFloat(double value, int significantDigits) {
  if (!std::isfinite(value)) {
    Append("null", 4);
    return;
  }
  // This also catches -0, which is written as 0.
  if (value == 0) {
    Add('0');
    return;
  }
  const std::string text = FloatToUtf8(value, significantDigits);
  Append(text.data(), text.size());
}

void TTextWriter::AddDouble(double value) { AddFloat(value, 15); }
void TTextWriter::AddSingle(float value) { AddFloat(value, 8); }

void TTextWriter::AddDateTime(double dateTime, char quote) {
  if (quote) Add(quote);
  if (std::isfinite(dateTime)) {
    const double day = std::floor(dateTime);  // as the text's date is the day below
    const bool hasTime = dateTime != day;
    std::string text = DateTimeToIsoText(true, 'T', dateTime);
    // A date outside years 0-9999 gives the empty text, so only the quotes are written. 0.5 gives
    // "1899-12-30T12:00:00", cut at the 'T' to "T12:00:00", and 2.0 keeps only "1900-01-01". A
    // time of milliseconds alone still counts as a time and gives T00:00:00.
    if (!text.empty()) {
      // "yyyy-mm-ddThh:mm:ss": keep the parts that are not 0.
      if (day == 0 && hasTime)
        text = text.substr(10);
      else if (!hasTime)
        text.resize(10);
      Append(text.data(), text.size());
    }
  }
  if (quote) Add(quote);
}

void TTextWriter::AddGuid(const TGuid& guid) {
  const std::string text = GuidToText(guid);
  Append(text.data(), text.size());
}

void TTextWriter::AddBinaryJSON(std::string_view bytes) {
  Add('"');
  // The string holds JsonBinaryMagic followed by the Base64 of the bytes.
  Append(JsonBinaryMagic.data(), JsonBinaryMagic.size());
  const std::string text = Base64Encode(bytes);
  Append(text.data(), text.size());
  Add('"');
}

void TTextWriter::CancelLastChar(char c) {
  // Only the pending buffer is checked, so a character that has already been flushed stays
  // written.
  if (!pending_.empty() && pending_.back() == c) pending_.pop_back();
}

}  // namespace support
