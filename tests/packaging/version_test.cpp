// The version the build writes (cmake/WriteVersion.cmake), run on scratch
// sources: the project version alone outside a checkout, with the commit in
// one, "modified" when tracked files differ from it, and never the commit of
// an enclosing repository.
#include <gtest/gtest.h>

#include "tests/packaging/command_run.h"

namespace scenario::testing {
namespace {

struct Written {
  std::string header;
  std::string package;
};

Written write_version(const fs::path& sources, const fs::path& out) {
  const CommandRun r = run_command(quoted(SCENARIO_CMAKE) + " -DSOURCE_DIR=" + quoted(sources.string()) +
                                       " -DOUTPUT_DIR=" + quoted(out.string()) +
                                       " -DVERSION=2.3.4 -DGIT=git -P " +
                                       quoted(SCENARIO_SOURCE_DIR "/cmake/WriteVersion.cmake"),
                                   sources);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  return {file_text(out / "version.h"), file_text(out / "version.cmake")};
}

// A commit of every file in dir, at a fixed time; its short name.
std::string commit_all(const fs::path& dir) {
  const std::string git = "GIT_COMMITTER_DATE=2024-03-05T06:07:08Z GIT_AUTHOR_DATE=2024-03-05T06:07:08Z "
                          "git -c user.name=t -c user.email=t@example.invalid -c commit.gpgsign=false ";
  const CommandRun r = run_command("git init -q . && " + git + "add -A && " + git + "commit -q -m first && git rev-parse --short=12 HEAD", dir);
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out.substr(0, r.out.find('\n'));
}

TEST(Version, FromTheProjectAndTheCommitOfTheSourcesOwnCheckout) {
  const fs::path root = fresh_dir("version");
  const fs::path sources = root / "sources";
  fs::create_directories(sources / "inner");
  std::ofstream(sources / "a.txt") << "a";

  // Not a checkout.
  Written w = write_version(sources, root / "plain");
  EXPECT_NE(w.header.find("kVersion = \"2.3.4\";"), std::string::npos) << w.header;
  EXPECT_NE(w.header.find("kCommit = \"\";"), std::string::npos) << w.header;
  EXPECT_NE(w.header.find("kVersionLine = \"scenario 2.3.4\";"), std::string::npos) << w.header;
  EXPECT_NE(w.package.find("SCENARIO_PACKAGE_VERSION \"2.3.4\")"), std::string::npos) << w.package;

  const std::string commit = commit_all(sources);
  ASSERT_EQ(commit.size(), 12u);
  w = write_version(sources, root / "checkout");
  EXPECT_NE(w.header.find("kCommit = \"" + commit + "\";"), std::string::npos) << w.header;
  EXPECT_NE(w.header.find("kVersionLine = \"scenario 2.3.4 (commit " + commit + ")\";"), std::string::npos) << w.header;
  // After the release it follows, before the next, in the order of commits.
  EXPECT_NE(w.package.find("SCENARIO_PACKAGE_VERSION \"2.3.4+git20240305060708." + commit + "\")"), std::string::npos)
      << w.package;

  std::ofstream(sources / "a.txt") << "changed";
  w = write_version(sources, root / "modified");
  EXPECT_NE(w.header.find("(commit " + commit + ", modified)"), std::string::npos) << w.header;

  // A directory inside the checkout is not the top of one: sources unpacked
  // there are not that commit.
  std::ofstream(sources / "inner" / "b.txt") << "b";
  w = write_version(sources / "inner", root / "inner");
  EXPECT_NE(w.header.find("kVersionLine = \"scenario 2.3.4\";"), std::string::npos) << w.header;
  fs::remove_all(root);
}

}  // namespace
}  // namespace scenario::testing
