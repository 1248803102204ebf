// SPDX-License-Identifier: MIT
#include "cli/batch_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "calculator/calculate.h"
#include "calculator/convert_error.h"
#include "calculator/float_to_text.h"
#include "calculator/position.h"
#include "calculator/text_to_float.h"
#include "cli/csv_fields.h"
#include "cli/escaped_text.h"
#include "cli/options.h"
#include "cli/range_error.h"
#include "cli/record_text.h"
#include "geodesy/float_error.h"

namespace distbearing::cli {
namespace {

constexpr char kTab = '\t';
constexpr char kNewline = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kQuote = '"';
constexpr std::string_view kErrorTag = "error";
constexpr std::string_view kNoSuffix = "";  // not a null view: it is copied with memcpy

char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// A few bytes of the output between and after the result numbers (a unit
// suffix, quotes, a field separator, the line end), written with one copy
// of a fixed kPieceRoom bytes and the end moved on by their length: a
// memcpy of a length known only at run time would be a call, for three or
// four bytes. The caller leaves kPieceRoom bytes of room.
constexpr std::size_t kPieceRoom = 16;

class Piece {
 public:
  // `text` is a suffix of at most four bytes with a quote, a separator and
  // a quote, or a line end, after it.
  explicit Piece(std::string_view text) : size_(text.size()) {
    if (size_ > kPieceRoom) throw std::logic_error("an output piece longer than its room");
    std::memcpy(bytes_.data(), text.data(), size_);
  }

  char* Put(char* out) const {
    std::memcpy(out, bytes_.data(), kPieceRoom);
    return out + size_;
  }

 private:
  std::array<char, kPieceRoom> bytes_{};
  std::size_t size_;
};

// How output records are written, worked out once per run of records.
struct OutputStyle {
  explicit OutputStyle(const RecordFormat& format)
      : csv(format.format == Format::kCsv),
        separator(csv ? format.fieldSeparator : kTab),
        decimalSeparator(format.decimalSeparator),
        results(format.results),
        unit(format.unit),
        pathResults(!IsDefault(format.results, format.unit)) {
    // Numbers hold digits, "-", "E" and the decimal symbol, none of which
    // a field separator may be; only a letter of the units can need quotes.
    std::vector<std::string_view> suffixes;
    for (const Result result : results) {
      suffixes.push_back(format.units ? Suffix(result, unit) : kNoSuffix);
      quoteResults |= csv && suffixes.back().find(separator) != std::string_view::npos;
    }
    const std::string quote = quoteResults ? std::string(1, kQuote) : std::string();
    for (std::size_t i = 0; i < results.size(); ++i) {
      const bool last = i + 1 == results.size();
      afterResults.emplace_back(std::string(suffixes[i]) + quote +
                                (last ? std::string(1, kNewline) : separator + quote));
    }
    const std::size_t numberRoom = calculator::kMaxFloatTextLength + decimalSeparator.size();
    resultsRoom = 1 + results.size() * (numberRoom + kPieceRoom);
  }

  bool csv;
  char separator;
  std::string_view decimalSeparator;
  // What --results and --units ask for; `pathResults` when that is more
  // than the distance in km and the bearing.
  std::vector<Result> results;
  calculator::DistanceUnit unit;
  bool pathResults;
  bool quoteResults = false;
  // What follows the text of each of `results`: its suffix, its closing
  // quote, and the next field's separator and opening quote, or the line
  // end after the last.
  std::vector<Piece> afterResults;
  // The most the results of one record take, with the pieces' room.
  std::size_t resultsRoom;

  // One field of text, quoted in csv where it needs it.
  void AppendField(std::string_view value, bool first, std::string& out) const {
    if (csv) {
      AppendCsvField(value, separator, first, out);
    } else {
      out.append(value);
    }
  }

