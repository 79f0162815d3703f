#include "app/operation_guard.h"

#include "app/operation_args.h"
#include "app/result.h"
#include "report/report_panic.h"

namespace mathloom {

nlohmann::json runGuarded(const std::string& operation, const std::function<nlohmann::json()>& body) {
  try {
    return body();
  } catch (const ArgumentError&) {
    throw;  // a malformed call, not an internal fault: the table answers it
  } catch (const std::exception& e) {
    reportPanic(operation, e.what());
  } catch (...) {
    reportPanic(operation, "unknown failure");
  }
  return errorResult("internal error");
}

}  // namespace mathloom
