/*
 * Each visit builds a fresh form, and submit() reads its text fields at the moment of the press,
 * so nothing typed is kept elsewhere. The user name goes out unchecked. "Register" belongs to no
 * sequence, so it is sent even while a sync is running.
 */
#include "account/createAccount.h"

#include <memory>

#include "account/accountForm.h"
#include "account/serverInterface.h"
#include "engine/app/App.h"
#include "engine/scene/SceneManager.h"
#include "engine/widget/TextField.h"
#include "state/names.h"

namespace createAccount {
namespace {

class CreateAccountForm : public engine::Scene {
 public:
  CreateAccountForm() : engine::Scene(engine::SceneLife::perVisit) {}

  void create(const engine::SceneParams&) override {
    form_ = accountForm::build(view(), "Create Account");
    accountForm::button(view(), "Submit", form_.passwordY + accountForm::rowStep, [this] { submit(); });
  }

 private:
  void submit() {
    const std::string& password = form_.password->text();
    // size() counts bytes: 20 plain letters pass and 21 are refused, as are eleven "ü", which take
    // 22.
    if (password.size() > maxPasswordBytes) return accountForm::message("Your password is too long, 20 characters max");
    serverInterface::dataSent("Register", {{"email", form_.userName->text()}, {"password", password}});
  }

  accountForm::Form form_;
};

}  // namespace

void registerScene() {
  engine::app().scenes().registerScene(sceneName::createAccount, [] { return std::make_unique<CreateAccountForm>(); });
}

}  // namespace createAccount
