#include "tools/watch/round_fingerprint.h"

#include "tools/session/compiled_sources.h"

namespace scenario::tool {

namespace {

// Each part with its length first, so that no two lists of parts hash alike
// by their bytes running together.
std::uint64_t with_part(std::uint64_t h, std::string_view part) {
  const std::string size = std::to_string(part.size()) + ":";
  h = fnv1a(h, size.data(), size.size());
  return fnv1a(h, part.data(), part.size());
}

std::uint64_t with_number(std::uint64_t h, std::int64_t n) { return with_part(h, std::to_string(n)); }

}  // namespace

RoundFingerprint round_fingerprint(const Result<CompileRun>& run, bool documents, const std::string* page_data) {
  RoundFingerprint out;
  if (page_data) out.page = with_part(kFnvStart, *page_data);
  if (!run.ok()) return out;
  const CompileRun& r = run.value();
  const CompiledBytes bytes = compiled_bytes(r.session.compiled());
  std::uint64_t h = kFnvStart;
  for (const std::int64_t n : {std::int64_t{bytes.error_code}, std::int64_t{bytes.error_position},
                               std::int64_t{bytes.failed_check}})
    h = with_number(h, n);
  for (const auto& [name, content] : bytes.files) h = with_part(with_part(h, name), content);
  out.files = h;
  if (documents) {
    std::uint64_t d = kFnvStart;
    for (const auto& [name, content] : document_files(r.session)) d = with_part(with_part(d, name), content);
    out.documents = d;
  }
  return out;
}

}  // namespace scenario::tool
