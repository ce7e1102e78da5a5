// Reads Google Benchmark's JSON output (and the city soak's line) and prints one table:
// figure, ours, baseline, ratio, goal, verdict; then how the city frame grows with the number
// of traffic cars. Writes an SVG plot of frame cost and headless rate against that number.
//
//   curbside_bench_report RESULTS.json SOAK.json OUT.svg
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// The median of the repetitions where there are several, else the one run; keyed by run name.
std::map<std::string, json> ReadRuns(const std::string& path) {
  // A file that cannot be opened leaves the text empty. That fails to parse below and gives an
  // empty map, so the figures read from it print as "n/a" and "not run" instead of stopping the
  // program.
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Aggregates of a constant counter (a spread of zero) are written as bare NaN.
  for (const char* token : {": -nan", ": nan", ": NaN", ": -NaN", ": inf", ": -inf"}) {
    // The replacement contains none of the tokens, so each pass removes one occurrence and the
    // loop ends. Without this, a single line such as "x": nan would make the parser reject the
    // whole document.
    for (size_t at; (at = text.find(token)) != std::string::npos;) {
      text.replace(at, std::strlen(token), ": null");
    }
  }
  // The last argument turns exceptions off: malformed text yields a discarded value, which is
  // tested before any lookup.
  const json document = json::parse(text, nullptr, false);
  std::map<std::string, json> runs;
  if (document.is_discarded() || !document.contains("benchmarks")) return runs;
  for (const json& run : document["benchmarks"]) {
    // An aggregate's own name carries a suffix such as _median, while run_name is shared with its
    // repetitions, so both land on the same key.
    const std::string name = run.value("run_name", run.value("name", ""));
    const std::string type = run.value("run_type", "iteration");
    // The median always overwrites. A plain iteration only fills an empty slot, so the result is
    // the same whichever comes first in the file. Other aggregates, such as mean and stddev, match
    // neither branch.
    if (type == "aggregate" && run.value("aggregate_name", "") == "median") {
      runs[name] = run;
    } else if (type == "iteration" && !runs.count(name)) {
      runs[name] = run;
    }
  }
  return runs;
}

// Returns the first run, in name order, whose name starts with the prefix and that has a numeric
// value for the key. A prefix match is needed because names can carry suffixes such as /real_time.
// The slash ending "BM_CityFrame/20/" keeps it from matching a run with 200 cars. Values turned to
// null earlier are not numbers, so they are passed over and may end as NAN.
double Counter(const std::map<std::string, json>& runs, const std::string& prefix, const char* key) {
  for (const auto& [name, run] : runs) {
    if (name.rfind(prefix, 0) == 0 && run.contains(key) && run[key].is_number()) return run[key].get<double>();
  }
  return NAN;
}

// One line of the table, filled by position in main, so the order of the fields matters. The ratio
// stands last so that rows without one can omit it.
struct Row {
  std::string figure;
  double ours;
  double baseline;  // NAN: the goal is on ours itself
  std::string unit;
  double goal;         // NAN: an information row, with no verdict
  bool atMost;         // the figure (ratio, or ours without a baseline) must stay at or below the goal
  double ratio = NAN;  // the median of the per-iteration ratios, when the benchmark gives it
};

// Scales nanoseconds for reading: 2500 gives "2.5 us" and 1500000 gives "1.50 ms", while 250 stays
// "250 ns". Other units are printed unscaled, and an empty unit marks a bare count.
std::string Number(double value, const std::string& unit) {
  if (std::isnan(value)) return "n/a";
  char text[64];
  if (unit == "ns" && value >= 1e6) {
    std::snprintf(text, sizeof text, "%.2f ms", value / 1e6);
  } else if (unit == "ns" && value >= 1e3) {
    std::snprintf(text, sizeof text, "%.1f us", value / 1e3);
  } else if (unit.empty()) {
    std::snprintf(text, sizeof text, "%.4g", value);  // counts: a rare allocation must show
  } else {
    std::snprintf(text, sizeof text, value >= 100 ? "%.0f %s" : "%.2f %s", value, unit.c_str());
  }
  return text;
}

