#pragma once
// The library as the interface reads it: entries with whether their document
// can still be found.

#include <nlohmann/json.hpp>

#include "store/library.h"

namespace mathloom {

// {"success": true, "folders": [...], "files": [... each with "missing"]}.
nlohmann::json libraryAnswer(const Library& library);

}  // namespace mathloom
