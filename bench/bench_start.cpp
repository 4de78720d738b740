// The program's start, from exec to the first paint of its main window,
// offscreen (on a 1920x1080 screen, so no resolution tip comes first), with
// homes of 0, 2,000 and 20,000 lecturers in the working file: warm, with
// everything in the page cache, and cold, with the program, every file it
// mapped on a warm start and the whole home dropped from the page cache
// first. The moment of the first paint is noted inside the program by a small
// library preloaded into it (first_paint_probe). The peer, started the same
// way in the same run, is a bare Qt window of the main window's size. The
// start should not grow with the faculty: 20,000 lecturers at most twice the
// time of none.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "core/files/program_home.h"
#include "core/base/record.h"
#include "core/base/schema.h"
#include "store/table.h"
#include "../tests/core/hesapla_fixture.h"
#include "bench_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = bench_support::FreshFolder("start");
  return folder;
}

// The offscreen screen the starts are shown on.
std::string Platform() {
  static const std::string platform = [] {
    const fs::path config = Folder() / "offscreen.json";
    std::ofstream(config) << R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                          << R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    return "offscreen:configfile=" + config.string();
  }();
  return platform;
}

struct Start {
  bool ok = false;
  double ms = 0;
  std::string window;               // object name of the window painted first
  std::vector<std::string> mapped;  // every file the process had mapped by then
  std::string failure;
};

std::int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Starts the program with its data under dataHome and waits for the report
// of its first paint and for its end.
Start StartOnce(const std::string& program, const std::string& dataHome) {
  Start start;
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) {
    start.failure = "pipe";
    return start;
  }
  // The child keeps the writing end under its own number.
  const int childFd = ::fcntl(pipe[1], F_DUPFD, 10);
  ::close(pipe[1]);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name == "QT_QPA_PLATFORM" || name == "XDG_DATA_HOME" || name == "BORVEK2000_HOME" || name == "LD_PRELOAD" ||
        name == "BORVEK_FIRST_PAINT_FD") {
      continue;
    }
    env.push_back(entry);
  }
  env.push_back("QT_QPA_PLATFORM=" + Platform());
  env.push_back("XDG_DATA_HOME=" + dataHome);
  env.push_back(std::string("LD_PRELOAD=") + BORVEK_FIRST_PAINT_PROBE);
  env.push_back("BORVEK_FIRST_PAINT_FD=" + std::to_string(childFd));
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string programCopy = program;
  char* argv[] = {programCopy.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const std::int64_t begun = MonotonicNs();
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(childFd);
  if (spawned != 0) {
    ::close(pipe[0]);
    start.failure = "cannot start " + program;
    return start;
  }
  std::string report;
  char buffer[65536];
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::istringstream lines(report);
  std::string first;
  std::getline(lines, first);
  std::int64_t painted = 0;
  const auto blank = first.find(' ');
  if (blank == std::string::npos || std::from_chars(first.data(), first.data() + blank, painted).ec != std::errc()) {
    start.failure = "no first paint reported";
    return start;
  }
  start.window = first.substr(blank + 1);
  for (std::string line; std::getline(lines, line);) start.mapped.push_back(line);
  start.ms = static_cast<double>(painted - begun) / 1e6;
  start.ok = true;
  return start;
}

// Drops a file from the page cache (a file mapped by another process keeps
// the pages that process uses).
void Evict(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

void EvictTree(const fs::path& root) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) Evict(it->path().string());
  }
}

