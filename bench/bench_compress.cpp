// CompressToStream (64 KB buffer into a growing heap stream) against one plain zlib compress2
// call, on the same 10 MB of payroll-report text and at the same level the PDF writer uses.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/deflate.h"
#include "support/streams.h"
#include "support/text.h"
#include "bench_support.h"

namespace {

constexpr int kLevel = 7;

// Lines as the pay schedule and the payroll print them, in PDF page-content form.
const std::string& ReportText() {
  // Built once, on the first call, and shared by both benchmarks, so neither one pays for making
  // the text and both compress the same bytes.
  static const std::string text = [] {
    const char* names[] = {"AHMET YILMAZ", "AYŞE KAYA",    "MEHMET DEMİR",  "FATMA ÇELİK",   "MUSTAFA ŞAHİN",
                           "EMİNE YILDIZ", "ALİ YILDIRIM", "HATİCE ÖZTÜRK", "HÜSEYİN AYDIN", "ZEYNEP ÖZDEMİR"};
    const char* titles[] = {"Prof.Dr.", "Doç.Dr.", "Dr.Öğr.Üy.", "Öğr.Gör.", "Arş.Gör."};
    std::string out;
    out.reserve(10u << 20);
    uint32_t seed = 20151;
    // A linear congruential generator with a fixed seed, so the text is the same on every run; the
    // shift drops the low bits.
    auto next = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return seed >> 8;
    };
    int line = 0;
    while (out.size() < (10u << 20)) {
      const int64_t gross = static_cast<int64_t>(next() % 2000000) * 100;
      // Integer arithmetic truncates, so a gross of 123400 gives a tax of 18510 and a stamp of
      // 936.
      const int64_t tax = gross * 15 / 100, stamp = gross * 759 / 100000;
      out += "BT /F1 8 Tf 28.35 " + support::Int32ToUtf8(800 - line % 50 * 15) + " Td (";
      out += support::Int32ToUtf8(10000 + static_cast<int32_t>(next() % 90000)) + " ";
      out += titles[next() % 5];
      out += " ";
      out += names[next() % 10];
      out += ") Tj 180 0 Td (" + support::CurrencyToUtf8({gross}) + ") Tj 60 0 Td (" + support::CurrencyToUtf8({tax}) +
             ") Tj 60 0 Td (" + support::CurrencyToUtf8({stamp}) + ") Tj 60 0 Td (" +
             support::CurrencyToUtf8({gross - tax - stamp}) + ") Tj ET\n";
      // A rule follows each 50th line, like the foot of a page.
      if (++line % 50 == 0) out += "0.5 w 28.35 40 m 566.9 40 l S\n";
    }
    // The last line overshoots the limit, so the text is cut to exactly 10,485,760 bytes.
    out.resize(10u << 20);
    return out;
  }();
  return text;
}

// The compressed size comes from the last iteration, the ratio divides the input by it, and the
// bytes processed give a throughput over all iterations.
void SetCounters(benchmark::State& state, uint64_t compressed) {
  const auto input = static_cast<double>(ReportText().size());
  state.counters["input_bytes"] = input;
  state.counters["compressed_bytes"] = static_cast<double>(compressed);
  state.counters["ratio"] = input / static_cast<double>(compressed);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input));
}

void BM_CompressToStream(benchmark::State& state) {
  const std::string& text = ReportText();
  uint64_t compressed = 0;
  for (auto _ : state) {
    // A fresh stream on each iteration, so its growth from empty is part of the timing.
    support::THeapMemoryStream stream;
    compressed = support::CompressToStream(text.data(), static_cast<uint32_t>(text.size()), stream, kLevel, true);
    benchmark::DoNotOptimize(stream.Memory());
  }
  SetCounters(state, compressed);
}

void BM_ZlibCompress2(benchmark::State& state) {
  const std::string& text = ReportText();
  // Sized once, outside the loop, to zlib's worst case, so compress2 never runs out of room and no
  // allocation is timed.
  std::vector<Bytef> out(compressBound(static_cast<uLong>(text.size())));
  uint64_t compressed = 0;
  for (auto _ : state) {
    // Reset on each pass, because compress2 reads the buffer's capacity from size and overwrites
    // it with the compressed length.
    uLongf size = static_cast<uLongf>(out.size());
    if (compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
                  kLevel) != Z_OK)
      state.SkipWithError("compress2 failed");
    compressed = size;
    benchmark::DoNotOptimize(out.data());
  }
  SetCounters(state, compressed);
}

}  // namespace

BENCHMARK(BM_CompressToStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCompress2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return bench_support::RunBenchmarks(
      argc, argv, nullptr, {{"CompressToStream / zlib compress2", "BM_CompressToStream", "BM_ZlibCompress2"}});
}
