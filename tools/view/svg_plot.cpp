#include "tools/view/svg_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

namespace scenario::tool {

namespace {

constexpr double kWidth = 1400;
constexpr double kLeft = 110;  // room for the strip names
constexpr double kRight = 30;
constexpr double kPlotWidth = kWidth - kLeft - kRight;

// Font sizes of the texts written on the strips, and the share of the font
// size a character takes at most (the digits of a sans-serif face take a
// little less), so that a text's room is never underestimated.
constexpr double kStepFont = 9;
constexpr double kCurveFont = 8;
constexpr double kCharShare = 0.65;

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  std::string s(buf);
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  if (s == "-0") s = "0";
  return s;
}

// Metres as kilometres, with the decimals the metres need and no more.
std::string km(int64_t metres) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%lld.%03lld", static_cast<long long>(metres / 1000),
                static_cast<long long>(std::abs(metres % 1000)));
  std::string s(buf);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

class Svg {
 public:
  std::string out;

  void raw(const std::string& s) { out += s; }
  void text(double x, double y, const std::string& t, const std::string& attrs = {}) {
    out += "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\"" + (attrs.empty() ? "" : " " + attrs) + ">" +
           xml_escape(t) + "</text>\n";
  }
  void line(double x1, double y1, double x2, double y2, const std::string& attrs, const std::string& tip = {}) {
    out += "<line x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" + num(y2) + "\" " +
           attrs + close("line", tip);
  }
  void rect(double x, double y, double w, double h, const std::string& attrs, const std::string& tip = {}) {
    out += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(std::max(w, 0.5)) + "\" height=\"" +
           num(h) + "\" " + attrs + close("rect", tip);
  }
  void polygon(const std::string& points, const std::string& attrs, const std::string& tip = {}) {
    out += "<polygon points=\"" + points + "\" " + attrs + close("polygon", tip);
  }
  void circle(double x, double y, double r, const std::string& attrs, const std::string& tip = {}) {
    out += "<circle cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"" + num(r) + "\" " + attrs + close("circle", tip);
  }
  void polyline(const std::vector<std::pair<double, double>>& pts, const std::string& attrs) {
    out += "<polyline fill=\"none\" " + attrs + " points=\"";
    for (size_t i = 0; i < pts.size(); ++i) {
      if (i) out += ' ';
      out += num(pts[i].first) + "," + num(pts[i].second);
    }
    out += "\"/>\n";
  }

 private:
  // Ends an element, with a tooltip inside it when there is one.
  static std::string close(const char* element, const std::string& tip) {
    if (tip.empty()) return "/>\n";
    return "><title>" + xml_escape(tip) + "</title></" + element + ">\n";
  }
};

// The stretch shown, across the width of the strips. Positions outside it
// are held at its edges, so that a run reaching out of the stretch is drawn
// up to the edge.
struct Axis {
  double from;
  double to;
  double x(double metres) const {
    return kLeft + (std::clamp(metres, from, to) - from) / (to - from) * kPlotWidth;
  }
};

// A tick step in metres that gives at most about 25 ticks over a span.
int64_t tick_step(double span_m) {
  for (int64_t step : {100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000})
    if (span_m / static_cast<double>(step) <= 25) return step;
  return 500000;
}

// The first multiple of step at or after a position.
int64_t first_tick(int64_t from, int64_t step) { return (from + step - 1) / step * step; }

struct Band {
  double top;
  double height;
  double lo;
  double hi;
  double y(double v) const { return top + height - (v - lo) / (hi - lo) * height; }
};

// The texts written in one strip, none over another: a text is written only
// where its box touches no box already written.
class Labels {
 public:
  struct Box {
    double x1, y1, x2, y2;
  };

  // The box of a text centred on x with its baseline at y.
  static Box box(double x, double y, const std::string& t, double font) {
    const double half = static_cast<double>(t.size()) * font * kCharShare / 2;
    return {x - half, y - font, x + half, y + 2};
  }

  bool place(const Box& b) {
    for (const Box& o : placed_)
      if (b.x1 < o.x2 && o.x1 < b.x2 && b.y1 < o.y2 && o.y1 < b.y2) return false;
    placed_.push_back(b);
    return true;
  }

