/*
 * Replaces a longer file with content that arrives back to front in uneven pieces. The test then
 * checks that each piece lands at its own offset, that the old tail is gone, and that no temporary
 * file is left in the directory.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include "io/disk_sources.h"

#include <fstream>
#include <sstream>
#include <string_view>

#include "io/file_replace.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

// A content handed over in pieces from the end backwards.
class BackwardsPieces : public PieceSource {
 public:
  BackwardsPieces(std::string content, size_t piece) : content_(std::move(content)), piece_(piece) {}
  size_t size() const override { return content_.size(); }
  bool produce(const PieceTaker& take) const override {
    for (size_t end = content_.size(); end > 0;) {
      // Each step hands over up to piece_ bytes ending at end. With 300000 bytes in pieces of
      // 7001, that makes 42 full pieces and then a first piece of 5958 bytes at offset 0.
      const size_t start = end > piece_ ? end - piece_ : 0;
      if (!take(start, std::string_view(content_).substr(start, end - start))) return false;
      end = start;
    }
    return true;
  }

 private:
  std::string content_;
  size_t piece_;
};

TEST(FileReplacePieces, PiecesLandAtTheirOffsetsAndReplaceALongerFile) {
  const fs::path dir = fs::temp_directory_path() / ("replace-pieces-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path target = dir / "x.dat";
  // The 500000-byte starting file is longer than the new content, so a result that kept its old
  // length would fail the comparison.
  ASSERT_FALSE(replace_file(target, std::string(500000, 'z')));

  std::string content;
  // A cycle of 23 letters never lines up with the piece size, so a piece written at the wrong
  // offset shows up as different bytes.
  for (int i = 0; i < 300000; ++i) content += static_cast<char>('a' + i % 23);
  ASSERT_FALSE(replace_file_pieces(target, BackwardsPieces(content, 7001)));

  EXPECT_EQ(read_whole_file(target).value_or(""), content);
  EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})), 1u);  // no temporary left
  fs::remove_all(dir);
}

}  // namespace
}  // namespace scenario
