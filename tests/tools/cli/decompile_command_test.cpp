// scenario decompile as an author runs it: a directory or files in, two
// sources out as one set, the summary line and the exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "compiler/file_names.h"
#include "scenario/builtin_texts.h"
#include "scenario/dati.h"
#include "tests/tools/decompile/decompile_round_trip.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_run.h"

namespace scenario::testing {
namespace {

// The command itself: a directory in, two sources out, the summary line and
// the exit status.
TEST(DecompileCommand, WritesTheSourcesAndReportsWhatItCannotExplain) {
  const fs::path dir = fresh_scratch_dir("decompile");
  const fs::path in = dir / "in";
  const fs::path out = dir / "out";
  fs::create_directories(in);
  fs::create_directories(out);
  const CompiledFiles f =
      compile_files(dati_linea(kBuiltinRouteName).bytes, dati_treno(kBuiltinRouteName, kBuiltinTrainNumber).bytes, true,
                    kBuiltinRouteName, kBuiltinTrainNumber);
  const FileNames n = file_names(kBuiltinRouteName, kBuiltinTrainNumber);
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(in / name, std::ios::binary) << bytes;
  };
  write(n.scenario_file, f.scenario);
  write(n.track_file, f.track);
  write(n.line_profile, *f.profile);

  ToolRun r = run_tool({"decompile", in.string(), "--out", out.string()}, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("round trip exact"), std::string::npos) << r.out;
  EXPECT_EQ(compile_files(read_bytes(out / n.line_source), read_bytes(out / n.train_source), true, kBuiltinRouteName,
                          kBuiltinTrainNumber),
            f);

  std::string track = f.track;
  track[300 * 15] = 9;
  write(n.track_file, track);
  r = run_tool(
      {"decompile", (in / n.scenario_file).string(), (in / n.track_file).string(), "--out", out.string(), "--force"},
      dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("round trip not exact"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("cell 300"), std::string::npos) << r.err;

  r = run_tool({"decompile", (dir / "nothing").string(), "--out", out.string()}, dir);
  EXPECT_EQ(r.status, 64) << r.err;
  fs::remove_all(dir);
}

// The compiled files of the built-in scenario in dir, as an author's
// folder holds them beside the sources.
void write_compiled_builtin(const fs::path& dir) {
  const CompiledFiles f =
      compile_files(dati_linea(kBuiltinRouteName).bytes, dati_treno(kBuiltinRouteName, kBuiltinTrainNumber).bytes, true,
                    kBuiltinRouteName, kBuiltinTrainNumber);
  const FileNames n = file_names(kBuiltinRouteName, kBuiltinTrainNumber);
  std::ofstream(dir / n.scenario_file, std::ios::binary) << f.scenario;
  std::ofstream(dir / n.track_file, std::ios::binary) << f.track;
  std::ofstream(dir / n.line_profile, std::ios::binary) << *f.profile;
}

// Decompiling in an author's folder into that folder: a source with other
// content (the author's own, with their notes) is left alone and nothing
// is written, exit 73 as init refuses; a source with the same content is
// no obstacle; --force replaces.
TEST(DecompileCommand, AnAuthorsSourcesAreReplacedOnlyWithForce) {
  const fs::path dir = fresh_scratch_dir("decompile-author");
  write_compiled_builtin(dir);
  const FileNames n = file_names(kBuiltinRouteName, kBuiltinTrainNumber);
  const std::string authors = "Note dell'autore: rivedere le pendenze\r\n" + dati_linea(kBuiltinRouteName).bytes;
  std::ofstream(dir / n.line_source, std::ios::binary) << authors;

  ToolRun r = run_tool({"decompile", ".", "--out", "."}, dir);
  EXPECT_EQ(r.status, 73) << r.err;
  EXPECT_NE(r.err.find("scenario decompile: " + (fs::path(".") / n.line_source).string() +
                       " exists with other content; nothing was written (use --force to replace it)"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(read_bytes(dir / n.line_source) == authors);
  EXPECT_FALSE(fs::exists(dir / n.train_source)) << "nothing is written beside a refused source";

  r = run_tool({"decompile", ".", "--out", ".", "--force"}, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string line = read_bytes(dir / n.line_source);
  const std::string train = read_bytes(dir / n.train_source);
  EXPECT_TRUE(line != authors);
  EXPECT_FALSE(train.empty());

  // Sources with the bytes the decompile writes are no obstacle.
  r = run_tool({"decompile", ".", "--out", "."}, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(read_bytes(dir / n.line_source) == line && read_bytes(dir / n.train_source) == train);
  fs::remove_all(dir);
}

// The two sources go into place as one set: when the second cannot (a
// directory at its name), the first is not left new beside it; the
// earlier line source is back, and no temporary is left.
TEST(DecompileCommand, TheTwoSourcesGoInTogetherOrNotAtAll) {
  const fs::path dir = fresh_scratch_dir("decompile-set");
  const fs::path out = dir / "out";
  write_compiled_builtin(dir);
  const FileNames n = file_names(kBuiltinRouteName, kBuiltinTrainNumber);
  fs::create_directories(out / n.train_source / "inside");
  std::ofstream(out / n.line_source, std::ios::binary) << "earlier line source";

  const ToolRun r = run_tool({"decompile", ".", "--out", "out", "--force"}, dir);
  EXPECT_EQ(r.status, 74) << r.err;
  EXPECT_NE(r.err.find("cannot replace " + (fs::path("out") / n.train_source).string()), std::string::npos) << r.err;
  EXPECT_EQ(read_bytes(out / n.line_source), "earlier line source");
  EXPECT_TRUE(fs::is_directory(out / n.train_source / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(out), {}), 2) << "no temporary may remain";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace scenario::testing