 private:
  std::vector<Box> placed_;
};

void band_frame(Svg& svg, const Band& b, const std::string& name, const std::string& unit) {
  svg.rect(kLeft, b.top, kPlotWidth, b.height, "fill=\"#fafafa\" stroke=\"#ccc\"");
  svg.text(8, b.top + b.height / 2 + 4, name, "class=\"name\"");
  if (!unit.empty()) svg.text(8, b.top + b.height / 2 + 17, unit, "class=\"small\"");
  svg.text(kLeft - 6, b.top + 10, num(b.hi), "class=\"small\" text-anchor=\"end\"");
  svg.text(kLeft - 6, b.top + b.height, num(b.lo), "class=\"small\" text-anchor=\"end\"");
}

void steps(Svg& svg, const Axis& a, const Band& b, const std::vector<Run>& runs, const std::string& colour) {
  std::vector<std::pair<double, double>> pts;
  for (const Run& r : runs) {
    const double y = b.y(std::clamp<double>(r.value, b.lo, b.hi));
    pts.emplace_back(a.x(static_cast<double>(r.from)), y);
    pts.emplace_back(a.x(static_cast<double>(r.to)), y);
  }
  svg.polyline(pts, "stroke=\"" + colour + "\" stroke-width=\"1.2\"");
}

// The value of each step written on it, just above its line (below it when
// the line runs along the top of the strip), where the step is wide enough
// for the text and the text covers no other.
void step_values(Svg& svg, const Axis& a, const Band& b, const std::vector<Run>& runs, const std::string& colour,
                 Labels& labels) {
  constexpr double kPad = 2;
  for (const Run& r : runs) {
    const double x1 = a.x(static_cast<double>(r.from));
    const double x2 = a.x(static_cast<double>(r.to));
    const std::string t = std::to_string(r.value);
    const double x = (x1 + x2) / 2;
    Labels::Box box = Labels::box(x, 0, t, kStepFont);
    if (box.x2 - box.x1 + 2 * kPad > x2 - x1) continue;
    const double line_y = b.y(std::clamp<double>(r.value, b.lo, b.hi));
    double y = line_y - 3;
    if (y - kStepFont < b.top) y = line_y + kStepFont + 2;
    if (y + 2 > b.top + b.height) continue;
    box = Labels::box(x, y, t, kStepFont);
    if (!labels.place(box)) continue;
    svg.text(x, y, t, "class=\"step\" text-anchor=\"middle\" fill=\"" + colour + "\"");
  }
}

// The range of the values that hold on the line itself; the cells of the
// grid's margin beyond the end keep what the compile left there.
std::pair<double, double> range_of(const std::vector<Run>& runs, double floor_lo, double floor_hi, int64_t line_end) {
  double lo = floor_lo, hi = floor_hi;
  for (const Run& r : runs) {
    if (r.from >= line_end && r.from > 0) continue;
    lo = std::min(lo, static_cast<double>(r.value));
    hi = std::max(hi, static_cast<double>(r.value));
  }
  return {lo, hi};
}

double round_up(double v, double step) { return std::ceil(v / step) * step; }
double round_down(double v, double step) { return std::floor(v / step) * step; }

// The marks of the line-side objects, each drawn by one function wherever
// it appears: in its row and in the legend.
enum class MarkKind { kSignal, kCodePoint, kWarningBoard, kSpeedBoards, kSignBoard, kMontagna };

struct MarkRow {
  MarkKind kind;
  const char* name;  // the row's name, and the mark's name in the legend
};

constexpr std::array<MarkRow, 6> kRows = {{{MarkKind::kSignal, "signals"},
                                           {MarkKind::kCodePoint, "cab-code points"},
                                           {MarkKind::kWarningBoard, "warning boards"},
                                           {MarkKind::kSpeedBoards, "speed boards"},
                                           {MarkKind::kSignBoard, "sign boards"},
                                           {MarkKind::kMontagna, "montagna"}}};
constexpr double kRowHeight = 16;