void PrintTable(const std::vector<Row>& rows) {
  std::printf("%-38s %12s %12s %8s %10s  %s\n", "figure", "ours", "baseline", "ratio", "goal", "verdict");
  for (const Row& row : rows) {
    const bool paired = !std::isnan(row.baseline);
    // The benchmark's own ratio wins over dividing the two medians, since they can differ: ours 2,
    // 3, 10 against 1, 3, 4 has ratios 2, 1, 2.5 with median 2, but the medians 3 and 3 divide to
    // 1.
    const double ratio = !paired ? NAN : !std::isnan(row.ratio) ? row.ratio : row.ours / row.baseline;
    const double judged = paired ? ratio : row.ours;
    char goal[32] = "-";
    if (!std::isnan(row.goal)) {
      std::snprintf(goal, sizeof goal, "%s%g%s", row.atMost ? "<= " : ">= ", row.goal, paired ? "x" : "");
    }
    // The test for a missing value must come first, because a comparison with NAN is false and
    // would print as MISSED. A paired row is judged by its ratio, so 1.42 against a goal of at
    // most 1.5 is met.
    const char* verdict = std::isnan(judged)                                       ? "not run"
                          : std::isnan(row.goal)                                   ? "-"
                          : (row.atMost ? judged <= row.goal : judged >= row.goal) ? "met"
                                                                                   : "MISSED";
    char ratioText[16] = "-";
    if (paired && !std::isnan(ratio)) std::snprintf(ratioText, sizeof ratioText, "%.2fx", ratio);
    // The strings returned by Number live until the end of this full expression, so their c_str
    // pointers stay valid during the call.
    std::printf("%-38s %12s %12s %8s %10s  %s\n", row.figure.c_str(), Number(row.ours, row.unit).c_str(),
                paired ? Number(row.baseline, row.unit).c_str() : "-", ratioText, goal, verdict);
  }
}

// One traffic density, used by both the growth table and the plot. A NAN field means that the
// measurement was not found, and ratio is printed but not plotted.
struct Point {
  int cars;
  double frameUs;
  double bareUs;
  double rate;
  double ratio;
};

