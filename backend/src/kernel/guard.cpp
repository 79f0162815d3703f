#include "kernel/guard.h"

#include "kernel/operation_args.h"
#include "kernel/result.h"

namespace mathloom {

nlohmann::json runGuarded(const std::string& operation, const std::function<nlohmann::json()>& body,
                          const PanicReporter& report) {
  try {
    return body();
  } catch (const ArgumentError&) {
    throw;  // a malformed call, not an internal fault: the table answers it
  } catch (const std::exception& e) {
    report(operation, e.what());
  } catch (...) {
    report(operation, "unknown failure");
  }
  return errorResult("internal error");
}

}  // namespace mathloom
