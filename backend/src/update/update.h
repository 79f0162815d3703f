#pragma once
// The update module: the running version now; checking, downloading and
// installing signed updates come with their own work.

namespace mathloom {

class OperationTable;
struct Services;

// GetAppVersion.
void registerUpdateOperations(OperationTable& table, const Services& services);

// Start-up, before error reports are flushed: removes what an earlier update
// left behind and checks whether an update installed before this start took
// effect (`justUpdated`: the run was started with "--updated").
void finishPendingUpdate(const Services& services, bool justUpdated);

// Start-up, last step: the one automatic update check, in the background.
void startUpdateChecker(const Services& services);

}  // namespace mathloom
