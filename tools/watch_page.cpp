#include "tools/watch_page.h"

#include <string_view>

#include <nlohmann/json.hpp>

#include "tools/report_data.h"
#include "tools/report_html.h"

namespace scenario::tool {

namespace {

// Opens the event stream of the server that gave the page; each message is
// one round's data. The browser opens the stream again by itself when the
// server restarts.
constexpr const char* kLiveScript =
    "<script>(function(){var s=new EventSource('/events');s.onmessage=function(e){"
    "var r=window.scenarioReport;if(r&&r.update)r.update(JSON.parse(e.data));};})();</script>";

}  // namespace

std::string live_page(std::string page) {
  // The report page may connect nowhere; served, it may open the stream of
  // the server that gave it, and nothing else.
  constexpr std::string_view kNowhere = "default-src 'none';";
  if (const size_t csp = page.find(kNowhere); csp != std::string::npos)
    page.insert(csp + kNowhere.size(), " connect-src 'self';");
  const size_t body = page.rfind("</body>");
  page.insert(body == std::string::npos ? page.size() : body, kLiveScript);
  return page;
}

RoundPage round_page(const CompileRun& run, const WatchOptions& o) {
  ReportInput in;
  in.files = {o.line_source, o.train_source};
  // A round whose sources could not be read shows an empty line and why.
  in.grid = &run.model.grid;
  in.table = &run.model.table;
  in.profile = o.no_profile ? nullptr : &run.model.profile;
  if (run.checked.failed_status) {
    in.notes.push_back(run.checked.problem);
  } else {
    ReportSources sources;
    sources.line_file = o.line_source;
    sources.train_file = o.train_source;
    sources.line_bytes = run.checked.sources.line;
    sources.train_bytes = run.checked.sources.train;
    sources.records = &run.records;
    sources.provenance = &run.model.provenance;
    in.sources = sources;
    in.diagnostics = run.diagnostics;
  }
  const nlohmann::ordered_json data = report_data(in);
  RoundPage page;
  page.data = data.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  page.html = live_page(report_html(data));
  return page;
}

}  // namespace scenario::tool
