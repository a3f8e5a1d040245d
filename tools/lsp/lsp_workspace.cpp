/*
 * Keeps the editor's open documents by address and works out, for any of them, the pair of line
 * and train sources it belongs to. Each side is taken from the open buffer with that exact path,
 * else from disk through FileAccess. Names follow the compiler's file-name rules: a line file
 * gives its route, and a train file gives route and number. An unsaved document gets the fixed
 * names below. pairing also loads the pair's settings file when one lies beside the document, and
 * affected_by turns pairing around so that a change is re-checked in every open document paired
 * with it.
 */
#include "tools/lsp/lsp_workspace.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "io/file_bytes.h"
#include "io/file_limits.h"
#include "compiler/file_names.h"
#include "scenario/document_settings.h"
#include "tools/lsp/lsp_uri.h"
#include "tools/session/scenario_names.h"

namespace scenario::tool::lsp {

namespace {

// The names a pair takes when its documents have no file names to give
// them, as an unsaved document has not.
constexpr std::string_view kUnnamedRoute = "Scenario";
constexpr std::string_view kUnnamedTrain = "1";

// The route of a train source file name "ROUTE_TRAIN-.txt": the part
// before the last "_"; empty when the name does not have that form.
std::optional<std::string> route_of_train_name(std::string_view name) {
  FileNameRead read = read_file_name(name);
  // A train name with no route before its number is not taken as a train source of any route.
  if (read.role != FileRole::kTrainSource || read.route.empty()) return std::nullopt;
  return std::move(read.route);
}

std::string joined(const std::string& directory, const std::string& name) {
  return directory.empty() ? name : directory + "/" + name;
}

}  // namespace

std::optional<std::string> DiskFiles::read(const std::string& path) const {
  // A file that cannot be read, or that is over source_limit, gives no bytes, so callers treat it
  // like a missing file.
  return read_file_bytes(path, source_limit()).bytes;
}

std::vector<std::string> DiskFiles::list(const std::string& directory) const {
  std::vector<std::string> names;
  std::error_code ec;
  // An empty directory means the current one; an error while opening or iterating ends the list
  // with the names gathered so far.
  std::filesystem::directory_iterator it(directory.empty() ? "." : directory, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_regular_file(kind)) names.push_back(it->path().filename().string());
  }
  // The list is sorted so that the first match in pairing does not depend on the order of the
  // directory.
  std::sort(names.begin(), names.end());
  return names;
}

// The editor's language id decides first; only for another id does the file name decide, and a
// train name must have a stem.
DocumentKind kind_of(std::string_view language_id, std::string_view path_or_uri) {
  if (language_id == "scenario-line") return DocumentKind::kLine;
  if (language_id == "scenario-train") return DocumentKind::kTrain;
  const std::string name = file_name_of(path_or_uri);
  if (route_from_line_file(name)) return DocumentKind::kLine;
  if (const FileNameRead read = read_file_name(name); read.role == FileRole::kTrainSource && !read.stem.empty())
    return DocumentKind::kTrain;
  return DocumentKind::kOther;
}

void Workspace::open(const std::string& uri, std::string_view language_id, int64_t version, std::string utf8) {
  Document d;
  d.uri = uri;
  d.path = path_of_uri(uri);
  d.kind = kind_of(language_id, d.path ? std::string_view(*d.path) : std::string_view(uri));
  d.version = version;
  d.text = SourceText(std::move(utf8));
  // Opening an address that is already open replaces its document.
  documents_[uri] = std::move(d);
}

bool Workspace::change(const std::string& uri, int64_t version, std::string utf8) {
  const auto it = documents_.find(uri);
  // A change to an address that was never opened is answered with false and stored nowhere.
  if (it == documents_.end()) return false;
  it->second.version = version;
  // The text before goes first: a large document is not held twice.
  it->second.text = SourceText();
  it->second.text = SourceText(std::move(utf8));
  return true;
}

bool Workspace::close(const std::string& uri) { return documents_.erase(uri) != 0; }

const Document* Workspace::find(const std::string& uri) const {
  const auto it = documents_.find(uri);
  return it == documents_.end() ? nullptr : &it->second;
}

// Decoded paths are compared byte for byte, so the same file under another spelling is not found.
const Document* Workspace::open_at(const std::string& path) const {
  for (const auto& [uri, d] : documents_)
    if (d.path && *d.path == path) return &d;
  return nullptr;
}

