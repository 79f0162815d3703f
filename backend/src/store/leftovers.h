#pragma once
// What writes cut short leave behind. A killed process can leave the
// temporary file of an atomic write beside its target, and a note whose
// document was written but whose index entry was not. Temporary files of our
// own naming are removed at start-up; orphaned documents are only listed in
// the log, because a document file is never deleted behind the user's back.

#include <chrono>
#include <string_view>

namespace mathloom {

// True for a name that only our atomic writes give a temporary file:
// "." + target name + "-" + digits + ".tmp", or "library-" + digits + ".json.tmp".
bool isOwnTemporaryName(std::string_view name);

// Removes our temporary files in the data folder and the files folder that
// were last changed before `cutoff`, and logs each document in the files
// folder that no library entry names. Never fails towards the caller.
void cleanUpAfterKilledWrites(std::chrono::system_clock::time_point cutoff);

}  // namespace mathloom
