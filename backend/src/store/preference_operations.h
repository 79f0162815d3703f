#pragma once
namespace mathloom {
class App;
class OperationTable;
// GetPreferences, UpdatePreferences, GetColorHistory, AddColorToHistory, ClearColorHistory.
void registerPreferenceOperations(OperationTable& table);
}  // namespace mathloom
