// What every stage of a compile shares: the route model, the source store,
// an optional observer that hears every recorded error, and the place of the
// record being read. Errors are recorded here, in one way for every stage.
#pragma once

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

// Where a record starts in a source text.
struct SourceLocation {
  SourceKind file = SourceKind::kLine;
  int line = 0;
  int column = 0;
};

// What an error means for an author beyond the format's ErrorCode and
// ErrorPosition: the value field of the record it concerns (0 the first
// after the keyword), the cell an object already holds or the pass could not
// use, and the cell of the object the pass was placing codes for.
struct ErrorDetail {
  std::optional<int> field;
  std::optional<int64_t> cell;
  std::optional<int64_t> concerns_cell;
  constexpr bool operator==(const ErrorDetail&) const = default;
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
  std::string message;
  std::optional<SourceLocation> where;
};

}  // namespace scenario
