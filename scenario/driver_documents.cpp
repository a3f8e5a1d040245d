#include "scenario/driver_documents.h"

#include "compiler/file_names.h"
#include "scenario/builtin_texts.h"
#include "scenario/chainage.h"
#include "scenario/cp1252.h"
#include "scenario/line_list.h"
#include "scenario/notes.h"
#include "scenario/slowdown_order.h"
#include "scenario/text_file.h"
#include "scenario/timetable_sheet.h"

namespace scenario {

namespace {

std::string encoded(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += utf8_to_cp1252_marked(line);
    bytes += "\r\n";
  }
  return bytes;
}

// The built-in train's records as a compile of the built-in sources reads them.
DocumentSources read_builtin_sources() {
  CompiledRecords compiled =
      compiled_train_records(encode_lines(builtin_line_text()), encode_lines(builtin_train_text()));
  if (compiled.error_code != 0)
    built_in_document_fault("driver documents", "the built-in sources compile with error " +
                                                    std::to_string(compiled.error_code));
  return {kBuiltinRouteName, kBuiltinTrainNumber, std::move(compiled.records), builtin_kilometre_stretches()};
}

}  // namespace

DocumentLines document_lines(const DocumentSources& sources, const DocumentSettings& settings) {
  DocumentLines out;
  const TrainRecords& f = sources.records;
  CutLog sheet_cuts("timetable sheet", out.cuts);
  out.sheet = timetable_sheet_lines(f, sources.posts, settings, sources.train, sheet_cuts);
  CutLog order_cuts("slowdown order", out.cuts);
  const std::vector<SlowdownRow> rows =
      slowdown_rows(f, sources.posts, settings.prescriptions, settings.slowdown_stations);
  CutSource name_from;
  const std::string name = line_name(f, settings, &name_from);
  ValueOrigin notice_from;
  const std::string notice = notice_station(f, rows, &notice_from);
  out.order = layout_slowdown_order(name, sources.train, rows, notice, order_cuts, name_from, notice_from);
  out.notes = notes_lines(f, settings, name, sources.train);
  return out;
}

DriverDocuments driver_documents(const DocumentSources& sources, const DocumentSettings& settings) {
  DocumentLines lines = document_lines(sources, settings);
  const FileNames names = file_names(sources.route, sources.train);
  return {{names.timetable_sheet, encoded(lines.sheet)},
          {names.slowdown_order, encoded(lines.order)},
          {names.notes, encoded(lines.notes)},
          std::move(lines.cuts)};
}

const DocumentSources& builtin_document_sources() {
  static const DocumentSources sources = read_builtin_sources();
  return sources;
}

}  // namespace scenario
