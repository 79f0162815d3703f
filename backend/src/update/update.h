#pragma once
// The update module: the running version, and signed self-updates: the
// manifest check, the download, the restart into the installer, and what
// the next start makes of it. The composition root makes one Updater
// (update/updater.h), registers its operations and runs its start steps.

#include <memory>

namespace mathloom {

class OperationTable;
class PreferenceStore;
class Updater;
struct Services;

std::unique_ptr<Updater> makeUpdater(const Services& services, PreferenceStore& preferences);

// GetAppVersion, CheckForUpdate, GetUpdateState, SkipUpdateVersion,
// CanSelfUpdate, DownloadUpdate, CancelUpdateDownload, SetUpdateGuard,
// ConfirmUpdateReady, ApplyUpdateAndRestart.
void registerUpdateOperations(OperationTable& table, Updater& updater);

// Start-up, before error reports are flushed: removes what an earlier update
// left behind and checks whether an update installed before this start took
// effect.
void finishPendingUpdate(Updater& updater);

// Start-up, last step: the one automatic update check, in the background,
// unless this run follows an update (`justUpdated`, "--updated").
void startUpdateChecker(Updater& updater, bool justUpdated);

}  // namespace mathloom
