// The diagnostics of one check kept within a bound, whatever the texts
// hold. A text can hold a problem every two bytes (a space before each
// comma): listed one by one, the diagnostics of a 20 MB text would take
// gigabytes and tell an author no more than the first thousand do. Of each
// file's diagnostics (the line source's, the train source's, and those
// that concern neither) the first kListedPerFile in the order of the
// listing are kept and the others only counted; the file's listing then
// ends with one diagnostic saying how many more problems there are.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/diagnostics/diagnostics.h"

namespace scenario::tool {

// How many diagnostics of one file are listed.
inline constexpr size_t kListedPerFile = 1000;

class DiagnosticBound {
 public:
  DiagnosticBound(std::string line_file, std::string train_file, size_t per_file = kListedPerFile);

  // Takes one diagnostic, in the order found.
  void add(Diagnostic d);
  // A sink that adds to this bound; valid while the bound lives.
  [[nodiscard]] DiagnosticSink sink() {
    return [this](Diagnostic d) { add(std::move(d)); };
  }

  // The listing: the kept diagnostics by file (the line source, the train
  // source, then neither), line (none last), column, then the order found;
  // each file's ended by the one that stands for those left out.
  [[nodiscard]] std::vector<Diagnostic> take();

 private:
  struct Kept {
    int line;
    int column;
    uint64_t found;
    Diagnostic d;
  };
  struct Group {
    std::string file;
    std::vector<Kept> kept;  // a heap whose top is the last in listing order
    size_t more_errors = 0;
    size_t more_warnings = 0;
    std::map<int32_t, ProblemCount> more_by_code;
  };

  [[nodiscard]] size_t group_of(const Diagnostic& d) const;
  static bool listed_before(const Kept& a, const Kept& b);
  static void count(Group& g, const Diagnostic& d);

  std::array<Group, 3> groups_;
  size_t per_file_;
  uint64_t found_ = 0;
};

}  // namespace scenario::tool
