#pragma once
// Release version texts: "1.0.3", "v1.0.3", "1.0.3-rc1", "1.0.3+build.7".

#include <string>
#include <string_view>

namespace mathloom {

// The text without white space at either end.
std::string_view trimWhiteSpace(std::string_view text);

// White space trimmed, one leading lower-case "v" removed, and the text cut
// at the first "-" or "+".
std::string trimVersion(std::string_view version);

// -1, 0 or 1 by the dotted numbers: missing components and components that
// are not plain decimal numbers count as 0, so "1.2" equals "1.2.0" and
// "1.0.10" is above "1.0.9". Anything after "-" or "+" is not compared.
int compareVersions(std::string_view a, std::string_view b);

// Whether `latest` is a newer release than `current`; a final release is
// newer than a pre-release or build of the same number.
bool isNewerVersion(std::string_view current, std::string_view latest);

// Whether a trimmed version may form a file name ("MathloomSetup-<v>.run"):
// only letters, digits, ".", "+" and "-", and not "." or "..".
bool isFileNameSafeVersion(std::string_view trimmed);

}  // namespace mathloom
