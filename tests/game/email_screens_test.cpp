// The e-mail account screens as a player uses them, against the real local backend on a
// free loopback port over a temporary database: the account menu, registering, logging in,
// the checks of the forms and the messages the backend's answers bring.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "account/createAccount.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/native/Native.h"
#include "engine/net/Http.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/widget/TextField.h"
#include "gameHarness.h"
#include "state/names.h"
#include "tests/backend/backend_fixture.h"

namespace {

using namespace gametest;
using backend_test::LocalBackend;
using nlohmann::json;

// Long enough for a request on loopback (a password hash included) to be answered.
constexpr double answerMs = 1500;

et::HarnessOptions backendOptions(const std::string& base) {
  et::HarnessOptions o = options();
  o.settings.set("backend", {{"baseUrl", base}, {"applicationId", backend_test::applicationId},
                             {"restKey", backend_test::restKey}});
  return o;
}

std::string loopback(const LocalBackend& backend) { return "http://127.0.0.1:" + std::to_string(backend.port()) + "/"; }

// A visible text object in the display tree holds `text`.
bool showsText(const json& node, const std::string& text) {
  if (!node.value("visible", true)) return false;
  if (node.value("text", "") == text) return true;
  for (const json& child : node.value("children", json::array()))
    if (showsText(child, text)) return true;
  return false;
}

class EmailScreens : public ::testing::Test {
 protected:
  explicit EmailScreens(const std::string& base = "") : h(atHome(backendOptions(base.empty() ? loopback(backend) : base))) {}

  void open(const std::string& scene) { goTo(*h, scene); }

  // A form as the player reaches it: the account menu, then its button.
  void openForm(const std::string& form) {
    open(sceneName::connectionMenu);
    ASSERT_TRUE(h->press(form == sceneName::login ? "login_button" : "new_account_button"));
    h->wait(settleMs);
    ASSERT_EQ(h->scene(), form);
  }

  // A tap on the field, then the text typed into it.
  void fill(const std::string& field, const std::string& text) {
    engine::DisplayObject* f = h->find(field);
    ASSERT_NE(f, nullptr) << field;
    const engine::Point at = centreOf(*f);
    h->tap(at.x, at.y);
    ASSERT_TRUE(h->app().input().keyboardShown()) << "a tap on " << field << " brings the keyboard up";
    if (!text.empty()) {
      ASSERT_TRUE(h->type(text));
    }
  }

  // Presses the form's button and waits for the backend's answer.
  void submit(const std::string& button) {
    ASSERT_TRUE(h->press(button)) << button;
    h->wait(answerMs);
  }

  void registerUser(const std::string& email, const std::string& password) {
    openForm(sceneName::createAccount);
    fill("userName", email);
    fill("password", password);
    submit("Submit");
  }

  // The texts of the open alerts, oldest first; each "Title: text".
  std::vector<std::string> alerts() const {
    std::vector<std::string> out;
    for (const engine::AlertInfo& a : h->app().native().openAlerts()) out.push_back(a.title + ": " + a.text);
    return out;
  }

  // The requests to an address that ends in `path` (before any query).
  long sentTo(const std::string& path) const {
    const auto& log = h->app().http().log();
    return std::count_if(log.begin(), log.end(), [&](const engine::HttpLogEntry& e) {
      return e.url.substr(0, e.url.find('?')).ends_with(path);
    });
  }

  bool shows(const std::string& text) const { return showsText(h->dump()["tree"], text); }

  // Every picture the current scene draws is in the art.
  std::vector<std::string> missingArt() const {
    return missingImages(*h, h->app().scenes().find(h->scene())->view());
  }

