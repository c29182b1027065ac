#pragma once
// serverInterface: the backend client, by request kind ("Session", ...).
//
// A stand-in until the accounts client lands. It sends nothing: every kind is noted in the
// log as not sent, and no saved table or shared field changes. Of the session check it
// keeps what the player can see without a backend: asked while the profile overlay
// (connectionPage) is shown, it starts the shared spinner loading_img, and since no answer
// will come, the request has ended at once and the spinner stops again.
#include <string>

#include <nlohmann/json.hpp>

namespace serverInterface {

// Hands a request of `kind` with `params` to the backend client. No result; a kind it does
// not know sends nothing.
void dataRequest(const std::string& kind, const nlohmann::json& params);

}  // namespace serverInterface