  // The opening quote of the first result, when the results are quoted.
  char* PutOpening(char* out) const {
    *out = kQuote;
    return out + (quoteResults ? 1 : 0);
  }
};

// DISTANCE<S>BEARING<LF> at `out`, which has style.resultsRoom bytes of
// room.
char* PutResults(char* out, const geodesy::DistanceAndBearing& result, const OutputStyle& style) {
  out = calculator::WriteFloat(style.PutOpening(out), result.distance, style.decimalSeparator);
  out = calculator::WriteFloat(style.afterResults[0].Put(out), result.bearing,
                               style.decimalSeparator);
  return style.afterResults[1].Put(out);
}

// The results --results asks for, in its order, in the same way.
char* PutPathResults(char* out, const geodesy::PathResults& result, const OutputStyle& style) {
  out = style.PutOpening(out);
  for (std::size_t i = 0; i < style.results.size(); ++i) {
    out = calculator::WriteFloat(out, ValueOf(result, style.results[i], style.unit),
                                 style.decimalSeparator);
    out = style.afterResults[i].Put(out);
  }
  return out;
}

// Appends what `put` writes at the end of `out`, given at most `room`
// bytes to write: once `out` has grown to its working size this allocates
// nothing.
template <typename PutText>
void AppendInPlace(std::size_t room, std::string& out, PutText put) {
  const std::size_t start = out.size();
  out.resize(start + room);
  char* const end = put(out.data() + start);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

// error<S>CLASS<S>MESSAGE<LF>, after whatever `out` holds of the record.
void AppendError(std::string_view className, std::string_view message, bool first,
                 const OutputStyle& style, std::string& out) {
  style.AppendField(kErrorTag, first, out);
  out.push_back(style.separator);
  style.AppendField(className, false, out);
  out.push_back(style.separator);
  style.AppendField(message, false, out);
  out.push_back(kNewline);
}

void AppendNumber(std::uint64_t number, std::string& out) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

// Where a message places a record: "line N", or "NAME:N" when the input
// has a name.
std::string PlaceText(std::string_view inputName, std::uint64_t lineNumber) {
  std::string place;
  if (inputName.empty()) {
    place = "line ";
  } else {
    place.append(inputName).push_back(':');
  }
  AppendNumber(lineNumber, place);
  return place;
}

// "line N: expected 4 TAB-separated fields, found M" (csv: "4 fields
// separated by ','", naming the separator in use), the place as "NAME:N:"
// when the input has a name.
std::string FieldCountMessage(const RecordFormat& format, std::string_view inputName,
                              std::uint64_t lineNumber, std::size_t needed, std::size_t found) {
  std::string message = PlaceText(inputName, lineNumber);
  message.append(": expected ");
  if (format.extraFields) message.append("at least ");
  AppendNumber(needed, message);
  switch (format.format) {
    case Format::kTsv:
      message.append(" TAB-separated fields");
      break;
    case Format::kWords:
      message.append(" space-separated fields");
      break;
    case Format::kCsv:
      message.append(" fields separated by '").append(1, format.fieldSeparator).push_back('\'');
      break;
  }
  message.append(", found ");
  AppendNumber(found, message);
  return message;
}

// "NAME:N: record longer than LIMIT bytes", and ": unterminated quote
// starting at line Q" after it when the input ended inside quotes.
std::string LongRecordMessage(const RecordFormat& format, std::string_view inputName,
                              std::uint64_t lineNumber,
                              std::optional<std::uint64_t> openQuoteLine) {
  std::string message = PlaceText(inputName, lineNumber);
  message.append(": record longer than ");
  AppendNumber(format.maxRecordSize, message);
  message.append(" bytes");
  if (openQuoteLine) {
    message.append(": unterminated quote starting at line ");
    AppendNumber(lineNumber + *openQuoteLine, message);
  }
  return message;
}

// The fields of a line record: tsv, words, or csv without quotes.
void SplitRecord(std::string_view record, const RecordFormat& format,
                 std::vector<std::string_view>& fields) {
  if (format.format == Format::kWords) {
    SplitWordFields(record, fields);
  } else {
    SplitFieldsAt(record, format.fieldSeparator, fields);
  }
}

// A tsv line read in one pass, eight bytes at a time: where it ends, the
// first kCoordinateCount fields (the last of them up to the next TAB) and
// how many fields it has. The default run (tsv, no kept input, the default
// columns) reads its lines this way: no field past the fourth is stored.
struct TsvLine {
  std::size_t end;    // of the line, at its LF, or npos for a last line without one
  std::size_t found;  // fields
  std::array<std::string_view, kCoordinateCount> fields;
};

constexpr std::uint64_t kEveryByte = 0x0101010101010101;

// 0x80 in each byte of x that is zero, 0 in the others (exact: no carry
// crosses a byte, since the addition sees only seven bits of each).
std::uint64_t ZeroBytes(std::uint64_t x) {
  constexpr std::uint64_t kLow7 = 0x7F * kEveryByte;
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// Eight bytes from p, the first in the lowest, on either byte order.
std::uint64_t LoadLittleEndian(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

void ScanTsvLine(std::string_view records, TsvLine& line) {
  const char* const p = records.data();
  const std::size_t n = records.size();
  std::size_t fieldStart = 0;
  line.found = 0;
  // A TAB or LF at `at`: the field before it ends there.
  const auto separator = [&](std::size_t at) {
    if (line.found < kCoordinateCount)
      line.fields[line.found] = records.substr(fieldStart, at - fieldStart);
    ++line.found;
    fieldStart = at + 1;
    return p[at] == kNewline;
  };
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const std::uint64_t w = LoadLittleEndian(p + i);
    for (std::uint64_t hits =
             ZeroBytes(w ^ (kTab * kEveryByte)) | ZeroBytes(w ^ (kNewline * kEveryByte));
         hits != 0; hits &= hits - 1) {
      const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(hits)) / 8;
      if (separator(at)) {
        line.end = at;
        return;
      }
    }
  }
  for (; i < n; ++i) {
    if ((p[i] == kTab || p[i] == kNewline) && separator(i)) {
      line.end = i;
      return;
    }
  }
  separator(n);  // the last line, without an LF
  line.end = std::string_view::npos;
}

// Up to kLaneCount consecutive records, read and held until the group is
// computed and its output records appended in order.
class RecordGroup {
 public:
  RecordGroup(const RecordFormat& format, const LocaleNote* note,
              const BatchComputation& computation)
      : format_(format), style_(format), note_(note), computation_(computation) {
    const std::size_t count = ColumnCount(format.layout);
    needed_ = count;
    if (format.extraFields)
      needed_ = 1 + *std::max_element(format.columns.begin(), format.columns.begin() + count);
  }

  bool Full() const { return size_ == math::kLaneCount; }
  bool AllSucceeded() const { return allSucceeded_; }

  // Adds a record given as its fields; `record` is its text without the
  // line end, which under --keep-input is written as it is when `verbatim`
  // (it then reads back as the same fields).
  void Add(std::string_view record, const std::vector<std::string_view>& fields, bool verbatim,
           std::string_view inputName, std::uint64_t lineNumber) {
    Entry& entry = NextEntry();
    if (format_.keepInput) {
      if (verbatim) {
        entry.bytes = record;
        entry.follower = style_.separator;
        entry.followerSize = 1;
      } else {
        AppendInputFields(fields, entry.text);
      }
    }
    const std::size_t found = fields.size();
    if (found < needed_ || (!format_.extraFields && found != needed_)) {
      Fail(kFieldCountClass, FieldCountMessage(format_, inputName, lineNumber, needed_, found),
           entry);
    } else {
      ConvertInto(entry, [&](std::size_t i) { return fields[format_.columns[i]]; });
    }
    if (!entry.converted && note_ != nullptr) note_->ConsiderRecord(record);
  }

  // Adds a record of the default run (tsv, no kept input, the default
  // columns), given as its first fields and the number it has.
  void AddCoordinates(const std::array<std::string_view, kCoordinateCount>& fields,
                      std::size_t found, std::string_view inputName, std::uint64_t lineNumber) {
    Entry& entry = NextEntry();
    if (found != kCoordinateCount) {
      Fail(kFieldCountClass, FieldCountMessage(format_, inputName, lineNumber, needed_, found),
           entry);
      return;
    }
    ConvertInto(entry, [&](std::size_t i) { return fields[i]; });
  }

  // Adds a record that fails before its fields are read.
  void AddFailure(std::string_view className, std::string_view message) {
    Entry& entry = NextEntry();
    AppendError(className, message, true, style_, entry.text);
    allSucceeded_ = false;
  }

  // Adds a record copied as it is: `bytes` is its whole output, but for
  // the LF that a last line without one is given.
  void AddCopy(std::string_view bytes) {
    Entry& entry = NextEntry();
    entry.bytes = bytes;
    entry.follower = kNewline;
    entry.followerSize = bytes.ends_with(kNewline) ? 0 : 1;
  }

  // Computes the records that converted, appends the output record of
  // every record of the group in order and empties the group.
  void AppendTo(std::string& out) {
    const Entry* first = nullptr;
    for (std::size_t i = 0; i < size_ && first == nullptr; ++i)
      if (entries_[i].converted) first = &entries_[i];
    if (first == nullptr) {
      AppendGroup(out, [](char* p, std::size_t) { return p; });  // nothing to compute
    } else if (style_.pathResults) {
      AppendPathResultsTo(*first, out);
    } else {
      AppendDistanceAndBearingTo(*first, out);
    }
    size_ = 0;
  }

 private:
  struct Entry {
    bool converted = false;
    calculator::Coordinates coordinates{};
    // Output taken as it stands from the records being read, which outlive
    // the group, so that it is copied once, straight into the output: a
    // kept record (under --keep-input) or a record copied whole; then
    // `follower` when `followerSize` is 1 (the separator after a kept
    // record, the LF a copied last line lacks).
    std::string_view bytes;
    char follower = 0;
    std::size_t followerSize = 0;
    // Then the input's fields rewritten (under --keep-input, when the
    // record cannot be written as it stands), and the output record of a
    // record that did not convert.
    std::string text;

    std::size_t Size() const { return bytes.size() + followerSize + text.size(); }

    char* Put(char* out) const {
      if (!bytes.empty()) out = cli::Put(out, bytes);
      *out = follower;
      out += followerSize;
      if (!text.empty()) out = cli::Put(out, text);
      return out;
    }
  };

  Entry& NextEntry() {
    Entry& entry = entries_[size_++];
    entry.converted = false;
    entry.bytes = {};
    entry.followerSize = 0;
    entry.text.clear();
    return entry;
  }

  // The group's output records, when every converted record's results are
  // at hand (`putResults(p, i)` writes those of record i): all written in
  // place at the end of `out`, grown once for the group.
  template <typename PutResultsOf>
  void AppendGroup(std::string& out, PutResultsOf putResults) const {
    std::size_t room = 0;
    for (std::size_t i = 0; i < size_; ++i)
      room += entries_[i].Size() + (entries_[i].converted ? style_.resultsRoom : 0);
    AppendInPlace(room, out, [&](char* p) {
      for (std::size_t i = 0; i < size_; ++i) {
        p = entries_[i].Put(p);
        if (entries_[i].converted) p = putResults(p, i);
      }
      return p;
    });
  }

  // One entry's output, the results aside, at the end of `out`.
  static void AppendEntry(const Entry& entry, std::string& out) {
    AppendInPlace(entry.Size(), out, [&](char* p) { return entry.Put(p); });
  }

  struct CoordinateLanes {
    math::Lanes<double> homeLong, homeLat, remoteLong, remoteLat;
  };

  // The coordinates of the group's records, a record a lane; lanes without
  // a converted record of their own repeat `first`'s.
  CoordinateLanes GatherLanes(const Entry& first) const {
    CoordinateLanes lanes;
    for (std::size_t i = 0; i < math::kLaneCount; ++i) {
      const calculator::Coordinates& c =
          i < size_ && entries_[i].converted ? entries_[i].coordinates : first.coordinates;
      lanes.homeLong[i] = c.HomeLong;
      lanes.homeLat[i] = c.HomeLat;
      lanes.remoteLong[i] = c.RemoteLong;
      lanes.remoteLat[i] = c.RemoteLat;
    }
    return lanes;
  }

  // AppendTo for distance and bearing: one lane computation for the group;
  // if that raises, each record computed on its own.
  void AppendDistanceAndBearingTo(const Entry& first, std::string& out) {
    geodesy::DistanceAndBearingLanes results;
    bool computed = computation_.lanes != nullptr;
    if (computed) {
      const CoordinateLanes lanes = GatherLanes(first);
      try {
        results = computation_.lanes(lanes.homeLong, lanes.homeLat, lanes.remoteLong,
                                     lanes.remoteLat);
      } catch (const Error&) {
        computed = false;
      }
    }
    if (computed) {
      AppendGroup(out, [&](char* p, std::size_t i) {
        return PutResults(p, {results.distance[i], results.bearing[i]}, style_);
      });
      return;
    }
    AppendOneAtATime(
        out,
        [&](const calculator::Coordinates& c) {
          return computation_.one(c.HomeLong, c.HomeLat, c.RemoteLong, c.RemoteLat);
        },
        [&](char* p, const geodesy::DistanceAndBearing& result) {
          return PutResults(p, result, style_);
        });
  }

  // AppendTo for a run that asks for more than distance and bearing: the
  // same, with every result.
  void AppendPathResultsTo(const Entry& first, std::string& out) {
    const CoordinateLanes lanes = GatherLanes(first);
    geodesy::PathResultsLanes results;
    bool computed = true;
    try {
      results = geodesy::CalcPathResults(lanes.homeLong, lanes.homeLat, lanes.remoteLong,
                                         lanes.remoteLat);
    } catch (const Error&) {
      computed = false;
    }
    if (computed) {
      AppendGroup(out, [&](char* p, std::size_t i) {
        return PutPathResults(p,
                              {results.distance[i], results.bearing[i], results.backBearing[i],
                               results.longPathDistance[i], results.longPathBearing[i]},
                              style_);
      });
      return;
    }
    AppendOneAtATime(
        out,
        [](const calculator::Coordinates& c) {
          return geodesy::CalcPathResults(c.HomeLong, c.HomeLat, c.RemoteLong, c.RemoteLat);
        },
        [&](char* p, const geodesy::PathResults& result) {
          return PutPathResults(p, result, style_);
        });
  }

  // The group's records one at a time, when their lanes could not be
  // computed together: `compute` gives a converted record's results or
  // throws the fault its output record then holds, and `put` writes them.
  template <typename Compute, typename PutResult>
  void AppendOneAtATime(std::string& out, Compute compute, PutResult put) {
    for (std::size_t i = 0; i < size_; ++i) {
      const Entry& entry = entries_[i];
      AppendEntry(entry, out);
      if (!entry.converted) continue;
      decltype(compute(entry.coordinates)) result;
      try {
        result = compute(entry.coordinates);
      } catch (const Error& error) {
        AppendError(error.ClassName(), error.Message(), !format_.keepInput, style_, out);
        allSucceeded_ = false;
        continue;
      }
      AppendInPlace(style_.resultsRoom, out, [&](char* p) { return put(p, result); });
    }
  }

  // Converts the texts of the record's columns, coordinate(i) for i from 0
  // to the layout's count, into `entry`, or fails it.
  template <typename Coordinate>
  void ConvertInto(Entry& entry, Coordinate coordinate) {
    if (format_.layout != Layout::kFourNumbers) {
      ConvertPositionsInto(entry, coordinate);
      return;
    }
    try {
      // Each value straight into place: gathered in an array first, they
      // would be copied out 16 bytes at a time right after their 8-byte
      // stores, which stalls.
      static_assert(kCoordinateCount == 4);
      entry.coordinates.HomeLong = Convert(coordinate(0), 0);
      entry.coordinates.HomeLat = Convert(coordinate(1), 1);
      entry.coordinates.RemoteLong = Convert(coordinate(2), 2);
      entry.coordinates.RemoteLat = Convert(coordinate(3), 3);
      entry.converted = true;
    } catch (const Error& error) {
      Fail(error.ClassName(), error.Message(), entry);
    }
  }

  template <typename Coordinate>
  void ConvertPositionsInto(Entry& entry, Coordinate coordinate) {
    calculator::Coordinates& c = entry.coordinates;
    try {
      if (format_.layout == Layout::kTwoPositions) {
        const calculator::Position home = ReadPosition(coordinate(0));
        c.HomeLong = home.Long;
        c.HomeLat = home.Lat;
      } else {
        c.HomeLong = format_.home.Long;
        c.HomeLat = format_.home.Lat;
      }
      if (format_.layout == Layout::kRemoteNumbers) {
        c.RemoteLong = Convert(coordinate(0), 2);
        c.RemoteLat = Convert(coordinate(1), 3);
      } else {
        const calculator::Position remote =
            ReadPosition(coordinate(format_.layout == Layout::kTwoPositions ? 1 : 0));
        c.RemoteLong = remote.Long;
        c.RemoteLat = remote.Lat;
      }
      entry.converted = true;
    } catch (const Error& error) {
      Fail(error.ClassName(), error.Message(), entry);
    }
  }

  calculator::Position ReadPosition(std::string_view text) const {
    return calculator::ReadPosition(text, format_.decimalSeparator);
  }

  // The input's fields, each quoted in csv where it needs it, and the
  // separator after them.
  void AppendInputFields(const std::vector<std::string_view>& fields, std::string& out) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) out.push_back(style_.separator);
      style_.AppendField(fields[i], i == 0, out);
    }
    out.push_back(style_.separator);
  }

