// What every stage of a compile shares: the route model, the source store,
// an optional observer that hears every recorded error, and the place of the
// record being read. Errors are recorded here, in one way for every stage.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compiler/field_reader.h"
#include "compiler/route_model.h"
#include "compiler/source_store.h"

namespace scenario {

namespace formats {
struct RecordFormat;
}  // namespace formats

class ReadingObserver;

// Where a record starts in a source text.
struct SourceLocation {
  SourceKind file = SourceKind::kLine;
  int line = 0;
  int column = 0;
};

// The cells the cab-code placement tried for one change point, in the order
// it tried them: none of them was free.
struct CellsTried {
  std::array<int64_t, 3> cells{};
  int count = 0;
  constexpr void add(int64_t cell) {
    if (count < static_cast<int>(cells.size())) cells[static_cast<size_t>(count++)] = cell;
  }
  constexpr bool operator==(const CellsTried&) const = default;
};

// What an error means for an author beyond the format's ErrorCode and
// ErrorPosition: the value field of the record it concerns (0 the first
// after the keyword), the cell an object already holds or the pass could not
// use, and the cell of the object the pass was placing codes for. Besides:
// the scenario record of another object the error concerns (the station
// before one too close), and the cells the pass tried.
struct ErrorDetail {
  constexpr ErrorDetail(std::optional<int> f = {}, std::optional<int64_t> c = {}, std::optional<int64_t> k = {})
      : field(f), cell(c), concerns_cell(k) {}

  std::optional<int> field;
  std::optional<int64_t> cell;
  std::optional<int64_t> concerns_cell;
  std::optional<int32_t> other_record;
  CellsTried tried;
  constexpr bool operator==(const ErrorDetail&) const = default;
};

// A value field that could not be read: the format of its record (none
// when no record's field was being read), its number in the record (0 the
// first after the keyword), the text found there (none when the source ended
// before it) and why it does not read.
struct FieldFailure {
  const formats::RecordFormat* format = nullptr;
  int index = 0;
  std::optional<std::string> found;
  std::string why;
};

// One assignment to ErrorCode as an observer hears it.
struct ErrorEvent {
  ErrorEvent(int32_t c = 0, std::optional<int32_t> p = std::nullopt, std::optional<SourceLocation> w = std::nullopt,
             std::string r = {}, std::optional<SourceLocation> v = std::nullopt, ErrorDetail d = {}, int32_t i = -1)
      : code(c), position(p), where(w), record(std::move(r)), value_at(v), detail(d), record_index(i) {}

  int32_t code = 0;
  std::optional<int32_t> position;
  std::optional<SourceLocation> where;  // the record's keyword, when a reader was inside one
  std::string record;                   // the record's keyword, or the reason of a run-time failure
  std::optional<SourceLocation> value_at;  // the field that failed to read, for a run-time failure
  ErrorDetail detail;
  int32_t record_index = -1;  // the record's number in CompileContext::records, -1 when none
  std::optional<FieldFailure> field_failure;  // for a run-time failure in a value field
};

// Hears every assignment to ErrorCode, in order, with the record that caused
// it when a reader was reading one. The pass reports no location.
class CompileObserver {
 public:
  virtual ~CompileObserver() = default;
  virtual void error_recorded(const ErrorEvent& event) = 0;
};

// Where a value field stands in its line, and how many bytes it holds.
struct FieldPlace {
  int line = 0;
  int column = 0;
  int length = 0;
};

// A record as the readers entered it: where its keyword stands, the
// keyword's field, and where each value field read so far starts, in order.
struct RecordRead {
  SourceLocation at;
  std::string keyword;
  std::vector<FieldPlace> fields;
};

// The records of a compile, numbered as entered. A deque: a text of a
// million records grows it without ever holding two copies at once.
using RecordReads = std::deque<RecordRead>;

struct CompileContext {
  CompileContext(RouteModel& m, SourceStore& s, CompileObserver* o = nullptr) : model(m), sources(s), observer(o) {}

  RouteModel& model;
  SourceStore& sources;
  CompileObserver* observer;

  // The record being read: where it starts and its keyword field. Cleared
  // when no reader is inside a record.
  std::optional<SourceLocation> record_at;
  std::string record_keyword;

  // Every record entered, in order: the numbers the model's provenance
  // gives. Kept only while an observer listens. A keyword candidate that
  // opens no record (an empty field, a word of no format) keeps its entry
  // only until the next candidate.
  RecordReads records;

  // Records read past as if they were not in the sources, by where their
  // keyword stands (compiler/left_out_records.h); empty for a real compile.
  std::vector<SourceLocation> left_out;

  // Hears where reading stands as each line record and train record begins
  // (compiler/reading_point.h); none for a real compile.
  ReadingObserver* reading = nullptr;
};

// A reader enters the record whose keyword field is keyword, in file, and
// leaves it: the place every recorded error then reports.
void enter_record(CompileContext& ctx, SourceKind file, const Field& keyword);
void leave_record(CompileContext& ctx);

// Records a compile error: ErrorCode := code and, when given, ErrorPosition
// := position. The last assignment wins; the position is never reset.
void record_error(CompileContext& ctx, int32_t code, std::optional<int32_t> position = std::nullopt,
                  const ErrorDetail& detail = {}, const std::optional<SourceLocation>& value_at = std::nullopt);

// Notes where a value field of the record being read starts (only while an
// observer listens).
void note_field(CompileContext& ctx, const FieldPlace& at);

// A run-time failure inside the compiler: a field that does not convert or
// lies outside its type, a read past the end of a source, a value that does
// not fit its field. Thrown only inside the compiler and caught by the error
// handler of memorizza_dati, which records ErrorCode 25.
struct RuntimeFailure {
  RuntimeFailure(std::string m = {}, std::optional<SourceLocation> w = std::nullopt,
                 std::optional<FieldFailure> f = std::nullopt)
      : message(std::move(m)), where(w), field(std::move(f)) {}

  std::string message;
  std::optional<SourceLocation> where;
  std::optional<FieldFailure> field;  // when a value field failed to read
};

// Records the ErrorCode 25 of a run-time failure, with the field that did
// not read.
void record_failure(CompileContext& ctx, const RuntimeFailure& failure);

}  // namespace scenario
