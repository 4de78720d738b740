// Feeds arbitrary bytes to the UTF-8, UTF-16 and code-page decoders and checks what must hold
// for any input: no read or write outside the buffers, valid UTF-8 survives a trip through
// UTF-16 unchanged, and every byte of a single-byte code page comes back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/codepage.h"
#include "support/text.h"

using namespace support;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const std::string input(text, size);

  // UTF-8 -> UTF-16 -> UTF-8 gives back the well-formed prefix of the input.
  std::vector<char16_t> wide(size + 1);
  const size_t bytes = size ? Utf8BufferToWide(wide.data(), text, size) : 0;
  if (bytes % 2 != 0 || bytes / 2 > size) abort();
  std::string back(3 * (bytes / 2) + 1, '\0');
  back.resize(WideBufferToUtf8Buffer(back.data(), 3 * (bytes / 2), wide.data(), bytes / 2));
  if (input.compare(0, back.size(), back) != 0) abort();

  // The same bytes read as UTF-16 units: lone surrogates and all.
  std::vector<char16_t> units(size / 2);
  if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);
  const std::string utf8 = WideToUtf8Text(units.data(), units.size());
  const std::u16string again = Utf8ToWideText(utf8);
  if (WideToUtf8Text(again) != utf8) abort();

  const std::string terminated = input.substr(0, input.find('\0'));
  for (uint32_t cp = 1250; cp <= 1258; ++cp) {
    TAnsiConvert* engine = TAnsiConvert::ForCodePage(cp);
    if (engine->Utf8TextToAnsi(engine->AnsiTextToUtf8(input)) != input) abort();
    const std::string ansi = engine->Utf8TextToAnsi(input);
    if (ansi.size() > size) abort();
    TAnsiFixedWidth::IsRepresentableUtf8(static_cast<TAnsiFixedWidth*>(engine), terminated.c_str());
    TAnsiConvert::WideBufferToAnsiText(engine, units.data(), units.size());
  }
  // The system's converters, on an ASCII code page and on a shifting EBCDIC one: whatever they
  // produce must fit the buffers sized for it.
  for (uint32_t cp : {866u, 930u}) {
    TAnsiConvert* general = TAnsiConvert::ForCodePage(cp);
    general->AnsiTextToUtf8(input);
    general->AnsiBufferToRawWide(input.data(), input.size());
    general->Utf8TextToAnsi(input);
    TAnsiConvert::WideBufferToAnsiText(general, units.data(), units.size());
  }
  Utf8Engine()->Utf8TextToAnsi(input);
  TAnsiConvert::ForCodePage(1200)->AnsiTextToUtf8(input);
  TAnsiConvert::ForCodePage(1200)->Utf8TextToAnsi(input);
  IsPlainAscii(input);

  // The readers that take text back into numbers and dates.
  int position = 0;
  ParseFloatText(terminated.c_str(), position);
  if (size > 0) {  // a length of 0 would mean "up to the terminator", which raw input lacks
    IsoTextToDateTime(text, size);
    IsoTextToPackedDateTime(text, size);
  }
  IsoTextToDateTime(terminated.c_str());
  CompareUtf8NoCase(terminated.c_str(), "ÉCOLE");
  FindTextFrom("ab", input, static_cast<int>(size % 7) - 2);
  return 0;
}