  // The text of coordinate `index` (0 to 3: home longitude, home latitude,
  // remote longitude, remote latitude) as a double.
  double Convert(std::string_view text, std::size_t index) const {
    double value;
    try {
      value = calculator::TextToFloat(text, format_.decimalSeparator);
    } catch (const EConvertError&) {
      if (note_ != nullptr) note_->Consider(text);
      throw;
    }
    if (format_.checkRanges) {
      const bool latitude = index % 2 == 1;
      if (std::fabs(value) > (latitude ? kMaxLatitude : kMaxLongitude))
        throw ERangeError(text, latitude);
    }
    return value;
  }

  void Fail(std::string_view className, std::string_view message, Entry& entry) {
    AppendError(className, message, !format_.keepInput, style_, entry.text);
    allSucceeded_ = false;
  }

  const RecordFormat& format_;
  const OutputStyle style_;
  const LocaleNote* note_;
  const BatchComputation& computation_;
  std::size_t needed_;
  std::array<Entry, math::kLaneCount> entries_;
  std::size_t size_ = 0;
  bool allSucceeded_ = true;
};

bool HasNamedColumns(const RecordFormat& format) {
  return std::any_of(format.columnNames.begin(), format.columnNames.end(),
                     [](const std::string& name) { return !name.empty(); });
}

