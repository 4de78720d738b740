/*
 * Runs the spreadsheet read in a child process and carries its result back over a pipe.
 * ReadSpreadsheetInReader starts the reader program with its memory and time limits as arguments
 * and the pipe's write end on the answer descriptor. RunReader then reads the pipe until end of
 * file, the deadline or the size limit, feeding each chunk to a SpreadsheetAnswerReader, and reaps
 * the child. In the child, RunSpreadsheetReaderProgram sets resource limits, reads the file in
 * process and writes the answer with WriteSpreadsheetAnswer. The answer is the magic bytes, a kind
 * byte, then a reason or the cells as little-endian 32-bit fields and texts, and finally kEnd.
 */
#include "platform/spreadsheet_reader_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/files/program_home.h"

// Passed to posix_spawn, so the reader runs with this process's environment.
extern char** environ;

namespace platform {

namespace {

// The bounds the reader keeps, as the answer carries them.
constexpr auto kMaxRows = static_cast<std::uint32_t>(kSpreadsheetMaxRows);
constexpr auto kMaxColumns = static_cast<std::uint32_t>(kSpreadsheetMaxColumns);
// A reason is a sentence naming the file.
constexpr std::uint32_t kMaxReasonBytes = 64 * 1024;

// Every answer starts with these bytes followed by kGrid or kReason, and ends with kEnd;
// SpreadsheetAnswerReader refuses anything else.
constexpr std::string_view kMagic("BVKT\x01", 5);
constexpr std::string_view kEnd("END", 3);
constexpr char kGrid = 'G';
constexpr char kReason = 'R';

// The reader's exit statuses besides 0 (its answer is written).
constexpr int kExitUsage = 2;
// Used by EndOnTerminate; the parent turns it into the "too large for the memory" reason.
constexpr int kExitOutOfMemory = 3;

#if defined(__SANITIZE_ADDRESS__)
// When true, the reader sets no RLIMIT_AS.
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Little-endian: 0x01020304 appends the bytes 04 03 02 01.
void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The caller passes at least four bytes; Needed() makes every piece long enough.
std::uint32_t Get32(std::string_view bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  return v;
}

std::string Reason(const std::string& path, const std::string& why) { return path + why; }

std::string SystemReason(int number) {
  return core::FolderFailureReason(std::error_code(number, std::generic_category()));
}

// Closes on scope exit; a descriptor closed by hand must get fd = -1 so it is not closed twice.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// The end of a reader: how it ended and what it said.
struct ReaderEnd {
  SpreadsheetAnswerReader answer;
  bool answerGarbled = false;  // what came cannot be an answer; the rest is drained unread
  // Set when the total bytes passed SpreadsheetAnswerLimit(); the child is then killed.
  bool answerTooLong = false;
  bool timedOut = false;
  int status = 0;  // from waitpid
};

// Waits on the pipe by wall clock, with the same number of seconds the child has as its
// processor-time limit.
ReaderEnd RunReader(pid_t pid, int answerFd, const SpreadsheetReaderLimits& limits) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(limits.seconds);
  const std::size_t most = SpreadsheetAnswerLimit();
  ReaderEnd end;
  // Milliseconds left for poll, clamped to INT_MAX and to 0 once the deadline has passed.
  auto remainingMs = [&] {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(std::min<long long>(left, INT_MAX)) : 0;
  };
  bool open = true;
  std::size_t taken = 0;
  char buffer[64 * 1024];
  while (open) {
    const int wait = remainingMs();
    // A zero wait means the deadline is reached, since poll would return at once.
    if (wait == 0) {
      end.timedOut = true;
      break;
    }
    pollfd p{answerFd, POLLIN, 0};
    const int ready = ::poll(&p, 1, wait);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;      // the pipe cannot be waited on: what came is all there is
    if (ready == 0) continue;  // the deadline is looked at again above
    const ssize_t n = ::read(answerFd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      open = false;
    } else if (taken + static_cast<std::size_t>(n) > most) {
      end.answerTooLong = true;
      break;
    } else {
      taken += static_cast<std::size_t>(n);
      // Once garbled, chunks are still counted but not parsed; reading on keeps the child from
      // blocking on a full pipe until the deadline.
      if (!end.answerGarbled)
        end.answerGarbled = !end.answer.Take(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
  }
  // With its answer given the reader ends at once; one that holds on past the
  // deadline, or talks too much, is stopped.
  for (;;) {
    // After end of file the child is polled with WNOHANG every 2 ms; if the deadline passes,
    // timedOut is set and the loop comes back here to kill it.
    if (end.timedOut || end.answerTooLong) {
      ::kill(pid, SIGKILL);
      // The blocking wait after SIGKILL collects the child so no zombie stays behind.
      while (::waitpid(pid, &end.status, 0) < 0 && errno == EINTR) {
      }
      return end;
    }
    const pid_t done = ::waitpid(pid, &end.status, WNOHANG);
    if (done == pid) return end;
    if (done < 0 && errno != EINTR) return end;
    if (remainingMs() == 0) {
      end.timedOut = true;
      continue;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Empty when /proc/self/exe cannot be read; SpreadsheetReaderProgramIn then finds nothing.
std::string BesideRunningProgram() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path().string();
}

// The terminate handler's answer when memory ran out where no one could catch it.
[[noreturn]] void EndOnTerminate() {
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::bad_alloc&) {
      std::_Exit(kExitOutOfMemory);
    } catch (...) {
    }
  }
  std::abort();
}

// "--seconds=30" gives 30; "--seconds=0", "--seconds=" and "--seconds=30s" all return false.
bool ReadArgument(std::string_view argument, std::string_view name, long& value) {
  if (argument.substr(0, name.size()) != name) return false;
  argument.remove_prefix(name.size());
  auto [end, ec] = std::from_chars(argument.data(), argument.data() + argument.size(), value);
  return ec == std::errc() && end == argument.data() + argument.size() && value > 0;
}

// Repeats over partial writes; an error or a zero-byte write returns false.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

// The largest answer a valid reader can send: 10 head bytes, 12 per cell up to the cell limit, all
// text bytes, the longest reason and kEnd, which is 79,174,413 bytes with the shown limits.
std::size_t SpreadsheetAnswerLimit() {
  return kMagic.size() + 1 + 4 + kSpreadsheetCellLimit * 12 + kSpreadsheetTextLimit + kMaxReasonBytes + kEnd.size();
}

// An empty reason counts as success and is written as a grid, so a reason on the wire is never
// empty.
bool WriteSpreadsheetAnswer(const SpreadsheetRead& read, const std::function<bool(std::string_view)>& sink) {
  std::string out(kMagic);
  if (!read.Ok()) {
    out += kReason;
    const std::string_view reason = std::string_view(read.reason).substr(0, kMaxReasonBytes);
    Put32(out, static_cast<std::uint32_t>(reason.size()));
    out += reason;
    out += kEnd;
    return sink(out);
  }
  out += kGrid;
  Put32(out, static_cast<std::uint32_t>(read.grid.CellCount()));
  for (const auto& cell : read.grid.Cells()) {
    Put32(out, static_cast<std::uint32_t>(cell.row));
    Put32(out, static_cast<std::uint32_t>(cell.column));
    Put32(out, static_cast<std::uint32_t>(cell.text.size()));
    out += cell.text;
    // Flushing at about 64 KiB means the whole answer is never held in memory at once; a refused
    // write stops at once.
    if (out.size() >= 64 * 1024) {
      if (!sink(out)) return false;
      out.clear();
    }
  }
  out += kEnd;
  return sink(out);
}

// Bytes the current step consumes as one piece; Done and Refused consume none, and Take stops
// before asking for them.
std::size_t SpreadsheetAnswerReader::Needed() const {
  switch (step_) {
    case Step::Head: return kMagic.size() + 1;
    case Step::Count:
    case Step::ReasonLength: return 4;
    case Step::CellHead: return 12;
    case Step::ReasonText:
    case Step::CellText: return length_;
    case Step::Tail: return kEnd.size();
    case Step::Done:
    case Step::Refused: break;
  }
  return 0;
}

// Each piece is whole here, as long as Needed() said.
SpreadsheetAnswerReader::Step SpreadsheetAnswerReader::Next(std::string_view piece) {
  switch (step_) {
    case Step::Head:
      if (piece.substr(0, kMagic.size()) != kMagic) return Step::Refused;
      if (piece.back() == kReason) return Step::ReasonLength;
      return piece.back() == kGrid ? Step::Count : Step::Refused;
    case Step::ReasonLength:
      length_ = Get32(piece);
      // A zero length is refused because an empty reason would mean success.
      return length_ == 0 || length_ > kMaxReasonBytes ? Step::Refused : Step::ReasonText;
    case Step::ReasonText: read_.reason.assign(piece); return Step::Tail;
    case Step::Count:
      cellsLeft_ = Get32(piece);
      if (cellsLeft_ > kSpreadsheetCellLimit) return Step::Refused;
      // Room for the places only, twelve bytes a cell: a count that lies
      // costs no more than the limit allows, untouched until cells come.
      read_.grid.Reserve(cellsLeft_);
      // A count of zero is an empty grid, with kEnd straight after.
      return cellsLeft_ == 0 ? Step::Tail : Step::CellHead;
    case Step::CellHead: {
      const std::uint32_t row = Get32(piece);
      const std::uint32_t column = Get32(piece.substr(4));
      length_ = Get32(piece.substr(8));
      // Zero-length texts are refused because only cells holding a value are sent; writing the
      // text bound as a subtraction keeps the sum from overflowing.
      if (row >= kMaxRows || column >= kMaxColumns || length_ == 0 ||
          length_ > kSpreadsheetTextLimit - read_.grid.TextBytes())
        return Step::Refused;
      row_ = static_cast<int>(row);
      column_ = static_cast<int>(column);
      return Step::CellText;
    }
    case Step::CellText:
      // In order, each place once: as the reader's grid holds them.
      if (!read_.grid.Append(row_, column_, piece)) return Step::Refused;
      return --cellsLeft_ == 0 ? Step::Tail : Step::CellHead;
    case Step::Tail: return piece == kEnd ? Step::Done : Step::Refused;
    case Step::Done:
    case Step::Refused: break;
  }
  return Step::Refused;
}

// Accepts the answer split at any byte; for example, a first chunk of 4 bytes waits in pending_
// until the next chunk completes the 6-byte head.
bool SpreadsheetAnswerReader::Take(std::string_view bytes) {
  if (step_ == Step::Refused) return false;
  // A piece split between two reads waits in pending_; otherwise the bytes
  // are read where they lie.
  const bool waiting = !pending_.empty();
  if (waiting) pending_.append(bytes);
  const std::string_view data = waiting ? std::string_view(pending_) : bytes;
  std::size_t used = 0;
  while (step_ != Step::Refused) {
    if (step_ == Step::Done) {
      if (used < data.size()) step_ = Step::Refused;  // bytes after the end
      break;
    }
    const std::size_t needed = Needed();
    // A partial piece is kept for the next call.
    if (data.size() - used < needed) break;
    step_ = Next(data.substr(used, needed));
    used += needed;
  }
  // A refused answer drops what it held, and every later Take returns false.
  if (step_ == Step::Refused) {
    pending_ = std::string();
    read_ = {};
    return false;
  }
  if (waiting) {
    pending_.erase(0, used);
  } else {
    pending_.assign(data.substr(used));
  }
  return true;
}

// Returns nothing until kEnd has been read, and nothing on a second call.
std::optional<SpreadsheetRead> SpreadsheetAnswerReader::Finish() {
  if (step_ != Step::Done) return std::nullopt;
  step_ = Step::Refused;  // one answer is given once
  return std::move(read_);
}

// For an answer held whole in one buffer.
std::optional<SpreadsheetRead> ReadSpreadsheetAnswer(std::string_view bytes) {
  SpreadsheetAnswerReader reader;
  if (!reader.Take(bytes)) return std::nullopt;
  return reader.Finish();
}

// Only a regular file this process may execute is accepted.
std::optional<std::string> SpreadsheetReaderProgramIn(const std::string& folder) {
  if (folder.empty()) return std::nullopt;
  const std::string path = (std::filesystem::path(folder) / kSpreadsheetReaderProgramName).string();
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(path.c_str(), X_OK) != 0) return std::nullopt;
  return path;
}

// Looks beside the running program first, then in the build folder when it is defined; empty when
// neither holds it.
std::string SpreadsheetReaderProgram() {
  if (auto beside = SpreadsheetReaderProgramIn(BesideRunningProgram())) return *beside;
#ifdef BORVEK_BUILT_SPREADSHEET_READER
  if (auto built = SpreadsheetReaderProgramIn(std::filesystem::path(BORVEK_BUILT_SPREADSHEET_READER).parent_path()))
    return *built;
#endif
  return {};
}

SpreadsheetRead ReadSpreadsheetInReader(const std::string& program, const std::string& path,
                                        const SpreadsheetReaderLimits& limits) {
  SpreadsheetRead out;
  if (program.empty()) {
    out.reason = Reason(path, std::string(" dosyası okunamadı: Excel okuyucusu (") + kSpreadsheetReaderProgramName +
                                  ") programın yanında bulunamadı");
    return out;
  }
  int pipeFds[2];
  // O_CLOEXEC keeps both ends out of any other child; the copy that dup2 makes on the answer
  // descriptor does not carry it.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    out.reason = Reason(path, " dosyası okunamadı: Excel okuyucusu başlatılamadı (" + SystemReason(errno) + ")");
    return out;
  }
  Descriptor readEnd{pipeFds[0]};
  Descriptor writeEnd{pipeFds[1]};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The reader gets no input from this process's standard input.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, writeEnd.fd, kSpreadsheetAnswerDescriptor);
  // Nothing else of the program's (its databases, its windows' sockets) goes along.
  posix_spawn_file_actions_addclosefrom_np(&actions, kSpreadsheetAnswerDescriptor + 1);
  const std::string memory = "--memory-mb=" + std::to_string(limits.memoryMegabytes);
  const std::string seconds = "--seconds=" + std::to_string(limits.seconds);
  // "--" ends the options, so a path that begins with "--" is still taken as the path.
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(memory.c_str()),
                             const_cast<char*>(seconds.c_str()), const_cast<char*>("--"),
                             const_cast<char*>(path.c_str()),    nullptr};
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(writeEnd.fd);
  writeEnd.fd = -1;
  if (spawned != 0) {
    out.reason = Reason(path, " dosyası okunamadı: Excel okuyucusu başlatılamadı (" + SystemReason(spawned) + ")");
    return out;
  }

