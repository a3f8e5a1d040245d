// The three documents a driver gets with a scenario, made from the train
// source's records, the line's kilometre posts and the document settings:
// the timetable sheet, the slowdown order and the notes, as the files the
// simulator shows (Windows-1252, CR LF), with what their layouts had to cut.
// The one-shot program's built-in documents come from here as well.
#pragma once

#include <string>
#include <vector>

#include "scenario/document_cuts.h"
#include "scenario/document_settings.h"
#include "scenario/kilometre_posts.h"
#include "scenario/text_file.h"
#include "scenario/train_facts.h"

namespace scenario {

// What the documents are made from besides the settings.
struct DocumentSources {
  std::string route;   // for the file names
  std::string train;   // the train number
  TrainFacts facts;    // the train source's records
  std::vector<KilometreStretch> posts;  // empty: the posts are the metres
};

struct DriverDocuments {
  TextFile sheet;  // ROUTE_NUMBER_scheda_treno.txt
  TextFile order;  // ROUTE_NUMBER_rallentamenti.txt
  TextFile notes;  // ROUTE_NUMBER_note.txt
  std::vector<DocumentCut> cuts;
};

[[nodiscard]] DriverDocuments driver_documents(const DocumentSources& sources, const DocumentSettings& settings);

// The lines of each document as built (UTF-8, without line ends).
struct DocumentLines {
  std::vector<std::string> sheet;
  std::vector<std::string> order;
  std::vector<std::string> notes;
  std::vector<DocumentCut> cuts;
};
[[nodiscard]] DocumentLines document_lines(const DocumentSources& sources, const DocumentSettings& settings);

// The built-in train's sources: its train text's records and the built-in
// line's kilometre posts.
[[nodiscard]] const DocumentSources& builtin_document_sources();

}  // namespace scenario
