#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "cli/record_processor.h"

namespace distbearing::cli {

// A piece of one input made of whole records.
struct LineChunk {
  std::vector<char> bytes;        // working storage, reused from chunk to chunk
  std::size_t size = 0;           // bytes[0, size) hold the records
  std::uint64_t firstLineNumber;  // line of the first record, from 1
  bool startsInput;               // whether the first record is the input's first

  RecordChunk RecordsOf(std::size_t inputIndex, std::string_view inputName) const {
    return {std::string_view(bytes.data(), size), firstLineNumber, startsInput, inputIndex,
            inputName};
  }
};

// Reads a file descriptor with large read(2) calls and hands it out as chunks
// of whole records, in order, as `processor` tells where records end. Every
// byte is read once and copied at most once more (the partial record at the
// end of a read moves to the next chunk), and a record of any length (no LF
// in 100 MB, say) just grows its chunk; records whose ends need a look from
// their start (csv) are looked for again only when the chunk has doubled,
// so time and memory stay linear in the input.
class LineChunkReader {
 public:
  // Bytes asked of each read(2).
  static constexpr std::size_t kReadSize = std::size_t{1} << 18;

  // `name` for the message of a read error; empty for standard input.
  LineChunkReader(int fd, std::string_view name, const RecordProcessor& processor)
      : fd_(fd), name_(name), processor_(processor) {}

  // Fills `chunk` with the partial record left by the previous call and what
  // the next reads give, reading on until it holds a whole record or the
  // input ends. Returns false, leaving `chunk` empty, at the end of the
  // input. A read error ends the process (see io_failure.h).
  bool Next(LineChunk& chunk);

 private:
  int fd_;
  std::string_view name_;
  const RecordProcessor& processor_;
  bool ended_ = false;
  bool started_ = false;
  std::vector<char> carried_;  // the start of a record whose end is not read yet
  std::uint64_t nextLineNumber_ = 1;
};

}  // namespace distbearing::cli