// The columns with each name replaced by the number of the header field
// that holds it (the first, if several do).
NamedColumns::Columns FindNamedColumns(const std::vector<std::string_view>& header,
                                       const RecordFormat& format) {
  NamedColumns::Columns columns = format.columns;
  for (std::size_t i = 0; i < ColumnCount(format.layout); ++i) {
    const std::string& name = format.columnNames[i];
    if (name.empty()) continue;
    const auto field = std::find(header.begin(), header.end(), name);
    if (field == header.end())
      throw UsageError("--columns names " + Quoted(name) + ", which is not a field of the header");
    columns[i] = static_cast<std::size_t>(field - header.begin());
  }
  return columns;
}

}  // namespace

void NamedColumns::Publish(std::size_t input, const Columns& columns) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    columns_[input] = columns;
  }
  published_.notify_all();
}

NamedColumns::Columns NamedColumns::Await(std::size_t input) const {
  std::unique_lock<std::mutex> lock(mutex_);
  published_.wait(lock, [&] { return columns_.contains(input); });
  return columns_.at(input);
}

void SplitFieldsAt(std::string_view record, char separator, std::vector<std::string_view>& fields) {
  fields.clear();
  for (;;) {
    const std::size_t at = record.find(separator);
    fields.push_back(record.substr(0, at));
    if (at == std::string_view::npos) return;
    record.remove_prefix(at + 1);
  }
}