// One panel: x = traffic cars, a line per series, axes from zero.
void Panel(std::ostringstream& svg, int left, const std::string& title, const std::vector<Point>& points,
           const std::vector<std::pair<std::string, double Point::*>>& series, const char* const* colours) {
  // The callers' colours array needs at least one entry per series, as it is indexed without a
  // length.
  const int width = 360, height = 240, top = 40;
  double maxY = 0;
  // Starting at 1 keeps the x scale from dividing by zero when the only point has no cars.
  int maxX = 1;
  for (const Point& p : points) {
    maxX = std::max(maxX, p.cars);
    for (const auto& [label, member] : series) {
      if (!std::isnan(p.*member)) maxY = std::max(maxY, p.*member);
    }
  }
  // With no measured value above zero, the y scale would otherwise divide by zero and write
  // unusable coordinates.
  if (maxY <= 0) maxY = 1;
  // Leaves a tenth of headroom above the highest point: a maximum of 200 gives an axis to 220,
  // with ticks at 0, 55, 110, 165 and 220.
  maxY *= 1.1;
  // Maps data to pixels. With left at 0 and 80 cars at most, 0, 20 and 80 cars fall at 50, 122.5
  // and 340. SVG's y grows downwards, so value 0 sits at 250 and the axis top at 70.
  auto x = [&](double cars) { return left + 50 + cars / maxX * (width - 70); };
  auto y = [&](double value) { return top + height - 30 - value / maxY * (height - 60); };
  svg << "<text x='" << left + 50 << "' y='" << top - 10 << "' font-size='14'>" << title << "</text>\n";
  svg << "<line x1='" << x(0) << "' y1='" << y(0) << "' x2='" << x(maxX) << "' y2='" << y(0) << "' stroke='black'/>\n";
  svg << "<line x1='" << x(0) << "' y1='" << y(0) << "' x2='" << x(0) << "' y2='" << y(maxY) << "' stroke='black'/>\n";
  for (int tick = 0; tick <= 4; ++tick) {
    const double value = maxY * tick / 4;
    svg << "<text x='" << left + 45 << "' y='" << y(value) + 4 << "' font-size='10' text-anchor='end'>"
        << static_cast<long>(std::lround(value)) << "</text>\n";
  }
  for (const Point& p : points) {
    svg << "<text x='" << x(p.cars) << "' y='" << y(0) + 14 << "' font-size='10' text-anchor='middle'>" << p.cars
        << "</text>\n";
  }
  svg << "<text x='" << x(maxX / 2.0) << "' y='" << y(0) + 28
      << "' font-size='11' text-anchor='middle'>traffic cars</text>\n";
  for (size_t s = 0; s < series.size(); ++s) {
    std::ostringstream line;
    for (const Point& p : points) {
      // Missing measurements are left out, so the line joins the neighbours on either side.
      if (!std::isnan(p.*series[s].second)) line << x(p.cars) << ',' << y(p.*series[s].second) << ' ';
    }
    svg << "<polyline fill='none' stroke='" << colours[s] << "' stroke-width='2' points='" << line.str() << "'/>\n";
    // The circles mark the measured points, and keep a series visible when it has just one, where
    // a polyline draws nothing.
    for (const Point& p : points) {
      if (!std::isnan(p.*series[s].second)) {
        svg << "<circle cx='" << x(p.cars) << "' cy='" << y(p.*series[s].second) << "' r='3' fill='" << colours[s]
            << "'/>\n";
      }
    }
    svg << "<text x='" << left + 60 << "' y='" << top + 12 + 14 * s << "' font-size='11' fill='" << colours[s] << "'>"
        << series[s].first << "</text>\n";
  }
}

