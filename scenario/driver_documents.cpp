/*
 * Builds the driver's three documents from the sources and the settings. document_lines makes each
 * document's lines in UTF-8, and each layout logs its cuts into the one shared list under its own
 * label. driver_documents turns those lines into files: each line is converted to the code page,
 * ended with CR LF, and given the file name that the route and train number yield. The built-in
 * sources are read once, on first use, and kept for every later call.
 */
#include "scenario/driver_documents.h"

#include "compiler/file_names.h"
#include "scenario/builtin_texts.h"
#include "scenario/chainage.h"
#include "scenario/cp1252.h"
#include "scenario/line_list.h"
#include "scenario/notes.h"
#include "scenario/slowdown_order.h"
#include "scenario/timetable_sheet.h"

namespace scenario {

namespace {

// A line in the code page; a character the code page lacks (only an
// author's UTF-8 settings can hold one) is written as "?".
std::string in_code_page(std::string_view utf8) {
  // The whole line is converted at once when it can be; only when that fails is it redone one
  // character at a time, so that just the characters the code page lacks become "?".
  if (auto bytes = utf8_to_cp1252(utf8)) return std::move(*bytes);
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    // A character runs from its lead byte through the bytes of the form 10xxxxxx that follow it:
    // for "è" (C3 A8) end stops after A8, so both bytes are converted together.
    size_t end = i + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    const auto c = utf8_to_cp1252(utf8.substr(i, end - i));
    out += c ? *c : std::string("?");
    i = end;
  }
  return out;
}

std::string encoded(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += in_code_page(line);
    // Every line, the last included, ends with CR LF.
    bytes += "\r\n";
  }
  return bytes;
}

DocumentSources read_builtin_sources() {
  std::string error;
  auto facts = read_train_facts(builtin_train_text(), &error);
  if (!facts) built_in_document_fault("driver documents", error);
  return {kBuiltinRouteName, kBuiltinTrainNumber, std::move(*facts), builtin_kilometre_stretches()};
}

}  // namespace

DocumentLines document_lines(const DocumentSources& sources, const DocumentSettings& settings) {
  DocumentLines out;
  const TrainFacts& f = sources.facts;
  // Both logs append to out.cuts, so the cuts of the sheet come first, then those of the order.
  CutLog sheet_cuts("timetable sheet", out.cuts);
  out.sheet = timetable_sheet_lines(f, sources.posts, settings, sources.train, sheet_cuts);
  CutLog order_cuts("slowdown order", out.cuts);
  const std::vector<SlowdownRow> rows = slowdown_rows(f, sources.posts, settings.prescriptions);
  // The name is worked out once, so that the order and the notes print the same one.
  const std::string name = line_name(f, settings);
  out.order = layout_slowdown_order(name, sources.train, rows, notice_station(f, rows), order_cuts);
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
  // A function-local static: it is read on the first call only, with initialisation that C++ makes
  // thread-safe.
  static const DocumentSources sources = read_builtin_sources();
  return sources;
}

}  // namespace scenario