// One mark in a row whose top is given; x2 is where a mark with a length
// (a montagna section) ends.
void draw_mark(Svg& svg, MarkKind kind, double x, double x2, double top, const std::string& tip) {
  const double h = kRowHeight;
  switch (kind) {
    case MarkKind::kSignal:
      svg.line(x, top + 2, x, top + h - 2, "stroke=\"#2e7d32\" stroke-width=\"1.2\"", tip);
      break;
    case MarkKind::kCodePoint:
      svg.line(x, top + 3, x, top + h - 3, "stroke=\"#6a1b9a\"", tip);
      break;
    case MarkKind::kWarningBoard:
      svg.polygon(num(x) + "," + num(top + 3) + " " + num(x - 4) + "," + num(top + h - 3) + " " + num(x + 4) + "," +
                      num(top + h - 3),
                  "fill=\"#e53935\"", tip);
      break;
    case MarkKind::kSpeedBoards:
      svg.rect(x - 2.5, top + 4, 5, h - 8, "fill=\"#1e88e5\"", tip);
      break;
    case MarkKind::kSignBoard: {
      const double c = top + h / 2;
      svg.polygon(num(x) + "," + num(c - 5) + " " + num(x + 4) + "," + num(c) + " " + num(x) + "," + num(c + 5) + " " +
                      num(x - 4) + "," + num(c),
                  "fill=\"#fb8c00\"", tip);
      break;
    }
    case MarkKind::kMontagna:
      svg.rect(x, top + 4, x2 - x, h - 8, "fill=\"#616161\"", tip);
      break;
  }
}

// The curve strip: right-hand curves above its middle line, left-hand ones
// below, each as tall as its class is sharp.
constexpr double kCurveStripHeight = 60;
constexpr const char* kRightCurve = "#00897b";
constexpr const char* kLeftCurve = "#3949ab";

double curve_bar(int curve_class) { return 3 + 2.5 * std::clamp(curve_class, 0, 6); }

std::string curve_tip(const Curve& c) {
  return std::string(c.right ? "right-hand" : "left-hand") + " curve, class " + std::to_string(c.curve_class) +
         ", from " + std::to_string(c.from) + " to " + std::to_string(c.to) + " m (" + std::to_string(c.to - c.from) +
         " m)";
}

void draw_curve(Svg& svg, const Curve& c, double x1, double x2, double middle, const std::string& tip) {
  const double h = curve_bar(c.curve_class);
  svg.rect(x1, c.right ? middle - h : middle, x2 - x1, h,
           std::string("fill=\"") + (c.right ? kRightCurve : kLeftCurve) + "\"", tip);
}

void draw_curves(Svg& svg, const PlotData& d, const Axis& a, double top) {
  const double middle = top + kCurveStripHeight / 2;
  svg.rect(kLeft, top, kPlotWidth, kCurveStripHeight, "fill=\"#fafafa\" stroke=\"#ccc\"");
  svg.text(8, middle, "curves", "class=\"name\"");
  svg.text(8, middle + 13, "class 1 to 6", "class=\"small\"");
  svg.text(kLeft - 6, top + 12, "right", "class=\"small\" text-anchor=\"end\"");
  svg.text(kLeft - 6, top + kCurveStripHeight - 4, "left", "class=\"small\" text-anchor=\"end\"");
  svg.line(kLeft, middle, kLeft + kPlotWidth, middle, "stroke=\"#bbb\"");
  if (!d.plan_given) {
    svg.text(kLeft + 12, middle - 4, "no line profile: the curves are not known", "class=\"small\"");
    return;
  }
  Labels labels;
  for (const Curve& c : d.curves) {
    const double x1 = a.x(static_cast<double>(c.from));
    const double x2 = a.x(static_cast<double>(c.to));
    draw_curve(svg, c, x1, x2, middle, curve_tip(c));
    const std::string t = std::string(c.right ? "R" : "L") + std::to_string(c.curve_class);
    const double x = (x1 + x2) / 2;
    const double h = curve_bar(c.curve_class);
    const double y = c.right ? middle - h - 2 : middle + h + kCurveFont + 1;
    const Labels::Box box = Labels::box(x, y, t, kCurveFont);
    if (box.x2 - box.x1 + 2 > x2 - x1 || !labels.place(box)) continue;
    svg.text(x, y, t, std::string("class=\"curve\" text-anchor=\"middle\" fill=\"") +
                          (c.right ? kRightCurve : kLeftCurve) + "\"");
  }
  if (d.unexplained_plan_metres > 0)
    svg.text(kLeft + kPlotWidth - 6, top + 10,
             std::to_string(d.unexplained_plan_metres) + " metres of the plan follow no curve class (the first at " +
                 std::to_string(d.first_unexplained_metre) + " m): no curve is shown for them",
             "class=\"small\" text-anchor=\"end\"");
}

