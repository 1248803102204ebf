// SPDX-License-Identifier: MIT
// The batch driver with processors that echo their records: every input
// read whole, cut at record ends, numbered from line 1 in each input, in
// order, from regular files and from pipes, on one thread and on many.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/chunk_size.h"
#include "cli/parallel_batch.h"
#include "tests/cli/batch_test_files.h"
#include "tests/cli/echo_processors.h"

namespace distbearing::cli {
namespace {

// Runs the batch driver over in-memory inputs and compares what it writes with a model built by
// calling the same processor directly. Expected makes the model, one Append call per non-empty
// input, while RunOn puts the same bytes behind files or pipes, runs the driver and reads the
// output file back. ExpectSameOnEveryPath crosses both kinds of source with several job counts
// against a single model. The model ignores the source, so one expected result serves files, pipes
// and mixtures of them.
enum class Source { kFile, kPipe };

struct Input {
  std::string bytes;
  Source source;
  std::string name;
};

struct Outcome {
  bool allSucceeded;
  std::string output;
};

// What the processor writes for every input taken as one chunk.
Outcome Expected(const std::vector<Input>& inputs, const RecordProcessor& processor) {
  Outcome expected{true, ""};
  bool first = true;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    // An empty input gets no Append call but still uses up its index: after "a" and an empty
    // input, the third is passed index 2. The flag stays true until an input with bytes has been
    // appended, so leading empty inputs do not consume it.
    if (inputs[i].bytes.empty()) continue;
    // The &= evaluates its right side even when the flag is already false, so a failing input does
    // not keep later ones from being appended.
    expected.allSucceeded &=
        processor.Append({inputs[i].bytes, 1, true, i, inputs[i].name, first}, expected.output);
    first = false;
  }
  return expected;
}

Outcome RunOn(const std::vector<Input>& inputs, const RecordProcessor& processor, unsigned jobs,
              std::size_t chunkSize = kChunkSize) {
  // The batch inputs carry only descriptors, so the pipes must live, and the files stay open,
  // until the run has ended.
  std::vector<std::unique_ptr<FedPipe>> pipes;
  std::vector<int> files;
  std::vector<BatchInput> batchInputs;
  for (const Input& input : inputs) {
    if (input.source == Source::kFile) {
      files.push_back(FileHolding(input.bytes));
      batchInputs.push_back({files.back(), input.name});
    } else {
      pipes.push_back(std::make_unique<FedPipe>(input.bytes, 10000));
      batchInputs.push_back({pipes.back()->fd(), input.name});
    }
  }
  const int out = FileHolding("");
  Outcome outcome;
  // Only RunParallelBatch is passed a chunk size, so any size other than the default goes to it
  // directly, whatever the job count.
  outcome.allSucceeded = chunkSize == kChunkSize
                             ? RunBatch(batchInputs, out, processor, jobs)
                             : RunParallelBatch(batchInputs, out, processor, jobs, chunkSize);
  outcome.output = FileBytes(out);
  close(out);
  for (const int fd : files) close(fd);
  return outcome;
}

void ExpectSameOnEveryPath(std::vector<Input> inputs, const RecordProcessor& processor,
                           const std::string& what) {
  const Outcome expected = Expected(inputs, processor);
  for (const Source source : {Source::kFile, Source::kPipe}) {
    // Overwrites the source given by the caller, so the kFile in the callers' lists has no effect
    // here.
    for (Input& input : inputs) input.source = source;
    for (const unsigned jobs : {1u, 2u, 3u, 8u}) {
      const Outcome got = RunOn(inputs, processor, jobs);
      // Comparing inside EXPECT_TRUE keeps a mismatch from printing both outputs, which can be
      // many megabytes.
      EXPECT_TRUE(got.output == expected.output)
          << what << ", jobs " << jobs << (source == Source::kFile ? ", files" : ", pipes");
      EXPECT_EQ(got.allSucceeded, expected.allSucceeded) << what << ", jobs " << jobs;
    }
  }
}

// Lines of many lengths over several chunks, a failing one here and there.
std::string ManyLines(std::size_t size) {
  std::string lines;
  for (int i = 0; lines.size() < size; ++i) {
    lines += i % 1001 == 0 ? "fail" : std::to_string(i) + std::string(i % 211, 'x');
    lines += i % 3 ? "\n" : "\r\n";
  }
  return lines;
}

const LineEcho kLines;
const QuotedEcho kQuoted;

TEST(RunBatch, OneInput) {
  const std::string many = ManyLines(6 * kChunkSize + 123);
  const std::string longLine(3 * kChunkSize + 5, 'L');
  const struct {
    std::string what, bytes;
  } cases[] = {
      {"empty", ""},
      {"one LF", "\n"},
      {"no final LF", "a\nb\nc"},
      {"empty lines", "\n\n\nfail\n\n"},
      {"many lines", many},
      {"many lines, the last without LF", many + "end"},
      {"a line longer than chunks", "a\n" + longLine + "\n" + many + longLine},
      {"only a long line", longLine},
  };
  for (const auto& c : cases) {
    ExpectSameOnEveryPath({{c.bytes, Source::kFile, ""}}, kLines, c.what);
    ExpectSameOnEveryPath({{c.bytes, Source::kFile, ""}}, kQuoted, c.what + ", quoted");
  }
}

TEST(RunBatch, InputsOneAfterAnotherEachNumberedFromOne) {
  const std::string many = ManyLines(3 * kChunkSize);
  // "no-lf" stops in the middle of a line with another input after it, so joining the inputs into
  // one stream would run its "y" into the next input's first line.
  const std::vector<Input> inputs = {
      {many, Source::kFile, "a"},          {"", Source::kFile, "empty"},
      {"x\ny", Source::kFile, "no-lf"},    {"\n", Source::kFile, "lf"},
      {many + "tail", Source::kFile, "b"},
  };
  ExpectSameOnEveryPath(inputs, kLines, "five inputs");
  // Regular files and pipes mixed.
  std::vector<Input> mixed = inputs;
  // Inputs 0, 2 and 4 become pipes; the empty one and "lf" stay files.
  for (std::size_t i = 0; i < mixed.size(); i += 2) mixed[i].source = Source::kPipe;
  for (const unsigned jobs : {1u, 4u}) {
    EXPECT_TRUE(RunOn(mixed, kLines, jobs).output == Expected(inputs, kLines).output) << jobs;
  }
}

TEST(RunBatch, RecordsHoldingLineFeedsAcrossChunks) {
  std::string records;
  for (int i = 0; records.size() < 4 * kChunkSize; ++i) {
    records += std::to_string(i);
    // Every seventh record has LFs inside its quotes, which are not record ends; record 14, for
    // example, holds a line of 14 q's. A cut therefore cannot be placed at just any LF.
    if (i % 7 == 0) records += "\"a\nquoted\n" + std::string(i % 5000, 'q') + "\nrecord\"";
    records += "\n";
  }
  ExpectSameOnEveryPath({{records, Source::kFile, "q"}, {records, Source::kFile, "r"}}, kQuoted,
                        "quoted records");
}

// Chunks of a few bytes put every kind of cut (inside a record, just
// before or after an LF, inside quotes, ranges with no record start) at
// every place of small inputs.
TEST(RunBatch, TinyChunksCutEverywhere) {
  std::string lines, quoted;
  for (int i = 0; i < 300; ++i) {
    lines += std::string(i % 23, 'a' + i % 26) + (i % 17 ? "\n" : "\n\n");
    quoted += std::to_string(i) + (i % 5 ? "\n" : "\"q\n\nq\"\n");
  }
  const struct {
    const RecordProcessor& processor;
    std::string bytes;
  } cases[] = {
      {kLines, lines}, {kLines, lines + "end"}, {kQuoted, quoted}, {kQuoted, quoted + "\"open"}};
  for (const auto& c : cases) {
    const Outcome expected =
        Expected({{c.bytes, Source::kFile, "t"}, {c.bytes, Source::kFile, "u"}}, c.processor);
    for (const Source source : {Source::kFile, Source::kPipe}) {
      for (const std::size_t chunkSize : {1u, 2u, 3u, 7u, 64u}) {
        for (const unsigned jobs : {2u, 5u}) {
          const Outcome got =
              RunOn({{c.bytes, source, "t"}, {c.bytes, source, "u"}}, c.processor, jobs, chunkSize);
          EXPECT_TRUE(got.output == expected.output)
              << c.bytes.size() << " bytes, chunks of " << chunkSize << ", jobs " << jobs
              << (source == Source::kFile ? ", files" : ", pipes");
        }
      }
    }
  }
}

// A regular file is read from where its descriptor stands.
TEST(RunBatch, AFileFromItsCurrentPosition) {
  const std::string skipped = "skipped\n";
  const std::string lines = ManyLines(2 * kChunkSize);
  for (const unsigned jobs : {1u, 4u}) {
    const int in = FileHolding(skipped + lines);
    lseek(in, static_cast<off_t>(skipped.size()), SEEK_SET);
    const int out = FileHolding("");
    const BatchInput inputs[] = {{in, ""}};
    // False because ManyLines starts with a "fail" line.
    EXPECT_EQ(RunBatch(inputs, out, kLines, jobs), false);
    EXPECT_TRUE(FileBytes(out) == Expected({{lines, Source::kFile, ""}}, kLines).output) << jobs;
    // The driver must also leave the descriptor at the end of what it read, counted from the start
    // of the file, so the 8 skipped bytes are included.
    EXPECT_EQ(lseek(in, 0, SEEK_CUR), static_cast<off_t>(skipped.size() + lines.size()));
    close(in);
    close(out);
  }
}

// No chunk holds much more than the chunk size unless its record does, so
// memory is bounded by the longest record, not by the input.
TEST(RunBatch, ChunksStaySmallUnlessARecordIsLong) {
  const std::string lines = ManyLines(20 * kChunkSize);
  for (const Source source : {Source::kFile, Source::kPipe}) {
    for (const unsigned jobs : {1u, 4u}) {
      // A new processor for each run keeps LongestChunk to that run alone. Expected must not be
      // called with it, since that passes the whole input as one chunk.
      const LineEcho processor;
      RunOn({{lines, source, ""}}, processor, jobs);
      // A line here is a number, at most 210 x's and its ending, so the 4096 bytes of slack leave
      // room for several whole lines past the chunk size.
      EXPECT_LE(processor.LongestChunk(), kChunkSize + 4096) << jobs;
    }
  }
}

TEST(RunBatch, AHundredMegabyteLine) {
  // The short lines on either side check that cutting and numbering go on correctly around the
  // long record; the last one also lacks its LF.
  const std::string input = "a\n" + std::string(100'000'000, '7') + "\nb";
  ExpectSameOnEveryPath({{input, Source::kFile, ""}}, kLines, "100 MB line");
}

}  // namespace
}  // namespace distbearing::cli