  ReaderEnd end = RunReader(pid, readEnd.fd, limits);
  // The order of the checks below decides the reason: an overlong answer first, then time, then
  // memory, then a crash, and only then the answer itself.
  const int signal = WIFSIGNALED(end.status) ? WTERMSIG(end.status) : 0;
  const int exitCode = WIFEXITED(end.status) ? WEXITSTATUS(end.status) : -1;
  if (end.answerTooLong) {
    out.reason = Reason(path, " dosyası okunamadı: Excel okuyucusunun yanıtı hatalı");
  } else if (end.timedOut || signal == SIGXCPU) {
    out.reason = Reason(path, " dosyası okunamadı: okuma " + std::to_string(limits.seconds) +
                                  " saniyede bitmedi (dosya çok büyük veya bozuk)");
  } else if (exitCode == kExitOutOfMemory || signal == SIGKILL) {
    // The reader ran out of its address space where it could not say so
    // itself, or the system stopped it for the memory it took.
    out.reason = Reason(path, " dosyası çok büyük, okunamaz (okumaya " + std::to_string(limits.memoryMegabytes) +
                                  " MB bellek yetmedi)");
  } else if (signal != 0 || exitCode != 0) {
    out.reason = Reason(path, " dosyası bozuk, okunamaz (Excel okuyucusu dosyayı okurken çöktü)");
  } else if (auto answer = end.answerGarbled ? std::nullopt : end.answer.Finish()) {
    return std::move(*answer);
  } else {
    out.reason = Reason(path, " dosyası okunamadı: Excel okuyucusunun yanıtı hatalı");
  }
  return out;
}

