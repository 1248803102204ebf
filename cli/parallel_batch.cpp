// SPDX-License-Identifier: MIT
#include "cli/parallel_batch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/byte_buffer.h"
#include "cli/chunk_signal.h"
#include "cli/chunk_size.h"
#include "cli/file_range_reader.h"
#include "cli/line_chunk_reader.h"
#include "cli/line_feed_count.h"
#include "cli/output_file.h"
#include "cli/record_text.h"

namespace distbearing::cli {
namespace {

// Chunks in flight per worker: enough that the workers run on past a chunk
// that takes longer (its thread preempted for some tens of milliseconds,
// say) while the writer waits for it; some 5 MiB per worker.
constexpr unsigned kSlotsPerWorker = 8;

// What a chunk is.
struct Task {
  enum class Kind { kRecords, kRange, kEnd };
  Kind kind = Kind::kEnd;
  std::size_t inputIndex = 0;
  // The LFs of its input before the chunk (kRange: before the range's start).
  std::uint64_t lineFeedsBefore = 0;
  bool startsInput = false;          // kRecords: the records are the first of their input
  bool firstInput = false;           // its input is the first that holds any bytes
  std::size_t length = 0;            // kRecords: the slot's input bytes
  const MappedFile* file = nullptr;  // kRange: the file and which of its ranges
  std::uint64_t range = 0;
  std::optional<LongRecord> longRecord;  // kRecords: the chunk is this record
};

// Every counter holds 1 + the number of the chunk it was last set for (or,
// for `freeFor`, the chunk that may take the slot next): each waiter waits
// for its own chunk's value, so only the thread that can go on is woken.
struct alignas(64) Slot {
  ChunkSignal freeFor;   // writer to reader
  ChunkSignal taskOf;    // reader to workers
  ChunkSignal outputOf;  // worker to writer
  Task task;
  ByteBuffer input;
  std::string output;
  bool succeeded = true;
};

// Where the records of a regular file read from `position` start: after
// its byte-order mark, when it has one (a LineChunkReader drops that of the
// inputs it reads). -1 for a position of -1.
off_t AfterByteOrderMark(int fd, off_t position) {
  if (position < 0) return position;
  char start[kByteOrderMark.size()];
  const ssize_t got = pread(fd, start, sizeof start, position);
  const bool marked = got == static_cast<ssize_t>(sizeof start) &&
                      std::string_view(start, sizeof start) == kByteOrderMark;
  return marked ? position + static_cast<off_t>(sizeof start) : position;
}

// A chunk's number as its signals hold it.
std::uint32_t Mark(std::uint64_t n) { return static_cast<std::uint32_t>(n); }

void AwaitValue(const ChunkSignal& signal, std::uint64_t value) { signal.Await(Mark(value)); }

void Publish(ChunkSignal& signal, std::uint64_t value) { signal.Set(Mark(value)); }

// Chunk n lives in slot n % slots; the reader fills a slot only after the
// writer has written and freed it, which keeps the order, and the workers
// take the chunks in order. The reader numbers the lines: it counts the LFs
// of each chunk it reads from a pipe, and those of each range of a file (a
// pass at memory speed over a buffer of its own), so that no worker waits
// for another to learn where its lines start, and the reader, running ahead
// by the whole ring, waits for none.
class Pipeline {
 public:
  Pipeline(std::span<const BatchInput> inputs, const RecordProcessor& processor, unsigned workers,
           std::size_t chunkSize)
      : inputs_(inputs),
        processor_(processor),
        workers_(workers),
        chunkSize_(chunkSize),
        slotCount_(kSlotsPerWorker * workers + 2),
        slots_(new Slot[slotCount_]) {
    for (std::size_t i = 0; i < slotCount_; ++i) Publish(slots_[i].freeFor, i);
  }

  void Read() {
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
      const int fd = inputs_[i].fd;
      struct stat status;
      off_t position = -1;
      std::unique_ptr<MappedFile> file;
      // A regular file of size 0 may still give bytes to read (as those of
      // /proc do), and one that cannot be mapped can still be read.
      if (processor_.EveryLfEndsRecord() && fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
          (position = AfterByteOrderMark(fd, lseek(fd, 0, SEEK_CUR))) >= 0 &&
          status.st_size > position &&
          (file = MappedFile::Map(fd, inputs_[i].name, static_cast<std::uint64_t>(position),
                                  static_cast<std::uint64_t>(status.st_size - position),
                                  chunkSize_))) {
        std::uint64_t lineFeeds = 0;
        for (std::uint64_t range = 0; range < file->RangeCount(); ++range) {
          const std::uint64_t before = lineFeeds;
          lineFeeds += file->CountLineFeeds(range);
          Take().task = {
              Task::Kind::kRange, i, before, range == 0, !anyBytes_, 0, file.get(), range, {}};
          Hand();
        }
        anyBytes_ = true;
        // Leaves the descriptor where reading it through would.
        lseek(fd, status.st_size, SEEK_SET);
        files_.push_back(std::move(file));  // unmapped once the run is done
      } else {
        LineChunkReader reader(fd, inputs_[i].name, processor_, chunkSize_);
        std::uint64_t lineFeeds = 0;
        for (bool first = true;; first = false) {
          Slot& slot = Take();
          ReadChunk chunk = reader.Next(slot.input);
          if (chunk.AtEnd()) break;
          slot.task = {Task::Kind::kRecords, i, lineFeeds, first, !anyBytes_, chunk.length, {}, 0,
                       chunk.longRecord};
          lineFeeds += chunk.longRecord
                           ? chunk.longRecord->lineFeeds
                           : CountLineFeeds(std::string_view(slot.input.data(), chunk.length));
          Hand();
          anyBytes_ = true;
        }
      }
    }
    for (unsigned i = 0; i < workers_; ++i) {
      Take().task = Task{};
      Hand();
    }
  }

