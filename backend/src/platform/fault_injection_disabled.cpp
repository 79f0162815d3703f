// Release builds: no plan, no failure made up.

#include "platform/fault_injection.h"

namespace mathloom::platform {

int injectedFailure(FileCall) { return 0; }

}  // namespace mathloom::platform
