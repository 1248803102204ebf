// SPDX-License-Identifier: MIT
#pragma once

namespace distbearing::cli {

// The ends of the process that leave its output at a line end. Every write
// goes through WriteAll (output_file.h), inside a WritingScope; an exit
// asked for from another thread, or by SIGINT or SIGTERM, while a thread is
// inside one waits until that writer has written the rest of the line it
// is part-way through, and the writer then ends the process.

// Ends the process with `status` once no line is part-written: at once
// when no thread is inside a write, else as soon as the writer has finished
// its line. From the writing thread itself (a write that failed), at once.
// A second exit, asked for while one is under way, waits for that one. The
// wait lasts a few seconds at most: a writer stuck in its write (into a
// pipe nobody reads) is then cut short. Safe in a signal handler.
[[noreturn]] void ExitAtLineEnd(int status);

// Makes SIGINT and SIGTERM end the process at a line end with exit status
// 128 + the signal's number (130 and 143), as a shell reports a program the
// signal ended.
void ExitAtLineEndOnSignals();

// Marks the calling thread as the writer from construction to destruction;
// an exit asked for meanwhile and not yet carried out is carried out on
// destruction, the write being whole.
class WritingScope {
 public:
  WritingScope();
  ~WritingScope();
  WritingScope(const WritingScope&) = delete;
  WritingScope& operator=(const WritingScope&) = delete;

  // Whether an exit waits for this writer: it should write to the end of
  // its line and call EndProcess.
  bool ExitAsked() const;

  [[noreturn]] void EndProcess() const;
};

}  // namespace distbearing::cli
