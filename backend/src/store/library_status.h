#pragma once
// The library as the interface reads it: entries with whether their document
// can still be found.

#include <string>

#include "store/library.h"

namespace mathloom {

// {"success": true, "folders": [...], "files": [... each with "missing"]},
// as the JSON text the interface receives. Written directly, member by
// member: with ten thousand notes a tree of the answer costs more than
// reading the index.
std::string libraryAnswerText(const Library& library);

}  // namespace mathloom
