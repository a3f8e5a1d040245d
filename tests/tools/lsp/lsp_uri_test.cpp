// The editor's document addresses and the file paths they name.
#include "tools/lsp/lsp_uri.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace scenario::tool::lsp {
namespace {

// Checks path_of_uri one address at a time: percent escapes are decoded, a drive letter keeps its
// colon, a localhost host is dropped, and another scheme, another host, a cut-off escape or an
// escaped NUL give no path.
TEST(LspUri, FileAddressesAndPaths) {
  struct Case {
    const char* uri;
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {"file:///home/a/Linea%20nuova/X_linea.txt", "/home/a/Linea nuova/X_linea.txt"},
      {"file:///c%3A/Scenari/X_731-.txt", "c:/Scenari/X_731-.txt"},
      {"file://localhost/tmp/X_linea.txt", "/tmp/X_linea.txt"},
      {"file:///tmp/Citt%C3%A0_linea.txt", "/tmp/Citt\xC3\xA0_linea.txt"},
      {"untitled:Untitled-1", std::nullopt},
      {"file://server/share/X_linea.txt", std::nullopt},
      {"file:///tmp/bad%2", std::nullopt},
      {"file:///tmp/nul%00", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(path_of_uri(c.uri), c.path) << c.uri;
  EXPECT_EQ(uri_of_path("/home/a/Linea nuova/X_linea.txt"), "file:///home/a/Linea%20nuova/X_linea.txt");
  // Backslashes become slashes and the drive's colon is escaped as %3A.
  EXPECT_EQ(uri_of_path("C:\\Scenari\\X_731-.txt"), "file:///C%3A/Scenari/X_731-.txt");
  for (const char* path : {"/tmp/a b/\xC3\xA8_linea.txt", "c:/x/Y_1-.txt"})
    EXPECT_EQ(path_of_uri(uri_of_path(path)), path);
  EXPECT_EQ(file_name_of("/tmp/a/X_linea.txt"), "X_linea.txt");
  // directory_of keeps the backslashes as written and drops the last one.
  EXPECT_EQ(directory_of("c:\\a\\X_linea.txt"), "c:\\a");
}

}  // namespace
}  // namespace scenario::tool::lsp