// A data home whose program home holds a working file of this many
// lecturers, made once: the program prepares its home on its first start,
// and the lecturers are then added to the working file it opens.
const fs::path& DataHome(int lecturers) {
  static std::map<int, fs::path> made;
  if (auto it = made.find(lecturers); it != made.end()) return it->second;
  const fs::path data = Folder() / ("data-" + std::to_string(lecturers));
  fs::create_directories(data);
  StartOnce(BORVEK_PROGRAM, data.string());
  const std::string workFolder = core::WorkFolderOf((data / "borvek2000").string());
  const core::StartupPointer pointer = core::ReadStartupPointer(workFolder);
  store::Table loads;
  loads.SetConnectionString(store::BuildConnectionString(pointer.Yol, pointer.Veritabani));
  loads.SetTableName(core::IlkyuklerTableDef().name);
  loads.Open();
  {
    store::Transaction transaction(*loads.GetDatabase());
    for (int i = 0; i < lecturers; ++i) {
      loads.Append();
      bench_support::SyntheticLecturer(i).WriteTo(loads);
      loads.Post();
    }
    transaction.Commit();
  }
  loads.Close();
  // The month of the computation's tests, its holidays and exam weeks given,
  // so that the start shows no message about them.
  store::Table master;
  master.SetConnectionString(store::BuildConnectionString(pointer.Yol, pointer.Veritabani));
  master.SetTableName(core::AnaveriTableDef().name);
  master.Open();
  master.Edit();
  const core::Record month = hesapla_fixture::Master();
  month.WriteTo(master);
  for (const auto& field : core::AnaveriTableDef().fields) {
    if (field.name.rfind("Tatiller", 0) == 0 && !month.Has(field.name)) master.SetText(field.name, "00.00.0000");
  }
  master.Post();
  master.Close();
  return made.emplace(lecturers, data).first->second;
}

// The files a warm start of the program maps, learnt once.
const std::set<std::string>& MappedFiles(const std::string& program, const std::string& dataHome) {
  static std::map<std::string, std::set<std::string>> learnt;
  auto& files = learnt[program];
  if (files.empty()) {
    const Start warm = StartOnce(program, dataHome);
    for (const std::string& file : warm.mapped) {
      if (file.find("first_paint_probe") == std::string::npos) files.insert(file);
    }
    files.insert(program);
  }
  return files;
}

void Measure(benchmark::State& state, const std::string& program, const std::string& dataHome,
             const std::string& window) {
  const bool cold = state.range(1) != 0;
  const std::set<std::string>& mapped = MappedFiles(program, dataHome);
  StartOnce(program, dataHome);  // a warm start first: the page cache holds what it read
  for (auto _ : state) {
    if (cold) {
      for (const std::string& file : mapped) Evict(file);
      EvictTree(dataHome);
    }
    const Start start = StartOnce(program, dataHome);
    if (!start.ok) {
      state.SkipWithError(start.failure.c_str());
      return;
    }
    if (start.window != window) {
      const std::string what = "painted first: " + start.window;
      state.SkipWithError(what.c_str());
      return;
    }
    state.SetIterationTime(start.ms / 1000);
  }
  state.counters["cold"] = cold ? 1 : 0;
}

void BM_Start(benchmark::State& state) {
  const int lecturers = static_cast<int>(state.range(0));
  Measure(state, BORVEK_PROGRAM, DataHome(lecturers).string(), "ui::TFBORVEK2000/FBORVEK2000");
  state.counters["lecturers"] = lecturers;
}
BENCHMARK(BM_Start)
    ->ArgsProduct({{0, 2000, 20000}, {0, 1}})
    ->ArgNames({"lecturers", "cold"})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_BareWindowPeer(benchmark::State& state) {
  Measure(state, BORVEK_BARE_WINDOW, DataHome(0).string(), "QWidget/BareWindow");
}
BENCHMARK(BM_BareWindowPeer)
    ->ArgsProduct({{0}, {0, 1}})
    ->ArgNames({"lecturers", "cold"})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench_support::Ratio> ratios;
  for (const char* cold : {"0", "1"}) {
    for (const char* lecturers : {"0", "2000", "20000"}) {
      ratios.push_back(
          {std::string(*cold == '1' ? "cold" : "warm") + " start, " + lecturers + " lecturers / bare window",
           std::string("BM_Start/lecturers:") + lecturers + "/cold:" + cold,
           std::string("BM_BareWindowPeer/lecturers:0/cold:") + cold});
    }
  }
  return bench_support::RunBenchmarks(argc, argv, Folder, ratios);
}
