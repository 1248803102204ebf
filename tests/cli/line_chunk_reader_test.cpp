#include "cli/line_chunk_reader.h"
#include "cli/csv_fields.h"
#include "cli/record_processors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace distbearing::cli {
namespace {

struct Piece {
  std::string bytes;
  std::uint64_t firstLineNumber;
};

RecordFormat CsvFormat() {
  RecordFormat format;
  format.format = Format::kCsv;
  format.fieldSeparator = ',';
  return format;
}

// All the chunks the reader gives for `input`, read from a file, in `format`.
std::vector<Piece> ChunksOf(const std::string& input, const RecordFormat& format = {}) {
  const auto processor = MakeRecordProcessor(format);
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
  EXPECT_EQ(std::fwrite(input.data(), 1, input.size(), file.get()), input.size());
  std::fflush(file.get());
  std::rewind(file.get());
  LineChunkReader reader(fileno(file.get()), "", *processor);
  std::vector<Piece> pieces;
  LineChunk chunk;
  while (reader.Next(chunk)) {
    EXPECT_EQ(chunk.startsInput, pieces.empty());
    pieces.push_back({std::string(chunk.bytes.data(), chunk.size), chunk.firstLineNumber});
  }
  EXPECT_EQ(chunk.size, 0u);
  return pieces;
}

// The chunks give back the input, each ends after an LF except at the end of
// the input, and each is numbered after the lines before it.
void ExpectWholeLines(const std::string& input, const std::vector<Piece>& pieces) {
  std::string joined;
  std::uint64_t lineNumber = 1;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::string& bytes = pieces[i].bytes;
    ASSERT_FALSE(bytes.empty());
    if (i + 1 < pieces.size()) {
      ASSERT_EQ(bytes.back(), '\n') << "chunk " << i;
    }
    EXPECT_EQ(pieces[i].firstLineNumber, lineNumber) << "chunk " << i;
    lineNumber += std::count(bytes.begin(), bytes.end(), '\n');
    joined += bytes;
  }
  EXPECT_TRUE(joined == input);
}

TEST(LineChunkReader, SmallInputs) {
  const struct {
    std::string input;
    std::vector<std::string> chunks;
  } cases[] = {
      {"", {}},
      {"\n", {"\n"}},
      {"a", {"a"}},
      {"a\nb\n", {"a\nb\n"}},
      // The final line without LF comes after the lines before it.
      {"a\nb", {"a\n", "b"}},
      {std::string("\0\n\0", 3), {std::string("\0\n", 2), std::string("\0", 1)}},
  };
  for (const auto& c : cases) {
    const std::vector<Piece> pieces = ChunksOf(c.input);
    ASSERT_EQ(pieces.size(), c.chunks.size()) << c.input;
    for (std::size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(pieces[i].bytes, c.chunks[i]);
    ExpectWholeLines(c.input, pieces);
  }
}

TEST(LineChunkReader, ManyLinesSplitAtLineEndsAndNumberedOn) {
  std::string input;
  for (int i = 0; input.size() < 5 * LineChunkReader::kReadSize; ++i) {
    input += std::to_string(i) + "\t" + std::string(i % 97, 'x') + "\n";
  }
  input += "last line without LF";
  const std::vector<Piece> pieces = ChunksOf(input);
  EXPECT_GE(pieces.size(), 5u);
  ExpectWholeLines(input, pieces);
}

TEST(LineChunkReader, ALineLongerThanAReadGrowsItsChunk) {
  const std::string longLine(3 * LineChunkReader::kReadSize + 17, 'y');
  const std::string cases[] = {
      longLine,
      longLine + "\n",
      "a\n" + longLine + "\nb\n",
      longLine + "\n" + longLine,
  };
  for (const std::string& input : cases) {
    const std::vector<Piece> pieces = ChunksOf(input);
    ExpectWholeLines(input, pieces);
    const bool holdsLongLine = std::any_of(pieces.begin(), pieces.end(), [&](const Piece& p) {
      return p.bytes.find(longLine) != std::string::npos;
    });
    EXPECT_TRUE(holdsLongLine) << input.size();
  }
}

// In csv a chunk ends only where a record does: never inside quotes, however
// many line breaks they hold, nor inside a record longer than a read.
TEST(LineChunkReader, CsvChunksEndWhereRecordsEnd) {
  std::string input;
  for (int i = 0; input.size() < 5 * LineChunkReader::kReadSize; ++i) {
    input += std::to_string(i) + ",\"" + std::string(i % 53, '\n') + "a,\"\"b\"," +
             std::string(i % 3 == 0 ? 70000 : 1, 'x') + "\r\n";
  }
  input += "\"last, unclosed\n";
  const std::vector<Piece> pieces = ChunksOf(input, CsvFormat());
  EXPECT_GE(pieces.size(), 3u);
  std::string joined;
  std::uint64_t lineNumber = 1;
  for (const Piece& piece : pieces) {
    EXPECT_EQ(piece.firstLineNumber, lineNumber);
    lineNumber += std::count(piece.bytes.begin(), piece.bytes.end(), '\n');
    // The chunk is whole records: scanning it from its start at the end
    // of the input takes it all in, and so does scanning it as if more
    // came, unless it is the last.
    std::size_t whole = 0;
    while (whole < piece.bytes.size()) {
      const std::size_t length =
          ScanCsvRecord(std::string_view(piece.bytes).substr(whole), ',', false);
      if (length == std::string_view::npos) break;
      whole += length;
    }
    if (&piece != &pieces.back()) {
      EXPECT_EQ(whole, piece.bytes.size());
    }
    joined += piece.bytes;
  }
  EXPECT_TRUE(joined == input);
}

}  // namespace
}  // namespace distbearing::cli
