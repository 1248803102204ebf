// SPDX-License-Identifier: MIT
// libFuzzer target for the batch mode of distbearing-cli. The input is the
// decimal separator (its first character, see fuzz_input.h), three bytes of
// options, then the bytes of the input:
//   byte 1: bits 0-1 the format (tsv, csv, words, csv), 2 --keep-input,
//           3 --header, 4 --no-units, 5 --check-ranges, 6 --columns,
//           7 two inputs (the bytes cut in half, named "a" and "b")
//   byte 2: bits 0-1 the jobs of the parallel runs (2, 3, 4, 2); bits 2-7
//           the columns, two bits each for the first three (1 to 4) and the
//           fourth 1 + the rest % 6, and also the parallel runs' chunk size
//           less one (1 to 64 bytes, so that small inputs are cut in many
//           places)
//   byte 3: in csv, when odd, --field-separator the character byte / 2;
//           otherwise bits 1-2 what the fields hold (four numbers; --columns
//           1,2 of positions; --home JO62QM --columns 1; --home "52.5N
//           13.4E" --columns 1,2), bits 3-4 --units (km, mi, nmi, km),
//           bit 5 --results with all five, bit 6 --results
//           long_path_bearing,distance
// The options go through the command line's own checks (a refused set is
// skipped). The batch runs from memory files into a memory file; its output
// is read back with a reader of its own and checked record by record
// against the input's records: comments and blank lines as they were, the
// header, and the input's fields (with --keep-input) followed by the
// Calculate command's results or error on the chosen fields. Runs on
// several jobs, from the memory files (tsv and words: read in ranges) and
// through pipes (read in order), must write the same bytes as the one on a
// single job.

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "calculator/convert_error.h"
#include "calculator/distance_units.h"
#include "calculator/float_to_text.h"
#include "calculator/position.h"
#include "calculator/text_to_float.h"
#include "cli/batch.h"
#include "cli/options.h"
#include "cli/parallel_batch.h"
#include "cli/record_processors.h"
#include "cli/record_text.h"
#include "fuzz/calculate_oracle.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/record_reference.h"
#include "geodesy/great_ellipse.h"

namespace {

using namespace distbearing;

// A file descriptor closed when it goes out of scope.
class MemoryFile {
 public:
  MemoryFile() : fd_(memfd_create("batch", MFD_CLOEXEC)) {
    fuzz::Check(fd_ >= 0, "memfd_create failed");
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile() { close(fd_); }
  int fd() const { return fd_; }

  void Write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = write(fd_, bytes.data(), bytes.size());
      fuzz::Check(n > 0, "write to memfd failed");
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    fuzz::Check(lseek(fd_, 0, SEEK_SET) == 0, "lseek failed");
  }

  std::string ReadAll() const {
    std::string bytes(static_cast<std::size_t>(lseek(fd_, 0, SEEK_END)), '\0');
    fuzz::Check(pread(fd_, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()),
                "read from memfd failed");
    return bytes;
  }

 private:
  int fd_;
};

struct Input {
  std::string name;
  std::string_view bytes;
};

struct BatchRun {
  bool allSucceeded;
  std::string output;
};

enum class Source { kOneJob, kFiles, kPipes };

// A pipe whose write end a thread of its own fills with `bytes` and closes.
class FedPipe {
 public:
  explicit FedPipe(std::string_view bytes) {
    int ends[2];
    fuzz::Check(pipe2(ends, O_CLOEXEC) == 0, "pipe2 failed");
    readEnd_ = ends[0];
    feeder_ = std::jthread([bytes, writeEnd = ends[1]]() mutable {
      while (!bytes.empty()) {
        const ssize_t n = write(writeEnd, bytes.data(), bytes.size());
        fuzz::Check(n > 0, "write to pipe failed");
        bytes.remove_prefix(static_cast<std::size_t>(n));
      }
      close(writeEnd);
    });
  }
  FedPipe(const FedPipe&) = delete;
  FedPipe& operator=(const FedPipe&) = delete;
  ~FedPipe() {
    feeder_.join();
    close(readEnd_);
  }
  int fd() const { return readEnd_; }