PairSide Workspace::side(const std::string& path, const FileAccess& files) const {
  PairSide s;
  s.uri = uri_of_path(path);
  s.name = file_name_of(path);
  if (const Document* d = open_at(path)) {
    s.uri = d->uri;
    // An open buffer wins over the file on disk; a file read from disk is decoded as CP-1252.
    s.text = d->text;
    s.open = true;
    s.exists = true;
  } else if (auto bytes = files.read(path)) {
    s.text = SourceText::from_cp1252(std::move(*bytes));
    s.exists = true;
  }
  return s;
}

SourcePairing Workspace::pairing(const Document& doc, const FileAccess& files) const {
  SourcePairing p;
  PairSide own;
  own.uri = doc.uri;
  own.text = doc.text;
  own.open = true;
  own.exists = true;
  const bool is_line = doc.kind == DocumentKind::kLine;
  if (!doc.path) {
    // An unsaved document has no partner.
    const FileNames unnamed = file_names(std::string(kUnnamedRoute), std::string(kUnnamedTrain));
    const std::string& line_name = unnamed.line_source;
    const std::string& train_name = unnamed.train_source;
    own.name = is_line ? line_name : train_name;
    PairSide other;
    other.name = is_line ? train_name : line_name;
    other.uri = "untitled:" + other.name;
    (is_line ? p.line : p.train) = std::move(own);
    (is_line ? p.train : p.line) = std::move(other);
  } else {
    own.name = file_name_of(*doc.path);
    const std::string directory = directory_of(*doc.path);
    if (is_line) {
      const std::string route = route_from_line_file(own.name).value_or(std::string(kUnnamedRoute));
      // The first train source of the route: an open one, else one on disk.
      std::optional<std::string> train_path;
      for (const auto& [uri, d] : documents_) {
        if (d.kind != DocumentKind::kTrain || !d.path || directory_of(*d.path) != directory) continue;
        if (!same_file_name(route_of_train_name(file_name_of(*d.path)).value_or(""), route)) continue;
        // Among open train sources of the route in the same directory, the smallest path wins,
        // whatever the order of addresses.
        if (!train_path || *d.path < *train_path) train_path = *d.path;
      }
      if (!train_path) {
        // Otherwise the first listed name that reads as a train source of this route is used; with
        // DiskFiles that is the first in sorted order.
        for (const std::string& name : files.list(directory))
          if (same_file_name(route_of_train_name(name).value_or(""), route)) {
            train_path = joined(directory, name);
            break;
          }
      }
      // With no train source anywhere, the side takes the name of train "1" of the route and stays
      // empty unless that file exists.
      p.train = side(
          train_path.value_or(joined(directory, file_names(route, std::string(kUnnamedTrain)).train_source)), files);
      p.line = std::move(own);
    } else {
      const std::string route = route_of_train_name(own.name).value_or(std::string(kUnnamedRoute));
      p.line = side(joined(directory, file_names(route, {}).line_source), files);
      p.train = std::move(own);
    }
  }
  // The names come from the two file names; a pair whose names give an error falls back to route
  // "Scenario" and train "1".
  const ScenarioNames names = derive_names(p.line.name, p.train.name, std::nullopt, std::nullopt);
  p.route = names.error.empty() ? names.route : std::string(kUnnamedRoute);
  p.train_number = names.error.empty() ? names.train : std::string(kUnnamedTrain);
  // Unsaved documents and pairs without valid names get no settings. The settings file is looked
  // for in the document's own directory, and one that cannot be read is left out.
  if (doc.path && names.error.empty()) {
    const std::string settings = settings_file_name(p.route, p.train_number);
    if (std::optional<std::string> bytes = files.read(joined(directory_of(*doc.path), settings))) {
      p.settings_name = settings;
      p.settings_bytes = std::move(*bytes);
    }
  }
  return p;
}

std::vector<const Document*> Workspace::affected_by(const Document& doc, const FileAccess& files) const {
  // The changed document comes first, then the others in address order.
  std::vector<const Document*> out{&doc};
  if (doc.kind == DocumentKind::kOther) return out;
  for (const auto& [uri, d] : documents_) {
    if (&d == &doc || d.kind == DocumentKind::kOther) continue;
    // Each other open source is paired anew, and that may read its partner from disk, so the work
    // grows with the number of open documents.
    const SourcePairing p = pairing(d, files);
    // A document is affected when either side of its pair carries the changed document's address.
    if (p.line.uri == doc.uri || p.train.uri == doc.uri) out.push_back(&d);
  }
  return out;
}

}  // namespace scenario::tool::lsp
