#include "account/serverInterface.h"

#include "state/globals.h"
#include "state/names.h"
#include "engine/app/App.h"
#include "engine/app/Log.h"
#include "engine/scene/SceneManager.h"
#include "kit/spinner.h"

namespace serverInterface {

void dataRequest(const std::string& kind, const nlohmann::json&) {
  // The kind alone: the parameters and the address (sessionURL) may carry a token.
  const bool fromProfile = engine::app().scenes().overlayName() == sceneName::connectionPage;
  if (fromProfile) spinner::start(loading_img.get());
  engine::log::info("serverInterface",
                    "backend client is not built yet: \"" + engine::log::redact(kind) + "\" not sent");
  if (fromProfile) spinner::stop(loading_img.get());
}

}  // namespace serverInterface
