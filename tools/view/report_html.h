// The report page of a scenario: one self-contained HTML document (its
// style, its script and the data inlined; nothing is fetched) that draws
// the data of tools/view/report_data.h. The page's script takes new data without
// a reload, keeping the view's range and the selected mark:
// window.scenarioReport.update(data).
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace scenario::tool {

[[nodiscard]] std::string report_html(const nlohmann::ordered_json& data);

// The data as the text of the page's <script type="application/json">
// element: JSON in which no "<" appears (each is written \u003c), so that no
// text of a source can end the element or open a comment in it. Texts that
// are not valid UTF-8 have their bad bytes replaced.
[[nodiscard]] std::string report_data_text(const nlohmann::ordered_json& data);

// The page's script and style, as written in tools/report_page.js and
// tools/report_page.css.
[[nodiscard]] std::string_view report_page_script();
[[nodiscard]] std::string_view report_page_style();

}  // namespace scenario::tool
