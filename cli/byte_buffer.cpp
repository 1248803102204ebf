// SPDX-License-Identifier: MIT
#include "cli/byte_buffer.h"

#include <cstdlib>

#include "cli/io_failure.h"

namespace distbearing::cli {

// Grows one heap block through realloc and frees it whole once oversized, keeping data_ and
// capacity_ in step.
ByteBuffer::~ByteBuffer() { std::free(data_); }

void ByteBuffer::Reserve(std::size_t size) {
  if (size <= capacity_) return;
  void* grown = std::realloc(data_, size);
  if (grown == nullptr) ExitOutOfMemory();
  data_ = static_cast<char*>(grown);
  capacity_ = size;
}

void ByteBuffer::Shrink(std::size_t keep) {
  if (capacity_ <= keep) return;
  // The contents are lost, not trimmed to `keep`; realloc on the null data_ later allocates
  // afresh.
  std::free(data_);
  data_ = nullptr;
  capacity_ = 0;
}

}  // namespace distbearing::cli
