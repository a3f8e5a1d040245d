#include "tools/session/compiled_sources.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "compiler/memorizza_dati.h"
#include "compiler/source_store.h"
#include "output/output_sink.h"

namespace scenario::tool {

namespace {

// The texts as the compile reads them, without a copy of their own: each
// read makes the one copy the compile works on.
class TextViews : public SourceStore {
 public:
  TextViews(std::string_view line, std::string_view train) : line_(line), train_(train) {}
  bool exists(SourceKind k) const override { return k == SourceKind::kLine ? line_.has_value() : train_.has_value(); }
  std::optional<std::string> read(SourceKind k) override {
    const std::optional<std::string_view>& t = k == SourceKind::kLine ? line_ : train_;
    return t ? std::optional<std::string>(std::string(*t)) : std::nullopt;
  }
  void remove(SourceKind k) override { (k == SourceKind::kLine ? line_ : train_).reset(); }

 private:
  std::optional<std::string_view> line_, train_;
};

// Keeps every error the compiler records; while it listens, the compile
// keeps every record it entered too.
class ErrorList : public CompileObserver {
 public:
  explicit ErrorList(std::vector<ErrorEvent>& to) : to_(to) {}
  void error_recorded(const ErrorEvent& event) override { to_.push_back(event); }

 private:
  std::vector<ErrorEvent>& to_;
};

// The order in which a compile reads the records: the line source, then the
// train source, each from its start.
std::tuple<int, int, int> reading_order(const SourceLocation& l) {
  return {l.file == SourceKind::kLine ? 0 : 1, l.line, l.column};
}

std::tuple<int, int, int> reading_order(const Field& candidate, SourceKind file) {
  return reading_order(SourceLocation{file, candidate.line, candidate.column});
}

}  // namespace

// What a compile held at a point: enough to take it up again there.
struct ReadOnCompiles::Checkpoint {
  ReadingPoint point;
  RouteModel model;
  size_t records = 0;              // records entered before the point
  std::optional<RecordRead> last;  // the last of them as it was then: a later candidate may take its number over
  size_t errors = 0;               // errors recorded before the point
  std::optional<SourceLocation> record_at;
  std::string record_keyword;

  std::tuple<int, int, int> order() const { return reading_order(point.candidate, point.file); }
};

namespace {

// At most this many checkpoints are kept; past it every other one goes and
// the spacing doubles, so a text of a million records keeps a bounded
// number of copies of its model.
constexpr size_t kMostCheckpoints = 32;

// Takes a checkpoint every `spacing` records, after the last one kept, up
// to the first record the compile refuses: what it passes after that is
// not what the next compile of the series passes.
class Checkpointer : public ReadingObserver {
 public:
  Checkpointer(std::vector<ReadOnCompiles::Checkpoint>& to, size_t& spacing, const std::vector<ErrorEvent>& errors)
      : to_(to), spacing_(spacing), errors_(errors) {}

  void record_starts(const CompileContext& ctx, const ReadingPoint& point) override {
    if (spacing_ == 0) {
      // A copy of the model costs about as much as reading this many records.
      const size_t bytes = ctx.model.grid.size() * (sizeof(TrackCell) + sizeof(CellOrigin));
      spacing_ = std::max<size_t>(16, bytes / 4096);
    }
    for (; !refused_ && seen_ < errors_.size(); ++seen_) refused_ = errors_[seen_].where.has_value();
    if (refused_ || ++since_ < spacing_) return;
    if (!to_.empty() && !(to_.back().order() < reading_order(point.candidate, point.file))) return;
    since_ = 0;
    if (to_.size() >= kMostCheckpoints) {
      std::vector<ReadOnCompiles::Checkpoint> kept;
      for (size_t i = 1; i < to_.size(); i += 2) kept.push_back(std::move(to_[i]));
      to_ = std::move(kept);
      spacing_ *= 2;
    }
    ReadOnCompiles::Checkpoint& c = to_.emplace_back();
    c.point = point;
    c.model = ctx.model;
    c.records = ctx.records.size();
    if (!ctx.records.empty()) c.last = ctx.records.back();
    c.errors = errors_.size();
    c.record_at = ctx.record_at;
    c.record_keyword = ctx.record_keyword;
  }