void SplitTabFields(std::string_view record, std::vector<std::string_view>& fields) {
  SplitFieldsAt(record, kTab, fields);
}

void SplitWordFields(std::string_view record, std::vector<std::string_view>& fields) {
  fields.clear();
  constexpr std::string_view kBlanks = " \t";
  for (std::size_t start = record.find_first_not_of(kBlanks); start != std::string_view::npos;) {
    const std::size_t end = record.find_first_of(kBlanks, start);
    fields.push_back(record.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = record.find_first_not_of(kBlanks, end);
  }
}

// The output header: the input's header fields under --keep-input, then
// the names of the results.
void AppendOutputHeader(const std::vector<std::string_view>& fields, const RecordFormat& format,
                  std::string& out) {
  const OutputStyle style(format);
  bool first = true;
  if (format.keepInput && !fields.empty()) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) out.push_back(style.separator);
      style.AppendField(fields[i], i == 0, out);
    }
    out.push_back(style.separator);
    first = false;
  }
  for (std::size_t i = 0; i < format.results.size(); ++i) {
    if (i > 0) out.push_back(style.separator);
    style.AppendField(HeaderName(format.results[i], format.unit), first && i == 0, out);
  }
  out.push_back(kNewline);
}

const BatchComputation kGreatEllipse = {
    static_cast<geodesy::DistanceAndBearingLanes (*)(
        const math::Lanes<double>&, const math::Lanes<double>&, const math::Lanes<double>&,
        const math::Lanes<double>&)>(geodesy::CalcDistAndBearing),
    static_cast<geodesy::DistanceAndBearing (*)(double, double, double, double)>(
        geodesy::CalcDistAndBearing)};