// Places two panels of 360 pixels side by side, the second starting at 380, on a canvas of 760.
void WriteSvg(const std::string& path, const std::vector<Point>& points) {
  static const char* const colours[] = {"#c0392b", "#2c3e50"};
  std::ostringstream svg;
  svg << "<svg xmlns='http://www.w3.org/2000/svg' width='760' height='300' font-family='sans-serif'>\n"
      << "<rect width='100%' height='100%' fill='white'/>\n";
  Panel(svg, 0, "City frame cost (us per step)", points,
        {{"whole frame (ours)", &Point::frameUs}, {"bare Box2D step", &Point::bareUs}}, colours);
  Panel(svg, 380, "Headless rate (simulated s per wall s)", points, {{"headless rate", &Point::rate}}, colours);
  svg << "</svg>\n";
  // The temporary stream is flushed and closed at the end of this statement.
  std::ofstream(path) << svg.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s RESULTS.json SOAK.json OUT.svg\n", argv[0]);
    return 2;
  }
  const auto runs = ReadRuns(argv[1]);
  std::ifstream soakIn(argv[2]);
  // As with the results, a soak file that is absent or malformed becomes a discarded value, and
  // its rows show "not run".
  const json soak = json::parse(soakIn, nullptr, false);
  auto soakValue = [&](const char* key) {
    return !soak.is_discarded() && soak.contains(key) ? soak[key].get<double>() : NAN;
  };
  // Builds a row whose goal limits the ratio of ours to the baseline, not the time itself. A NAN
  // goal makes it an information row.
  auto paired = [&](const std::string& figure, const std::string& prefix, double goal) {
    return Row{figure, Counter(runs, prefix, "ours_ns"), Counter(runs, prefix, "baseline_ns"), "ns", goal,
               true,   Counter(runs, prefix, "ratio")};
  };
  // Conversions happen here and carry NAN through: 10240 kB becomes 10 MB, and the autoplay time
  // divided by 1e3 is in seconds provided the benchmark reports milliseconds.
  std::vector<Row> rows = {
      paired("P1 city frame, 20 cars / Box2D step", "BM_CityFrame/20/", 1.5),
      paired("P1 city frame, 80 cars / Box2D step", "BM_CityFrame/80/", 1.5),
      {"P2 headless rate, 20 cars", Counter(runs, "BM_HeadlessRate/20/", "sim_s_per_wall_s"), NAN, "sim s/s", 1500,
       false},
      {"P2 headless rate, 80 cars", Counter(runs, "BM_HeadlessRate/80/", "sim_s_per_wall_s"), NAN, "sim s/s", 400,
       false},
      paired("P3 largest scene load / parse", "BM_LoadLargestScene", 1.3),
      paired("P4 save load / open+read+parse", "BM_LoadProgress", 1.3),
      paired("P4 save / write+fsync+rename+dirsync", "BM_SaveProgress", 1.1),
      {"allocations per frame, 20 cars", Counter(runs, "BM_CityFrame/20/", "allocs_per_frame"), NAN, "", 0, true},
      {"allocations per frame, 80 cars", Counter(runs, "BM_CityFrame/80/", "allocs_per_frame"), NAN, "", 0, true},
      {"allocations per frame, soak last min", soakValue("allocs_per_frame_last_minute"), NAN, "", 0, true},
      {"peak RSS, 10 min city, 80 cars (MB)", soakValue("peak_rss_kb") / 1024, NAN, "MB", 12, true},
      {"autoplay, all 60 levels (s wall)", Counter(runs, "BM_AutoplayEveryLevel", "real_time") / 1e3, NAN, "s", 30,
       true},
      {"autoplay, busiest level (sim s/s)", Counter(runs, "BM_AutoplayBusiestLevel", "sim_per_wall"), NAN, "sim s/s",
       500, false},
      // Information only: no goal, no verdict.
      paired("(info) physics step / Box2D step", "BM_PhysicsStep", NAN),
      paired("(info) first save load of a run / raw", "BM_FirstLoadProgressOfRun", NAN),
  };
  PrintTable(rows);

  std::vector<Point> points;
  // Ascending order matters: the growth figures below index these points by position, and the plot
  // joins them in this order.
  for (int cars : {0, 20, 80}) {
    const std::string n = std::to_string(cars);
    points.push_back({cars, Counter(runs, "BM_CityFrame/" + n + "/", "ours_ns") / 1e3,
                      Counter(runs, "BM_CityFrame/" + n + "/", "baseline_ns") / 1e3,
                      Counter(runs, "BM_HeadlessRate/" + n + "/", "sim_s_per_wall_s"),
                      Counter(runs, "BM_CityFrame/" + n + "/", "ratio")});
  }
  std::printf("\n%-6s %14s %14s %8s %16s\n", "cars", "frame (us)", "Box2D (us)", "ratio", "headless sim s/s");
  for (const Point& p : points) {
    std::printf("%-6d %14.1f %14.1f %7.2fx %16.0f\n", p.cars, p.frameUs, p.bareUs, p.ratio, p.rate);
  }
  if (points.size() == 3) {
    // The slope between the last two points, over their 80 - 20 = 60 extra cars. Frames of 40 us
    // and 100 us give 1.00 us per car.
    std::printf("growth 20 -> 80 cars: %.2f us per car per step (ours), %.2f (Box2D)\n",
                (points[2].frameUs - points[1].frameUs) / 60, (points[2].bareUs - points[1].bareUs) / 60);
  }
  WriteSvg(argv[3], points);
  std::printf("plot: %s\n", argv[3]);
  // The exit status does not reflect the verdicts, so a caller has to read the table to learn of a
  // missed goal.
  return 0;
}
