// SPDX-License-Identifier: MIT
// The built distbearing-cli under inputs that change while they are read,
// records that arrive piece by piece, and exits in the middle of a run.

#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <csignal>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/built_locale.h"
#include "tests/cli/cli_run.h"

namespace {

using namespace std::string_literals;
using namespace distbearing::cli_run;

// One record of each format and the line answering it.
struct FormatCase {
  std::string format;
  std::string record;
  std::string answer;
};

const FormatCase kFormats[] = {
    {"tsv", "140.3765\t-25.3\t151.3456\t-28.432\n", "1143.36112527079 km\t110.076492066559 deg\n"},
    {"words", "140.3765 -25.3  151.3456\t-28.432\n", "1143.36112527079 km\t110.076492066559 deg\n"},
    {"csv", "140.3765,-25.3,151.3456,-28.432\n", "1143.36112527079 km,110.076492066559 deg\n"},
};

std::string Repeated(const std::string& record, std::size_t bytes) {
  std::string input;
  input.reserve(bytes + record.size());
  while (input.size() < bytes) input += record;
  return input;
}

// Whether `out` is nothing but copies of `line`.
bool OnlyCopiesOf(const std::string& out, const std::string& line) {
  if (out.size() % line.size() != 0) return false;
  for (std::size_t at = 0; at < out.size(); at += line.size()) {
    if (out.compare(at, line.size(), line) != 0) return false;
  }
  return true;
}

std::string ReadToEnd(int fd) {
  std::string bytes;
  char buffer[65536];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, static_cast<std::size_t>(got));
  return bytes;
}

// A run whose output waits unread in a pipe while `change` is done to its
// input file (a regular file read from its start, given as FILE or on
// standard input): the driver has read no more of it than its buffers hold.
struct ChangedRun {
  int exitCode;
  std::string out, err;
};

template <typename Change>
ChangedRun RunWhileChanging(const std::vector<std::string>& args, const std::string& input,
                            bool named, Change change) {
  const NamedFile file(input);
  const int in = open(file.name().c_str(), O_RDWR);
  const int err = FileWith("");
  int out[2];
  EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
  std::vector<std::string> all = args;
  if (named) all.push_back(file.name());
  const pid_t pid = Start(all, in, out[1], err);
  close(out[1]);
  char first[4096];
  std::string got;
  const ssize_t n = read(out[0], first, sizeof first);
  EXPECT_GT(n, 0);
  if (n > 0) got.assign(first, static_cast<std::size_t>(n));
  change(in);
  got += ReadToEnd(out[0]);
  ChangedRun run{ExitCode(Wait(pid)), got, ReadAll(err)};
  close(out[0]);
  close(in);
  close(err);
  return run;
}

// A file cut short in the middle of a record, past what the driver has read
// when it is cut: on every path the run ends with the message and exit
// status 2, the output at a line end, and the cut record is not computed.
TEST(CliInputChanges, AFileThatShrinksEndsTheRunOnEveryPath) {
  for (const FormatCase& f : kFormats) {
    const std::string input = Repeated(f.record, 16u << 20);
    // "-28.43" of "-28.432" after 12 MiB, more than the driver reads ahead
    // of its output: a record that would compute, wrongly.
    const off_t cut = static_cast<off_t>((12u << 20) / f.record.size() * f.record.size() - 2);
    for (const char* jobs : {"1", "4"}) {
      for (const bool named : {false, true}) {
        const ChangedRun run =
            RunWhileChanging({"--batch", "--jobs", jobs, "--format", f.format}, input, named,
                             [&](int fd) { ASSERT_EQ(ftruncate(fd, cut), 0); });
        const std::string shown = f.format + " jobs " + jobs + (named ? " named" : "");
        EXPECT_EQ(run.exitCode, 2) << shown;
        EXPECT_TRUE(run.err.starts_with("distbearing-cli: cannot read ")) << shown << run.err;
        EXPECT_TRUE(run.err.ends_with(": the file shrank while it was read\n")) << shown;
        EXPECT_TRUE(OnlyCopiesOf(run.out, f.answer)) << shown << ": " << run.out.size();
      }
    }
  }
}

