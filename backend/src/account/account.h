#pragma once
// The account module: browser sign-in. For now it hands a sign-in callback
// that reached a second launch over to the page (GetPendingOAuthURL).

namespace mathloom {

class OperationTable;
struct Services;

void registerAccountOperations(OperationTable& table, const Services& services);

// Start-up work: registering the "mathloom" URL scheme for this user, which
// comes with browser sign-in; until then there is nothing to do.
void startAccount(const Services& services);

}  // namespace mathloom
