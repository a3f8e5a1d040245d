#include "tools/record_warnings.h"

#include <algorithm>

#include "tools/order_warnings.h"
#include "tools/record_warnings_reader.h"
#include "tools/value_warnings.h"

namespace scenario::tool {

namespace {

void append_in_file_order(std::vector<Diagnostic>& out, std::vector<Diagnostic> more) {
  std::stable_sort(more.begin(), more.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

}  // namespace

std::vector<Diagnostic> record_warnings(const RecordWarningInput& in) {
  const SourceRecords line = read_line_records_for_warnings(in.line_bytes, in.with_profile);
  const SourceRecords train = read_train_records_for_warnings(in.train_bytes);
  const std::optional<int64_t> route = route_length_of(line);

  std::vector<Diagnostic> out;
  std::vector<Diagnostic> of_line = value_warnings(in.line_file, line, route);
  for (Diagnostic& d : line_order_warnings(in.line_file, line)) of_line.push_back(std::move(d));
  append_in_file_order(out, std::move(of_line));

  std::vector<Diagnostic> of_train = value_warnings(in.train_file, train, route);
  for (Diagnostic& d : train_order_warnings(in.train_file, train)) of_train.push_back(std::move(d));
  append_in_file_order(out, std::move(of_train));
  return out;
}

}  // namespace scenario::tool