 private:
  std::vector<ReadOnCompiles::Checkpoint>& to_;
  size_t& spacing_;
  const std::vector<ErrorEvent>& errors_;
  size_t since_ = 0;
  size_t seen_ = 0;  // errors looked at
  bool refused_ = false;
};

}  // namespace

ReadOnCompiles::ReadOnCompiles(CompileRequest request) : request_(std::move(request)) { request_.left_out.clear(); }

ReadOnCompiles::~ReadOnCompiles() = default;

void ReadOnCompiles::next(const std::vector<SourceLocation>& left_out, Compiled& round) {
  // What a compile passed after the record now left out is not what the
  // next one passes.
  if (!left_out.empty()) {
    const auto newest = reading_order(left_out.back());
    while (!checkpoints_.empty() && newest < checkpoints_.back().order()) checkpoints_.pop_back();
  }
  const bool from_start = checkpoints_.empty() || round.records.empty();
  if (from_start) {
    checkpoints_.clear();
    round = Compiled{};
    round.model.route_name = request_.route;
    round.model.train_number = request_.train;
  } else {
    const Checkpoint& c = checkpoints_.back();
    round.model = c.model;
    round.records.resize(c.records);
    if (c.last) round.records.back() = *c.last;
    round.errors.resize(c.errors);
  }
  TextViews store(request_.line_bytes, request_.train_bytes);
  ErrorList heard(round.errors);
  Checkpointer checkpoints(checkpoints_, spacing_, round.errors);
  CompileContext ctx{round.model, store, &heard};
  ctx.left_out = left_out;
  ctx.reading = &checkpoints;
  if (from_start) {
    round.result = compile_scenario(ctx, request_.with_profile ? 1 : 0);
  } else {
    const Checkpoint& c = checkpoints_.back();
    ctx.records = std::move(round.records);
    ctx.record_at = c.record_at;
    ctx.record_keyword = c.record_keyword;
    // The line source was gone by the time the train records were read.
    if (c.point.file == SourceKind::kTrain) store.remove(SourceKind::kLine);
    // The point is copied: the compile may add checkpoints as it goes.
    const ReadingPoint point = c.point;
    round.result = compile_scenario_from(ctx, point);
  }
  round.records = std::move(ctx.records);
}

Compiled compile_pair(const CompileRequest& request) {
  Compiled c;
  c.model.route_name = request.route;
  c.model.train_number = request.train;
  TextViews store(request.line_bytes, request.train_bytes);
  ErrorList heard(c.errors);
  CompileContext ctx{c.model, store, &heard};
  ctx.left_out = request.left_out;
  c.result = compile_scenario(ctx, request.with_profile ? 1 : 0);
  c.records = std::move(ctx.records);
  return c;
}

RouteModel compile_readers_only(const CompileRequest& request) {
  RouteModel m;
  m.route_name = request.route;
  m.train_number = request.train;
  TextViews store(request.line_bytes, request.train_bytes);
  CompileContext ctx{m, store};
  ctx.left_out = request.left_out;
  reset_model(m, request.with_profile ? 1 : 0);
  memorizza_dati(ctx);
  return m;
}

CompiledBytes compiled_bytes(const Compiled& compiled) {
  CompiledBytes out;
  out.error_code = compiled.model.ErrorCode;
  out.error_position = compiled.model.ErrorPosition;
  out.failed_check = compiled.result.failed_check;
  if (compiled.result.end == PercorsoEnd::kDone) {
    MemorySink sink;
    (void)write_compiled_files(compiled.model, sink);
    out.files = std::move(sink.files);
  }
  return out;
}

}  // namespace scenario::tool
