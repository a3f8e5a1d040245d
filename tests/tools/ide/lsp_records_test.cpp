// The editor's view of a source's records and headers: the headers are those
// the compiler takes for headers, and curves are records as in the compile
// the view is asked for.
#include "tools/ide/lsp_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scenario::tool::lsp {
namespace {

std::vector<std::string> headers_of(const std::string& bytes, SourceKind kind) {
  const SourceText text = SourceText::from_cp1252(bytes);
  std::vector<std::string> out;
  for (const FieldSpan& h : read_for_editor(text, kind).headers) out.push_back(h.field.text);
  return out;
}

// A header holds "[" and "]" and does not begin with "-": a bracketed word
// left as the candidate of a run of hyphen fields is none. The text's last
// field, here "[fine]", is no candidate at all.
TEST(EditorView, TheHeadersAreThoseTheCompilerTakes) {
  struct Case {
    const char* name;
    SourceKind kind;
    std::string text;
    std::vector<std::string> headers;
  };
  const Case cases[] = {
      {"a hyphen run ending in brackets",
       SourceKind::kTrain,
       "[generale]\r\n-\r\n-\r\n-[stazioni]\r\n[fine]\r\n",
       {"[generale]"}},
      {"brackets inside a field",
       SourceKind::kTrain,
       "[generale]\r\nvedi [stazioni]\r\n[fine]\r\n",
       {"[generale]", "vedi [stazioni]"}},
      {"a hyphen run ending in brackets in the line records",
       SourceKind::kLine,
       "[generale]\r\nlunghezza percorso, 10000\r\n[pendenze]\r\n-\r\n-\r\n-[curve]\r\n[fine]\r\n",
       {"[generale]", "[pendenze]"}},
  };
  for (const Case& c : cases) EXPECT_EQ(headers_of(c.text, c.kind), c.headers) << c.name;
}

// Without the plan a curve keyword opens no record, as in the compile.
TEST(EditorView, CurvesAreRecordsOnlyWithThePlan) {
  const std::string bytes = "[generale]\r\nlunghezza percorso, 10000\r\n[curve]\r\ncurvad3, 4500, 250\r\n[fine]\r\n";
  const SourceText text = SourceText::from_cp1252(bytes);
  const auto keywords_of = [](const EditorView& view) {
    std::vector<std::string> out;
    for (const EditorRecord& r : view.records) out.push_back(r.keyword.field.text);
    return out;
  };
  EXPECT_EQ(keywords_of(read_for_editor(text, SourceKind::kLine)),
            (std::vector<std::string>{"lunghezza percorso", "curvad3"}));
  EXPECT_EQ(keywords_of(read_for_editor(text, SourceKind::kLine, false)),
            (std::vector<std::string>{"lunghezza percorso"}));
}

}  // namespace
}  // namespace scenario::tool::lsp
