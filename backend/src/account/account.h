#pragma once
// The account module: the backend's part of browser sign-in. It registers
// the "mathloom" URL scheme at every start and hands a sign-in callback
// that reached a second launch over to the page (GetPendingOAuthURL). The
// sign-in itself runs in the interface.

namespace mathloom {

class OperationTable;
struct Services;

void registerAccountOperations(OperationTable& table, const Services& services);

// Start-up work: registers the "mathloom" URL scheme for this user.
void startAccount(const Services& services);

}  // namespace mathloom