  LocalBackend backend;
  std::unique_ptr<et::Harness> h;
};

// --- the menu

TEST_F(EmailScreens, TheMenuLeadsToEachFormAndItsSocialButtonToNothing) {
  open(sceneName::connectionMenu);
  EXPECT_EQ(missingArt(), std::vector<std::string>{});
  ASSERT_TRUE(h->press("fb_button"));
  h->wait(settleMs);
  EXPECT_EQ(h->scene(), sceneName::connectionMenu);
  EXPECT_EQ(h->app().http().log().size(), 0u);

  ASSERT_TRUE(h->press("login_button"));
  h->wait(settleMs);
  EXPECT_EQ(h->scene(), sceneName::login);
  EXPECT_EQ(h->textOf("title"), "Member Login");
  EXPECT_TRUE(shows("Forget Password?"));
  EXPECT_EQ(h->textOf("Login"), "Login");
  EXPECT_EQ(missingArt(), std::vector<std::string>{});

  open(sceneName::connectionMenu);
  ASSERT_TRUE(h->press("new_account_button"));
  h->wait(settleMs);
  EXPECT_EQ(h->scene(), sceneName::createAccount);
  EXPECT_EQ(h->textOf("title"), "Create Account");
  EXPECT_FALSE(shows("Forget Password?"));
  EXPECT_EQ(h->textOf("Submit"), "Submit");
  EXPECT_EQ(missingArt(), std::vector<std::string>{});
  // Each visit builds its screen afresh: the log-in form has gone with its fields.
  EXPECT_EQ(h->findAll("Forget_Pass").size(), 0u);
  EXPECT_EQ(h->findAll("userName").size(), 1u);
}

// --- register, then log in

TEST_F(EmailScreens, RegisterThenLogIn) {
  registerUser("Player@Example.com", "purr-purr");
  EXPECT_EQ(alerts(), std::vector<std::string>{"Message: Register Successfully"});
  EXPECT_EQ(backend.counts()["users"], 1);
  // Registering does not log in.
  EXPECT_FALSE(h->savedTable("login_details.json").value_or(json::object()).contains("user-token"));
  EXPECT_EQ(backend.counts()["sessions"], 0);
  ASSERT_TRUE(h->alert("OK"));
  EXPECT_EQ(h->scene(), sceneName::createAccount);  // the form stays

  openForm(sceneName::login);
  fill("userName", "player@example.com");
  fill("password", "purr-purr");
  submit("Login");
  EXPECT_EQ(alerts(), std::vector<std::string>{});
  const json login = h->savedTable("login_details.json").value_or(json());
  ASSERT_TRUE(login.is_object());
  EXPECT_TRUE(login["user-token"].is_string());
  EXPECT_TRUE(login["ownerId"].is_string());
  EXPECT_EQ(backend.counts()["sessions"], 1);
  EXPECT_EQ(h->scene(), sceneName::login);
  EXPECT_EQ(sentTo("/users/login"), 1);
  // The log-in goes on into the sign-in: this first one makes the player's record.
  EXPECT_EQ(backend.counts()["data_tbl"], 1);
  const json ids = h->savedTable("saveTblIdDetails.json").value_or(json());
  EXPECT_TRUE(ids["unlock_data_tbl"]["objectId"].is_string()) << ids.dump();
  EXPECT_TRUE(h->savedTable("personaldetail.json").value_or(json())["code"].is_number());
}

TEST_F(EmailScreens, APlayerTypesAndSubmitsAsAScriptSaysIt) {
  open(sceneName::createAccount);
  const engine::Point user = centreOf(*h->find("userName")), password = centreOf(*h->find("password"));
  et::ScriptRunner runner(*h);
  const std::string script = "tap " + std::to_string(user.x) + " " + std::to_string(user.y) +
                             "\ntype cat@example.org\nkey return\n"
                             "tap " + std::to_string(password.x) + " " + std::to_string(password.y) +
                             "\ntype whiskers\nkey backspace\nkey return\npress Submit\nwait 1500\nalert OK\n";
  ASSERT_EQ(runner.run(script), 0) << runner.error();
  EXPECT_EQ(h->app().native().alertLog().back().text, "Register Successfully");
  const backend_test::Answer answer =
      backend.post("/users/login", {{"login", "cat@example.org"}, {"password", "whisker"}});
  EXPECT_EQ(answer.status, 200);
}

// --- the registration's checks

struct PasswordCase {
  const char* name;
  std::string password;
  bool sent;
};

void PrintTo(const PasswordCase& c, std::ostream* os) { *os << c.name; }

class PasswordLimit : public EmailScreens, public ::testing::WithParamInterface<PasswordCase> {};

// The limit counts bytes of UTF-8, not characters.
TEST_P(PasswordLimit, CountsBytes) {
  const PasswordCase& c = GetParam();
  ASSERT_EQ(c.sent, c.password.size() <= createAccount::maxPasswordBytes);
  registerUser("limit@example.com", c.password);
  EXPECT_EQ(sentTo("/users/register"), c.sent ? 1 : 0);
  EXPECT_EQ(backend.counts()["users"], c.sent ? 1 : 0);
  EXPECT_EQ(alerts(), std::vector<std::string>{c.sent ? "Message: Register Successfully"
                                                      : "Message: Your password is too long, 20 characters max"});
}

INSTANTIATE_TEST_SUITE_P(
    Passwords, PasswordLimit,
    ::testing::Values(PasswordCase{"twentyPlain", std::string(20, 'a'), true},
                      PasswordCase{"twentyOnePlain", std::string(21, 'a'), false},
                      // Ten two-byte characters are 20 bytes; eleven are 22.
                      PasswordCase{"tenTwoByte", "üüüüüüüüüü", true},
                      PasswordCase{"elevenTwoByte", "üüüüüüüüüüü", false},
                      // Twenty characters, one of them two bytes long: 21 bytes.
                      PasswordCase{"twentyCharactersOneWide", std::string(19, 'a') + "ß", false},
                      // Five cats of four bytes each.
                      PasswordCase{"fiveFourByte", "🐈🐈🐈🐈🐈", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
  const char* name;
  std::string email;
  std::string message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RegisterRefused : public EmailScreens, public ::testing::WithParamInterface<RefusalCase> {};

// The form sends the user name as typed; the backend checks it is an e-mail address and
// its refusal is the alert, with nothing stored.
TEST_P(RegisterRefused, ShowsTheBackendsMessage) {
  registerUser(GetParam().email, "secret");
  EXPECT_EQ(sentTo("/users/register"), 1);
  EXPECT_EQ(alerts(), std::vector<std::string>{"Message: " + GetParam().message});
  EXPECT_EQ(backend.counts()["users"], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Emails, RegisterRefused,
    ::testing::Values(RefusalCase{"noAt", "player.example.com", "The e-mail address is not valid."},
                      RefusalCase{"twoAts", "a@b@example.com", "The e-mail address is not valid."},
                      RefusalCase{"space", "pla yer@example.com", "The e-mail address is not valid."},
                      RefusalCase{"empty", "", "Registration needs \"email\" and \"password\" texts."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmailScreens, AnAddressRegisteredAlreadyIsRefused) {
  registerUser("twice@example.com", "first");
  ASSERT_TRUE(h->alert("OK"));
  registerUser("TWICE@example.com", "second");
  EXPECT_EQ(alerts(), std::vector<std::string>{"Message: A user with this e-mail address already exists."});
  EXPECT_EQ(backend.counts()["users"], 1);
}

// --- the log-in's answers

TEST_F(EmailScreens, LoginWithEmptyFieldsIsSentAndRefused) {
  open(sceneName::login);
  submit("Login");
  EXPECT_EQ(sentTo("/users/login"), 1);
  EXPECT_EQ(alerts(), std::vector<std::string>{"Message: Log-in needs \"login\" and \"password\" texts."});
  EXPECT_FALSE(h->savedTable("login_details.json").value_or(json::object()).contains("user-token"));
}

TEST_F(EmailScreens, AWrongPasswordIsRefusedAndNothingIsSaved) {
  registerUser("kit@example.com", "right");
  ASSERT_TRUE(h->alert("OK"));
  openForm(sceneName::login);
  fill("userName", "kit@example.com");
  fill("password", "wrong");
  submit("Login");
  EXPECT_EQ(alerts(), std::vector<std::string>{"Message: Invalid login or password."});
  EXPECT_FALSE(h->savedTable("login_details.json").value_or(json::object()).contains("user-token"));
  EXPECT_EQ(backend.counts()["sessions"], 0);
}

TEST_F(EmailScreens, ForgetPasswordWithoutAUserNameAsksForOne) {
  open(sceneName::login);
  engine::DisplayObject* link = h->find("Forget_Pass");
  ASSERT_NE(link, nullptr);
  const engine::Point at = centreOf(*link);
  h->tap(at.x, at.y);
  EXPECT_EQ(alerts(), std::vector<std::string>{"Message: Please add username"});
  EXPECT_EQ(h->app().http().log().size(), 0u);
}

// --- the fields

TEST_F(EmailScreens, EndingOrSubmittingEitherFieldPutsTheKeyboardAway) {
  open(sceneName::login);
  for (const char* field : {"userName", "password"})
    for (const char* key : {"return", "back"}) {
      fill(field, "x");
      h->key(key);
      EXPECT_FALSE(h->app().input().keyboardShown()) << field << " " << key;
    }
  // A tap on the other field ends the first and hands the keyboard over.
  fill("userName", "");
  fill("password", "");
  EXPECT_EQ(engine::keyboardFocus(), h->find("password"));
  // Leaving the screen takes the keyboard with it.
  open(sceneName::connectionMenu);
  EXPECT_FALSE(h->app().input().keyboardShown());
}

// The password is masked on the screen and reaches no log: not the game's console, not the
// requests' log, not the backend's.
TEST_F(EmailScreens, ThePasswordIsMaskedAndNeverLogged) {
  const std::string password = "Sup3rSecretMiaow";
  engine::log::setQuiet(false);
  ::testing::internal::CaptureStderr();
  registerUser("quiet@example.com", password);
  ASSERT_TRUE(h->alert("OK"));
  openForm(sceneName::login);
  fill("userName", "quiet@example.com");
  fill("password", password);
  std::string dots;
  for (size_t i = 0; i < password.size(); ++i) dots += engine::kMaskCharacter;
  EXPECT_EQ(h->textOf("password"), dots);
  EXPECT_EQ(h->dump().dump().find(password), std::string::npos);
  submit("Login");
  const std::string console = ::testing::internal::GetCapturedStderr();
  engine::log::setQuiet(true);
  ASSERT_TRUE(h->savedTable("login_details.json").value_or(json::object()).contains("user-token"));
  const std::string token = h->savedTable("login_details.json")->at("user-token");
  for (const std::string& secret : {password, token}) {
    EXPECT_EQ(console.find(secret), std::string::npos);
    for (const engine::HttpLogEntry& e : h->app().http().log()) EXPECT_EQ(e.url.find(secret), std::string::npos);
    for (const std::string& line : backend.log()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}

// --- no backend to be reached

class EmailScreensOffline : public EmailScreens {
 protected:
  // Port 1 on loopback: nothing listens there, so the connection is refused at once.
  EmailScreensOffline() : EmailScreens("http://127.0.0.1:1/") {}
};

TEST_F(EmailScreensOffline, NoConnectionShowsTheFadingPanel) {
  for (const auto& [scene, button] : {std::pair{sceneName::createAccount, "Submit"}, std::pair{sceneName::login, "Login"}}) {
    openForm(scene);
    fill("userName", "far@example.com");
    fill("password", "away");
    submit(button);
    EXPECT_TRUE(shows("No Network Connection")) << button;
    EXPECT_EQ(alerts(), std::vector<std::string>{});
    // It fades after a second, over two.
    h->wait(3200);
    EXPECT_FALSE(shows("No Network Connection")) << button;
  }
  EXPECT_FALSE(h->savedTable("login_details.json").value_or(json::object()).contains("user-token"));
}

TEST(EmailScreensAddress, PlainHttpGoesToLoopbackOnly) {
  // An address that is not this machine, over plain http: the password stays here.
  for (const char* base : {"http://example.org/", "http://127.0.0.1:80@example.org/", "ftp://127.0.0.1/"}) {
    auto h = atHome(backendOptions(base));
    goTo(*h, sceneName::createAccount);
    engine::setKeyboardFocus(dynamic_cast<engine::TextField*>(h->find("password")));
    ASSERT_TRUE(h->type("secret"));
    ASSERT_TRUE(h->press("Submit"));
    h->wait(answerMs);
    EXPECT_EQ(h->app().http().log().size(), 0u) << base;
  }
}

}  // namespace
