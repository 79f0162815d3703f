#include "app/operation_guard.h"

#include "app/result.h"
#include "report/report_panic.h"

namespace mathloom {

nlohmann::json runGuarded(const std::string& operation, const std::function<nlohmann::json()>& body) {
  try {
    return body();
  } catch (const std::exception& e) {
    reportPanic(operation, e.what());
  } catch (...) {
    reportPanic(operation, "unknown failure");
  }
  return errorResult("internal error");
}

}  // namespace mathloom
