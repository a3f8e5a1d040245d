#include "tools/decompile/decompile_order.h"

#include <map>

namespace scenario::tool::decompile {

namespace {

// Places item after everything that must come before it (depth first, in
// the default order), marking items on the way to tell a cycle.
class Puller {
 public:
  Puller(const std::vector<std::vector<size_t>>& before, WriterOrder& out)
      : before_(before), out_(out), state_(before.size(), kNew) {}

  void pull(size_t item) {
    if (state_[item] == kDone) return;
    if (state_[item] == kOnPath) {
      ++out_.broken_constraints;  // a cycle: this constraint cannot hold
      return;
    }
    state_[item] = kOnPath;
    for (size_t b : before_[item]) pull(b);
    state_[item] = kDone;
    out_.order.push_back(item);
  }

 private:
  enum State { kNew, kOnPath, kDone };
  const std::vector<std::vector<size_t>>& before_;
  WriterOrder& out_;
  std::vector<State> state_;
};

}  // namespace

WriterOrder order_writers(const std::vector<MarkerWriter>& writers, size_t chained, const TrackGrid& file) {
  WriterOrder out;
  std::map<int64_t, std::vector<std::pair<size_t, uint8_t>>> by_cell;
  for (size_t w = 0; w < writers.size(); ++w)
    for (const auto& [cell, marker] : writers[w].cells) by_cell[cell].push_back({w, marker});

  std::vector<std::vector<size_t>> before(writers.size());
  for (size_t w = 1; w < chained && w < writers.size(); ++w) before[w].push_back(w - 1);
  for (const auto& [cell, list] : by_cell) {
    const uint8_t want = file[static_cast<size_t>(cell)].approach;
    // The last writer in the default order that gives the marker the cell
    // holds writes last; every writer of another marker goes before it.
    const size_t none = writers.size();
    size_t winner = none;
    for (const auto& [w, marker] : list)
      if (marker == want) winner = w;
    if (winner == none) {
      ++out.unexplained_cells;
      continue;
    }
    for (const auto& [w, marker] : list)
      if (marker != want) before[winner].push_back(w);
  }
  Puller puller(before, out);
  for (size_t w = 0; w < writers.size(); ++w) puller.pull(w);
  return out;
}

}  // namespace scenario::tool::decompile
