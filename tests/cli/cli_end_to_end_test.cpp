// SPDX-License-Identifier: MIT
// The built distbearing-cli run as a user would.

#include <fcntl.h>
#include <locale.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "math/lanes.h"
#include "tests/cli/cli_run.h"

namespace {

using namespace std::string_literals;
using namespace distbearing::cli_run;

// Coordinates and results shared by the tests below. A single computation writes distance and
// bearing on two lines; the batch writes the same texts on one line with a separator between them.
const std::vector<std::string> kDefaults = {"140.3765", "-25.3", "151.3456", "-28.432"};
const std::string kDefaultResults = "1143.36112527079 km\n110.076492066559 deg\n";

// Single mode writes results to standard output and errors to standard error, so in each case one
// of the two stays empty. Its error text ends with a full stop, unlike the batch's error records.
TEST(CliSingle, ResultsErrorsAndExitCodes) {
  // Negative numbers such as "-10" are taken as coordinates, not options, and options may stand
  // before, between or after the coordinates. Spaces around a number are accepted, but "1 0" with
  // a space inside is not. DISTBEARING_VERSION must expand to a string literal, because it is
  // joined to the literals beside it.
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string out;
    std::string err;
  } cases[] = {
      {kDefaults, 0, kDefaultResults, ""},
      {{"--", "140.3765", "-25.3", "151.3456", "-28.432"}, 0, kDefaultResults, ""},
      {{" 140.3765 ", "  -25.3", "151.3456", "-28.432 "}, 0, kDefaultResults, ""},
      {{"-10", "-0", "-20", "-0"}, 0, "1113.17099692198 km\n270 deg\n", ""},
      {{"abc", "0", "0", "0"}, 1, "", "EConvertError: 'abc' is not a valid floating point value.\n"},
      {{"1 0", "0", "0", "0"}, 1, "", "EConvertError: '1 0' is not a valid floating point value.\n"},
      {{"0", "0", "0", ""}, 1, "", "EConvertError: '' is not a valid floating point value.\n"},
      {{"0", "0", "0", "1e400"}, 1, "", "EOverflow: Floating point overflow.\n"},
      // After "--" every argument is a coordinate text.
      {{"--", "--batch", "0", "0", "0"}, 1, "",
       "EConvertError: '--batch' is not a valid floating point value.\n"},
      {{"--no-units", "140.3765", "-25.3", "151.3456", "-28.432"}, 0,
       "1143.36112527079\n110.076492066559\n", ""},
      {{"0", "0", "--no-units", "10", "0", "--decimal-separator", ","}, 0,
       "1113,17099692198\n90\n", ""},
      {{"--decimal-separator", ",", "140,3765", "-25,3", "151,3456", "-28,432"}, 0,
       "1143,36112527079 km\n110,076492066559 deg\n", ""},
      {{"140,3765", "-25,3", "--decimal-separator=,", "151,3456", "-28,432"}, 0,
       "1143,36112527079 km\n110,076492066559 deg\n", ""},
      {{"--decimal-separator", ",", "140.3765", "-25.3", "151.3456", "-28.432"}, 1, "",
       "EConvertError: '140.3765' is not a valid floating point value.\n"},
      {{"--version"}, 0, "distbearing-cli " DISTBEARING_VERSION "\n", ""},
  };
  for (const auto& c : cases) {
    const Outcome o = RunCli(c.args);
    EXPECT_EQ(ExitCode(o.status), c.exitCode) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(o.out, c.out) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(o.err, c.err) << c.args[0] << " " << c.args[1];
  }
}

TEST(CliSingle, TheLocaleGivesTheDecimalSymbolUnlessOverridden) {
  // This handle only probes whether the locale is installed: newlocale returns zero if it is not,
  // and the test is then skipped rather than failed. The program under test gets the locale by
  // name through RunCli.
  const locale_t german = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
  if (german == static_cast<locale_t>(0)) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
  freelocale(german);
  const std::vector<std::string> commaTexts = {"140,3765", "-25,3", "151,3456", "-28,432"};
  const std::string commaResults = "1143,36112527079 km\n110,076492066559 deg\n";
  EXPECT_EQ(RunCli(commaTexts, "", "de_DE.UTF-8").out, commaResults);
  // Under the comma locale the dotted texts fail outright; there is no second attempt with '.'.
  EXPECT_EQ(ExitCode(RunCli(kDefaults, "", "de_DE.UTF-8").status), 1);
  std::vector<std::string> overridden = {"--decimal-separator", "."};
  // The option goes before the coordinates and wins over the locale, so the same dotted texts now
  // convert and the results are written with '.' again.
  overridden.insert(overridden.end(), kDefaults.begin(), kDefaults.end());
  EXPECT_EQ(RunCli(overridden, "", "de_DE.UTF-8").out, kDefaultResults);
}

