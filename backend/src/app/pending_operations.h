#pragma once
// Operations the interface already knows but no module implements yet. Each
// answers {"success": false, "error": "not implemented"} until the module
// that owns it registers it and it leaves this list.

namespace mathloom {

class OperationTable;

void registerPendingOperations(OperationTable& table);

}  // namespace mathloom
