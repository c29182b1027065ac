// The identity stand-in and the social log-in: tokens only from the stand-in, the profile
// fields mapped onto the user as the game's mapping asks.
#include "tests/backend/backend_fixture.h"

namespace backend_test {
namespace {

class Social : public ::testing::Test {
 protected:
  LocalBackend backend;

  std::string accessToken(const json& request) {
    // Uses EXPECT because GoogleTest's ASSERT macros need a function that returns void. When the
    // answer has no accessToken the result is "", which the log-in refuses with 400, so the
    // calling test fails as well.
    const Answer answer = backend.post("/identity/token", request);
    EXPECT_EQ(answer.status, 200);
    return answer.body.value("accessToken", "");
  }
};

// The mapping the game sends with its social log-in.
const json gameMapping = {{"name", "name"},     {"first_name", "FirstName"}, {"last_name", "LastName"},
                          {"gender", "gender"}, {"locale", "city"},          {"email", "email"}};

TEST_F(Social, TheLogInMapsTheProfileFieldsOntoTheUser) {
  // The address is written with capitals on purpose; the user must end up with it in lower case.
  const std::string token = accessToken({{"name", "Ann Marie Example"},
                                         {"email", "Ann@Example.org"},
                                         {"gender", "female"},
                                         {"locale", "en_GB"}});
  const Answer user = backend.post("/users/social/facebook/sdk/login", {{"accessToken", token}, {"fieldsMapping", gameMapping}});
  ASSERT_EQ(user.status, 200);
  EXPECT_EQ(user.body["name"], "Ann Marie Example");
  EXPECT_EQ(user.body["FirstName"], "Ann");
  EXPECT_EQ(user.body["LastName"], "Marie Example");
  EXPECT_EQ(user.body["gender"], "female");
  // In the mapping the key is the profile's field and the value is the user's, so the profile's
  // locale lands in city.
  EXPECT_EQ(user.body["city"], "en_GB");
  EXPECT_EQ(user.body["email"], "ann@example.org");
  EXPECT_EQ(user.body["ownerId"], user.body["objectId"]);
  EXPECT_TRUE(user.body["user-token"].is_string());
  EXPECT_TRUE(user.body["created"].is_number());
  EXPECT_FALSE(user.body.contains("first_name"));  // only what the mapping names

  // The same address at the stand-in is the same person: the same user, from any device.
  const std::string again = accessToken({{"name", "Ann Example"}, {"email", "ann@example.org"}});
  const Answer second = backend.post("/users/social/facebook/sdk/login", {{"accessToken", again}, {"fieldsMapping", gameMapping}});
  ASSERT_EQ(second.status, 200);
  EXPECT_EQ(second.body["objectId"], user.body["objectId"]);
  EXPECT_EQ(second.body["name"], "Ann Example");
  EXPECT_EQ(second.body["gender"], "female");  // kept: the new profile has none
  // Counted before Bob logs in, so a second user made for Ann would show here.
  EXPECT_EQ(backend.counts()["users"], 1);

  const std::string someoneElse = accessToken({{"name", "Bob"}, {"email", "bob@example.org"}});
  // No fieldsMapping is sent: it is optional, and the log-in works without it.
  const Answer bob = backend.post("/users/social/facebook/sdk/login", {{"accessToken", someoneElse}});
  ASSERT_EQ(bob.status, 200);
  EXPECT_NE(bob.body["objectId"], user.body["objectId"]);
}

TEST_F(Social, OnlyTokensTheStandInIssuedWithThePublicProfileLogIn) {
  // A working token, so the cases that use it can fail only because of their mapping or their
  // extra member.
  const std::string good = accessToken({{"name", "Ann"}, {"email", "ann@example.org"}});
  const std::string emailOnly = accessToken({{"name", "Ann"}, {"email", "ann@example.org"}, {"permissions", {"email"}}});
  struct Case {
    std::string what;
    json body;
    int status;
  };
  // Cy logs in while this array is being built, so the count of rows has to be taken after it.
  const Case cases[] = {
      {"a token never issued", {{"accessToken", std::string(64, 'a')}}, 401},
      {"an empty token", {{"accessToken", ""}}, 400},
      {"no token", {{"fieldsMapping", gameMapping}}, 400},
      {"a session token in its place", {{"accessToken", backend.socialPlayer("Cy", "cy@example.org")["user-token"]}}, 401},
      {"a token without public_profile", {{"accessToken", emailOnly}}, 403},
      {"a mapping onto the user's id", {{"accessToken", good}, {"fieldsMapping", {{"name", "objectId"}}}}, 400},
      {"a mapping onto the session token", {{"accessToken", good}, {"fieldsMapping", {{"name", "user-token"}}}}, 400},
      {"a mapping of an unknown field", {{"accessToken", good}, {"fieldsMapping", {{"birthday", "born"}}}}, 400},
      {"a mapping onto a non-text", {{"accessToken", good}, {"fieldsMapping", {{"name", 3}}}}, 400},
      {"an unknown member", {{"accessToken", good}, {"password", "x"}}, 400},
  };
  const auto before = backend.counts();  // Cy's session included
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Answer answer = backend.post("/users/social/facebook/sdk/login", c.body);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_TRUE(answer.body["message"].is_string());
  }
  // A refused log-in must leave nothing behind, even when its token was good and only the mapping
  // was wrong.
  EXPECT_EQ(backend.counts(), before);
}

TEST_F(Social, TheProfileRequestAnswersTheAskedFieldsToTheTokensHolder) {
  const std::string token = accessToken({{"name", "Ann Example"}, {"email", "ann@example.org"}, {"locale", "fr_FR"}});
  // The access token goes in an Authorization header made by hand. The session token argument of
  // backend.send stays empty in these calls.
  httplib::Headers bearer = {{"Authorization", "Bearer " + token}};
  // The game asks with spaces around the commas.
  const Answer me = backend.send("GET", LocalBackend::address("/identity/me?fields=id%20,%20name%20,first_name%20,%20last_name%20,%20email%20,%20gender%20,%20locale"),
                                 "", "", bearer);
  ASSERT_EQ(me.status, 200);
  EXPECT_TRUE(me.body["id"].is_string());
  EXPECT_EQ(me.body["name"], "Ann Example");
  EXPECT_EQ(me.body["first_name"], "Ann");
  EXPECT_EQ(me.body["last_name"], "Example");
  EXPECT_EQ(me.body["locale"], "fr_FR");
  // Ann gave no gender, so the member is left out although it was asked for.
  EXPECT_FALSE(me.body.contains("gender"));

  const Answer nameOnly = backend.send("GET", LocalBackend::address("/identity/me?fields=name"), "", "", bearer);
  // The id is in the answer even when only the name is asked for.
  EXPECT_EQ(nameOnly.body, (json{{"id", me.body["id"]}, {"name", "Ann Example"}}));

  // One unknown field refuses the whole request, although name alone would be answered.
  EXPECT_EQ(backend.send("GET", LocalBackend::address("/identity/me?fields=name,secret"), "", "", bearer).status, 400);
  EXPECT_EQ(backend.send("GET", LocalBackend::address("/identity/me")).status, 401);
  EXPECT_EQ(backend.send("GET", LocalBackend::address("/identity/me"), "", "", {{"Authorization", "Bearer 00"}}).status, 401);
  // The same token that worked above, but without the word Bearer before it, is refused.
  EXPECT_EQ(backend.send("GET", LocalBackend::address("/identity/me"), "", "", {{"Authorization", token}}).status, 401);
}

}  // namespace
}  // namespace backend_test