TEST(CliSingle, HelpAndUsageErrors) {
  const Outcome help = RunCli({"--help"});
  EXPECT_EQ(ExitCode(help.status), 0);
  EXPECT_EQ(RunCli({"-h"}).out, help.out);
  EXPECT_TRUE(help.out.starts_with("Usage: distbearing-cli")) << help.out;
  // The help comes from the manual page, which documents every option.
  for (const char* option : {"--batch", "--format", "--field-separator", "--columns",
                             "--keep-input", "--header", "--no-units", "--check-ranges", "--jobs",
                             "--decimal-separator", "-h, --help", "--version"}) {
    // The newline and two spaces in front require the option to begin an indented line of its own;
    // a mention inside running text would not satisfy the search.
    EXPECT_NE(help.out.find(std::string("\n  ") + option), std::string::npos) << option;
  }
  EXPECT_NE(help.out.find("\nExit status:\n"), std::string::npos);
  EXPECT_EQ(help.err, "");

  // Wrong use ends with status 2, which keeps it apart from status 1 for a number that does not
  // convert. Three or five coordinates are wrong use as well, and so is --jobs without --batch,
  // even with four good coordinates.
  const std::vector<std::vector<std::string>> usageErrors = {
      {},
      {"1", "2", "3"},
      {"1", "2", "3", "4", "5"},
      {"--decimal-separator", ".."},
      {"--decimal-separator"},
      {"--batch", "--jobs", "0"},
      {"--jobs", "2", "1", "2", "3", "4"},
      {"--foo", "1", "2", "3"},
      {"--batch", "--header=yes"},
  };
  for (const auto& args : usageErrors) {
    const Outcome o = RunCli(args);
    // The first case has no arguments at all, so the label cannot simply be args[0].
    const std::string shown = args.empty() ? "(none)" : args[0];
    EXPECT_EQ(ExitCode(o.status), 2) << shown;
    EXPECT_EQ(o.out, "") << shown;
    EXPECT_TRUE(o.err.starts_with("distbearing-cli: ")) << o.err;
    EXPECT_NE(o.err.find("Usage: distbearing-cli"), std::string::npos) << o.err;
  }
}

TEST(CliBatch, OneLineOutForEachLineIn) {
  const struct {
    std::vector<std::string> options;
    std::string input;
    int exitCode;
    std::string out;
  } cases[] = {
      {{}, "", 0, ""},
      {{}, "140.3765\t-25.3\t151.3456\t-28.432\n", 0,
       "1143.36112527079 km\t110.076492066559 deg\n"},
      // CRLF line ends, and a final line without any.
      {{}, "0\t0\t10\t0\r\n0\t0\t-10\t0", 0,
       "1113.17099692198 km\t90 deg\n1113.17099692198 km\t270 deg\n"},
      {{},
       "0\t0\t10\t0\n"
       "abc\t0\t0\t0\n"
       "1\t2\t3\n"
       "\n"
       "0\t0\t0\t1e400\r\n"
       "1\t2\t3\t4\t5\n"
       "0\t0\t-10\t0\n",
       1,
       "1113.17099692198 km\t90 deg\n"
       "error\tEConvertError\t'abc' is not a valid floating point value\n"
       "error\tEFieldCount\tline 3: expected 4 TAB-separated fields, found 3\n"
       "\n"
       "error\tEOverflow\tFloating point overflow\n"
       "error\tEFieldCount\tline 6: expected 4 TAB-separated fields, found 5\n"
       "1113.17099692198 km\t270 deg\n"},
      {{}, "0\t\xff\xfe\t0\t0\n0\t0\t10\t0"s, 1,
       "error\tEConvertError\t'\xff\xfe' is not a valid floating point value\n"
       "1113.17099692198 km\t90 deg\n"s},
      {{"--decimal-separator", ","}, "140,3765\t-25,3\t151,3456\t-28,432\n0.5\t0\t0\t0\n", 1,
       "1143,36112527079 km\t110,076492066559 deg\n"
       "error\tEConvertError\t'0.5' is not a valid floating point value\n"},
  };
  for (const auto& c : cases) {
    // One thread and three must give the same bytes, so both are held against one expected text.
    for (const char* jobs : {"1", "3"}) {
      std::vector<std::string> args = {"--batch", "--jobs", jobs};
      args.insert(args.end(), c.options.begin(), c.options.end());
      const Outcome o = RunCli(args, c.input);
      EXPECT_EQ(ExitCode(o.status), c.exitCode) << c.input << " jobs " << jobs;
      EXPECT_TRUE(o.out == c.out) << c.input << " jobs " << jobs << "\n" << o.out;
      EXPECT_EQ(o.err, "") << c.input;
    }
  }
}

// The lines are computed kLaneCount at a time: a failing line at each
// position of a group (in group k at position k), and a last group of two
// lines, the second failing, leave every other line its own result, in
// order.
TEST(CliBatch, FailingLinesAtEachPositionOfAGroup) {
  constexpr int kGroup = static_cast<int>(distbearing::math::kLaneCount);
  constexpr int kLines = kGroup * (kGroup + 1) + 2;
  const struct {
    std::string line, output;
  } good[] = {
      {"0\t0\t10\t0", "1113.17099692198 km\t90 deg\n"},
      {"140.3765\t-25.3\t151.3456\t-28.432\r", "1143.36112527079 km\t110.076492066559 deg\n"},
      {"0\t0\t-10\t0", "1113.17099692198 km\t270 deg\n"},
  };
  std::string input, expected;
  for (int i = 0; i < kLines; ++i) {
    // The bound keeps the next multiple, kGroup * (kGroup + 1), a good line: it opens the last
    // group, whose second line fails through the other condition.
    if ((i % (kGroup + 1) == 0 && i < kGroup * (kGroup + 1)) || i == kLines - 1) {
      switch (i % 3) {
        case 0:
          // The index is part of the faulty text and returns in the message, so an error that
          // landed on another line's place would be noticed.
          input.append("x").append(std::to_string(i)).append("\t0\t0\t0\n");
          expected.append("error\tEConvertError\t'x")
              .append(std::to_string(i))
              .append("' is not a valid floating point value\n");
          break;
        case 1:
          input += "0\t0\n";
          // The index counts from zero while the program numbers lines from one.
          expected.append("error\tEFieldCount\tline ")
              .append(std::to_string(i + 1))
              .append(": expected 4 TAB-separated fields, found 2\n");
          break;
        default:
          input += "0\t0\t1e400\t0\n";
          expected += "error\tEOverflow\tFloating point overflow\n";
      }
    } else {
      // The good lines take turns with differing results, so neighbours that changed places would
      // show. One of them ends in CR, which makes its line end CRLF; its output line still ends in
      // a plain LF.
      input += good[i % 3].line + "\n";
      expected += good[i % 3].output;
    }
  }
  for (const char* jobs : {"1", "3"}) {
    const Outcome o = RunCli({"--batch", "--jobs", jobs}, input);
    EXPECT_EQ(ExitCode(o.status), 1) << jobs;
    EXPECT_EQ(o.out, expected) << jobs;
    EXPECT_EQ(o.err, "") << jobs;
  }
}

