#include "cli/parallel_batch.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/line_chunk_reader.h"
#include "cli/output_file.h"

namespace distbearing::cli {
namespace {

// Chunks in flight per worker: enough that the workers keep busy while one
// chunk is read and an earlier one written.
constexpr unsigned kSlotsPerWorker = 2;

struct Slot {
  enum class State { kFree, kRead, kComputing, kComputed };
  State state = State::kFree;
  LineChunk chunk;
  std::size_t inputIndex = 0;
  std::string output;
  bool succeeded = true;
};

// Chunk n lives in slot n % slots.size(); the reader refills a slot only
// after the writer has written and freed it, which keeps the order.
class Pipeline {
 public:
  Pipeline(std::span<const BatchInput> inputs, const RecordProcessor& processor,
           unsigned workers)
      : inputs_(inputs), processor_(processor), slots_(kSlotsPerWorker * workers + 2) {}

  void Read() {
    std::size_t input = 0;
    std::optional<LineChunkReader> reader;
    for (std::uint64_t n = 0;; ++n) {
      Slot& slot = SlotOf(n);
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return slot.state == Slot::State::kFree; });
      }
      // A free slot belongs to the reader alone.
      bool more = false;
      for (; input < inputs_.size(); reader.reset(), ++input) {
        if (!reader) reader.emplace(inputs_[input].fd, inputs_[input].name, processor_);
        more = reader->Next(slot.chunk);
        if (more) break;
      }
      slot.inputIndex = input;
      std::lock_guard lock(mutex_);
      if (!more) {
        chunkCount_ = n;
        inputEnded_ = true;
        changed_.notify_all();
        return;
      }
      slot.state = Slot::State::kRead;
      readCount_ = n + 1;
      changed_.notify_all();
    }
  }

  void Compute() {
    for (;;) {
      std::uint64_t n;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return nextToCompute_ < readCount_ || inputEnded_; });
        if (nextToCompute_ == readCount_) return;  // the input has ended
        n = nextToCompute_++;
        SlotOf(n).state = Slot::State::kComputing;
      }
      Slot& slot = SlotOf(n);
      slot.output.clear();
      slot.succeeded = processor_.Append(
          slot.chunk.RecordsOf(slot.inputIndex, inputs_[slot.inputIndex].name), slot.output);
      std::lock_guard lock(mutex_);
      slot.state = Slot::State::kComputed;
      changed_.notify_all();
    }
  }

  void Write(int out) {
    for (std::uint64_t n = 0;; ++n) {
      Slot& slot = SlotOf(n);
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] {
          return slot.state == Slot::State::kComputed || (inputEnded_ && n == chunkCount_);
        });
        if (slot.state != Slot::State::kComputed) return;
      }
      WriteAll(out, slot.output);
      allSucceeded_ = allSucceeded_ && slot.succeeded;
      std::lock_guard lock(mutex_);
      slot.state = Slot::State::kFree;
      changed_.notify_all();
    }
  }

  bool AllSucceeded() const { return allSucceeded_; }

 private:
  Slot& SlotOf(std::uint64_t n) { return slots_[n % slots_.size()]; }

  const std::span<const BatchInput> inputs_;
  const RecordProcessor& processor_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t readCount_ = 0;      // chunks read so far
  std::uint64_t nextToCompute_ = 0;  // the next chunk a worker takes
  std::uint64_t chunkCount_ = 0;     // all the chunks, once the input has ended
  bool inputEnded_ = false;
  bool allSucceeded_ = true;  // the writer's alone until it has joined
};

}  // namespace

bool RunParallelBatch(std::span<const BatchInput> inputs, int out,
                      const RecordProcessor& processor, unsigned workers) {
  Pipeline pipeline(inputs, processor, workers);
  {
    std::vector<std::jthread> threads;
    threads.reserve(workers + 1);
    threads.emplace_back([&] { pipeline.Write(out); });
    for (unsigned i = 0; i < workers; ++i) threads.emplace_back([&] { pipeline.Compute(); });
    pipeline.Read();
  }  // joins the writer and the workers
  return pipeline.AllSucceeded();
}

}  // namespace distbearing::cli
