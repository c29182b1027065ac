#include "account/fb.h"

#include "engine/app/Log.h"

namespace fb {

void fbLogin() { engine::log::info("fb", "backend client is not built yet: sign-in not started"); }

void fbLogOut() { engine::log::info("fb", "backend client is not built yet: sign-out not sent"); }

}  // namespace fb
