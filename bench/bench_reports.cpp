// A month of 2,000 lecturers: the pay schedule, the payroll and the bank list prepared and saved
// as PDF files, the way "Göster/yaz" does it (pages recorded as metafile records, translated by
// our writer), against the same pages replayed through QPainter into Qt's QPdfWriter. Reports
// the time of all three together and per lecturer, the files' sizes and their ratio, and the
// peak memory of each way in a process of its own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "peak_memory.h"
#include "platform/metafile_painter.h"
#include "report/report_fixture.h"
#include "report/report_layouts.h"
#include "report/report_pdf.h"

namespace {

constexpr int kLecturers = 2000;
constexpr report::ReportKind kKinds[] = {report::ReportKind::Schedule, report::ReportKind::Payroll,
                                         report::ReportKind::BankList};

const report::ReportInput& Input() {
  static const report::ReportInput input = [] {
    auto rows = report_fixture::Many(kLecturers);
    // A few of the marks a real month has: zero pay, remarks.
    for (int i = 0; i < kLecturers; i += 97) {
      rows[static_cast<size_t>(i)].Set("Ucrettoplami", "0.00");
      rows[static_cast<size_t>(i)].Set("Netelegecen", "0.00");
    }
    for (int i = 5; i < kLecturers; i += 31)
      rows[static_cast<size_t>(i)].Set("Kontrol", "UYARI:Toplam ders yükü=96 çok fazla");
    return report_fixture::Input(rows);
  }();
  return input;
}

std::string Folder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "borvek-bench-reports-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  return folder;
}

long FileBytes(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  return ec ? -1 : static_cast<long>(size);
}

// Our way: prepare, then the writer translates the records. Returns the bytes written.
long OurReports(int* pages) {
  long bytes = 0;
  for (report::ReportKind kind : kKinds) {
    const report::PreparedReport prepared = report::PrepareReport(kind, Input());
    const std::string path = Folder() + "/" + report::MemberOf(kind).pdfFileName;
    std::string error;
    if (!report::SaveReportPdf(prepared, path, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    if (pages) *pages += prepared.PageCount();
    bytes += FileBytes(path);
  }
  return bytes;
}

// The peer: the same prepared pages replayed through QPainter into QPdfWriter.
long QtReports() {
  long bytes = 0;
  for (report::ReportKind kind : kKinds) {
    const report::PreparedReport prepared = report::PrepareReport(kind, Input());
    const std::string path = Folder() + "/qt-" + report::MemberOf(kind).pdfFileName;
    {
      QPdfWriter writer(QString::fromStdString(path));
      writer.setResolution(96);
      const bool a3 = report::MemberOf(kind).page.paper == report::Paper::A3;
      writer.setPageSize(QPageSize(a3 ? QPageSize::A3 : QPageSize::A4));
      writer.setPageOrientation(report::MemberOf(kind).page.orientation == report::Orientation::Landscape
                                    ? QPageLayout::Landscape
                                    : QPageLayout::Portrait);
      writer.setPageMargins(QMarginsF(0, 0, 0, 0));
      QPainter painter(&writer);
      for (size_t p = 0; p < prepared.pages.size(); ++p) {
        if (p > 0) writer.newPage();
        platform::PlayMetafile(painter, prepared.pages[p]);
      }
    }
    bytes += FileBytes(path);
  }
  return bytes;
}

long& QtBytes() {
  static long bytes = 0;
  return bytes;
}

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void PrepareOnly(benchmark::State& state) {
  int pages = 0;
  for (auto _ : state) {
    pages = 0;
    for (report::ReportKind kind : kKinds) {
      const report::PreparedReport prepared = report::PrepareReport(kind, Input());
      pages += prepared.PageCount();
      benchmark::DoNotOptimize(prepared.pages.data());
    }
  }
  state.counters["pages"] = pages;
}

void QPdfWriterPeer(benchmark::State& state) {
  double ms = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    QtBytes() = QtReports();
    ms += Milliseconds(std::chrono::steady_clock::now() - start);
  }
  state.counters["ms_total"] = ms / static_cast<double>(state.iterations());
  state.counters["ms_per_lecturer"] = state.counters["ms_total"] / kLecturers;
  state.counters["pdf_bytes"] = static_cast<double>(QtBytes());
}

void OurWriter(benchmark::State& state) {
  double ms = 0;
  long bytes = 0;
  int pages = 0;
  for (auto _ : state) {
    pages = 0;
    const auto start = std::chrono::steady_clock::now();
    bytes = OurReports(&pages);
    ms += Milliseconds(std::chrono::steady_clock::now() - start);
  }
  state.counters["ms_total"] = ms / static_cast<double>(state.iterations());
  state.counters["ms_per_lecturer"] = state.counters["ms_total"] / kLecturers;
  state.counters["pages"] = pages;
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
  if (QtBytes() > 0) state.counters["size_vs_qpdfwriter"] = static_cast<double>(bytes) / static_cast<double>(QtBytes());
}

void PeakMemory(benchmark::State& state) {
  peak_memory::MeasureBoth(state, "ours", "ours_peak_mb", "qt", "qpdfwriter_peak_mb");
}

}  // namespace

// The peer first, so that our run can state its size against the peer's.
BENCHMARK(QPdfWriterPeer)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(OurWriter)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(PrepareOnly)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  int status = 0;
  const std::string way = peak_memory::ChildWay(argc, argv);
  const bool child = way == "ours" || way == "qt";
  if (child) {
    const long bytes = way == "ours" ? OurReports(nullptr) : QtReports();
    std::printf("%ld\n", peak_memory::HighWaterKilobytes());
    status = bytes > 0 ? 0 : 1;
  } else {
    // The month's rows are made before anything is timed.
    benchmark::DoNotOptimize(Input().rows.data());
    if (!bench_support::InitializeBenchmarks(argc, argv)) return 1;
    bench_support::RunWithRatios({{"our writer / QPdfWriter, three reports", "OurWriter", "QPdfWriterPeer"}});
  }
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
  return status;
}