bool AppendOutputRecords(std::string_view records, const RecordPlace& place,
                         const RecordFormat& format, const LocaleNote* note, std::string& out,
                         const BatchComputation& computation) {
  // With columns named by the header, the group is made once the header
  // has said where they are.
  const bool named = HasNamedColumns(format);
  RecordFormat namedFormat;
  std::optional<RecordGroup> group;
  const auto startGroup = [&](const NamedColumns::Columns& columns) {
    namedFormat = format;
    namedFormat.columns = columns;
    group.emplace(namedFormat, note, computation);
  };
  if (!named) {
    group.emplace(format, note, computation);
  } else if (!(format.header && place.startsInput)) {
    startGroup(place.namedColumns->Await(place.inputIndex));
  }
  std::vector<std::string_view> fields;
  CsvFields csvFields;
  const bool csv = format.format == Format::kCsv;
  const bool words = format.format == Format::kWords;
  const bool plainTsv = format.format == Format::kTsv && !format.extraFields;
  TsvLine tsvLine;
  std::uint64_t lineNumber = place.firstLineNumber;
  bool headerDue = format.header && place.startsInput;
  // Only a run of records longer than the limit can hold a record longer.
  const bool checkLength = records.size() > format.maxRecordSize;
  while (!records.empty()) {
    // The record without its line end and the CR before it, and its bytes
    // as the input has them.
    std::string_view record, bytes;
    const std::vector<std::string_view>* recordFields = &fields;
    if (plainTsv) ScanTsvLine(records, tsvLine);
    const std::size_t end = plainTsv ? tsvLine.end : records.find(kNewline);
    if (csv && records.substr(0, end).find(kQuote) != std::string_view::npos) {
      const std::size_t length = ScanCsvRecord(records, format.fieldSeparator, true, &csvFields);
      bytes = records.substr(0, length);
      records.remove_prefix(length);
      record = bytes.ends_with(kNewline) ? bytes.substr(0, bytes.size() - 1) : bytes;
      if (record.ends_with(kCarriageReturn)) record.remove_suffix(1);
      recordFields = &csvFields.values;
    } else {
      // A line, and in csv one without quotes: its fields are what lies
      // between the separators.
      bytes = records.substr(0, end == std::string_view::npos ? records.size() : end + 1);
      records.remove_prefix(bytes.size());
      record = bytes.substr(0, end);
      if (record.ends_with(kCarriageReturn)) record.remove_suffix(1);
    }
    const std::uint64_t recordLine = lineNumber;
    lineNumber += recordFields == &csvFields.values
                      ? static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), kNewline))
                      : 1;

    if (checkLength && !headerDue &&
        bytes.size() - (bytes.ends_with(kNewline) ? 1 : 0) > format.maxRecordSize) {
      group->AddFailure(kRecordSizeClass,
                        LongRecordMessage(format, place.inputName, recordLine, std::nullopt));
      if (group->Full()) group->AppendTo(out);
      continue;
    }
    if (headerDue) {
      headerDue = false;
      if (place.firstInput || named) {
        if (recordFields == &fields) SplitRecord(record, format, fields);
        // A header that looks like a comment ("# lon,lat,...") still has
        // fields, quotes and all, up to the end of its line.
        if (recordFields->empty() && csv)
          ScanCsvRecord(bytes, format.fieldSeparator, true, &csvFields, false);
        if (place.firstInput) AppendOutputHeader(*recordFields, format, out);
      }
      if (named) {
        const NamedColumns::Columns columns = FindNamedColumns(*recordFields, format);
        if (place.namedColumns != nullptr) place.namedColumns->Publish(place.inputIndex, columns);
        startGroup(columns);
      }
      continue;
    }
    if (IsPassThrough(record, words)) {
      group->AddCopy(bytes);
    } else if (plainTsv) {
      // The CR before the LF belongs to no field (only a line's last field,
      // when it is among the four kept, can hold it).
      if (tsvLine.found <= kCoordinateCount) {
        std::string_view& last = tsvLine.fields[tsvLine.found - 1];
        if (last.ends_with(kCarriageReturn)) last.remove_suffix(1);
      }
      group->AddCoordinates(tsvLine.fields, tsvLine.found, place.inputName, recordLine);
    } else {
      if (recordFields == &fields) SplitRecord(record, format, fields);
      // The record's text is its fields as written in tsv always, and in
      // csv when its quotes are regular and it holds no CR (not being a
      // comment, its first field cannot look like one either).
      const bool verbatim =
          format.format == Format::kTsv || (csv && (recordFields == &fields || csvFields.regular) &&
                                            record.find(kCarriageReturn) == std::string_view::npos);
      group->Add(record, *recordFields, verbatim, place.inputName, recordLine);
    }
    if (group->Full()) group->AppendTo(out);
  }
  if (!group) return true;
  group->AppendTo(out);
  return group->AllSucceeded();
}

