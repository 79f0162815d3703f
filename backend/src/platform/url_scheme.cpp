#include "app/startup_steps.h"

namespace mathloom {

// Registration of the "mathloom" URL scheme comes with browser sign-in.
void registerScheme() {}

}  // namespace mathloom
