#pragma once
// The process keeps the memory it frees (platform/memory.h) so that a burst of
// large calls (a long note opened, saved while the user types) is not faulted
// in afresh each time. Once the bridge has been quiet for a while that memory
// goes back to the system: a long note's answer alone leaves tens of
// megabytes in the heap, which would otherwise stay until the app quits.

namespace mathloom {

// Main thread only: around each bridge call handed to the backend.
void bridgeCallStarted();
void bridgeCallAnswered();

}  // namespace mathloom
