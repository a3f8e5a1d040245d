#include "tools/watch/watch_page.h"

#include <string_view>

#include <nlohmann/json.hpp>

#include "tools/view/report_build.h"
#include "tools/view/report_data.h"
#include "tools/view/report_html.h"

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

RoundPage round_page(const Result<CompileRun>& run) {
  nlohmann::ordered_json data;
  if (run.ok()) {
    data = report_data(report_input_of(run.value().session, run.value().diagnostics));
  } else {
    // A round whose sources could not be read shows an empty line and why.
    const TrackGrid none;
    ReportInput in;
    in.grid = &none;
    in.notes.push_back(run.failure().message);
    data = report_data(in);
  }
  RoundPage page;
  page.data = data.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  page.html = live_page(report_html(data));
  return page;
}

}  // namespace scenario::tool