TEST(CliBatch, ANulByteFailsItsLineAndNoOther) {
  const std::string input = "0\t0\t10\t0\n0\t1\0\t0\t0\n\0\n0\t0\t-10\t0\n"s;
  for (const char* jobs : {"1", "3"}) {
    const Outcome o = RunCli({"--batch", "--jobs", jobs}, input);
    EXPECT_EQ(ExitCode(o.status), 1);
    // Only the beginning and the end of the output are compared, which leaves open how the message
    // goes on after the '1'. The count of LFs below then makes sure that the four input lines gave
    // four output lines.
    EXPECT_TRUE(o.out.starts_with("1113.17099692198 km\t90 deg\nerror\tEConvertError\t'1"))
        << o.out;
    EXPECT_TRUE(o.out.ends_with(
        "\nerror\tEFieldCount\tline 3: expected 4 TAB-separated fields, found 1\n"
        "1113.17099692198 km\t270 deg\n"))
        << o.out;
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 4);
  }
}

// Many chunks' worth of lines, with errors here and there and one line far
// longer than a chunk.
std::string LargeInput() {
  std::string input;
  for (int i = 0; i < 60000; ++i) {
    // 9973 is prime and shares no factor with 360, so whole part and fraction together repeat only
    // after 360 * 9973 lines, far beyond the 60000 used. The same holds for 180 and 7919 below. No
    // two lines therefore share a coordinate text in the same field, and a misplaced result can be
    // told from the right one.
    const std::string a = std::to_string(i % 360 - 180) + "." + std::to_string(i % 9973);
    const std::string b = std::to_string(i % 180 - 90) + "." + std::to_string(i % 7919);
    // The order of the tests matters: index 0 is a multiple of both periods and becomes a line of
    // two fields. Index 30000 is a multiple of neither, so the long line is reached.
    if (i % 5003 == 0) {
      input += a + "\t" + b + "\n";
    } else if (i % 7001 == 0) {
      input += a + "\t" + b + "\tx" + std::to_string(i) + "\t" + b + "\n";
    } else if (i == 30000) {
      input += std::string(700000, '7') + "." + "\t0\t0\t0\n";
    } else {
      // Odd indexes end in CRLF and even ones in LF, so both line ends occur throughout the input.
      input += a + "\t" + b + "\t" + b + "\t" + a + (i % 2 ? "\r\n" : "\n");
    }
  }
  return input;
}

TEST(CliBatch, TheSameOutputOnOneThreadAndOnMany) {
  const std::string input = LargeInput();
  const Outcome one = RunCli({"--batch", "--jobs", "1"}, input);
  const Outcome four = RunCli({"--batch", "--jobs", "4"}, input);
  // Without --jobs the program picks the number of threads itself; the output must not depend on
  // that choice either.
  const Outcome all = RunCli({"--batch"}, input);
  EXPECT_EQ(ExitCode(one.status), 1);
  EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 60000);
  EXPECT_NE(one.out.find("error\tEFieldCount\tline 55034: expected 4 TAB-separated fields, "
                         "found 2\n"),
            std::string::npos);
  // The text comes from index 7 * 7001 = 49007.
  EXPECT_NE(one.out.find("error\tEConvertError\t'x49007' is not"), std::string::npos);
  // A number beyond the extended range does not convert; the message
  // carries the whole field.
  EXPECT_NE(one.out.find("error\tEConvertError\t'" + std::string(700000, '7') +
                         ".' is not a valid floating point value\n"),
            std::string::npos);
  // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both outputs in full on a mismatch.
  EXPECT_TRUE(four.out == one.out);
  EXPECT_EQ(ExitCode(four.status), 1);
  EXPECT_TRUE(all.out == one.out);
}

