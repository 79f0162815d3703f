#pragma once
// The library as the interface reads it: entries with whether their document
// can still be found.

#include <string>

#include "store/library.h"

namespace mathloom {

// {"success": true, "folders": [...], "files": [... each with "missing"]},
// as the JSON text the interface receives, for the index as loadLibrary
// reads it (a damaged one is moved aside and answers an empty library).
// Written entry by entry while the index text is read, none of them kept:
// with ten thousand notes, building the library first costs as much as
// writing the answer.
std::string libraryAnswerText();

}  // namespace mathloom
