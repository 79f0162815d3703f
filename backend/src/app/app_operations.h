#pragma once
namespace mathloom {
class OperationTable;
// GetAppVersion and GetPendingOAuthURL.
void registerAppOperations(OperationTable& table);
}  // namespace mathloom
