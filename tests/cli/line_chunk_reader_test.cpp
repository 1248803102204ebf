// SPDX-License-Identifier: MIT
#include "cli/line_chunk_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cli/chunk_size.h"
#include "cli/csv_fields.h"
#include "cli/record_format.h"
#include "cli/record_processors.h"
#include "tests/cli/batch_test_files.h"
#include "tests/cli/echo_processors.h"

namespace distbearing::cli {
namespace {

// read(fd) on a descriptor that holds `input`: a regular file for a piece
// of 0, else a pipe fed in pieces of `piece` bytes.
template <typename Read>
void ReadFromFileOrPipe(const std::string& input, std::size_t piece, Read read) {
  if (piece == 0) {
    const int fd = FileHolding(input);
    read(fd);
    close(fd);
  } else {
    FedPipe pipe(input, piece);
    read(pipe.fd());
  }
}

// All the chunks the reader gives for `input`, read from a regular file or
// from a pipe fed in pieces of `piece` bytes.
std::vector<std::string> ChunksOf(const std::string& input, const RecordProcessor& processor,
                                  std::size_t piece = 0) {
  std::vector<std::string> chunks;
  const auto readAll = [&](int fd) {
    LineChunkReader reader(fd, "", processor);
    ByteBuffer bytes;
    for (std::size_t length; (length = reader.Next(bytes).length) > 0;)
      chunks.emplace_back(bytes.data(), length);
    EXPECT_TRUE(reader.Next(bytes).AtEnd());
  };
  ReadFromFileOrPipe(input, piece, readAll);
  return chunks;
}

// The chunks give back the input, and each ends where a record does.
void ExpectWholeRecords(const std::string& input, const std::vector<std::string>& chunks,
                        const RecordProcessor& processor) {
  std::string joined;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    ASSERT_FALSE(chunks[i].empty());
    if (i + 1 < chunks.size()) {
      EXPECT_EQ(processor.WholeRecordsLength(chunks[i], false), chunks[i].size()) << "chunk " << i;
    }
    joined += chunks[i];
  }
  EXPECT_TRUE(joined == input);
}

const LineEcho kLines;
const QuotedEcho kQuoted;

TEST(LineChunkReader, SmallInputs) {
  const struct {
    const RecordProcessor& processor;
    std::string input;
    std::vector<std::string> chunks;
  } cases[] = {
      {kLines, "", {}},
      {kLines, "\n", {"\n"}},
      {kLines, "a", {"a"}},
      {kLines, "a\nb\n", {"a\nb\n"}},
      // The final line needs no LF.
      {kLines, "a\nb", {"a\nb"}},
      {kLines, std::string("\0\n\0", 3), {std::string("\0\n\0", 3)}},
      {kQuoted, "a\"\n\"b\nc", {"a\"\n\"b\nc"}},
      {kQuoted, "\"\n\n", {"\"\n\n"}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> chunks = ChunksOf(c.input, c.processor);
    EXPECT_EQ(chunks, c.chunks) << c.input;
    ExpectWholeRecords(c.input, chunks, c.processor);
  }
}

// A byte-order mark at the input's start is dropped, also when the pipe
// gives it a byte at a time and when a quoted field follows it; anywhere
// else, or cut short, it is data.
TEST(LineChunkReader, DropsTheByteOrderMarkAtTheStartOnly) {
  const std::string mark = "\xEF\xBB\xBF";
  const struct {
    const RecordProcessor& processor;
    std::string input;
    std::string output;
  } cases[] = {
      {kLines, mark + "a\nb\n", "a\nb\n"},
      {kLines, mark, ""},
      {kLines, mark + mark + "a", mark + "a"},
      {kLines, "a\n" + mark + "b\n", "a\n" + mark + "b\n"},
      {kLines, "\xEF\xBB", "\xEF\xBB"},
      {kLines, "\xEF\xBB\n", "\xEF\xBB\n"},
      {kQuoted, mark + "\"a\nb\"\nc\n", "\"a\nb\"\nc\n"},
  };
  for (const auto& c : cases) {
    for (const std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
      const std::vector<std::string> chunks = ChunksOf(c.input, c.processor, piece);
      ExpectWholeRecords(c.output, chunks, c.processor);
    }
  }
}

// Lines of every length up to a few hundred bytes, some records holding
// quoted LFs, read from a file and from pipes written in awkward pieces.
TEST(LineChunkReader, ManyRecordsCutAtRecordEnds) {
  std::string input;
  for (int i = 0; input.size() < 5 * kChunkSize; ++i) {
    input += std::to_string(i) + "\t" + std::string(i % 397, 'x');
    if (i % 13 == 0) input += "\"quoted\nacross\nlines\"";
    input += "\n";
  }
  input += "last line without LF";
  for (const RecordProcessor* processor : {static_cast<const RecordProcessor*>(&kLines),
                                           static_cast<const RecordProcessor*>(&kQuoted)}) {
    for (const std::size_t piece : {std::size_t{0}, std::size_t{1000}, std::size_t{65536 + 7}}) {
      const std::vector<std::string> chunks = ChunksOf(input, *processor, piece);
      EXPECT_GE(chunks.size(), 5u);
      ExpectWholeRecords(input, chunks, *processor);
    }
  }
}

TEST(LineChunkReader, ARecordLongerThanAChunkGrowsItsChunk) {
  const std::string longLine(3 * kChunkSize + 17, 'y');
  const std::string cases[] = {
      longLine,
      longLine + "\n",
      "a\n" + longLine + "\nb\n",
      longLine + "\n" + longLine,
      "\"" + longLine + "\n" + longLine + "\"\nz\n",
  };
  for (const std::string& input : cases) {
    for (const RecordProcessor* processor : {static_cast<const RecordProcessor*>(&kLines),
                                             static_cast<const RecordProcessor*>(&kQuoted)}) {
      for (const std::size_t piece : {std::size_t{0}, std::size_t{4096}}) {
        const std::vector<std::string> chunks = ChunksOf(input, *processor, piece);
        ExpectWholeRecords(input, chunks, *processor);
        const bool holdsLongLine = std::any_of(
            chunks.begin(), chunks.end(),
            [&](const std::string& c) { return c.find(longLine) != std::string::npos; });
        EXPECT_TRUE(holdsLongLine) << input.size();
      }
    }
  }
}

// A record too long to keep is read past as one LongRecord, and the
// records after it, however many the same read brought (more than the
// longest record kept), come as the chunks of whole records they are: in
// tsv (every LF a record end) and in csv (the processor's search).
TEST(LineChunkReader, TheRecordsAfterARecordReadPastAreKept) {
  std::string after;
  for (int i = 0; after.size() < 2 * kChunkSize; ++i) after += std::to_string(i) + ",1\n";
  const std::string longRecord(3 * kChunkSize + 5, 'L');
  const std::string input = "a,1\n" + longRecord + "\n" + after;
  for (const Format kind : {Format::kTsv, Format::kCsv}) {
    RecordFormat format;
    format.format = kind;
    format.fieldSeparator = kind == Format::kCsv ? ',' : '\t';
    format.maxRecordSize = 1000;
    const std::unique_ptr<RecordProcessor> processor = MakeRecordProcessor(format);
    for (const std::size_t piece : {std::size_t{0}, 2 * kChunkSize}) {
      const auto readAll = [&](int fd) {
        LineChunkReader reader(fd, "", *processor);
        ByteBuffer bytes;
        std::string kept;
        int longRecords = 0;
        for (ReadChunk chunk; !(chunk = reader.Next(bytes)).AtEnd();) {
          if (chunk.longRecord) {
            ++longRecords;
            EXPECT_EQ(chunk.longRecord->lineFeeds, 1u);
          }
          kept.append(bytes.data(), chunk.length);
        }
        EXPECT_EQ(longRecords, 1) << "piece " << piece;
        EXPECT_TRUE(kept == "a,1\n" + after) << "piece " << piece;
      };
      ReadFromFileOrPipe(input, piece, readAll);
    }
  }
}

// In csv a chunk ends only where a record does: never inside quotes, however
// many line breaks they hold, nor inside a record longer than a read.
TEST(LineChunkReader, CsvChunksEndWhereRecordsEnd) {
  RecordFormat format;
  format.format = Format::kCsv;
  format.fieldSeparator = ',';
  const std::unique_ptr<RecordProcessor> csv = MakeRecordProcessor(format);
  std::string input;
  for (int i = 0; input.size() < 5 * kChunkSize; ++i) {
    input += std::to_string(i) + ",\"" + std::string(i % 53, '\n') + "a,\"\"b\"," +
             std::string(i % 3 == 0 ? 70000 : 1, 'x') + "\r\n";
  }
  input += "\"last, unclosed\n";
  for (const std::size_t piece : {std::size_t{0}, std::size_t{4096}}) {
    const std::vector<std::string> chunks = ChunksOf(input, *csv, piece);
    EXPECT_GE(chunks.size(), 3u);
    std::string joined;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      // The chunk is whole records: scanning it from its start takes it all
      // in, unless it is the last (whose record is unclosed).
      std::size_t whole = 0;
      while (whole < chunks[i].size()) {
        const std::size_t length =
            ScanCsvRecord(std::string_view(chunks[i]).substr(whole), ',', false);
        if (length == std::string_view::npos) break;
        whole += length;
      }
      if (i + 1 < chunks.size()) {
        EXPECT_EQ(whole, chunks[i].size()) << "chunk " << i;
      }
      joined += chunks[i];
    }
    EXPECT_TRUE(joined == input);
  }
}

}  // namespace
}  // namespace distbearing::cli