 private:
  int readEnd_;
  std::jthread feeder_;
};

BatchRun RunOn(const std::vector<Input>& inputs, const cli::RecordProcessor& processor,
               Source source, unsigned jobs = 1, std::size_t chunkSize = 0) {
  std::vector<std::unique_ptr<MemoryFile>> files;
  std::vector<std::unique_ptr<FedPipe>> pipes;
  std::vector<cli::BatchInput> batchInputs;
  for (const Input& input : inputs) {
    int fd;
    if (source == Source::kPipes) {
      pipes.push_back(std::make_unique<FedPipe>(input.bytes));
      fd = pipes.back()->fd();
    } else {
      files.push_back(std::make_unique<MemoryFile>());
      files.back()->Write(input.bytes);
      fd = files.back()->fd();
    }
    batchInputs.push_back({fd, input.name});
  }
  MemoryFile out;
  const bool allSucceeded =
      source == Source::kOneJob
          ? cli::RunBatch(batchInputs, out.fd(), processor, 1)
          : cli::RunParallelBatch(batchInputs, out.fd(), processor, jobs, chunkSize);
  return {allSucceeded, out.ReadAll()};
}

fuzz::ReferenceFormat ReferenceOf(cli::Format format) {
  switch (format) {
    case cli::Format::kTsv:
      return fuzz::ReferenceFormat::kTsv;
    case cli::Format::kCsv:
      return fuzz::ReferenceFormat::kCsv;
    case cli::Format::kWords:
      break;
  }
  return fuzz::ReferenceFormat::kWords;
}

// What one input record must give: its bytes again, or these fields.
struct Expected {
  bool copy;
  std::string bytes;
  std::vector<std::string> fields;
  bool failed;
};

std::string FieldCountMessage(const cli::RecordFormat& format, const std::string& name,
                              std::uint64_t line, std::size_t needed, std::size_t found) {
  std::string message =
      name.empty() ? "line " + std::to_string(line) : name + ":" + std::to_string(line);
  message += ": expected ";
  if (format.extraFields) message += "at least ";
  message += std::to_string(needed);
  switch (format.format) {
    case cli::Format::kTsv:
      message += " TAB-separated fields";
      break;
    case cli::Format::kWords:
      message += " space-separated fields";
      break;
    case cli::Format::kCsv:
      message += " fields separated by '" + std::string(1, format.fieldSeparator) + "'";
      break;
  }
  return message + ", found " + std::to_string(found);
}

Expected ExpectedFor(const fuzz::ReferenceRecord& record, const cli::RecordFormat& format,
                     const std::string& name) {
  if (record.passThrough) {
    std::string bytes(record.bytes);
    if (!bytes.ends_with('\n')) bytes += '\n';
    return {true, bytes, {}, false};
  }
  Expected expected{false, {}, {}, true};
  if (format.keepInput) expected.fields = record.fields;
  const auto fail = [&](std::string className, std::string message) {
    expected.fields.insert(expected.fields.end(), {"error", className, message});
    return expected;
  };
  const std::size_t count = cli::ColumnCount(format.layout);
  std::size_t needed = count;
  if (format.extraFields) {
    needed = 0;
    for (std::size_t i = 0; i < count; ++i) needed = std::max(needed, format.columns[i] + 1);
  }
  const std::size_t found = record.fields.size();
  if (found < needed || (!format.extraFields && found != needed))
    return fail("EFieldCount", FieldCountMessage(format, name, record.line, needed, found));
  // The coordinates, from numbers (i: 0 to 3, home longitude to remote
  // latitude) or position texts.
  std::array<double, 4> c{format.home.Long, format.home.Lat, 0, 0};
  std::array<std::string_view, 4> texts;
  const auto number = [&](std::string_view text, std::size_t i) {
    texts[i] = text;
    c[i] = calculator::TextToFloat(text, format.decimalSeparator);
    const bool latitude = i % 2 == 1;
    if (format.checkRanges && std::fabs(c[i]) > (latitude ? 90.0 : 360.0)) {
      throw std::string("'" + std::string(text) + "' is not a " +
                        (latitude ? "latitude between -90 and 90"
                                  : "longitude between -360 and 360"));
    }
  };
  const auto position = [&](std::string_view text, std::size_t i) {
    const calculator::Position p = calculator::ReadPosition(text, format.decimalSeparator);
    c[i] = p.Long;
    c[i + 1] = p.Lat;
  };
  try {
    switch (format.layout) {
      case cli::Layout::kFourNumbers:
        for (std::size_t i = 0; i < 4; ++i) number(record.fields[format.columns[i]], i);
        break;
      case cli::Layout::kTwoPositions:
        position(record.fields[format.columns[0]], 0);
        position(record.fields[format.columns[1]], 2);
        break;
      case cli::Layout::kRemotePosition:
        position(record.fields[format.columns[0]], 2);
        break;
      case cli::Layout::kRemoteNumbers:
        number(record.fields[format.columns[0]], 2);
        number(record.fields[format.columns[1]], 3);
        break;
    }
  } catch (const Error& error) {
    return fail(error.ClassName(), error.Message());
  } catch (const std::string& rangeMessage) {
    return fail("ERangeError", rangeMessage);
  }
  if (format.layout == cli::Layout::kFourNumbers && cli::IsDefault(format.results, format.unit)) {
    fuzz::Outcome outcome =
        fuzz::CheckedCalculate({texts[0], texts[1], texts[2], texts[3]}, format.decimalSeparator);
    if (!outcome.succeeded) return fail(outcome.first, outcome.second);
    if (!format.units) {
      outcome.first.resize(outcome.first.size() - 3);    // " km"
      outcome.second.resize(outcome.second.size() - 4);  // " deg"
    }
    expected.fields.insert(expected.fields.end(), {outcome.first, outcome.second});
    expected.failed = false;
    return expected;
  }
  // Each result by its definition.
  geodesy::PathResults r;
  try {
    r.distance = geodesy::CalcDistOrBearing(true, c[0], c[1], c[2], c[3]);
    r.bearing = geodesy::CalcDistOrBearing(false, c[0], c[1], c[2], c[3]);
    r.backBearing = geodesy::CalcDistOrBearing(false, c[2], c[3], c[0], c[1]);
    r.longPathDistance = geodesy::CalcPathResults(c[0], c[1], c[2], c[3]).longPathDistance;
  } catch (const Error& error) {
    return fail(error.ClassName(), error.Message());
  }
  const long double turned = static_cast<long double>(r.bearing) + 180;
  const double stored = static_cast<double>(turned >= 360 ? turned - 360 : turned);
  r.longPathBearing = stored == 360 ? 0 : stored;  // a sum that stores as 360 is 0
  for (const cli::Result result : format.results) {
    std::string text = calculator::FloatToText(cli::ValueOf(r, result, format.unit),
                                               format.decimalSeparator);
    if (format.units) text += cli::Suffix(result, format.unit);
    expected.fields.push_back(text);
  }
  expected.failed = false;
  return expected;
}

void CheckOutput(const std::vector<Input>& inputs, const cli::RecordFormat& format,
                 const BatchRun& run) {
  const bool csv = format.format == cli::Format::kCsv;
  std::vector<Expected> expected;
  bool allSucceeded = true;
  // The output header: the input header's fields under --keep-input, then
  // the result names.
  const auto pushHeader = [&](const std::vector<std::string>& fields) {
    Expected header{false, {}, {}, false};
    if (format.keepInput) header.fields = fields;
    for (const cli::Result result : format.results)
      header.fields.push_back(cli::HeaderName(result, format.unit));
    if (!csv) {
      // Unquoted, a header may read back as a comment ("# lon lat"): its
      // bytes are its fields with TABs between.
      header.copy = true;
      for (const std::string& field : header.fields) header.bytes += field + "\t";
      header.bytes.back() = '\n';
    }
    expected.push_back(header);
  };
  // The header comes from the first input that holds a record; with none
  // anywhere, the result names stand alone.
  bool headerGiven = false;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    // A UTF-8 byte-order mark at an input's start belongs to no record.
    std::string_view bytes = inputs[i].bytes;
    if (bytes.starts_with(cli::kByteOrderMark)) bytes.remove_prefix(cli::kByteOrderMark.size());
    const std::vector<fuzz::ReferenceRecord> records =
        fuzz::ReadReferenceRecords(bytes, ReferenceOf(format.format), format.fieldSeparator);
    for (std::size_t r = 0; r < records.size(); ++r) {
      if (format.header && r == 0) {
        if (headerGiven) continue;
        headerGiven = true;
        pushHeader(records[0].csvComment
                       ? fuzz::ReadReferenceCsvFields(records[0].bytes, format.fieldSeparator)
                       : records[0].fields);
        continue;
      }
      expected.push_back(ExpectedFor(records[r], format, inputs[i].name));
      allSucceeded &= !expected.back().failed;
    }
  }
  if (format.header && !headerGiven) pushHeader({});

