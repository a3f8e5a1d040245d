#include "tools/record_warnings.h"

#include <algorithm>

#include "tools/order_warnings.h"
#include "tools/record_warnings_reader.h"
#include "tools/value_warnings.h"

namespace scenario::tool {

namespace {

void each_warning(const RecordWarningInput& in, const DiagnosticSink& of_line, const DiagnosticSink& of_train) {
  const SourceRecords line = read_line_records_for_warnings(in.line_bytes, in.with_profile);
  const SourceRecords train = read_train_records_for_warnings(in.train_bytes);
  const std::optional<int64_t> route = route_length_of(line);
  value_warnings(in.line_file, line, route, of_line);
  line_order_warnings(in.line_file, line, of_line);
  value_warnings(in.train_file, train, route, of_train);
  train_order_warnings(in.train_file, train, of_train);
}

void append_in_file_order(std::vector<Diagnostic>& out, std::vector<Diagnostic> more) {
  std::stable_sort(more.begin(), more.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

}  // namespace

void record_warnings(const RecordWarningInput& in, const DiagnosticSink& found) { each_warning(in, found, found); }

std::vector<Diagnostic> record_warnings(const RecordWarningInput& in) {
  std::vector<Diagnostic> of_line, of_train;
  each_warning(in, [&](Diagnostic d) { of_line.push_back(std::move(d)); },
               [&](Diagnostic d) { of_train.push_back(std::move(d)); });
  std::vector<Diagnostic> out;
  append_in_file_order(out, std::move(of_line));
  append_in_file_order(out, std::move(of_train));
  return out;
}

}  // namespace scenario::tool