// The plan turned so that the line runs from left to right (its start on
// the left, its end on the right), at one scale for both axes so that its
// shape is true, and the panel height that it needs.
struct Plan {
  std::vector<std::pair<double, double>> points;  // in picture coordinates, from the panel's top
  double height = 80;
  double scale = 0;  // pixels per metre
};

Plan lay_plan(const PlotData& d) {
  Plan plan;
  if (d.plan.size() < 2) return plan;
  const auto [x0, y0] = d.plan.front();
  const auto [x1, y1] = d.plan.back();
  double angle = std::atan2(y1 - y0, x1 - x0);
  if (x1 == x0 && y1 == y0) angle = std::atan2(1.0, 0.0);  // a closed loop keeps the start heading up
  const double c = std::cos(-angle), s = std::sin(-angle);
  std::vector<std::pair<double, double>> turned;
  turned.reserve(d.plan.size());
  double minx = 0, maxx = 0, miny = 0, maxy = 0;
  for (const auto& [x, y] : d.plan) {
    const double u = (x - x0) * c - (y - y0) * s;
    const double v = (x - x0) * s + (y - y0) * c;
    turned.emplace_back(u, v);
    minx = std::min(minx, u);
    maxx = std::max(maxx, u);
    miny = std::min(miny, v);
    maxy = std::max(maxy, v);
  }
  constexpr double kPad = 40;
  plan.scale = std::min((kPlotWidth - 2 * kPad) / std::max(maxx - minx, 1.0), 260.0 / std::max(maxy - miny, 1.0));
  plan.height = std::clamp((maxy - miny) * plan.scale + 2 * kPad + 20, 110.0, 340.0);
  const double ox = kLeft + kPad + ((kPlotWidth - 2 * kPad) - (maxx - minx) * plan.scale) / 2;
  const double oy = (plan.height - (maxy - miny) * plan.scale) / 2;
  for (const auto& [u, v] : turned)
    plan.points.emplace_back(ox + (u - minx) * plan.scale, oy + (maxy - v) * plan.scale);
  return plan;
}

constexpr const char* kPlanLine = "stroke=\"#333\" stroke-width=\"1.6\"";

void draw_plan(Svg& svg, const PlotData& d, const Plan& plan, double top) {
  svg.rect(kLeft, top, kPlotWidth, plan.height, "fill=\"#fcfcf8\" stroke=\"#ccc\"");
  svg.text(8, top + 16, "plan", "class=\"name\"");
  if (plan.points.size() < 2) {
    svg.text(kLeft + 12, top + plan.height / 2,
             d.plan_given ? "the plan of the line has no point in this stretch"
                          : "no line profile: the plan of the line is not shown",
             "class=\"small\"");
    return;
  }
  std::vector<std::pair<double, double>> pts;
  pts.reserve(plan.points.size());
  for (const auto& [x, y] : plan.points) pts.emplace_back(x, top + y);
  // One line from break to break: nothing is drawn across the points that
  // were left out.
  size_t from = 0;
  for (size_t i = 0; i <= d.plan_breaks.size(); ++i) {
    const size_t to = i < d.plan_breaks.size() ? std::min(d.plan_breaks[i], pts.size()) : pts.size();
    if (to > from)
      svg.polyline({pts.begin() + static_cast<std::ptrdiff_t>(from), pts.begin() + static_cast<std::ptrdiff_t>(to)},
                   kPlanLine);
    from = std::max(from, to);
  }

  // The plan point nearest a position along the line.
  auto at = [&](int64_t metre) {
    const auto it = std::lower_bound(d.plan_metres.begin(), d.plan_metres.end(), metre);
    size_t i = static_cast<size_t>(it - d.plan_metres.begin());
    if (i >= pts.size()) i = pts.size() - 1;
    return pts[i];
  };
  const int64_t first = d.plan_metres.front(), last = d.plan_metres.back();
  const int64_t step = tick_step(static_cast<double>(last - first));
  for (int64_t m = first_tick(first, step); m <= last; m += step) {
    const auto [x, y] = at(m);
    svg.circle(x, y, 1.8, "fill=\"#999\"", "km " + km(m));
    svg.text(x, y + 13, km(m), "class=\"tiny\" fill=\"#777\" text-anchor=\"middle\"");
  }
  for (const Mark& m : d.stations) {
    const auto [x, y] = at(m.position);
    svg.circle(x, y, 3, "fill=\"#1565c0\"", m.detail);
    svg.text(x + 2, y - 6, m.label, "class=\"tiny\" transform=\"rotate(-45 " + num(x + 2) + " " + num(y - 6) + ")\"");
  }
  svg.text(kLeft + kPlotWidth - 8, top + plan.height - 8,
           "turned to run from left to right; " + km(step) + " km = " + num(static_cast<double>(step) * plan.scale) +
               " px",
           "class=\"small\" text-anchor=\"end\"");
}

