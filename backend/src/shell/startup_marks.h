#pragma once
// Named moments of this run's start-up (the display opened, the web view
// made, each asset first served), kept so that the start-up benchmark of a
// test build can see where the time before the first frame goes. Stamps are
// wall-clock milliseconds, the clock the page's own timings are based on.

#include <nlohmann/json.hpp>
#include <string_view>

namespace mathloom {

// Notes `name` now; a name already noted keeps its first stamp. Any thread.
void markStartup(std::string_view name);

// Every mark so far, {"name": epoch ms}.
nlohmann::json startupMarks();

}  // namespace mathloom