// Records appended while the file is read are not read, on any path.
TEST(CliInputChanges, AFileThatGrowsIsReadToItsSizeAtTheStart) {
  for (const FormatCase& f : kFormats) {
    const std::size_t records = (8u << 20) / f.record.size();
    const std::string input = Repeated(f.record, records * f.record.size());
    for (const char* jobs : {"1", "4"}) {
      const ChangedRun run = RunWhileChanging(
          {"--batch", "--jobs", jobs, "--format", f.format}, input, true, [&](int fd) {
            const std::string more = Repeated("0\t0\t10\t0\n", 1u << 20);
            ASSERT_EQ(pwrite(fd, more.data(), more.size(), static_cast<off_t>(input.size())),
                      static_cast<ssize_t>(more.size()));
          });
      EXPECT_EQ(run.exitCode, 0) << f.format << " jobs " << jobs;
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.out.size(), records * f.answer.size()) << f.format << " jobs " << jobs;
      EXPECT_TRUE(OnlyCopiesOf(run.out, f.answer)) << f.format << " jobs " << jobs;
    }
  }
}

// Reads what `fd` gives until it holds `size` bytes, waiting at most a few
// seconds for each read; less when it does not come.
std::string ReadWithin(int fd, std::size_t size) {
  std::string got;
  char buffer[4096];
  while (got.size() < size) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 5000) <= 0) break;
    const ssize_t n = read(fd, buffer, std::min(sizeof buffer, size - got.size()));
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

// A program that writes one record in pieces and waits for its answer
// before writing the next gets it, in every format, a quoted line break
// included.
TEST(CliInputChanges, ARecordWrittenInPiecesIsAnsweredOnceWhole) {
  const struct {
    std::vector<std::string> options;
    std::vector<std::vector<std::string>> pieces;  // of each record
    std::vector<std::string> answers;
  } cases[] = {
      {{"--format", "tsv"},
       {{"0\t0", "\t10\t0\n"}, {"0\t0\t-10", "\t0\n"}},
       {"1113.17099692198 km\t90 deg\n", "1113.17099692198 km\t270 deg\n"}},
      {{"--format", "words"},
       {{"0 0 ", "10 0\n"}, {"0 0 -1", "0 0\n"}},
       {"1113.17099692198 km\t90 deg\n", "1113.17099692198 km\t270 deg\n"}},
      {{"--format", "csv"},
       {{"0,0", ",10,0\n"}, {"0,0,-10,", "0\n"}},
       {"1113.17099692198 km,90 deg\n", "1113.17099692198 km,270 deg\n"}},
      {{"--format", "csv", "--keep-input", "--columns", "2,3,4,5"},
       {{"\"a", "\nb\"", "\"", "\",0,0,10,0\n"}, {"\"", "c\",0,0,-10,0\n"}, {"#", " x\n"}},
       {"\"a\nb\"\"\",0,0,10,0,1113.17099692198 km,90 deg\n",
        "\"c\",0,0,-10,0,1113.17099692198 km,270 deg\n", "# x\n"}},
  };
  for (const auto& c : cases) {
    for (const char* jobs : {"1", "4"}) {
      int in[2], out[2];
      ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
      ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
      const int err = FileWith("");
      std::vector<std::string> args = {"--batch", "--jobs", jobs};
      args.insert(args.end(), c.options.begin(), c.options.end());
      const pid_t pid = Start(args, in[0], out[1], err);
      close(in[0]);
      close(out[1]);
      for (std::size_t r = 0; r < c.pieces.size(); ++r) {
        for (const std::string& piece : c.pieces[r]) {
          ASSERT_EQ(write(in[1], piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(ReadWithin(out[0], c.answers[r].size()), c.answers[r])
            << c.options.back() << " jobs " << jobs << " record " << r;
      }
      close(in[1]);
      EXPECT_EQ(ExitCode(Wait(pid)), 0);
      close(out[0]);
      close(err);
    }
  }
}

// SIGTERM and SIGINT at any moment of a run leave whole lines, and the exit
// status a shell gives a program the signal ended; so does the end of a run
// by a file that shrinks, on another thread than the writer's.
TEST(CliInputChanges, AnExitLeavesWholeLines) {
  const FormatCase& f = kFormats[0];
  const std::string input = Repeated(f.record, 24u << 20);
  const NamedFile file(input);
  std::mt19937 random(20);  // a fixed seed: the same moments on every run
  for (const int signal : {SIGTERM, SIGINT}) {
    for (const char* jobs : {"1", "8"}) {
      for (int run = 0; run < 12; ++run) {
        const int in = open(file.name().c_str(), O_RDONLY);
        const int out = FileWith(""), err = FileWith("");
        const pid_t pid = Start({"--batch", "--jobs", jobs}, in, out, err);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 60000)(random)));
        kill(pid, signal);
        const int status = Wait(pid);
        const std::string shown =
            std::string(strsignal(signal)) + " jobs " + jobs + " run " + std::to_string(run);
        const std::string written = ReadAll(out);
        if (WIFSIGNALED(status)) {
          EXPECT_EQ(written, "") << shown;  // ended before it could catch the signal
        } else if (ExitCode(status) != 0) {  // 0: it ended before the signal came
          EXPECT_EQ(ExitCode(status), 128 + signal) << shown;
        }
        EXPECT_TRUE(OnlyCopiesOf(written, f.answer)) << shown;
        EXPECT_EQ(WithoutSanitizerWarning(ReadAll(err)), "") << shown;
        close(in);
        close(out);
        close(err);
      }
    }
  }
}

}  // namespace

