/*
 * Writes the notes as lines: a release line, the author's changes, then either the author's
 * paragraphs or a summary of the run, the thanks and the author. The summary reads the stations
 * and slowdowns of the train facts and writes distances as kilometres with a decimal comma.
 */
#include "scenario/notes.h"

#include <algorithm>

#include "scenario/sheet_row.h"

namespace scenario {

namespace {

// Metres as kilometres with a decimal comma and no trailing zeros: 12340 gives "12,34", 12045
// gives "12,045", 5000 gives "5", -1500 gives "-1,5".
std::string kilometres_of(int64_t metres) {
  const int64_t a = metres < 0 ? -metres : metres;
  std::string text;
  if (metres < 0) text += '-';
  text += std::to_string(a / 1000);
  if (a % 1000 != 0) {
    // Adding 1000 and dropping the first digit pads the part to three digits, so 45 becomes "045".
    std::string part = std::to_string(a % 1000 + 1000).substr(1);
    while (part.back() == '0') part.pop_back();
    text += ',' + part;
  }
  return text;
}

std::string count_of(size_t n, std::string_view one, std::string_view many) {
  // Only a count of exactly one takes the singular; 0 takes the plural.
  return std::to_string(n) + ' ' + std::string(n == 1 ? one : many);
}

}  // namespace

std::string run_summary(const TrainFacts& facts, std::string_view train_number) {
  std::string text = "Il treno " + std::string(train_number);
  if (facts.stations.empty()) return text + " non ha località di servizio.";
  const StationFact& first = facts.stations.front();
  const StationFact& last = facts.stations.back();
  const size_t stops =
      static_cast<size_t>(std::count_if(facts.stations.begin(), facts.stations.end(), [](const StationFact& s) {
        return s.is_stop();
      }));
  text += " parte da " + first.name;
  // A time of 0 is left out of the sentence rather than printed as a clock time.
  if (first.time_of_day != 0) text += " alle " + clock_text(first.time_of_day);
  text += " e arriva a " + last.name;
  if (last.time_of_day != 0) text += " alle " + clock_text(last.time_of_day);
  // The distance is the last station's position minus the first's, worked out in 64 bits.
  text += ": " + kilometres_of(static_cast<int64_t>(last.position) - first.position) + " km, " +
          count_of(facts.stations.size(), "località di servizio", "località di servizio") + " di cui " +
          count_of(stops, "fermata", "fermate") + ", " +
          count_of(facts.slowdowns.size(), "rallentamento", "rallentamenti") + ".";
  return text;
}

std::vector<std::string> notes_lines(const TrainFacts& facts, const DocumentSettings& settings,
                                     std::string_view line_name, std::string_view train_number) {
  std::vector<std::string> lines;
  lines.push_back("Scenario " + std::string(line_name) + ", treno " + std::string(train_number) +
                  ": versione aggiornata.");
  lines.emplace_back();
  lines.insert(lines.end(), settings.changes.begin(), settings.changes.end());
  lines.emplace_back();
  // Without paragraphs in the settings, the summary of the run takes their place.
  if (settings.paragraphs.empty()) {
    lines.push_back(run_summary(facts, train_number));
  } else {
    lines.insert(lines.end(), settings.paragraphs.begin(), settings.paragraphs.end());
  }
  lines.emplace_back();
  lines.push_back(settings.thanks);
  lines.emplace_back();
  lines.emplace_back();
  // Without an author the line stays, empty, so that the notes still end in the same place.
  lines.push_back(settings.author.empty() ? std::string() : "Autore dello scenario: " + settings.author);
  return lines;
}

}  // namespace scenario
