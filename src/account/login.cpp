/*
 * Both ways out of the form read the text fields at the moment of the press and hand them to the
 * backend client. Logging in starts a sequence that goes on to sync the progress record, while the
 * password reset is a single request outside any sequence.
 */
#include "account/login.h"

#include <memory>

#include "account/accountForm.h"
#include "account/serverInterface.h"
#include "engine/app/App.h"
#include "engine/display/Shapes.h"
#include "engine/scene/SceneManager.h"
#include "engine/widget/TextField.h"
#include "state/globals.h"
#include "state/names.h"

namespace login {
namespace {

const engine::Color linkBlue = engine::Color::rgb(0, 0, 238);

class LoginForm : public engine::Scene {
 public:
  LoginForm() : engine::Scene(engine::SceneLife::perVisit) {}

  void create(const engine::SceneParams&) override {
    form_ = accountForm::build(view(), "Member Login");
    const double linkY = form_.passwordY + accountForm::rowStep;
    engine::Text* link = engine::newText(view(), "Forget Password?", W_ / 2, linkY, newFont, 15);
    link->name = "Forget_Pass";
    link->color = linkBlue;
    link->addTapListener([this](const engine::TapEvent&) {
      forgetPassword();
      return true;
    });
    accountForm::button(view(), "Login", linkY + accountForm::rowStep, [this] { logIn(); });
  }

 private:
  void logIn() {
    // Does nothing while another sequence is under way, so a second press cannot start a second
    // log-in.
    serverInterface::dataSent("login", {{"login", form_.userName->text()}, {"password", form_.password->text()}});
  }

  void forgetPassword() {
    const std::string& user = form_.userName->text();
    // The name becomes the last part of the request's address, the body being an empty object, so
    // without one the request would name no user.
    if (user.empty()) return accountForm::message("Please add username");
    serverInterface::dataRequest("Forget_Pass", nlohmann::json::object(), user);
  }

  accountForm::Form form_;
};

}  // namespace

void registerScene() {
  engine::app().scenes().registerScene(sceneName::login, [] { return std::make_unique<LoginForm>(); });
}

}  // namespace login
