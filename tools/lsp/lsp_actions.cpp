#include "tools/lsp/lsp_actions.h"

#include <algorithm>
#include <set>

#include "scenario/cp1252.h"

namespace scenario::tool::lsp {

namespace {

bool before(const Position& a, const Position& b) {
  return a.line < b.line || (a.line == b.line && a.character < b.character);
}

// Two ranges meet when neither ends before the other starts.
bool meet(const Range& a, const Range& b) { return !before(a.end, b.start) && !before(b.end, a.start); }

// The range of exactly length bytes from the place: empty for an insertion.
Range edit_range(const SourceText& text, const TextEdit& e) {
  const size_t begin = text.offset_of(e.line, e.column);
  const size_t end = text.offset_of(e.line, e.column + std::max(e.length, 0));
  return {text.position_of(begin), text.position_of(end)};
}

}  // namespace

nlohmann::json workspace_edit(const Fix& fix, const SourcePairing& pair) {
  nlohmann::json changes = nlohmann::json::object();
  for (const TextEdit& e : fix.edits) {
    const PairSide* side = side_named(pair, e.file);
    if (!side) continue;
    changes[side->uri].push_back(
        {{"range", to_json(edit_range(side->text, e))}, {"newText", cp1252_to_utf8(e.text)}});
  }
  return {{"changes", std::move(changes)}};
}

nlohmann::json code_actions(const SourceSession& session, const SourcePairing& pair, Side side, const Range& asked) {
  const PairSide& own = side == Side::kLine ? pair.line : pair.train;
  nlohmann::json out = nlohmann::json::array();
  std::set<std::string> offered;
  for (const Diagnostic& d : session.diagnostics()) {
    if (d.fixes.empty() || d.file != own.name) continue;
    if (!meet(field_range(own.text, d.line, d.column, d.length), asked)) continue;
    const nlohmann::json shown = editor_diagnostic(d, pair, side);
    for (const Fix& fix : d.fixes) {
      if (!offered.insert(fix.title).second) continue;
      out.push_back({{"title", fix.title},
                     {"kind", "quickfix"},
                     {"diagnostics", nlohmann::json::array({shown})},
                     {"isPreferred", fix.by_check_fix()},
                     {"edit", workspace_edit(fix, pair)}});
    }
  }
  return out;
}

}  // namespace scenario::tool::lsp
