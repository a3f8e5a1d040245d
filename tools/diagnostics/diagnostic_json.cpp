/*
 * Turns one diagnostic into a JSON object whose keys come in a fixed order. Each absent value is
 * written as null rather than left out, so every object has the same keys. A line, column or
 * length of zero or less counts as absent, as does an empty file or remedy. Only a diagnostic
 * standing for more problems gets a "more" key.
 */
#include "tools/diagnostics/diagnostic_json.h"

namespace scenario::tool {

nlohmann::ordered_json to_json(const Diagnostic& d) {
  nlohmann::ordered_json j;
  j["severity"] = severity_name(d.severity);
  j["file"] = d.file.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(d.file);
  j["line"] = d.line > 0 ? nlohmann::ordered_json(d.line) : nlohmann::ordered_json(nullptr);
  j["column"] = d.column > 0 ? nlohmann::ordered_json(d.column) : nlohmann::ordered_json(nullptr);
  j["code"] = d.code ? nlohmann::ordered_json(*d.code) : nlohmann::ordered_json(nullptr);
  j["message"] = readable_message(d.message);
  // Takes anything testable and dereferenceable, here the optional metres and cell.
  auto or_null = [](auto v) { return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr); };
  j["length"] = d.length > 0 ? nlohmann::ordered_json(d.length) : nlohmann::ordered_json(nullptr);
  j["metres"] = or_null(d.metres);
  j["cell"] = or_null(d.cell);
  j["stops_compile"] = d.stops_compile;
  j["remedy"] = d.remedy.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(readable_message(d.remedy));
  j["related"] = nlohmann::ordered_json::array();
  for (const RelatedNote& n : d.related) {
    nlohmann::ordered_json r;
    r["file"] = n.file.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(n.file);
    r["line"] = n.line > 0 ? nlohmann::ordered_json(n.line) : nlohmann::ordered_json(nullptr);
    r["column"] = n.column > 0 ? nlohmann::ordered_json(n.column) : nlohmann::ordered_json(nullptr);
    r["message"] = readable_message(n.message);
    j["related"].push_back(std::move(r));
  }
  // The counts by code are not written, only the totals.
  if (d.stands_for_more()) j["more"] = {{"errors", d.more_errors}, {"warnings", d.more_warnings}};
  return j;
}

}  // namespace scenario::tool