constexpr const char* kGradientColour = "#6d4c41";
constexpr const char* kSpeedColour = "#1e88e5";
constexpr const char* kAdhesionColour = "#43a047";
constexpr const char* kSlowdownFill = "fill=\"#e53935\" fill-opacity=\"0.25\"";
constexpr const char* kSlowdownLine = "stroke=\"#c62828\" stroke-width=\"2\"";
constexpr const char* kStationLine = "stroke=\"#1565c0\"";
constexpr const char* kEndLine = "stroke=\"#000\" stroke-dasharray=\"5,4\"";

// The legend: a sample of every mark and strip of the picture with its
// name, drawn as the picture draws it, in rows of three. Returns the height
// it takes.
constexpr double kLegendRow = 20;
constexpr int kLegendColumns = 3;

struct LegendEntry {
  std::string name;
  // Draws the sample into the box whose left end and middle are given.
  void (*sample)(Svg&, double x, double middle) = nullptr;
  // Or: a line-side object, drawn as its row draws it.
  std::optional<MarkKind> mark;
};

// A strip's line in a legend sample: a step down, or up, in its colour.
void sample_step(Svg& s, double x, double m, double rise, const char* colour) {
  s.polyline({{x, m + rise}, {x + 12, m + rise}, {x + 12, m - rise}, {x + 24, m - rise}},
             std::string("stroke=\"") + colour + "\" stroke-width=\"1.2\"");
}

std::vector<LegendEntry> legend_entries() {
  std::vector<LegendEntry> out;
  const auto entry = [&](std::string name, void (*sample)(Svg&, double, double)) {
    out.push_back({std::move(name), sample, std::nullopt});
  };
  entry("plan of the line (kilometres as grey dots)", [](Svg& s, double x, double m) {
    s.polyline({{x, m + 4}, {x + 12, m + 2}, {x + 24, m - 4}}, kPlanLine);
    s.circle(x + 12, m + 2, 1.8, "fill=\"#999\"");
  });
  entry("gradient, per mille", [](Svg& s, double x, double m) { sample_step(s, x, m, 4, kGradientColour); });
  entry("curves: right-hand above the middle, left-hand below, taller when sharper", [](Svg& s, double x, double m) {
    draw_curve(s, Curve{0, 0, true, 3}, x, x + 11, m, {});
    draw_curve(s, Curve{0, 0, false, 2}, x + 13, x + 24, m, {});
  });
  entry("speed limit, km/h", [](Svg& s, double x, double m) { sample_step(s, x, m, -4, kSpeedColour); });
  entry("slowdown, with its speed", [](Svg& s, double x, double m) {
    s.rect(x, m - 7, 24, 14, kSlowdownFill);
    s.line(x, m + 2, x + 24, m + 2, kSlowdownLine);
  });
  entry("adhesion", [](Svg& s, double x, double m) { sample_step(s, x, m, 0, kAdhesionColour); });
  entry("value of a step (where there is room)", [](Svg& s, double x, double m) {
    s.text(x + 12, m + 3, "80", std::string("class=\"step\" text-anchor=\"middle\" fill=\"") + kSpeedColour + "\"");
  });
  entry("stations (stop points)", [](Svg& s, double x, double m) { s.line(x + 12, m - 7, x + 12, m + 7, kStationLine); });
  for (const MarkRow& r : kRows) out.push_back({r.name, nullptr, r.kind});
  entry("end of the line (the grid runs on)", [](Svg& s, double x, double m) {
    s.line(x + 12, m - 8, x + 12, m + 8, kEndLine);
  });
  return out;
}

