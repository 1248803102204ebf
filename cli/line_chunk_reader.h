#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace distbearing::cli {

// A piece of the input made of whole lines.
struct LineChunk {
  std::vector<char> bytes;        // working storage, reused from chunk to chunk
  std::size_t size = 0;           // bytes[0, size) hold the lines
  std::uint64_t firstLineNumber;  // number of the first line, from 1
};

// Reads a file descriptor with large read(2) calls and hands it out as chunks
// of whole lines, in order. Every byte is read once and copied at most once
// more (the partial line at the end of a read moves to the next chunk), and
// a line of any length (no LF in 100 MB, say) just grows its chunk, so time
// and memory stay linear in the input.
class LineChunkReader {
 public:
  // Bytes asked of each read(2).
  static constexpr std::size_t kReadSize = std::size_t{1} << 18;

  explicit LineChunkReader(int fd) : fd_(fd) {}

  // Fills `chunk` with the partial line left by the previous call and what
  // the next read gives, reading on until it holds an LF or the input ends:
  // a chunk ends after its last LF, or at the end of the input for a final
  // line without one. Returns false, leaving `chunk` empty, at the end of the
  // input. A read error ends the process (see io_failure.h).
  bool Next(LineChunk& chunk);

 private:
  int fd_;
  bool ended_ = false;
  std::vector<char> carried_;  // the start of a line whose LF is not read yet
  std::uint64_t nextLineNumber_ = 1;
};

}  // namespace distbearing::cli
