// The editor's help while typing, from the field table: which field of a
// record the cursor is on (signature help), the keywords that may stand at
// the cursor with a snippet of their fields (completion), and the outline
// of a source (document symbols: sections, stations by name, every other
// record by keyword and first value).
#pragma once

#include <cstddef>
#include <optional>

#include <nlohmann/json.hpp>

#include "tools/ide/lsp_records.h"
#include "tools/ide/lsp_text.h"

namespace scenario::tool::lsp {

// The SignatureHelp of the record at the offset, or null when the offset
// stands in no record.
[[nodiscard]] nlohmann::json signature_help(const EditorView& view, size_t offset);

// The keywords of the part at the offset as CompletionItems: in the line
// source's general section its general records, after it the line records,
// in the train source the train records, before "[generale]" the header.
[[nodiscard]] nlohmann::json completion_items(const EditorView& view, size_t offset);

// The snippet of a record: the keyword as the built-in texts write it and a
// placeholder named after each field ("segnale, ${1:posizione}, ...").
[[nodiscard]] std::string record_snippet(const formats::RecordFormat& format);

// The DocumentSymbols of a source: each section header with every record
// that follows it.
[[nodiscard]] nlohmann::json document_symbols(const EditorView& view, const SourceText& text);

}  // namespace scenario::tool::lsp
