// libFuzzer target for the batch mode of distbearing-cli. The input is the
// decimal separator (its first character, see fuzz_input.h; "." in place of
// one holding an LF), one byte that picks the number of jobs (2 to 4) and the
// size of the chunks (1 to 64 bytes, so that small inputs are cut in many
// places), and then the bytes given as standard input. The batch runs on one
// job from a memory file into a memory file, and its output is checked line
// by line against the Calculate command on the same fields; on several jobs,
// from the memory file (read in ranges) and through a pipe (read in order),
// it must write the same bytes.

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

#include "cli/batch.h"
#include "cli/parallel_batch.h"
#include "cli/tsv_processor.h"
#include "fuzz/calculate_oracle.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"

namespace {

using namespace distbearing;

// A file descriptor closed when it goes out of scope.
class MemoryFile {
 public:
  MemoryFile() : fd_(memfd_create("batch", MFD_CLOEXEC)) {
    fuzz::Check(fd_ >= 0, "memfd_create failed");
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile() { close(fd_); }
  int fd() const { return fd_; }

  void Write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = write(fd_, bytes.data(), bytes.size());
      fuzz::Check(n > 0, "write to memfd failed");
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    fuzz::Check(lseek(fd_, 0, SEEK_SET) == 0, "lseek failed");
  }

  std::string ReadAll() const {
    std::string bytes(static_cast<std::size_t>(lseek(fd_, 0, SEEK_END)), '\0');
    fuzz::Check(pread(fd_, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()),
                "read from memfd failed");
    return bytes;
  }

 private:
  int fd_;
};

struct BatchRun {
  bool allSucceeded;
  std::string output;
};

enum class Source { kOneJob, kRanges, kPipe };

BatchRun RunOn(std::string_view input, std::string_view separator, Source source, unsigned jobs,
               std::size_t chunkSize) {
  const cli::TsvProcessor processor(separator);
  MemoryFile out;
  bool allSucceeded;
  if (source == Source::kPipe) {
    int ends[2];
    fuzz::Check(pipe2(ends, O_CLOEXEC) == 0, "pipe2 failed");
    std::jthread feeder([&] {
      for (std::string_view rest = input; !rest.empty();) {
        const ssize_t n = write(ends[1], rest.data(), rest.size());
        fuzz::Check(n > 0, "write to pipe failed");
        rest.remove_prefix(static_cast<std::size_t>(n));
      }
      close(ends[1]);
    });
    const cli::BatchInput inputs[] = {{ends[0], ""}};
    allSucceeded = cli::RunParallelBatch(inputs, out.fd(), processor, jobs, chunkSize);
    feeder.join();
    close(ends[0]);
  } else {
    MemoryFile in;
    in.Write(input);
    const cli::BatchInput inputs[] = {{in.fd(), ""}};
    allSucceeded = source == Source::kOneJob
                       ? cli::RunBatch(inputs, out.fd(), processor, 1)
                       : cli::RunParallelBatch(inputs, out.fd(), processor, jobs, chunkSize);
  }
  return {allSucceeded, out.ReadAll()};
}

// Cuts the next line (without its LF) off `text`.
std::string_view NextLine(std::string_view& text) {
  const std::size_t lf = text.find('\n');
  const std::string_view line = text.substr(0, lf);
  text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
  return line;
}

// The output line the batch must write for one input line, numbered from 1.
std::string ExpectedLine(std::string_view line, std::uint64_t number, std::string_view separator) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  const auto tabs = static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t'));
  if (tabs != 3) {
    return "error\tEFieldCount\tline " + std::to_string(number) +
           ": expected 4 TAB-separated fields, found " + std::to_string(tabs + 1);
  }
  std::string_view fields[4];
  for (std::string_view& field : fields) {
    const std::size_t tab = line.find('\t');
    field = line.substr(0, tab);
    line.remove_prefix(tab == std::string_view::npos ? line.size() : tab + 1);
  }
  const fuzz::Outcome outcome =
      fuzz::CheckedCalculate({fields[0], fields[1], fields[2], fields[3]}, separator);
  return (outcome.succeeded ? "" : "error\t") + outcome.first + "\t" + outcome.second;
}

void CheckOutput(std::string_view input, const BatchRun& run, std::string_view separator) {
  std::string_view output = run.output;
  fuzz::Check(output.empty() || output.ends_with('\n'), "output does not end with LF", output);
  bool allSucceeded = true;
  std::uint64_t number = 0;
  while (!input.empty()) {
    const std::string_view line = NextLine(input);
    ++number;
    fuzz::Check(!output.empty(), "output has fewer lines than the input");
    const std::string_view written = NextLine(output);
    const std::string expected = ExpectedLine(line, number, separator);
    fuzz::Check(written == expected, "wrong output line; expected then got",
                expected + "\n" + std::string(written));
    allSucceeded &= !written.starts_with("error\t");
  }
  fuzz::Check(output.empty(), "output has more lines than the input", output);
  fuzz::Check(run.allSucceeded == allSucceeded, "wrong overall result");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto [separator, rest] =
      fuzz::TakeSeparator(std::string_view(reinterpret_cast<const char*>(data), size));
  // A separator holding an LF would break the output lines themselves; such
  // separators are left to the Calculate target.
  if (separator.find('\n') != std::string_view::npos) separator = ".";
  unsigned jobs = 2;
  std::size_t chunkSize = 1;
  if (!rest.empty()) {
    const auto pick = static_cast<unsigned char>(rest.front());
    jobs = 2 + pick % 3;
    chunkSize = 1 + pick / 3 % 64;
    rest.remove_prefix(1);
  }
  const BatchRun run = RunOn(rest, separator, Source::kOneJob, 1, 0);
  CheckOutput(rest, run, separator);
  for (const Source source : {Source::kRanges, Source::kPipe}) {
    const BatchRun parallel = RunOn(rest, separator, source, jobs, chunkSize);
    fuzz::Check(parallel.output == run.output && parallel.allSucceeded == run.allSucceeded,
                source == Source::kRanges
                    ? "output on several jobs from the file differs from one job"
                    : "output on several jobs through a pipe differs from one job");
  }
  return 0;
}
