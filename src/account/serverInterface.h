#pragma once
// serverInterface: the backend client, by request kind.
//
// dataRequest takes the reading kinds (GET), dataSent the sending kinds (POST, PUT). So far
// the client speaks two kinds of its own, both sent by the e-mail account screens:
// - "Register" (POST userRegisterURL, body {email, password}): answered 200, the alert
//   "Message" / "Register Successfully"; the player is not logged in.
// - "login" (POST userLoginURL, body {login, password}): answered 200 with a user object
//   that holds a "user-token" and an "ownerId", the object becomes the saved login
//   (login_details.json) and "Retriew_All_Unlock_Data" follows.
// Every other kind is a stand-in until the rest of the client lands: it is noted in the log
// as not sent and changes nothing. Asked while the profile overlay (connectionPage) is
// shown, a request starts the shared spinner loading_img and its end stops it.
//
// The answer handling is the client's for every kind: no connection (status -1) shows the
// fading panel "No Network Connection", an answer "The request timed out." the panel
// "Can't reach to the server." (both over whatever is on screen for a sending kind); a
// refusal with a JSON answer shows the alert "Message" with the answer's "message"; a
// successful answer without the shape its kind needs counts as failed. Plain http goes to
// loopback only: elsewhere the address must be https, or nothing is sent. Nothing of a
// password, a token or a body reaches the log.
#include <string>

#include <nlohmann/json.hpp>

namespace serverInterface {

// Hands a reading request of `kind` with `params` to the backend client. No result; a kind
// it does not know sends nothing. `extra` is accepted and not used (the password reset
// passes the typed user name there).
void dataRequest(const std::string& kind, const nlohmann::json& params, const std::string& extra = "");

// Hands a sending request of `kind` with `params` as its body. No result; a kind it does
// not know sends nothing.
void dataSent(const std::string& kind, const nlohmann::json& params);

// The texts the player may see.
inline constexpr const char* noNetworkText = "No Network Connection";
inline constexpr const char* timeOutText = "Can't reach to the server.";
inline constexpr const char* timedOutAnswer = "The request timed out.";
inline constexpr const char* alertTitle = "Message";
inline constexpr const char* registeredText = "Register Successfully";
// How long a sending request's failure panel takes to fade.
inline constexpr double sendFadeMs = 2000;

}  // namespace serverInterface
