// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace distbearing::cli {

// Storage for input bytes that grows without copying what it holds: it
// lives on malloc and realloc, which move a large block by remapping its
// pages, so a line of 100 MB never sits in memory twice while its buffer
// grows.
class ByteBuffer {
 public:
  ByteBuffer() = default;
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;
  ~ByteBuffer();

  char* data() { return data_; }
  std::size_t capacity() const { return capacity_; }

  // Grows the buffer to hold at least `size` bytes, keeping its contents.
  // Running out of memory ends the process (ExitOutOfMemory).
  void Reserve(std::size_t size);

  // Gives the memory back once the buffer holds more than `keep` bytes.
  void Shrink(std::size_t keep);

 private:
  char* data_ = nullptr;
  std::size_t capacity_ = 0;
};

}  // namespace distbearing::cli