namespace {

// A directory of its own in /tmp, removed with what it holds when the test
// ends.
class TempDirectory {
 public:
  TempDirectory() {
    char name[] = "/tmp/distbearing-cli-names-XXXXXX";
    EXPECT_NE(mkdtemp(name), nullptr);
    path_ = name;
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;
  ~TempDirectory() {
    for (const std::string& file : files_) unlink(file.c_str());
    rmdir(path_.c_str());
  }
  // Writes `bytes` to the file `name` in it; returns its path.
  std::string Add(const std::string& name, const std::string& bytes) {
    const std::string file = path_ + "/" + name;
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    files_.push_back(file);
    return file;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

std::size_t Count(const std::string& text, char c) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

// A name with a TAB, an LF or another control character is shown escaped,
// so the output keeps one line for each input line and its fields.
TEST(CliMessages, NamesAreEscaped) {
  TempDirectory directory;
  const struct {
    std::string name, shown;
  } names[] = {{"a\tb.tsv", "a\\tb.tsv"}, {"a\nb.tsv", "a\\nb.tsv"},
               {"c\x1b[1m\r.tsv", "c\\x1b[1m\\r.tsv"}, {"d\\e.tsv", "d\\\\e.tsv"}};
  const struct {
    std::string format, bad, good, separator;
  } formats[] = {{"tsv", "1\t2\n", "0\t0\t10\t0\n", "\t"},
                 {"words", "1 2\n", "0 0 10 0\n", "\t"},
                 {"csv", "1,2\n", "0,0,10,0\n", ","}};
  for (const auto& f : formats) {
    for (const auto& n : names) {
      const std::string file = directory.Add(n.name, f.bad + f.good);
      for (const char* jobs : {"1", "3"}) {
        const Outcome o = RunCli({"--batch", "--jobs", jobs, "--format", f.format, file});
        const std::string shown = f.format + " " + n.shown + " jobs " + jobs;
        EXPECT_EQ(ExitCode(o.status), 1) << shown;
        ASSERT_EQ(Count(o.out, '\n'), 2u) << shown << "\n" << o.out;
        const std::string first = o.out.substr(0, o.out.find('\n'));
        // csv quotes the message, which names its separator.
        const std::string opening = f.format == "csv" ? "\"" : "";
        EXPECT_TRUE(first.starts_with("error" + f.separator + "EFieldCount" + f.separator +
                                      opening + directory.path() + "/" + n.shown +
                                      ":1: expected 4 "))
            << shown << "\n" << first;
        if (f.format != "csv") {
          EXPECT_EQ(Count(first, '\t'), 2u) << shown;
        }
      }
    }
  }
  const Outcome missing = RunCli({"--batch", directory.path() + "/no\tsuch\n"});
  EXPECT_EQ(ExitCode(missing.status), 2);
  EXPECT_EQ(missing.err, "distbearing-cli: cannot open '" + directory.path() +
                             "/no\\tsuch\\n': No such file or directory\n");
}

TEST(CliMessages, OptionValuesInUsageErrorsAreEscaped) {
  const struct {
    std::vector<std::string> args;
    std::string shown;
  } cases[] = {
      {{"--batch", "--decimal-separator", "\x01"}, "'\\x01'"},
      {{"--batch", "--decimal-separator", "\t\n"}, "'\\t\\n'"},
      {{"--batch", "--format", "csv", "--field-separator", "\n"}, "'\\n'"},
      {{"--batch", "--format", "x\ty"}, "'x\\ty'"},
      {{"--batch", "--jobs", "1\n"}, "'1\\n'"},
  };
  for (const auto& c : cases) {
    const Outcome o = RunCli(c.args);
    EXPECT_EQ(ExitCode(o.status), 2) << c.shown;
    EXPECT_NE(o.err.find(c.shown), std::string::npos) << c.shown << "\n" << o.err;
    // Only the usage lines end lines.
    EXPECT_EQ(o.err.find('\t'), std::string::npos) << o.err;
  }
}

// `distbearing-cli --batch f >> f` would read its own output without end.
TEST(CliBatch, AnInputThatIsTheOutputIsRefused) {
  const std::string input = "0\t0\t10\t0\n";
  for (const bool named : {true, false}) {
    const NamedFile file(input);
    const int out = open(file.name().c_str(), O_WRONLY | O_APPEND);
    const int in = open(file.name().c_str(), O_RDONLY);
    const int err = FileWith("");
    std::vector<std::string> args = {"--batch"};
    if (named) args.push_back(file.name());
    const int status = Wait(Start(args, in, out, err));
    EXPECT_EQ(ExitCode(status), 2) << named;
    EXPECT_EQ(ReadAll(err), "distbearing-cli: input file '" +
                                (named ? file.name() : std::string("-")) + "' is also the output\n");
    EXPECT_EQ(ReadAll(in), input);
    close(in);
    close(out);
    close(err);
  }
}

// The output header comes from the first input that holds a record; with
// none anywhere it holds the result names alone.
TEST(CliBatch, TheHeaderComesEvenAfterAnEmptyFirstInput) {
  const NamedFile empty(""), csv("lon,lat,lon2,lat2\n0,0,10,0\n");
  const NamedFile tsv("lon\tlat\tlon2\tlat2\n0\t0\t10\t0\n");
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--header", empty.name(), tsv.name()}, "distance_km\tbearing_deg\n1113.17099692198\t90\n"},
      {{"--header", "--keep-input", empty.name(), tsv.name()},
       "lon\tlat\tlon2\tlat2\tdistance_km\tbearing_deg\n0\t0\t10\t0\t1113.17099692198\t90\n"},
      {{"--header", "--keep-input", "--format", "csv", empty.name(), empty.name(), csv.name()},
       "lon,lat,lon2,lat2,distance_km,bearing_deg\n0,0,10,0,1113.17099692198,90\n"},
      {{"--header", empty.name(), empty.name()}, "distance_km\tbearing_deg\n"},
      {{"--header", "--format", "csv", empty.name()}, "distance_km,bearing_deg\n"},
      {{"--header"}, "distance_km\tbearing_deg\n"},
  };
  for (const auto& c : cases) {
    for (const char* jobs : {"1", "3"}) {
      std::vector<std::string> args = {"--batch", "--jobs", jobs};
      args.insert(args.end(), c.args.begin(), c.args.end());
      const Outcome o = RunCli(args);
      EXPECT_EQ(ExitCode(o.status), 0) << c.args.back() << " jobs " << jobs;
      EXPECT_EQ(o.out, c.out) << c.args.size() << " jobs " << jobs;
    }
  }
}

}  // namespace

namespace {

// A decimal symbol that would make texts read two ways is refused as an
// option, and not used from the locale: a note, and "." instead.
TEST(CliBatch, AmbiguousDecimalSymbolsAreNotUsed) {
  const Outcome hash = RunCli({"--batch", "--decimal-separator", "#"}, "#5\t0\t10\t0\n");
  EXPECT_EQ(ExitCode(hash.status), 2);
  EXPECT_NE(hash.err.find("--decimal-separator cannot be '#': a # begins a comment"),
            std::string::npos)
      << hash.err;

  const distbearing::tests::BuiltLocale exponent("<U0045>");
  if (exponent.path().empty()) GTEST_SKIP() << "localedef cannot build a locale here";
  const std::string note =
      "distbearing-cli: note: the locale's decimal symbol 'E' is not used (an exponent is written "
      "with E or e); numbers are read and written with '.'\n";
  const struct {
    std::vector<std::string> args;
    std::string input, out;
  } cases[] = {
      {{"0", "0", "1E-3", "0.5"}, "", "55.2756961741761 km\n0.115383117551258 deg\n"},
      {{"--batch", "--jobs", "1"}, "0\t0\t10.5\t0\n", "1168.82954676808 km\t90 deg\n"},
      {{"--batch", "--jobs", "3", "--format", "csv"}, "0,0,10.5,0\n", "1168.82954676808 km,90 deg\n"},
  };
  for (const auto& c : cases) {
    const Outcome o = RunCli(c.args, c.input, distbearing::tests::BuiltLocale::kName,
                             {"LOCPATH=" + exponent.path()});
    EXPECT_EQ(ExitCode(o.status), 0) << c.args[0];
    EXPECT_EQ(o.out, c.out) << c.args[0];
    EXPECT_EQ(o.err, note) << c.args[0];
  }
}

// A locale's decimal comma that is also the csv field separator given is
// not used either.
TEST(CliBatch, ALocaleSymbolThatIsTheFieldSeparatorIsNotUsed) {
  const locale_t german = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
  if (german == static_cast<locale_t>(0)) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
  freelocale(german);
  const Outcome o = RunCli({"--batch", "--format", "csv", "--field-separator", ","}, "0,0,10.5,0\n",
                           "de_DE.UTF-8");
  EXPECT_EQ(ExitCode(o.status), 0);
  EXPECT_EQ(o.out, "1168.82954676808 km,90 deg\n");
  EXPECT_EQ(o.err,
            "distbearing-cli: note: the locale's decimal symbol ',' is not used (it is the field "
            "separator); numbers are read and written with '.'\n");
}

}  // namespace

namespace {

// A record longer than --max-record-size fails with ERecordSize, read past
// without being kept; the run goes on with the next record, on every path.
TEST(CliBatch, ARecordLongerThanTheLimitFails) {
  const std::string longField(1u << 20, '7');
  std::string longLines;  // a MiB of lines
  while (longLines.size() < (1u << 20)) longLines += "0,0,10,0\n";
  const struct {
    std::string format, input, out;
  } cases[] = {
      {"tsv", "0\t0\t10\t0\n" + longField + "\t0\t0\t0\r\n0\t0\t-10\t0\n",
       "1113.17099692198 km\t90 deg\nerror\tERecordSize\tline 2: record longer than 1024 bytes\n"
       "1113.17099692198 km\t270 deg\n"},
      {"words", "0 0 10 0\n" + longField + "\n0 0 -10 0",
       "1113.17099692198 km\t90 deg\nerror\tERecordSize\tline 2: record longer than 1024 bytes\n"
       "1113.17099692198 km\t270 deg\n"},
      // A quoted field a MiB long, line breaks and all, then the next record.
      {"csv", "0,0,10,0\n\"" + longLines + "\",0,0,0\n0,0,-10,0\n",
       "1113.17099692198 km,90 deg\nerror,ERecordSize,line 2: record longer than 1024 bytes\n"
       "1113.17099692198 km,270 deg\n"},
      // A stray quote: the rest of the input is the one record.
      {"csv", "0,0,10,0\n0,\"0,10,0\n" + longLines,
       "1113.17099692198 km,90 deg\nerror,ERecordSize,line 2: record longer than 1024 bytes: "
       "unterminated quote starting at line 2\n"},
  };
  for (const auto& c : cases) {
    for (const char* jobs : {"1", "3"}) {
      const Outcome o = RunCli(
          {"--batch", "--jobs", jobs, "--format", c.format, "--max-record-size", "1K"}, c.input);
      EXPECT_EQ(ExitCode(o.status), 1) << c.format << " jobs " << jobs;
      EXPECT_EQ(o.out, c.out) << c.format << " jobs " << jobs;
      EXPECT_EQ(o.err, "");
    }
  }
  // Under the default limit of 64 MiB the same records are read.
  const Outcome whole = RunCli({"--batch", "--format", "csv"}, cases[2].input);
  EXPECT_EQ(ExitCode(whole.status), 1);
  EXPECT_TRUE(whole.out.ends_with("\n1113.17099692198 km,270 deg\n"));
}

TEST(CliBatch, TheRecordLimitTakesASize) {
  for (const char* size : {"0", "1T", "x", "-1", "1k", "99999999999999999999"}) {
    const Outcome o = RunCli({"--batch", "--max-record-size", size});
    EXPECT_EQ(ExitCode(o.status), 2) << size;
    EXPECT_NE(o.err.find("--max-record-size takes a number of bytes"), std::string::npos) << o.err;
  }
  const Outcome single = RunCli({"--max-record-size=1M", "0", "0", "10", "0"});
  EXPECT_EQ(ExitCode(single.status), 2);
  EXPECT_NE(single.err.find("--max-record-size applies to --batch only"), std::string::npos);
  EXPECT_EQ(RunCli({"--batch", "--max-record-size", "8"}, "0\t0\t10\t0\n0\t0\t-10\t00\n").out,
            "1113.17099692198 km\t90 deg\nerror\tERecordSize\tline 2: record longer than 8 bytes\n");
}

}  // namespace

namespace {

// Out of memory (here under a limit of the address space) is one message
// and exit status 2, not an abort.
TEST(CliBatch, OutOfMemoryIsOneMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit";
#endif
  if (std::size(kCliCommand) > 1) GTEST_SKIP() << "the emulator needs more address space";
  const std::string input = "0,0,10,0\n\"" + std::string(96u << 20, 'x');
  const int in = FileWith(input), out = FileWith(""), err = FileWith("");
  std::vector<std::string> args = {"-c", "ulimit -v 131072 && exec \"$0\" \"$@\"",
                                   kCliCommand[std::size(kCliCommand) - 1]};
  for (const char* arg : {"--batch", "--jobs", "1", "--format", "csv", "--max-record-size", "1G"})
    args.emplace_back(arg);
  std::vector<char*> argv = {const_cast<char*>("/bin/sh")};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, in, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&files, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&files, err, STDERR_FILENO);
  char locale[] = "LC_ALL=C";
  char* envp[] = {locale, nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp), 0);
  posix_spawn_file_actions_destroy(&files);
  EXPECT_EQ(ExitCode(Wait(pid)), 2);
  EXPECT_EQ(ReadAll(err), "distbearing-cli: out of memory\n");
  EXPECT_EQ(ReadAll(out), "1113.17099692198 km,90 deg\n");
  close(in);
  close(out);
  close(err);
}

}  // namespace

namespace {

// With its output stuck in a pipe that nobody reads, a run that SIGTERM
// ends does not hang: the writer has a few seconds to finish its line.
TEST(CliInputChanges, AnExitDoesNotWaitForAStuckOutput) {
  const NamedFile file(Repeated(kFormats[0].record, 8u << 20));
  for (const char* jobs : {"1", "8"}) {
    int out[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    const int in = open(file.name().c_str(), O_RDONLY), err = FileWith("");
    const pid_t pid = Start({"--batch", "--jobs", jobs}, in, out[1], err);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGTERM);
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(ExitCode(status), 143) << jobs;
    kill(pid, SIGKILL);  // should it still run
    waitpid(pid, nullptr, WNOHANG);
    close(out[0]);
    close(out[1]);
    close(in);
    close(err);
  }
}

}  // namespace