// The output goes into a pipe whose reader takes the first line and leaves.
TEST(CliBatch, EndsQuietlyWhenTheReaderOfItsOutputLeaves) {
  // The output for this input is far larger than a pipe holds by default, so the program still has
  // output to write when the reader leaves.
  const std::string input = LargeInput();
  for (const bool ignorePipeSignal : {false, true}) {
    for (const char* jobs : {"1", "4"}) {
      int pipeEnds[2];
      // Close-on-exec, so the child holds no copy of the reading end.
      ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
      const int in = FileWith(input), err = FileWith("");
      // An ignored signal stays ignored in the child.
      std::signal(SIGPIPE, ignorePipeSignal ? SIG_IGN : SIG_DFL);
      // The signal's disposition has to be set before this call, since the child takes over an
      // ignored signal when it is started.
      const pid_t pid =
          Start({"--batch", "--jobs", jobs}, in, pipeEnds[1], err, "C", ignorePipeSignal);
      // The parent gives up its copy of the writing end. If it kept it, the read below would wait
      // forever should the child end without writing anything.
      close(pipeEnds[1]);
      char first[16];
      EXPECT_EQ(read(pipeEnds[0], first, sizeof first), static_cast<ssize_t>(sizeof first));
      // This closes the only reading end. From here on a write by the child raises SIGPIPE, or
      // fails with EPIPE where the signal is ignored.
      close(pipeEnds[0]);
      const int status = Wait(pid);
      // The setting belongs to the whole test process, so it is put back before other tests start
      // programs of their own.
      std::signal(SIGPIPE, SIG_DFL);
      // With the signal ignored, the program notices the failed write itself and ends with status
      // 2. Otherwise the signal ends it, as it ends other filters in a pipeline. Neither way
      // leaves a message.
      if (ignorePipeSignal) {
        EXPECT_EQ(ExitCode(status), 2) << jobs;
      } else {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << jobs;
      }
      EXPECT_EQ(ReadAll(err), "") << jobs;
      close(in);
      close(err);
    }
  }
}

TEST(CliBatch, AFullDiskIsReportedOnce) {
  // Writes to this device fail with ENOSPC, which stands in for a full disk.
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  const struct {
    std::vector<std::string> args;
    std::string input;
  } cases[] = {
      {kDefaults, ""},
      {{"--batch", "--jobs", "1"}, "0\t0\t10\t0\n"},
      {{"--batch", "--jobs", "4"}, LargeInput()},
  };
  for (const auto& c : cases) {
    const int in = FileWith(c.input), err = FileWith("");
    const int status = Wait(Start(c.args, in, full, err));
    // LargeInput holds failing lines, which alone would give status 1; the failed write takes
    // precedence with 2. On four threads, too, the message must come only once.
    EXPECT_EQ(ExitCode(status), 2) << c.args[0];
    EXPECT_EQ(ReadAll(err), "distbearing-cli: cannot write the output: No space left on device\n")
        << c.args[0];
    close(in);
    close(err);
  }
  close(full);
}

TEST(CliBatch, AnUnreadableInputIsReportedOnce) {
  // Opening a directory for reading succeeds and only read fails, with EISDIR. Handed over as
  // standard input, it therefore gets past any check made at opening and tests the error path of
  // reading. As it has no name there, the message speaks of "the input".
  const int directory = open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(directory, 0);
  for (const char* jobs : {"1", "4"}) {
    const int out = FileWith(""), err = FileWith("");
    const int status = Wait(Start({"--batch", "--jobs", jobs}, directory, out, err));
    EXPECT_EQ(ExitCode(status), 2) << jobs;
    EXPECT_EQ(ReadAll(err), "distbearing-cli: cannot read the input: Is a directory\n") << jobs;
    close(out);
    close(err);
  }
  close(directory);
}

