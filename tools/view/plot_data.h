// What the plot of a scenario shows, gathered from the route model: the plan
// of the line thinned to a few thousand points, the stretches along the line
// (gradient, speed limit, adhesion, montagna) as runs, the curves recovered
// from the plan, and the objects at their positions in metres; all of the
// line, or only what lies in one stretch of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/route_model.h"

namespace scenario::tool {

// A value that holds from one position to another (metres).
struct Run {
  int64_t from = 0;
  int64_t to = 0;
  int value = 0;
};

// An object at a position, with a short label and a longer description
// (shown when the pointer rests on it).
struct Mark {
  int64_t position = 0;
  std::string label;  // UTF-8
  std::string detail;
};

// A curve of the plan, from one metre to another, with its side and class
// (1, the gentlest, to 6, the sharpest).
struct Curve {
  int64_t from = 0;
  int64_t to = 0;
  bool right = false;
  int curve_class = 0;
};

struct Slowdown {
  int64_t from = 0;
  int64_t to = 0;
  int speed = 0;
};

// The stretch of the line a plot shows, in metres from the start of the
// grid; the whole grid when drawn in full.
struct Stretch {
  int64_t from = 0;
  int64_t to = 0;
};

struct PlotData {
  std::string title;                            // UTF-8
  int64_t route_length = 0;                     // metres; the grid runs 7000 m further
  int64_t extent = 0;                           // metres covered by the grid
  Stretch shown;                                // what the picture shows, within 0 to extent
  bool plan_given = false;                      // a line profile was there to draw from
  std::vector<std::pair<double, double>> plan;  // x, y in metres; empty without a profile
  std::vector<int64_t> plan_metres;             // the metre of each plan point
  std::vector<size_t> plan_breaks;              // indices into plan where the drawn line starts again
  std::vector<std::string> warnings;            // what the picture leaves out, for the user
  std::vector<Run> gradient;                    // per mille
  std::vector<Run> speed;                       // km/h
  std::vector<Run> adhesion;
  std::vector<Run> montagna;  // runs of a non-zero type only
  std::vector<Curve> curves;  // empty without a plan
  // The metres of the plan that no curve class explains (a plan that was
  // not laid by the compile, or changed since); curves there are unknown.
  int64_t unexplained_plan_metres = 0;
  int64_t first_unexplained_metre = -1;
  std::vector<Mark> stations;
  std::vector<Mark> signals;
  std::vector<Mark> warning_boards;
  std::vector<Mark> speed_boards;
  std::vector<Mark> sign_boards;
  std::vector<Mark> code_points;
  std::vector<Slowdown> slowdowns;
  // For a picture of sources: the problems that stand at a place along the
  // line (label "error" or "warning", the diagnostic as detail), and what
  // the picture must say above everything else (where the real compile
  // stops when the picture shows the sources read on past a refusal).
  std::vector<Mark> problems;
  std::string banner;
};

// The most plan points kept; the plan is thinned evenly to at most this.
inline constexpr size_t kPlanPoints = 3000;

// Plan coordinates farther than this from 0 (in metres) are no place on a
// line of at most 1000000 m; like values that are not finite, they are left
// out, so that no arithmetic on the plan can overflow.
inline constexpr double kFarthestPlanCoordinate = 1e9;

// The metres the grid covers: from 0 to this.
[[nodiscard]] int64_t grid_extent(const TrackGrid& grid);

// Gathers the plot from a grid (required), the scenario table (station names
// and sign-board texts; may be null) and the plan (may be null or empty).
// Plan points with a coordinate that is not finite (NaN, infinity) or lies
// beyond kFarthestPlanCoordinate are left out; the drawn line breaks where
// they were, and a warning says how many there were and where.
//
// With a stretch (which must lie within 0 to grid_extent, from before to),
// only what lies in it is kept: objects at a position within it, runs,
// curves and slowdowns that reach into it (whole, as they are on the line),
// and the plan points of its metres, thinned among themselves.
[[nodiscard]] PlotData gather_plot(const TrackGrid& grid, const ScenarioTable* table, const LineProfile* profile,
                                   const std::optional<Stretch>& stretch = std::nullopt);

}  // namespace scenario::tool
