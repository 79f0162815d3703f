#pragma once
// The names export files get: the extension a save dialog's pattern asks for,
// and the cleaned file name of a copy in the cache folder.

#include <string>

namespace mathloom {

// The extension of `pattern` ("*.pdf" -> ".pdf") appended to `chosen` unless
// it already ends so (in any letter case); "*.*", a blank pattern or one with
// a further "*" never append.
std::string withPatternExtension(const std::string& chosen, const std::string& pattern);

// `name` trimmed, each of  " * / : < > ? \ |  and every control character
// replaced by "-", "note" when nothing is left, ".html" appended unless it
// already ends so (in any letter case).
std::string exportFileName(const std::string& name);

// True when `text` holds nothing but spaces, tabs and line breaks.
bool isBlank(const std::string& text);

}  // namespace mathloom