  void Work() {
    for (;;) {
      const std::uint64_t n = nextToWork_.fetch_add(1, std::memory_order_relaxed);
      Slot& slot = SlotOf(n);
      AwaitValue(slot.taskOf, n + 1);
      const Task& task = slot.task;
      if (task.kind == Task::Kind::kEnd) {
        Publish(slot.outputOf, n + 1);
        return;
      }
      std::string_view records(slot.input.data(), task.length);
      std::uint64_t lineFeedsBefore = task.lineFeedsBefore;
      bool startsInput = task.startsInput;
      if (task.kind == Task::Kind::kRange) {
        const RangeRecords range = task.file->Records(task.range);
        records = range.records;
        lineFeedsBefore += range.lineFeedsBefore;
        startsInput = range.startsFile;
      }
      const std::uint64_t firstLineNumber = lineFeedsBefore + 1;

      slot.output.clear();
      const LongRecord* longRecord = task.longRecord ? &*task.longRecord : nullptr;
      slot.succeeded = (records.empty() && longRecord == nullptr) ||
                       processor_.Append({records, firstLineNumber, startsInput, task.inputIndex,
                                          inputs_[task.inputIndex].name, task.firstInput,
                                          longRecord},
                                         slot.output);
      if (task.kind == Task::Kind::kRange) task.file->CheckSize();
      Publish(slot.outputOf, n + 1);
    }
  }

  void Write(int out) {
    std::vector<std::string_view> outputs;
    for (std::uint64_t n = 0;;) {
      AwaitValue(SlotOf(n).outputOf, n + 1);
      // The chunks done from n on are written with one call.
      std::uint64_t end = n;
      while (end < n + slotCount_ && SlotOf(end).outputOf.Holds(Mark(end + 1)) &&
             SlotOf(end).task.kind != Task::Kind::kEnd) {
        ++end;
      }
      if (end == n) return;  // the end of the inputs
      outputs.clear();
      for (std::uint64_t m = n; m < end; ++m) outputs.push_back(SlotOf(m).output);
      WriteAll(out, outputs);
      for (std::uint64_t m = n; m < end; ++m) {
        Slot& slot = SlotOf(m);
        allSucceeded_ = allSucceeded_ && slot.succeeded;
        if (slot.task.kind == Task::Kind::kRange) slot.task.file->Release(slot.task.range);
        slot.input.Shrink(kKeptBufferSize);
        if (slot.output.capacity() > kKeptBufferSize) std::string().swap(slot.output);
        Publish(slot.freeFor, m + slotCount_);
      }
      n = end;
    }
  }

  bool AllSucceeded() const { return allSucceeded_; }
  bool AnyBytes() const { return anyBytes_; }

 private:
  Slot& SlotOf(std::uint64_t n) { return slots_[n % slotCount_]; }

  // The slot of the next chunk, once it is free; the reader's alone until
  // Hand.
  Slot& Take() {
    Slot& slot = SlotOf(nextToRead_);
    AwaitValue(slot.freeFor, nextToRead_);
    return slot;
  }

  // Hands the chunk just taken and filled to the workers.
  void Hand() {
    Publish(SlotOf(nextToRead_).taskOf, nextToRead_ + 1);
    ++nextToRead_;
  }

  const std::span<const BatchInput> inputs_;
  const RecordProcessor& processor_;
  const unsigned workers_;
  const std::size_t chunkSize_;
  const std::size_t slotCount_;
  const std::unique_ptr<Slot[]> slots_;
  std::uint64_t nextToRead_ = 0;                    // the reader's
  std::vector<std::unique_ptr<MappedFile>> files_;  // the reader's
  bool anyBytes_ = false;                           // the reader's: an input held bytes
  std::atomic<std::uint64_t> nextToWork_{0};        // the workers' shared count
  bool allSucceeded_ = true;                        // the writer's alone until it has joined
};

}  // namespace

bool RunParallelBatch(std::span<const BatchInput> inputs, int out, const RecordProcessor& processor,
                      unsigned workers, std::size_t chunkSize) {
  Pipeline pipeline(inputs, processor, workers, chunkSize);
  {
    std::vector<std::jthread> threads;
    threads.reserve(workers + 1);
    threads.emplace_back([&] { pipeline.Write(out); });
    for (unsigned i = 0; i < workers; ++i) threads.emplace_back([&] { pipeline.Work(); });
    pipeline.Read();
  }  // joins the writer and the workers
  if (!pipeline.AnyBytes()) {
    std::string output;
    processor.AppendEmptyRun(output);
    WriteAll(out, output);
  }
  return pipeline.AllSucceeded();
}

}  // namespace distbearing::cli