namespace distbearing::cli {
namespace {

// The record-end search of csv, fed a byte at a time and in two pieces cut
// anywhere, finds the same ends as a reading of the whole: quotes doubled
// or closing at a piece's edge, comments, blanks before them, a TAB before
// a "#" (a record, whose quote opens a field), CRLF.
TEST(FindCsvRecordEnds, GoesOnWhereItStopped) {
  const std::string inputs[] = {
      "a,b\n\"x\"\"\n\",y\n#c\"\n  # d \"\n\t\"q\"\r\nlast",
      "\"\"\"\"\n\"\",\"\"\n a,\"b\n",
      "x\"y,\"z\n\"\n\"open",
      "#\n\n \"\n\"\n",
      "\t#,\"a\nb\"\n\t# c\"\n x\n",
  };
  for (const char separator : {',', '\t'}) {
    RecordFormat format;
    format.format = Format::kCsv;
    format.fieldSeparator = separator;
    const std::unique_ptr<RecordProcessor> processor = MakeRecordProcessor(format);
    for (const std::string& input : inputs) {
      for (std::size_t cut = 0; cut <= input.size(); ++cut) {
        RecordScan scan;
        processor->FindRecordEnds(std::string_view(input).substr(0, cut), scan);
        EXPECT_EQ(scan.whole, processor->WholeRecordsLength(input.substr(0, cut), false))
            << input << " cut at " << cut;
        processor->FindRecordEnds(input, scan);
        EXPECT_EQ(scan.whole, processor->WholeRecordsLength(input, false)) << input << " " << cut;
      }
      RecordScan bytewise;
      for (std::size_t i = 1; i <= input.size(); ++i) {
        processor->FindRecordEnds(std::string_view(input).substr(0, i), bytewise);
        EXPECT_EQ(bytewise.whole, processor->WholeRecordsLength(input.substr(0, i), false))
            << input << " at " << i;
      }
    }
  }
}

}  // namespace
}  // namespace distbearing::cli
