#include "tools/session/safe_fixes.h"

#include <algorithm>

namespace scenario::tool {

namespace {

bool same_edits(const Fix& a, const Fix& b) {
  return a.edits.size() == b.edits.size() &&
         std::equal(a.edits.begin(), a.edits.end(), b.edits.begin(), [](const TextEdit& x, const TextEdit& y) {
           return x.file == y.file && x.line == y.line && x.column == y.column && x.length == y.length &&
                  x.text == y.text;
         });
}

// True the first time a fix with these edits is seen.
bool first_seen(std::vector<const Fix*>& seen, const Fix& fix) {
  if (std::any_of(seen.begin(), seen.end(), [&](const Fix* f) { return same_edits(*f, fix); })) return false;
  seen.push_back(&fix);
  return true;
}

AppliedFix told(const Diagnostic& d, const Fix& fix) { return AppliedFix{d.file, d.line, d.column, d.code, fix.title}; }

}  // namespace

Result<FixedSources> apply_safe_fixes(const SourceSession& session) {
  FixedSources out;
  std::vector<const Fix*> taken, offered;
  std::vector<TextEdit> edits;
  for (const Diagnostic& d : session.diagnostics()) {
    const auto applied = std::find_if(d.fixes.begin(), d.fixes.end(), [](const Fix& f) { return f.by_check_fix(); });
    if (applied == d.fixes.end()) {
      for (const Fix& f : d.fixes)
        if (first_seen(offered, f)) out.left.push_back(told(d, f));
      continue;
    }
    if (!first_seen(taken, *applied)) continue;
    edits.insert(edits.end(), applied->edits.begin(), applied->edits.end());
    out.applied.push_back(told(d, *applied));
  }
  const SourceOptions& o = session.options();
  Result<std::string> line = apply_edits(session.line_text(), o.line_source, edits);
  if (!line.ok()) return line.failure();
  Result<std::string> train = apply_edits(session.train_text(), o.train_source, edits);
  if (!train.ok()) return train.failure();
  out.line = std::move(line).value();
  out.train = std::move(train).value();
  out.line_changed = out.line != session.line_text();
  out.train_changed = out.train != session.train_text();
  return out;
}

}  // namespace scenario::tool
