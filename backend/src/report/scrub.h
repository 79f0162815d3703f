#pragma once
// Removes what could identify a user from a text before it leaves the
// machine in an error report or a diagnostics upload. The interface's
// reporter (frontend/src/reporter/scrub.ts) applies the same replacements,
// so a message scrubbed in either half reads the same.

#include <string>
#include <string_view>

namespace mathloom {

// Applies, in this order, each replacing every match left to right:
//  0. sign-in secrets: "mathloom://" addresses -> "<callback>", "Bearer x"
//     (any case) -> "Bearer <token>", JWT-shaped texts ("eyJ" then three
//     base64url parts, the last may be empty) -> "<token>"
//  1. Windows paths ("C:\Users\ann\x") -> "<path>"
//  2. Unix paths under /home, /Users, /var, /tmp, /root, /run/user, /media
//     and /mnt -> "<path>"
//  3. note file names with the words before them that only spaces separate
//     ("Algebra notes.mathloom") -> "<file>"; every character outside ASCII
//     counts as a letter here, so names in any script are caught
//  4. e-mail addresses -> "<email>"
//  5. the query and fragment of http(s) addresses are dropped, from the
//     first "?" or "#" on
std::string scrubReportText(std::string_view text);

}  // namespace mathloom
