// SPDX-License-Identifier: MIT
#pragma once

// Inputs and outputs for running the batch driver in-process: regular files
// and pipes fed by a thread of their own.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <thread>

namespace distbearing::cli {

// An unnamed regular file holding `bytes`, positioned at its start.
inline int FileHolding(std::string_view bytes) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  const int fd = dup(fileno(file));
  std::fclose(file);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  lseek(fd, 0, SEEK_SET);
  return fd;
}

inline std::string FileBytes(int fd) {
  std::string bytes;
  char buffer[65536];
  for (ssize_t got; (got = pread(fd, buffer, sizeof buffer, static_cast<off_t>(bytes.size()))) > 0;)
    bytes.append(buffer, static_cast<std::size_t>(got));
  return bytes;
}

// The reading end of a pipe that a thread fills with `bytes`, in writes of
// `piece` bytes, and then closes.
class FedPipe {
 public:
  FedPipe(std::string bytes, std::size_t piece) {
    int ends[2];
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    readEnd_ = ends[0];
    feeder_ = std::jthread([bytes = std::move(bytes), piece, fd = ends[1]] {
      for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t put = write(fd, bytes.data() + at, std::min(piece, bytes.size() - at));
        if (put <= 0) break;
        at += static_cast<std::size_t>(put);
      }
      close(fd);
    });
  }
  FedPipe(const FedPipe&) = delete;
  FedPipe& operator=(const FedPipe&) = delete;
  ~FedPipe() { close(readEnd_); }
  int fd() const { return readEnd_; }

 private:
  int readEnd_ = -1;
  std::jthread feeder_;
};

}  // namespace distbearing::cli