  fuzz::Check(run.output.empty() || run.output.ends_with('\n'), "output does not end with LF",
              run.output);
  const std::vector<fuzz::ReferenceRecord> written = fuzz::ReadReferenceRecords(
      run.output, csv ? fuzz::ReferenceFormat::kCsv : fuzz::ReferenceFormat::kTsv,
      csv ? format.fieldSeparator : '\t');
  fuzz::Check(written.size() == expected.size(), "wrong number of output records", run.output);
  for (std::size_t i = 0; i < written.size(); ++i) {
    const Expected& e = expected[i];
    if (e.copy) {
      fuzz::Check(written[i].bytes == e.bytes,
                  "a copied record or header differs; expected then got",
                  e.bytes + std::string(written[i].bytes));
    } else {
      std::string shown;
      for (const std::string& f : e.fields) shown += "[" + f + "]";
      fuzz::Check(
          !written[i].passThrough && !written[i].csvComment && written[i].fields == e.fields,
          "wrong output record; expected fields, then got",
          shown + "\n" + std::string(written[i].bytes));
    }
  }
  fuzz::Check(run.allSucceeded == allSucceeded, "wrong overall result");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto [separator, rest] =
      fuzz::TakeSeparator(std::string_view(reinterpret_cast<const char*>(data), size));
  std::array<unsigned char, 3> option{};
  for (unsigned char& byte : option) {
    if (rest.empty()) break;
    byte = static_cast<unsigned char>(rest.front());
    rest.remove_prefix(1);
  }
  static constexpr const char* kFormats[] = {"tsv", "csv", "words", "csv"};
  std::vector<std::string> args = {"--batch", "--decimal-separator=" + std::string(separator),
                                   std::string("--format=") + kFormats[option[0] & 3]};
  if (option[0] & 4) args.push_back("--keep-input");
  if (option[0] & 8) args.push_back("--header");
  if (option[0] & 16) args.push_back("--no-units");
  if (option[0] & 32) args.push_back("--check-ranges");
  if (option[0] & 64) {
    const unsigned c = option[1] >> 2;
    args.push_back("--columns=" + std::to_string(1 + (c & 3)) + "," +
                   std::to_string(1 + ((c >> 2) & 3)) + "," + std::to_string(1 + ((c >> 4) & 3)) +
                   "," + std::to_string(1 + (c % 6)));
  }
  if ((option[0] & 3) % 2 == 1 && (option[2] & 1)) {
    args.push_back("--field-separator=" + std::string(1, static_cast<char>(option[2] >> 1)));
  } else {
    const unsigned layout = (option[2] >> 1) & 3;
    if (layout == 1) args.push_back("--columns=1,2");
    if (layout == 2) args.insert(args.end(), {"--home=JO62QM", "--columns=1"});
    if (layout == 3) args.insert(args.end(), {"--home=52.5N 13.4E", "--columns=1,2"});
    static constexpr const char* kUnits[] = {"km", "mi", "nmi", "km"};
    args.push_back(std::string("--units=") + kUnits[(option[2] >> 3) & 3]);
    if (option[2] & 32)
      args.push_back("--results=distance,bearing,back_bearing,long_path_distance,long_path_bearing");
    if (option[2] & 64) args.push_back("--results=long_path_bearing,distance");
  }
  const unsigned jobs = 2 + (option[1] & 3) % 3;
  const std::size_t chunkSize = 1 + (option[1] >> 2);

  cli::RecordFormat format;
  try {
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    format = cli::BatchFormat(cli::ParseOptions(argv), separator);
  } catch (const cli::UsageError&) {
    return 0;  // a refused command line
  }
  std::vector<Input> inputs = {{"", rest}};
  if (option[0] & 128)
    inputs = {{"a", rest.substr(0, rest.size() / 2)}, {"b", rest.substr(rest.size() / 2)}};

  const std::unique_ptr<cli::RecordProcessor> processor = cli::MakeRecordProcessor(format);
  const BatchRun run = RunOn(inputs, *processor, Source::kOneJob);
  CheckOutput(inputs, format, run);
  for (const Source source : {Source::kFiles, Source::kPipes}) {
    const BatchRun parallel = RunOn(inputs, *processor, source, jobs, chunkSize);
    fuzz::Check(parallel.output == run.output && parallel.allSucceeded == run.allSucceeded,
                source == Source::kFiles
                    ? "output on several jobs from the files differs from one job"
                    : "output on several jobs through pipes differs from one job");
  }
  return 0;
}