// A line written to a pipe gets its result before the next is written, as
// when a program feeds the driver one line at a time.
TEST(CliBatch, ALineThroughAPipeIsAnsweredAtOnce) {
  for (const char* jobs : {"1", "4"}) {
    int in[2], out[2];
    // Close-on-exec matters for in[1]: a child that inherited the writing end of its own input
    // would never see that input end.
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    const int err = FileWith("");
    const pid_t pid = Start({"--batch", "--jobs", jobs}, in[0], out[1], err);
    close(in[0]);
    // With the parent's copy closed, a child that dies gives end of file to the read below, and
    // the assertion fails instead of the test hanging.
    close(out[1]);
    // The second line is written only after the first result has been read. A program that waited
    // for a full chunk or for the end of input would never answer, and the test would hang in
    // read.
    for (const auto& [line, result] : {std::pair{"0\t0\t10\t0\n"s, "1113.17099692198 km\t90 deg\n"s},
                                       std::pair{"0\t0\t-10\t0\n"s, "1113.17099692198 km\t270 deg\n"s}}) {
      ASSERT_EQ(write(in[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
      std::string got;
      char buffer[256];
      // A pipe may deliver a result in pieces, so reading goes on until the expected length is
      // there.
      while (got.size() < result.size()) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        ASSERT_GT(n, 0) << jobs;
        got.append(buffer, static_cast<std::size_t>(n));
      }
      EXPECT_EQ(got, result) << jobs;
    }
    // This is the end of input for the child; without it the Wait below would not return.
    close(in[1]);
    EXPECT_EQ(ExitCode(Wait(pid)), 0) << jobs;
    close(out[0]);
    close(err);
  }
}

// A file cut short while the batch reads it ends the batch with a message,
// not a crash: the output waits unread while the file is emptied.
TEST(CliBatch, AFileThatShrinksWhileReadIsReportedOnce) {
  // Lines of 9 bytes fill 40 MiB, and each gives 27 bytes of output. The pipe takes in only a
  // small part of that, so the program is held up by its unread output long before it reaches the
  // end of the file.
  std::string input;
  while (input.size() < (40u << 20)) input += "0\t0\t10\t0\n";
  const struct {
    std::vector<std::string> files;
    std::string named;
  } cases[] = {{{}, "the input"}, {{"-"}, "'-'"}};
  for (const auto& c : cases) {
    const int in = FileWith(input), err = FileWith("");
    int out[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    std::vector<std::string> args = {"--batch", "--jobs", "4"};
    args.insert(args.end(), c.files.begin(), c.files.end());
    const pid_t pid = Start(args, in, out[1], err);
    close(out[1]);
    char first[4096];
    // Receiving the first output proves that the program is already at work on the file when it is
    // cut.
    ASSERT_GT(read(out[0], first, sizeof first), 0);
    // The child reads this same open file, so emptying it here takes away the part that it has yet
    // to read.
    ASSERT_EQ(ftruncate(in, 0), 0);
    // The rest of the output is drained until the program closes its end. Left unread, it would
    // keep the program blocked on a full pipe, and Wait would never return.
    while (read(out[0], first, sizeof first) > 0) {
    }
    EXPECT_EQ(ExitCode(Wait(pid)), 2) << c.named;
    EXPECT_EQ(ReadAll(err),
              "distbearing-cli: cannot read " + c.named + ": the file shrank while it was read\n");
    close(out[0]);
    close(in);
    close(err);
  }
}

TEST(CliBatch, FilesAreReadInOrderAndNamedInMessages) {
  const NamedFile a("0\t0\t10\t0\n1\t2\n"), b("# b\n0\t0\t-10\t0");
  for (const char* jobs : {"1", "3"}) {
    const Outcome o = RunCli({"--batch", "--jobs", jobs, a.name(), "-", b.name()}, "x\t0\t0\t0\n");
    EXPECT_EQ(ExitCode(o.status), 1);
    EXPECT_EQ(o.out, "1113.17099692198 km\t90 deg\n"
                     "error\tEFieldCount\t" +
                         a.name() + ":2: expected 4 TAB-separated fields, found 2\n"
                     "error\tEConvertError\t'x' is not a valid floating point value\n"
                     "# b\n"
                     "1113.17099692198 km\t270 deg\n");
    EXPECT_EQ(o.err, "");
  }
  // Standard input named by "-" is named so in messages.
  EXPECT_EQ(RunCli({"--batch", "-"}, "1\n").out,
            "error\tEFieldCount\t-:1: expected 4 TAB-separated fields, found 1\n");
}

TEST(CliBatch, HeadersOfSeveralInputsGiveOneOutputHeader) {
  const NamedFile a("id,lon,lat,lon2,lat2\n1,0,0,10,0\n"), b("id,lon,lat,lon2,lat2\n2,0,0,-10,0\n");
  const Outcome o = RunCli({"--batch", "--format", "csv", "--header", "--keep-input", "--columns",
                            "2,3,4,5", "--no-units", a.name(), b.name()});
  EXPECT_EQ(ExitCode(o.status), 0);
  // The output header is the first input's header with the two result columns added. The second
  // input's header is dropped: it is neither repeated nor taken for a record, which would fail on
  // its words.
  EXPECT_EQ(o.out, "id,lon,lat,lon2,lat2,distance_km,bearing_deg\n"
                   "1,0,0,10,0,1113.17099692198,90\n"
                   "2,0,0,-10,0,1113.17099692198,270\n");
}

// A spreadsheet's "CSV UTF-8" starts with a byte-order mark: it is skipped
// at the start of each input, before a header, a comment or a record, in
// every format, on one thread and on several (a file is then read in
// ranges), and is never copied to the output.
TEST(CliBatch, AByteOrderMarkAtAnInputsStartIsSkipped) {
  // These three bytes are U+FEFF in UTF-8. Left in place, they would become part of the first
  // field, hide the '#' of a comment, or stand before the opening quote of a quoted field.
  const std::string mark = "\xEF\xBB\xBF";
  const struct {
    std::vector<std::string> options;
    std::string input;
    std::string out;
  } cases[] = {
      {{}, mark + "0\t0\t10\t0\n", "1113.17099692198 km\t90 deg\n"},
      {{}, mark + "# lon\tlat\n0\t0\t10\t0\n",
       "# lon\tlat\n1113.17099692198 km\t90 deg\n"},
      {{"--header", "--keep-input"}, mark + "lon\tlat\tlon2\tlat2\n0\t0\t10\t0\n",
       "lon\tlat\tlon2\tlat2\tdistance_km\tbearing_deg\n0\t0\t10\t0\t1113.17099692198\t90\n"},
      {{"--format", "csv"}, mark + "0,0,10,0\r\n", "1113.17099692198 km,90 deg\n"},
      {{"--format", "csv"}, mark + "# lon,lat\r\n", "# lon,lat\r\n"},
      {{"--format", "csv", "--header", "--keep-input", "--columns", "2,3,4,5"},
       mark + "\"id\",lon,lat,lon2,lat2\r\n\"a\nb\",0,0,10,0\r\n",
       "id,lon,lat,lon2,lat2,distance_km,bearing_deg\n\"a\nb\",0,0,10,0,1113.17099692198,90\n"},
      {{"--format", "words"}, mark + "0 0 10 0\n", "1113.17099692198 km\t90 deg\n"},
      {{"--format", "words"}, mark + "  # x\n", "  # x\n"},
      // Anywhere but at the start it is data.
      {{}, "0\t0\t10\t0\n" + mark + "0\t0\t10\t0\n",
       "1113.17099692198 km\t90 deg\nerror\tEConvertError\t'" + mark +
           "0' is not a valid floating point value\n"},
  };
  for (const auto& c : cases) {
    for (const char* jobs : {"1", "3"}) {
      std::vector<std::string> args = {"--batch", "--jobs", jobs};
      args.insert(args.end(), c.options.begin(), c.options.end());
      EXPECT_EQ(RunCli(args, c.input).out, c.out) << c.input << " jobs " << jobs;
    }
  }
  // Each FILE's mark, and that of standard input among them.
  const NamedFile a(mark + "lon,lat,lon2,lat2\n0,0,10,0\n"),
      b(mark + "lon,lat,lon2,lat2\n0,0,-10,0\n");
  for (const char* jobs : {"1", "3"}) {
    // Standard input is given between the files with a mark and a header of its own, so skipping
    // both must work at each change of input and not just at the start of the run.
    const Outcome o = RunCli({"--batch", "--jobs", jobs, "--format", "csv", "--header", a.name(),
                              "-", b.name()},
                             mark + "lon,lat,lon2,lat2\n0,0,0,1\n");
    EXPECT_EQ(o.out, "distance_km,bearing_deg\n1113.17099692198,90\n110.551255043264,0\n"
                     "1113.17099692198,270\n")
        << jobs;
  }
  // A file of a mark alone holds no record: the header is the next input's.
  const NamedFile onlyMark(mark), tsv("id\tlon\tlat\tlon2\tlat2\n7\t0\t0\t10\t0\n");
  for (const char* jobs : {"1", "3"}) {
    EXPECT_EQ(RunCli({"--batch", "--jobs", jobs, "--header", "--keep-input", "--columns", "2,3,4,5",
                      onlyMark.name(), tsv.name()})
                  .out,
              "id\tlon\tlat\tlon2\tlat2\tdistance_km\tbearing_deg\n"
              "7\t0\t0\t10\t0\t1113.17099692198\t90\n")
        << jobs;
    // When no input supplies a header, the result columns are still announced, here with no
    // records after them.
    EXPECT_EQ(RunCli({"--batch", "--jobs", jobs, "--header", onlyMark.name()}).out,
              "distance_km\tbearing_deg\n")
        << jobs;
  }
}

TEST(CliBatch, AnInputThatCannotBeOpenedEndsTheRunBeforeAnyOutput) {
  const NamedFile good("0\t0\t10\t0\n");
  const struct {
    std::string file;
    std::string reason;
  } cases[] = {
      {"/nonexistent/pairs.tsv", "No such file or directory"},
      {"/tmp", "Is a directory"},
  };
  for (const auto& c : cases) {
    // The good file comes first and yet nothing is written, so a bad name later in the list must
    // be found before the first record is put out.
    const Outcome o = RunCli({"--batch", good.name(), c.file});
    EXPECT_EQ(ExitCode(o.status), 2) << c.file;
    EXPECT_EQ(o.out, "") << c.file;
    EXPECT_EQ(o.err, "distbearing-cli: cannot open '" + c.file + "': " + c.reason + "\n");
  }
}

TEST(CliBatch, ExitStatuses) {
  // Status 0 means that no record failed: empty input, comments and blank lines qualify. A header
  // is not a record, so one with only two columns does no harm. A single failing record gives 1,
  // including a latitude of 91 under --check-ranges, and wrong options give 2.
  const struct {
    std::vector<std::string> args;
    std::string input;
    int exitCode;
  } cases[] = {
      {{"--batch"}, "0\t0\t10\t0\n", 0},
      {{"--batch"}, "# only a comment\n\n", 0},
      {{"--batch"}, "", 0},
      {{"--batch"}, "0\t0\t10\t0\n0\t0\n", 1},
      {{"--batch", "--check-ranges"}, "0\t91\t10\t0\n", 1},
      {{"--batch", "--format", "csv", "--header"}, "a,b\n", 0},
      {{"--batch", "--format", "tsv", "--no-such-file-option"}, "", 2},
      {{"--batch", "--format", "xml"}, "", 2},
  };
  for (const auto& c : cases) {
    const Outcome o = RunCli(c.args, c.input);
    EXPECT_EQ(ExitCode(o.status), c.exitCode) << c.args.back() << " " << c.input;
  }
}

TEST(CliBatch, OptionErrors) {
  // Each reason is only a part of the expected message. The clash with '.' is found although no
  // decimal symbol was given, because the symbol in use is checked and not just the option.
  const struct {
    std::vector<std::string> args;
    std::string reason;
  } cases[] = {
      {{"--batch", "--decimal-separator", "5"}, "a digit belongs to numbers"},
      {{"--batch", "--decimal-separator", " "}, "spaces may stand around numbers"},
      {{"--batch", "--decimal-separator", "+"}, "a sign belongs to numbers"},
      {{"--batch", "--decimal-separator", "-"}, "a sign belongs to numbers"},
      {{"--batch", "--decimal-separator", "E"}, "an exponent is written with E or e"},
      {{"--batch", "--decimal-separator", "e"}, "an exponent is written with E or e"},
      {{"--batch", "--decimal-separator", "\""}, "a double quote begins a quoted field"},
      {{"--batch", "--decimal-separator", "\x01"}, "a control character"},
      {{"--batch", "--decimal-separator", "\t"}, "a control character"},
      {{"--batch", "--decimal-separator", ".."}, "one character"},
      {{"--batch", "--format", "csv", "--field-separator", ",", "--decimal-separator", ","},
       "the field separator ',' is the decimal symbol in use"},
      {{"--batch", "--format", "csv", "--field-separator", "."},
       "the field separator '.' is the decimal symbol in use"},
      {{"--batch", "--format", "csv", "--field-separator", "7"}, "a digit belongs to numbers"},
      {{"--batch", "--format", "csv", "--field-separator", " "}, "spaces may stand"},
      {{"--batch", "--format", "csv", "--field-separator", "-"}, "a sign belongs to numbers"},
      {{"--batch", "--format", "csv", "--field-separator", "e"}, "an exponent"},
      {{"--batch", "--format", "csv", "--field-separator", "\""}, "a double quote"},
      {{"--batch", "--format", "csv", "--field-separator", "\n"}, "a control character"},
      {{"--batch", "--format", "csv", "--field-separator", ";;"}, "one ASCII character"},
      {{"--batch", "--format", "csv", "--field-separator", "\u00a7"}, "one ASCII character"},
      {{"--batch", "--field-separator", ";"}, "--field-separator applies to --format csv only"},
      {{"--batch", "--format", "json"}, "--format takes tsv, csv or words, not 'json'"},
      {{"--batch", "--columns", "0,1,2,3"}, "--columns takes four field numbers"},
      {{"--batch", "--columns", "1,2,3"}, "--columns takes four field numbers"},
      {{"--batch", "--columns", "1,2,3,4,5"}, "--columns takes four field numbers"},
      {{"--batch", "--columns", "1,2,3,x"}, "--columns takes four field numbers"},
      {{"--batch", "--columns="}, "--columns takes four field numbers"},
      {{"--keep-input", "1", "2", "3", "4"}, "--keep-input applies to --batch only"},
      {{"--format=csv", "1", "2", "3", "4"}, "--format applies to --batch only"},
      {{"--check-ranges", "1", "2", "3", "4"}, "--check-ranges applies to --batch only"},
      {{"--foo", "1", "2", "3"}, "distbearing-cli: unknown option '--foo'\n"},
      {{"--batch", "--format", "csv", "--bogus"}, "distbearing-cli: unknown option '--bogus'\n"},
      {{"--batch", "--header=yes"},
       "distbearing-cli: --header takes no value, not '--header=yes'\n"},
  };
  for (const auto& c : cases) {
    const Outcome o = RunCli(c.args);
    EXPECT_EQ(ExitCode(o.status), 2) << c.args[1] << " " << c.args.back();
    // Options are refused before any output is written.
    EXPECT_EQ(o.out, "") << c.args.back();
    EXPECT_NE(o.err.find(c.reason), std::string::npos) << c.args.back() << "\n" << o.err;
    EXPECT_NE(o.err.find("Usage: distbearing-cli"), std::string::npos) << o.err;
  }
  // A TAB separates csv fields well enough; a comma locale's csv uses ";".
  EXPECT_EQ(RunCli({"--batch", "--format", "csv", "--field-separator", "\t"}, "0\t0\t10\t0\n").out,
            "1113.17099692198 km\t90 deg\n");
  // With ',' as the decimal symbol, csv changes to ';' for input and output alike, without
  // --field-separator being given.
  EXPECT_EQ(RunCli({"--batch", "--format", "csv", "--decimal-separator", ","}, "0;0;10,5;0\n").out,
            "1168,82954676808 km;90 deg\n");
}

TEST(CliBatch, TheLocaleNoteComesOncePerRun) {
  const locale_t german = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
  if (german == static_cast<locale_t>(0)) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
  freelocale(german);
  const std::string note =
      "distbearing-cli: note: numbers are read with the locale's decimal symbol ','; use "
      "--decimal-separator . for data written with '.'\n";
  // Both lines fail under a comma locale but would convert with '.', the condition for the note.
  // Two such lines must still give one note, on one thread and on three.
  const std::string dotted = "0\t0\t10.5\t0\n0\t0.5\t1\t0\n";
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string err;
  } cases[] = {
      {{"--batch", "--jobs", "1"}, dotted, note},
      {{"--batch", "--jobs", "3"}, dotted, note},
      {{"--batch"}, "x\t0\t0\t0\n", ""},  // fails with "." too
      {{"--batch", "--decimal-separator", ","}, dotted, ""},
      {{"0", "0", "10.5", "0"}, "", note + "EConvertError: '10.5' is not a valid floating point "
                                       "value.\n"},
  };
  for (const auto& c : cases) {
    const Outcome o = RunCli(c.args, c.input, "de_DE.UTF-8");
    EXPECT_EQ(ExitCode(o.status), 1) << c.args.back();
    EXPECT_EQ(o.err, c.err) << c.args.back();
  }
  // The note leaves the output alone: the error records read as they do without it.
  const Outcome o = RunCli({"--batch"}, dotted, "de_DE.UTF-8");
  EXPECT_EQ(o.out, "error\tEConvertError\t'10.5' is not a valid floating point value\n"
                   "error\tEConvertError\t'0.5' is not a valid floating point value\n");
}

// Under a comma locale csv fields are separated by ';': a file written with
// ',' and '.' fails on every record, and one note per run says why.
TEST(CliBatch, TheFieldSeparatorNoteComesOncePerRun) {
  const locale_t german = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
  if (german == static_cast<locale_t>(0)) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
  freelocale(german);
  const std::string note =
      "distbearing-cli: note: fields are separated by ';' under this locale; use "
      "--field-separator , --decimal-separator . for data written with ',' and '.'\n";
  // The records hold commas but no ';', so each counts as a single field. Fifty of them must give
  // one note.
  std::string commas;
  for (int i = 0; i < 50; ++i) commas += "0,0,10.5,0\n";
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string err;
  } cases[] = {
      {{"--batch", "--jobs", "1", "--format", "csv"}, commas, note},
      {{"--batch", "--jobs", "3", "--format", "csv"}, commas, note},
      {{"--batch", "--format", "csv", "--header"}, "lon,lat,lon2,lat2\n" + commas, note},
      // A record that holds the separator, or no comma, fails for another
      // reason; with either separator given by an option there is nothing
      // to explain.
      {{"--batch", "--format", "csv"}, "0;0;10;0;1,5\n", ""},
      {{"--batch", "--format", "csv"}, "0 0 10 0\n", ""},
      {{"--batch", "--format", "csv", "--field-separator", ";"}, commas, ""},
      {{"--batch", "--format", "csv", "--decimal-separator", ","}, commas, ""},
      {{"--batch"}, "0,0,10,0\n", ""},
  };
  for (const auto& c : cases) {
    const Outcome o = RunCli(c.args, c.input, "de_DE.UTF-8");
    EXPECT_EQ(ExitCode(o.status), 1) << c.args.back() << " " << c.input;
    EXPECT_EQ(o.err, c.err) << c.args.back() << " " << c.input;
  }
  const Outcome o = RunCli({"--batch", "--format", "csv"}, "0,0,10.5,0\n", "de_DE.UTF-8");
  // The message itself contains ';', the separator in use, so it is quoted in the csv error record
  // to remain one field.
  EXPECT_EQ(o.out, "error;EFieldCount;\"line 1: expected 4 fields separated by ';', found 1\"\n");
  // The same data read as the note says.
  EXPECT_EQ(RunCli({"--batch", "--format", "csv", "--field-separator", ",",
                    "--decimal-separator", "."},
                   "0,0,10.5,0\n", "de_DE.UTF-8")
                .out,
            "1168.82954676808 km,90 deg\n");
}

// A locale that is not installed reads numbers with "."; one note says so,
// in both modes, on one thread and on several, and only when the locale's
// symbol is used.
TEST(CliBatch, AMissingLocaleIsNotedOnce) {
  const std::string missing = "xx_XX.UTF-8";
  const std::string note =
      "distbearing-cli: note: locale 'xx_XX.UTF-8' is not installed; numbers are read with '.'\n";
  std::string lines;
  // The fourth field fails under any decimal symbol, while 10.5 converts with '.'. These lines
  // thus cause errors but no note about the decimal symbol, and the missing locale's note is the
  // only text expected.
  for (int i = 0; i < 50; ++i) lines += "0\t0\t10.5\tx\n";
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string err;
  } cases[] = {
      {kDefaults, "", note},
      {{"--batch", "--jobs", "1"}, lines, note},
      {{"--batch", "--jobs", "3"}, lines, note},
      {{"--batch", "--decimal-separator", "."}, lines, ""},
      {{"--help"}, "", ""},
      {{"--version"}, "", ""},
  };
  for (const auto& c : cases) {
    const Outcome o = RunCli(c.args, c.input, missing);
    EXPECT_EQ(o.err, c.err) << c.args[0];
  }
  EXPECT_EQ(RunCli(kDefaults, "", missing).out, kDefaultResults);
  // The name is written as other names are, a control character escaped.
  EXPECT_EQ(RunCli(kDefaults, "", "xx\x1b[2J").err,
            "distbearing-cli: note: locale 'xx\\x1b[2J' is not installed; numbers are read with "
            "'.'\n");
}

