#include "tools/session/compiled_sources.h"

#include <optional>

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

}  // namespace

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
