/*
 * Connects the sign-in hand-off to the operation table and to start-up; the operation keeps a
 * reference to the services, which must outlive it.
 */
#include "account/account.h"

#include "account/oauth_callback.h"
#include "account/url_scheme.h"
#include "kernel/operation_table.h"
#include "kernel/services.h"

namespace mathloom {

void registerAccountOperations(OperationTable& table, const Services& services) {
  table.add("GetPendingOAuthURL", [&services](const OperationArgs&) {
    return nlohmann::json(takePendingOAuthURL(services.clock.now()));
  });
}

void startAccount(const Services&) { registerUrlScheme(); }

}  // namespace mathloom