double draw_legend(Svg& svg, double top) {
  const std::vector<LegendEntry> entries = legend_entries();
  const double column = kPlotWidth / kLegendColumns;
  svg.raw("<g id=\"legend\">\n");
  svg.text(8, top + 14, "legend", "class=\"name\"");
  for (size_t i = 0; i < entries.size(); ++i) {
    const double x = kLeft + column * static_cast<double>(i % kLegendColumns);
    const double middle = top + kLegendRow * static_cast<double>(i / kLegendColumns) + kLegendRow / 2;
    if (entries[i].sample) entries[i].sample(svg, x, middle);
    if (const std::optional<MarkKind> kind = entries[i].mark)
      draw_mark(svg, *kind, *kind == MarkKind::kMontagna ? x + 2 : x + 12, x + 22, middle - kRowHeight / 2, {});
    svg.text(x + 30, middle + 4, entries[i].name, "class=\"legend\"");
  }
  svg.raw("</g>\n");
  return kLegendRow * static_cast<double>((entries.size() + kLegendColumns - 1) / kLegendColumns) + 10;
}

}  // namespace

std::string xml_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // Control characters are not allowed in XML 1.0 text.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
          out += ' ';
        else
          out += c;
    }
  }
  return out;
}

std::string render_svg(const PlotData& d) {
  const Stretch shown = d.shown.to > d.shown.from ? d.shown : Stretch{0, std::max<int64_t>(d.extent, 1)};
  const Axis a{static_cast<double>(shown.from), static_cast<double>(shown.to)};
  const bool whole = shown.from == 0 && shown.to == d.extent;
  Svg svg;

  const double y = d.banner.empty() ? 40 : 58;
  const Plan plan = lay_plan(d);
  const double plan_h = plan.height;
  const Band gradient_b = [&] {
    auto [lo, hi] = range_of(d.gradient, -5, 5, d.route_length);
    const double m = round_up(std::max(std::abs(lo), std::abs(hi)), 5);
    return Band{y + plan_h + 20, 90, -m, m};
  }();
  const double curves_top = gradient_b.top + gradient_b.height + 14;
  const Band speed_b = [&] {
    auto [lo, hi] = range_of(d.speed, 0, 20, d.route_length);
    (void)lo;
    return Band{curves_top + kCurveStripHeight + 14, 120, 0, round_up(hi, 20)};
  }();
  const Band adhesion_b = [&] {
    auto [lo, hi] = range_of(d.adhesion, 1e9, -1e9, d.route_length);
    if (lo > hi) lo = 0, hi = 100;
    return Band{speed_b.top + speed_b.height + 14, 70, round_down(lo, 10), std::max(round_up(hi, 10), lo + 10)};
  }();
  const double stations_top = adhesion_b.top + adhesion_b.height + 14;
  const double stations_h = 95;
  const double objects_top = stations_top + stations_h + 8;
  const double objects_h = kRowHeight * static_cast<double>(kRows.size());
  const double axis_top = objects_top + objects_h;
  const double legend_top = axis_top + 50;
  Svg legend;
  const double legend_h = draw_legend(legend, legend_top);
  const double height = legend_top + legend_h;

  svg.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  svg.raw("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(kWidth) + "\" height=\"" + num(height) +
          "\" viewBox=\"0 0 " + num(kWidth) + " " + num(height) + "\" font-family=\"sans-serif\">\n");
  svg.raw(
      "<style>text{font-size:11px;fill:#222} .name{font-size:12px;font-weight:bold} .small{font-size:10px;"
      "fill:#555} .tiny{font-size:8px} .title{font-size:17px;font-weight:bold} .step{font-size:" +
      num(kStepFont) + "px} .curve{font-size:" + num(kCurveFont) + "px} .legend{font-size:10px}</style>\n");
  svg.rect(0, 0, kWidth, height, "fill=\"white\"");
  svg.text(kLeft, 26, d.title.empty() ? "scenario" : d.title, "class=\"title\"");
  svg.text(kWidth - kRight, 26,
           (whole ? std::string() : "km " + km(shown.from) + " to " + km(shown.to) + " of ") + "line " +
               num(static_cast<double>(d.route_length) / 1000.0) + " km; " + std::to_string(d.stations.size()) +
               " stations, " + std::to_string(d.signals.size()) + " signals, " + std::to_string(d.slowdowns.size()) +
               " slowdowns, " + std::to_string(d.curves.size()) + " curves" + (whole ? "" : " here"),
           "class=\"small\" text-anchor=\"end\"");

  if (!d.banner.empty()) svg.text(kLeft, 46, d.banner, "class=\"small\" fill=\"#b71c1c\"");

  draw_plan(svg, d, plan, y);

  // Gradient.
  band_frame(svg, gradient_b, "gradient", "per mille");
  svg.line(kLeft, gradient_b.y(0), kLeft + kPlotWidth, gradient_b.y(0), "stroke=\"#bbb\" stroke-dasharray=\"3,3\"");
  steps(svg, a, gradient_b, d.gradient, kGradientColour);
  Labels gradient_labels;
  step_values(svg, a, gradient_b, d.gradient, kGradientColour, gradient_labels);

  draw_curves(svg, d, a, curves_top);

  // Speed limit with the slowdowns; the speed of a slowdown is written
  // first, and the values of the steps only where they leave it clear.
  band_frame(svg, speed_b, "speed limit", "km/h");
  Labels speed_labels;
  for (const Slowdown& s : d.slowdowns) {
    const double x1 = a.x(static_cast<double>(s.from));
    const double x2 = a.x(static_cast<double>(s.to));
    const std::string tip = "slowdown " + std::to_string(s.speed) + " km/h from " + std::to_string(s.from) + " to " +
                            std::to_string(s.to) + " m";
    svg.rect(x1, speed_b.top, std::max(x2 - x1, 2.0), speed_b.height, kSlowdownFill, tip);
    svg.line(x1, speed_b.y(s.speed), x1 + std::max(x2 - x1, 2.0), speed_b.y(s.speed), kSlowdownLine, tip);
    const std::string t = std::to_string(s.speed);
    const Labels::Box box = Labels::box(x1 + 2 + static_cast<double>(t.size()) * 10 * kCharShare / 2,
                                        speed_b.top + 11, t, 10);
    if (speed_labels.place(box)) svg.text(x1 + 2, speed_b.top + 11, t, "class=\"small\" fill=\"#c62828\"");
  }
  steps(svg, a, speed_b, d.speed, kSpeedColour);
  step_values(svg, a, speed_b, d.speed, kSpeedColour, speed_labels);

  // Adhesion.
  band_frame(svg, adhesion_b, "adhesion", "");
  steps(svg, a, adhesion_b, d.adhesion, kAdhesionColour);

  // Stations: a line through the strips and the name.
  svg.rect(kLeft, stations_top, kPlotWidth, stations_h, "fill=\"#f5f8fc\" stroke=\"#ccc\"");
  svg.text(8, stations_top + stations_h / 2 + 4, "stations", "class=\"name\"");
  for (const Mark& m : d.stations) {
    const double x = a.x(static_cast<double>(m.position));
    svg.line(x, gradient_b.top, x, stations_top + stations_h, "stroke=\"#1565c0\" stroke-opacity=\"0.18\"");
    svg.line(x, stations_top + stations_h - 8, x, stations_top + stations_h, kStationLine, m.detail);
    svg.text(x + 3, stations_top + stations_h - 10, m.label,
             "class=\"tiny\" transform=\"rotate(-60 " + num(x + 3) + " " + num(stations_top + stations_h - 10) + ")\"");
  }

  // One row per kind of line-side object.
  auto row_top = [&](MarkKind kind) {
    for (size_t i = 0; i < kRows.size(); ++i)
      if (kRows[i].kind == kind) return objects_top + kRowHeight * static_cast<double>(i);
    return objects_top;
  };
  for (size_t i = 0; i < kRows.size(); ++i) {
    const double top = objects_top + kRowHeight * static_cast<double>(i);
    svg.rect(kLeft, top, kPlotWidth, kRowHeight, i % 2 ? "fill=\"#fafafa\"" : "fill=\"#f2f2f2\"");
    svg.text(8, top + 12, kRows[i].name, "class=\"small\"");
  }
  const auto marks = [&](MarkKind kind, const std::vector<Mark>& of_kind) {
    for (const Mark& m : of_kind) {
      const double x = a.x(static_cast<double>(m.position));
      draw_mark(svg, kind, x, x, row_top(kind), m.detail);
    }
  };
  marks(MarkKind::kSignal, d.signals);
  marks(MarkKind::kCodePoint, d.code_points);
  marks(MarkKind::kWarningBoard, d.warning_boards);
  marks(MarkKind::kSpeedBoards, d.speed_boards);
  marks(MarkKind::kSignBoard, d.sign_boards);
  for (const Run& r : d.montagna)
    draw_mark(svg, MarkKind::kMontagna, a.x(static_cast<double>(r.from)), a.x(static_cast<double>(r.to)),
              row_top(MarkKind::kMontagna),
              "montagna type " + std::to_string(r.value) + " from " + std::to_string(r.from) + " to " +
                  std::to_string(r.to) + " m");

  // The problems of the sources at their places: a line through the
  // strips, red for an error and amber for a warning, told in full when the
  // pointer rests on its head.
  for (const Mark& m : d.problems) {
    if (m.position < shown.from || m.position > shown.to) continue;
    const double x = a.x(static_cast<double>(m.position));
    const bool error = m.label == "error";
    const std::string colour = error ? "#c62828" : "#ef8f00";
    svg.line(x, gradient_b.top, x, axis_top, "stroke=\"" + colour + "\" stroke-width=\"1.5\" stroke-dasharray=\"4,2\"",
             m.detail);
    svg.raw("<path d=\"M" + num(x - 5) + " " + num(gradient_b.top - 10) + " L" + num(x + 5) + " " +
            num(gradient_b.top - 10) + " L" + num(x) + " " + num(gradient_b.top - 1) + " Z\" fill=\"" + colour +
            "\"><title>" + xml_escape(m.detail) + "</title></path>\n");
  }

  // The end of the line, when it lies in the stretch, and the kilometre
  // axis.
  if (d.route_length >= shown.from && d.route_length <= shown.to) {
    const double end_x = a.x(static_cast<double>(d.route_length));
    svg.line(end_x, gradient_b.top, end_x, axis_top, kEndLine);
    svg.text(end_x - 4, gradient_b.top - 4, "end of line", "class=\"small\" text-anchor=\"end\"");
  }
  svg.line(kLeft, axis_top, kLeft + kPlotWidth, axis_top, "stroke=\"#333\"");
  const int64_t step = tick_step(a.to - a.from);
  for (int64_t m = first_tick(shown.from, step); m <= shown.to; m += step) {
    const double x = a.x(static_cast<double>(m));
    svg.line(x, gradient_b.top, x, axis_top, "stroke=\"#000\" stroke-opacity=\"0.06\"");
    svg.line(x, axis_top, x, axis_top + 5, "stroke=\"#333\"");
    svg.text(x, axis_top + 17, km(m), "class=\"small\" text-anchor=\"middle\"");
  }
  svg.text(kLeft + kPlotWidth / 2, axis_top + 36, "kilometres from the start of the line",
           "class=\"small\" text-anchor=\"middle\"");
  svg.raw(legend.out);
  svg.raw("</svg>\n");
  return svg.out;
}

}  // namespace scenario::tool