// Finds the reader program when constructed; if it is missing, every Read returns the "reader not
// found" reason.
FileSpreadsheetReader::FileSpreadsheetReader() : program_(SpreadsheetReaderProgram()) {}

FileSpreadsheetReader::FileSpreadsheetReader(std::string program, SpreadsheetReaderLimits limits)
    : program_(std::move(program)), limits_(limits) {}

SpreadsheetRead FileSpreadsheetReader::Read(const std::string& path) {
  return ReadSpreadsheetInReader(program_, path, limits_);
}

// Runs in the child and reads the single path that follows the options.
int RunSpreadsheetReaderProgram(int argc, char** argv) {
  long memoryMegabytes = 0;
  long seconds = 0;
  int at = 1;
  // Options may come in any order before "--"; the first argument that is not an option ends the
  // loop.
  for (; at < argc; ++at) {
    const std::string_view argument = argv[at];
    if (argument == "--") {
      ++at;
      break;
    }
    if (!ReadArgument(argument, "--memory-mb=", memoryMegabytes) && !ReadArgument(argument, "--seconds=", seconds))
      break;
  }
  // Exactly one path must follow, and the answer descriptor must already be open.
  if (memoryMegabytes <= 0 || seconds <= 0 || at != argc - 1 || ::fcntl(kSpreadsheetAnswerDescriptor, F_GETFD) < 0) {
    std::fprintf(stderr, "%s --memory-mb=N --seconds=N -- PATH (the answer goes to descriptor %d)\n",
                 kSpreadsheetReaderProgramName, kSpreadsheetAnswerDescriptor);
    return kExitUsage;
  }
  // Gone with the program that started it.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // No core dump is written that would hold the file's contents.
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  // The program's clock stops it; the processor time is a second bound.
  const rlimit cpu{static_cast<rlim_t>(seconds), static_cast<rlim_t>(seconds) + 1};
  ::setrlimit(RLIMIT_CPU, &cpu);
  // AddressSanitizer reserves terabytes of address space for its shadow: its
  // builds read under the reader's own bounds alone.
  if (!kAddressSanitizer) {
    // With 512 MB this is 536,870,912 bytes of address space.
    const rlim_t bytes = static_cast<rlim_t>(memoryMegabytes) * 1024 * 1024;
    const rlimit space{bytes, bytes};
    // The parent reports this exit status as a crash of the reader.
    if (::setrlimit(RLIMIT_AS, &space) != 0) return kExitUsage;
  }
  // Set after the limits, so an allocation failing under them ends with kExitOutOfMemory.
  std::set_terminate(EndOnTerminate);

  const SpreadsheetRead read = ReadSpreadsheetFile(argv[at]);
  const bool written = WriteSpreadsheetAnswer(
      read, [](std::string_view bytes) { return WriteAll(kSpreadsheetAnswerDescriptor, bytes); });
  // A failed write exits with 1, which the parent reports as a crash even if part of the answer
  // arrived.
  return written ? 0 : 1;
}

}  // namespace platform
