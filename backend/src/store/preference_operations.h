#pragma once
namespace mathloom {

class OperationTable;
class PreferenceStore;

// GetPreferences, UpdatePreferences, GetColorHistory, AddColorToHistory, ClearColorHistory.
void registerPreferenceOperations(OperationTable& table, PreferenceStore& store);

// Start-up: gives the preferences an installation id when they have none.
void ensureInstallId(PreferenceStore& store);

}  // namespace mathloom
