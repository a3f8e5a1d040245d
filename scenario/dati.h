// The writers of the built-in texts. Each returns the file's name and its
// bytes; the run sequence writes them into the program's directory.
//   dati_linea          the line source text
//   dati_treno          the train source text
//   dati_note           the notes
//   dati_rallentamenti  the slowdown order
//   dati_scheda         the timetable sheet
#pragma once

#include <string>
#include <vector>

#include "scenario/text_file.h"

namespace scenario {

TextFile dati_linea(const std::string& route_name);
TextFile dati_treno(const std::string& route_name, const std::string& train_number);
TextFile dati_note(const std::string& route_name, const std::string& train_number);
TextFile dati_rallentamenti(const std::string& route_name, const std::string& train_number);
TextFile dati_scheda(const std::string& route_name, const std::string& train_number);

// The five texts of a run, in the order the one-shot run writes them: line
// source, train source, notes, slowdown order, timetable sheet.
std::vector<TextFile> builtin_run_texts(const std::string& route_name, const std::string& train_number);

}  // namespace scenario