// Records with line breaks in quotes across many chunks: the same output on
// one thread and on several.
TEST(CliBatch, CsvAcrossChunksOnOneThreadAndOnMany) {
  std::string input = "name,lon,lat,lon2,lat2\r\n";
  for (int i = 0; i < 40000; ++i) {
    // Each seventh name holds a line break and a doubled quote, which stands for one quote inside
    // the field. A chunk cut at such a break would split the record in two.
    input += "\"place " + std::to_string(i) + (i % 7 == 0 ? "\nsecond line\"\"\"" : "\"") + "," +
             std::to_string(i % 360 - 180) + "," + std::to_string(i % 180 - 90) + ".5,0," +
             (i % 1000 == 0 ? "x" : "0") + "\r\n";
  }
  const std::vector<std::string> options = {"--batch", "--format", "csv", "--header",
                                            "--keep-input", "--columns", "2,3,4,5"};
  std::vector<std::string> one = options, many = options;
  one.insert(one.end(), {"--jobs", "1"});
  many.insert(many.end(), {"--jobs", "4"});
  const Outcome a = RunCli(one, input), b = RunCli(many, input);
  EXPECT_EQ(ExitCode(a.status), 1);
  EXPECT_TRUE(a.out == b.out);
  EXPECT_TRUE(a.out.starts_with("name,lon,lat,lon2,lat2,distance_km,bearing_deg\n\"place 0\n"
                                "second line\"\"\",-180,-90.5,0,x,error,EConvertError,'x' is "
                                "not a valid floating point value\n\"place 1\",-179,-89.5,0,0,"))
      << a.out.substr(0, 300);
  // The header and the records give 40001 line ends. Indexes divisible by 7 from 0 to 39999 number
  // 5714 + 1 = 5715, and each adds the line break kept inside its quotes, for 45716 in all.
  EXPECT_EQ(std::count(a.out.begin(), a.out.end(), '\n'), 40001 + 40000 / 7 + 1);
}

// An input opened but not readable is named in the message, on one job and on
// several.
TEST(CliBatch, AnUnreadableFileIsNamed) {
  // On Linux this file opens without trouble, but reading at offset 0 fails with EIO because
  // nothing is mapped there. The error thus comes from reading and not from opening, and its
  // message must still carry the file's name.
  for (const char* jobs : {"1", "4"}) {
    const Outcome o = RunCli({"--batch", "--jobs", jobs, "/proc/self/mem"});
    EXPECT_EQ(ExitCode(o.status), 2) << jobs;
    EXPECT_EQ(o.err, "distbearing-cli: cannot read '/proc/self/mem': Input/output error\n") << jobs;
  }
}

}  // namespace
