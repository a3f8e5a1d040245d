#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <regex>
#include <set>

#include "compiler/compile_context.h"
#include "compiler/source_store.h"
#include "output/decoders.h"
#include "output/memorizza_percorso.h"
#include "tests/tools/sample_scenario.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_run.h"
#include "tests/tools/xml_check.h"
#include "tools/diagnostics/diagnostics.h"
#include "tools/view/plot_data.h"
#include "tools/view/svg_plot.h"

namespace scenario::tool {
namespace {

using scenario::testing::check_xml;
using scenario::testing::run_tool;
using scenario::testing::fresh_scratch_dir;
using scenario::testing::read_bytes;
namespace fs = std::filesystem;

bool has_text(const scenario::testing::XmlCheck& x, const std::string& part) {
  for (const auto& t : x.texts)
    if (t.find(part) != std::string::npos) return true;
  return false;
}

TEST(Plot, GathersObjectsAtTheirPositionsAndThinsThePlan) {
  const RouteModel m = scenario::testing::sample_model();
  const PlotData d = gather_plot(m.grid, &m.table, &m.profile);
  EXPECT_EQ(d.route_length, 10000);
  EXPECT_EQ(d.extent, 340 * 50);
  ASSERT_EQ(d.stations.size(), 2u);
  EXPECT_EQ(d.stations[0].label, "Citt\xC3\xA0 Alta");
  EXPECT_EQ(d.stations[1].position, 6000);
  ASSERT_EQ(d.signals.size(), 1u);
  EXPECT_EQ(d.signals[0].position, 2800);  // object cell 57 holds a signal at 2800 m
  ASSERT_EQ(d.slowdowns.size(), 1u);
  EXPECT_EQ(d.slowdowns[0].from, 4950);
  EXPECT_EQ(d.slowdowns[0].to, 5450);
  EXPECT_EQ(d.slowdowns[0].speed, 60);
  EXPECT_EQ(d.code_points.size(), 2u);
  ASSERT_EQ(d.sign_boards.size(), 1u);
  EXPECT_EQ(d.sign_boards[0].label, "(  Km  )(3+200)");
  ASSERT_EQ(d.montagna.size(), 1u);
  EXPECT_EQ(d.montagna[0].from, 10000);
  EXPECT_EQ(d.montagna[0].to, 11000);
  // 16999 points with both coordinates, thinned to at most 3000 and ending
  // at the last of them.
  EXPECT_LE(d.plan.size(), kPlanPoints + 1);
  EXPECT_GT(d.plan.size(), kPlanPoints / 2);
  EXPECT_EQ(d.plan_metres.back(), 16998);
  EXPECT_EQ(d.plan.back().second, m.profile.value(16998, 1));
}

TEST(Plot, SvgIsWellFormedAndEscapesTexts) {
  const RouteModel m = scenario::testing::sample_model("A & B <C>");
  const std::string svg = render_svg(gather_plot(m.grid, &m.table, &m.profile));
  const auto x = check_xml(svg);
  ASSERT_EQ(x.error, "") << svg.substr(0, 2000);
  EXPECT_EQ(x.root, "svg");
  EXPECT_TRUE(has_text(x, "A &amp; B &lt;C&gt;"));
  EXPECT_TRUE(has_text(x, "Mirbosco"));
  EXPECT_TRUE(has_text(x, "end of line"));
  EXPECT_GE(x.elements.at("polyline"), 4);  // the plan and three stretches
  EXPECT_GE(x.elements.at("title"), 8);     // tooltips on the objects
  // A plan of a few thousand points keeps the picture small.
  EXPECT_LT(svg.size(), 200000u);

  // Without a plan and without a scenario table the picture still draws.
  const auto bare = check_xml(render_svg(gather_plot(m.grid, nullptr, nullptr)));
  EXPECT_EQ(bare.error, "");
  EXPECT_TRUE(has_text(bare, "no line profile"));
}

TEST(Plot, FromTheCompiledFiles) {
  const fs::path dir = fresh_scratch_dir("plot");
  const RouteModel m = scenario::testing::sample_model();
  const FileNames n = scenario::testing::write_sample_files(m, dir);

  // The track file alone: the scenario file and the line profile file are
  // found beside it.
  const std::vector<std::vector<std::string>> runs = {
      {"plot", n.track_file, n.line_profile, "--out", "p.svg"},
      {"plot", n.track_file, "--out", "p.svg"},
  };
  for (const auto& args : runs) {
    fs::remove(dir / "p.svg");
    const auto r = run_tool(args, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    const auto x = check_xml(read_bytes(dir / "p.svg"));
    EXPECT_EQ(x.error, "");
    EXPECT_TRUE(has_text(x, "Mirbosco"));
    EXPECT_FALSE(has_text(x, "no line profile"));
  }

  // A malformed track file: 65, and no picture.
  const std::string track = read_bytes(dir / n.track_file);
  scenario::testing::write_bytes(dir / "cut.dat", track.substr(0, track.size() - 1));
  auto r = run_tool({"plot", "cut.dat", "--out", "cut.svg"}, dir);
  EXPECT_EQ(r.status, 65);
  EXPECT_FALSE(fs::exists(dir / "cut.svg"));

  // A picture that cannot be written: 74.
  r = run_tool({"plot", n.track_file, "--out", "no/such/dir/p.svg"}, dir);
  EXPECT_EQ(r.status, 74);
  fs::remove_all(dir);
}

// A line profile file written byte by byte: every element a double (type
// code 5, then its 8 bytes, little-endian), all x values, then all y values.
std::string profile_bytes(const std::vector<std::pair<double, double>>& points) {
  std::string out;
  auto element = [&](double v) {
    out += '\x05';
    out += '\0';
    const auto bits = std::bit_cast<uint64_t>(v);
    for (int k = 0; k < 8; ++k) out += static_cast<char>((bits >> (8 * k)) & 0xFF);
  };
  for (const auto& p : points) element(p.first);
  for (const auto& p : points) element(p.second);
  return out;
}

// Metres 0 to 11 along a straight line, with coordinates that are no place
// at metres 4 and 5 (NaN), 8 (infinity) and 10 (beyond 1e9 m).
std::vector<std::pair<double, double>> plan_with_holes(bool holes) {
  std::vector<std::pair<double, double>> pts;
  for (int m = 0; m < 12; ++m) pts.emplace_back(100.0 * m, 10.0 * m);
  if (holes) {
    pts[4].first = std::numeric_limits<double>::quiet_NaN();
    pts[5].second = -std::numeric_limits<double>::quiet_NaN();
    pts[8].first = std::numeric_limits<double>::infinity();
    pts[10].second = -1e12;
  }
  return pts;
}

TEST(PlotPlan, PointsThatAreNoPlaceAreLeftOutAndBreakTheLine) {
  const RouteModel m = scenario::testing::sample_model();
  const auto profile = decode_profile_file(profile_bytes(plan_with_holes(true)));
  ASSERT_TRUE(profile.value) << profile.error;
  const PlotData d = gather_plot(m.grid, &m.table, &*profile.value);
  EXPECT_EQ(d.plan_metres, (std::vector<int64_t>{0, 1, 2, 3, 6, 7, 9, 11}));
  EXPECT_EQ(d.plan_breaks, (std::vector<size_t>{4, 6, 7}));
  for (const auto& [x, y] : d.plan) EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
  ASSERT_EQ(d.warnings.size(), 1u);
  EXPECT_NE(d.warnings[0].find("4 points"), std::string::npos) << d.warnings[0];
  EXPECT_NE(d.warnings[0].find("the first at metre 4"), std::string::npos) << d.warnings[0];

  const auto straight = decode_profile_file(profile_bytes(plan_with_holes(false)));
  ASSERT_TRUE(straight.value) << straight.error;
  const PlotData clean = gather_plot(m.grid, &m.table, &*straight.value);
  EXPECT_TRUE(clean.plan_breaks.empty());
  EXPECT_TRUE(clean.warnings.empty());
  // The broken plan is drawn as four lines instead of one.
  const auto broken_svg = check_xml(render_svg(d));
  const auto clean_svg = check_xml(render_svg(clean));
  ASSERT_EQ(broken_svg.error, "");
  EXPECT_EQ(broken_svg.elements.at("polyline"), clean_svg.elements.at("polyline") + 3);
}

TEST(PlotPlan, AProfileFileWithNanAndInfinityDrawsAValidPictureWithAWarning) {
  const fs::path dir = fresh_scratch_dir("plot-nan");
  const FileNames n = scenario::testing::write_sample_files(scenario::testing::sample_model(), dir);
  scenario::testing::write_bytes(dir / n.line_profile, profile_bytes(plan_with_holes(true)));
  const auto r = run_tool({"plot", n.track_file, n.line_profile, "--out", "p.svg"}, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("scenario plot: warning: the line profile holds 4 points"), std::string::npos) << r.err;
  const std::string svg = read_bytes(dir / "p.svg");
  EXPECT_EQ(check_xml(svg).error, "");
  for (const char* bad : {"nan", "inf"}) EXPECT_EQ(svg.find(bad), std::string::npos) << bad;
  fs::remove_all(dir);
}

// A text of the picture with its place and look.
struct SvgText {
  double x = 0;
  double y = 0;
  std::string cls;
  std::string fill;
  std::string text;
};

// The picture without its legend.
std::string drawing_of(const std::string& svg) { return svg.substr(0, svg.find("<g id=\"legend\">")); }

std::vector<SvgText> texts_of(const std::string& svg) {
  static const std::regex element(R"re(<text x="([-0-9.]+)" y="([-0-9.]+)"([^>]*)>([^<]*)</text>)re");
  static const std::regex cls(R"re(class="([^"]*)")re");
  static const std::regex fill(R"re(fill="([^"]*)")re");
  std::vector<SvgText> out;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it) {
    SvgText t{std::stod((*it)[1]), std::stod((*it)[2]), "", "", (*it)[4]};
    const std::string attrs = (*it)[3];
    std::smatch m;
    if (std::regex_search(attrs, m, cls)) t.cls = m[1];
    if (std::regex_search(attrs, m, fill)) t.fill = m[1];
    out.push_back(t);
  }
  return out;
}

// The line and train sources of a small scenario: three curves, gradients
// and speed limits of a few steps each, one slowdown.
const std::string kCurvedLine =
    "[generale]\r\nlunghezza percorso, 10000\r\n[curve]\r\ncurvad3, 1000, 300\r\ncurvas5, 4000, 250\r\n"
    "curvad6, 8000, 40\r\n[pendenze]\r\npendenza, 0, 4\r\npendenza, 5000, -6\r\n[fine]\r\n";
const std::string kCurvedTrain =
    "[generale]\r\n[vel_limite]\r\nvelocita, 0, 100\r\nvelocita, 6000, 140\r\n[rallentamenti]\r\n"
    "rallentamento, 3000, 60, 500, 0, 0, 0\r\n[fine]\r\n";

RouteModel compiled(const std::string& line, const std::string& train) {
  RouteModel model;
  model.route_name = "Curve";
  model.train_number = "1";
  MemorySources store(line, train);
  ErrorCollector collector;
  CompileContext ctx{model, store, &collector};
  const PercorsoResult result = compile_scenario(ctx, 1);
  EXPECT_EQ(result.end, PercorsoEnd::kDone);
  EXPECT_EQ(model.ErrorCode, 0);
  return model;
}

bool same_curves(const std::vector<Curve>& a, const std::vector<Curve>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Curve& x, const Curve& y) {
    return x.from == y.from && x.to == y.to && x.right == y.right && x.curve_class == y.curve_class;
  });
}

TEST(PlotCurves, TheStripHasEachCurveOfThePlanWithItsSideAndClass) {
  const RouteModel m = compiled(kCurvedLine, kCurvedTrain);
  const PlotData d = gather_plot(m.grid, &m.table, &m.profile);
  EXPECT_TRUE(same_curves(d.curves, {{1000, 1300, true, 3}, {4000, 4250, false, 5}, {8000, 8040, true, 6}}));
  EXPECT_EQ(d.unexplained_plan_metres, 0);

  const std::string svg = render_svg(d);
  const auto x = check_xml(svg);
  ASSERT_EQ(x.error, "");
  for (const char* tip : {"right-hand curve, class 3, from 1000 to 1300 m (300 m)",
                          "left-hand curve, class 5, from 4000 to 4250 m (250 m)",
                          "right-hand curve, class 6, from 8000 to 8040 m (40 m)"})
    EXPECT_TRUE(has_text(x, tip)) << tip;
  // The two long curves are named on the strip; the 40 m one is too short
  // for its name.
  std::vector<std::string> names;
  for (const SvgText& t : texts_of(svg))
    if (t.cls == "curve") names.push_back(t.text);
  EXPECT_EQ(names, (std::vector<std::string>{"R3", "L5"}));

  // A plan the compile did not lay (the sample's arc follows no class): no
  // curve is made up, and the picture and the command say so.
  const RouteModel sample = scenario::testing::sample_model();
  const PlotData hand = gather_plot(sample.grid, &sample.table, &sample.profile);
  EXPECT_TRUE(hand.curves.empty());
  EXPECT_GT(hand.unexplained_plan_metres, 0);
  EXPECT_EQ(hand.first_unexplained_metre, 3001);
  EXPECT_TRUE(has_text(check_xml(render_svg(hand)), "follow no curve class (the first at 3001 m)"));
  const fs::path dir = fresh_scratch_dir("plot-hand-plan");
  const FileNames n = scenario::testing::write_sample_files(sample, dir);
  const auto r = run_tool({"plot", n.track_file, "--out", "p.svg"}, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("follow no curve class"), std::string::npos) << r.err;
  fs::remove_all(dir);
}

TEST(PlotSteps, EachStepShowsItsValueWhereThereIsRoomAndNoLabelCoversAnother) {
  const RouteModel m = compiled(kCurvedLine, kCurvedTrain);
  const std::string svg = render_svg(gather_plot(m.grid, &m.table, &m.profile));
  std::vector<std::string> gradient, speed;
  for (const SvgText& t : texts_of(drawing_of(svg))) {
    if (t.cls != "step") continue;
    (t.fill == "#6d4c41" ? gradient : speed).push_back(t.text);
  }
  // The last gradient of the line holds on through the grid's margin.
  EXPECT_EQ(gradient, (std::vector<std::string>{"4", "-6"}));
  EXPECT_EQ(speed, (std::vector<std::string>{"100", "140"}));

  // A long line whose gradient changes every cell for 20 km (steps far too
  // narrow for a value), then in wide steps; its first speed limit runs
  // along the top of the strip, where the speed of a slowdown in its middle
  // is written.
  RouteModel busy = scenario::testing::sample_model();
  size_model(busy, 200000);
  busy.table[record::kTrain].long2 = 200000;
  for (size_t i = 0; i < busy.grid.size(); ++i) {
    TrackCell& c = busy.grid[i];
    c = TrackCell{};
    c.gradient = i < 400 ? (i % 2 ? 107 : 93) : static_cast<uint8_t>(100 + i / 400 % 3);
    c.speed = i < 400 ? 24 : 20;
    c.adhesion = 80;
  }
  busy.grid[190].kind = cell_kind::kSlowdownStart;
  busy.grid[190].value1 = 80;
  busy.grid[210].kind = cell_kind::kSlowdownEnd;
  busy.grid[210].value1 = 80;
  const std::string busy_svg = render_svg(gather_plot(busy.grid, &busy.table, nullptr));
  ASSERT_EQ(check_xml(busy_svg).error, "");
  struct Box {
    double x1, y1, x2, y2;
  };
  std::vector<Box> boxes;
  std::set<std::string> gradient_values, speed_values;
  for (const SvgText& t : texts_of(drawing_of(busy_svg))) {
    // Digits of a sans-serif face take well over half of the font size.
    const double w = static_cast<double>(t.text.size()) * 0.55 * (t.cls == "step" ? 9 : 10);
    if (t.cls == "step") {
      boxes.push_back({t.x - w / 2, t.y - 8, t.x + w / 2, t.y + 1});
      (t.fill == "#6d4c41" ? gradient_values : speed_values).insert(t.text);
    } else if (t.fill == "#c62828") {
      boxes.push_back({t.x, t.y - 9, t.x + w, t.y + 1});  // the speed of a slowdown
    }
  }
  EXPECT_EQ(gradient_values, (std::set<std::string>{"0", "1", "2"}));  // never 7 or -7
  EXPECT_EQ(speed_values, (std::set<std::string>{"100"}));  // 120 would cover the slowdown's 80
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const Box& a = boxes[i];
      const Box& b = boxes[j];
      EXPECT_FALSE(a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2)
          << "labels " << i << " and " << j << " overlap at x " << a.x1 << " and " << b.x1;
    }
}

TEST(PlotLegend, NamesEveryStripRowAndMark) {
  const RouteModel m = compiled(kCurvedLine, kCurvedTrain);
  const std::string svg = render_svg(gather_plot(m.grid, &m.table, &m.profile));
  const size_t open = svg.find("<g id=\"legend\">");
  ASSERT_NE(open, std::string::npos);
  const std::string legend = svg.substr(open, svg.find("</g>", open) - open);
  std::vector<std::string> entries;
  for (const SvgText& t : texts_of(legend))
    if (t.cls == "legend") entries.push_back(t.text);
  auto listed = [&](const std::string& name) {
    return std::any_of(entries.begin(), entries.end(), [&](const std::string& e) { return e.starts_with(name); });
  };
  // Every strip and row named at the left of the picture, and the marks
  // drawn inside the strips.
  std::vector<std::string> named;
  for (const SvgText& t : texts_of(svg.substr(0, open)))
    if (t.x == 8 && (t.cls == "name" || t.cls == "small") && t.text.find(' ') != 0) named.push_back(t.text);
  for (const char* unit : {"per mille", "km/h", "class 1 to 6"}) std::erase(named, std::string(unit));
  EXPECT_EQ(named, (std::vector<std::string>{"plan", "gradient", "curves", "speed limit", "adhesion", "stations",
                                             "signals", "cab-code points", "warning boards", "speed boards",
                                             "sign boards", "montagna"}));
  for (const std::string& name : named) EXPECT_TRUE(listed(name)) << name;
  for (const char* mark : {"slowdown", "value of a step", "end of the line"}) EXPECT_TRUE(listed(mark)) << mark;
}

TEST(PlotStretch, KeepsOnlyWhatLiesInTheStretch) {
  const RouteModel m = scenario::testing::sample_model();
  const PlotData d = gather_plot(m.grid, &m.table, &m.profile, Stretch{4000, 6500});
  EXPECT_EQ(d.shown.from, 4000);
  EXPECT_EQ(d.shown.to, 6500);
  ASSERT_EQ(d.stations.size(), 1u);
  EXPECT_EQ(d.stations[0].label, "Mirbosco");
  EXPECT_TRUE(d.signals.empty());      // 2800 m
  EXPECT_TRUE(d.sign_boards.empty());  // 1750 m
  EXPECT_TRUE(d.code_points.empty());  // 7500 m and on
  EXPECT_TRUE(d.montagna.empty());     // 10000 to 11000 m
  ASSERT_EQ(d.slowdowns.size(), 1u);   // 4950 to 5450 m
  ASSERT_EQ(d.warning_boards.size(), 0u);
  // Runs that reach into the stretch are kept whole.
  ASSERT_EQ(d.gradient.size(), 2u);
  EXPECT_EQ(d.gradient[0].from, 0);
  EXPECT_EQ(d.gradient[1].to, 12500);
  // The plan of the stretch alone, every metre of it (fewer than the most
  // points kept).
  EXPECT_EQ(d.plan_metres.front(), 4000);
  EXPECT_EQ(d.plan_metres.back(), 6500);
  EXPECT_EQ(d.plan.size(), 2501u);

  // Curves as they lie: the one through the stretch stays whole.
  const RouteModel curved = compiled(kCurvedLine, kCurvedTrain);
  EXPECT_TRUE(same_curves(gather_plot(curved.grid, &curved.table, &curved.profile, Stretch{1200, 4000}).curves,
                          {{1000, 1300, true, 3}}));

  // Through the command, with either bound alone or both; the axis and the
  // summary follow the stretch.
  const fs::path dir = fresh_scratch_dir("plot-stretch");
  const FileNames n = scenario::testing::write_sample_files(m, dir);
  struct Case {
    std::vector<std::string> bounds;
    const char* summary;
    bool signal;  // the signal at 2800 m is drawn
  };
  const Case cases[] = {
      {{"--from", "4", "--to", "6.5"}, "km 4 to 6.5 of line 10 km", false},
      {{"--to", "3"}, "km 0 to 3 of line 10 km", true},
      {{"--from", "2.75"}, "km 2.75 to 17 of line 10 km", true},
      {{}, "line 10 km; 2 stations, 1 signals", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summary);
    std::vector<std::string> args = {"plot", n.track_file, "--out", "p.svg"};
    args.insert(args.end(), c.bounds.begin(), c.bounds.end());
    const auto r = run_tool(args, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    const auto x = check_xml(read_bytes(dir / "p.svg"));
    ASSERT_EQ(x.error, "");
    EXPECT_TRUE(std::any_of(x.texts.begin(), x.texts.end(), [&](const std::string& t) { return t.starts_with(c.summary); }));
    EXPECT_EQ(has_text(x, "signal at 2800 m"), c.signal);
  }
  fs::remove_all(dir);
}

TEST(PlotStretch, AStretchThatDoesNotRunForwardOrLeavesTheGridIsAUsageError) {
  const fs::path dir = fresh_scratch_dir("plot-stretch-usage");
  const FileNames n = scenario::testing::write_sample_files(scenario::testing::sample_model(), dir);
  scenario::testing::write_bytes(dir / "Curve_linea.txt", kCurvedLine);
  scenario::testing::write_bytes(dir / "Curve_1-.txt", kCurvedTrain);
  const std::vector<std::string> track = {n.track_file};
  const std::vector<std::string> sources = {"Curve_linea.txt", "Curve_1-.txt"};
  struct Case {
    const std::vector<std::string>* files;
    std::vector<std::string> bounds;
    const char* says;
  };
  const std::string grid = "which runs from km 0 to km 17 (the line and the 7 km of grid beyond its end)";
  const Case cases[] = {
      {&track, {"--from", "6", "--to", "6"}, "--from 6 km is not before --to 6 km"},
      {&track, {"--from", "8", "--to", "2.5"}, "--from 8 km is not before --to 2.5 km"},
      {&track, {"--from", "-0.5"}, "--from -0.5 km lies outside the grid"},
      {&track, {"--to", "17.05"}, "--to 17.05 km lies outside the grid"},
      {&track, {"--from", "17"}, "--from 17 km leaves nothing of the grid to draw"},
      {&track, {"--to", "0"}, "--to 0 km leaves nothing of the grid to draw"},
      {&track, {"--from", "16.9999"}, "the stretch from km 17 to km 17 is shorter than a metre"},
      {&track, {"--from", "nan"}, "--from nan is no number of kilometres"},
      {&sources, {"--from", "20"}, "--from 20 km lies outside the grid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    std::vector<std::string> args = {"plot"};
    args.insert(args.end(), c.files->begin(), c.files->end());
    args.insert(args.end(), {"--out", "p.svg"});
    args.insert(args.end(), c.bounds.begin(), c.bounds.end());
    const auto r = run_tool(args, dir);
    EXPECT_EQ(r.status, 64) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "p.svg"));
  }
  // The picture is SVG: another name is refused before anything is read.
  for (const char* name : {"p.png", "p", "p.svg.txt"}) {
    const auto r = run_tool({"plot", n.track_file, "--out", name}, dir);
    EXPECT_EQ(r.status, 64) << name;
    EXPECT_NE(r.err.find("give a file name that ends in .svg"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / name));
  }
  EXPECT_EQ(run_tool({"plot", n.track_file, "--out", "P.SVG"}, dir).status, 0);
  // The grid the message names is the one given.
  const auto r = run_tool({"plot", n.track_file, "--out", "p.svg", "--to", "18"}, dir);
  EXPECT_NE(r.err.find(grid), std::string::npos) << r.err;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace scenario::tool