void AppendLongRecordError(const RecordPlace& place, const LongRecord& record,
                           const RecordFormat& format, std::string& out) {
  if (format.header && place.startsInput) {
    // The header was too long to read: the columns it would name are
    // unknown, and the output header holds the result names alone.
    if (HasNamedColumns(format))
      throw UsageError(PlaceText(place.inputName, place.firstLineNumber) +
                       ": the header is longer than --max-record-size");
    if (place.firstInput) AppendOutputHeader({}, format, out);
  }
  AppendError(kRecordSizeClass,
              LongRecordMessage(format, place.inputName, place.firstLineNumber,
                                record.openQuoteLine),
              true, OutputStyle(format), out);
}

bool AppendResultLines(std::string_view lines, std::uint64_t firstLineNumber,
                       std::string_view separator, std::string& out,
                       const BatchComputation& computation) {
  RecordFormat format;
  format.decimalSeparator = std::string(separator);
  RecordPlace place;
  place.firstLineNumber = firstLineNumber;
  return AppendOutputRecords(lines, place, format, nullptr, out, computation);
}

bool AppendResultLine(std::string_view line, std::uint64_t lineNumber, std::string_view separator,
                      std::string& out) {
  RecordFormat format;
  format.decimalSeparator = std::string(separator);
  RecordPlace place;
  place.firstLineNumber = lineNumber;
  if (line.empty()) {
    out.push_back(kNewline);  // a blank line, which a run of records without it would not hold
    return true;
  }
  return AppendOutputRecords(line, place, format, nullptr, out, {nullptr, kGreatEllipse.one});
}

}  // namespace distbearing::cli
