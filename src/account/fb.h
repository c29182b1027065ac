#pragma once
// fb: the social sign-in (the profile overlay's "FB_Login" and "LogOut").
//
// fbLogin runs the sign-in step: with the service ready, it makes sure of an access token
// granted "public_profile" (asking the service to log in when there is none, or one
// without it), asks for the profile "me" and, once it answers, disables the profile
// overlay's buttons and hands the token to the backend's social log-in ("Fb_Login"), from
// which the backend client signs the player in and syncs. One sign-in at a time: a press
// while one is on its way does nothing. A cancelled or failed step gives the overlay its
// buttons back. The token is never logged.
#include <string>

#include <nlohmann/json.hpp>

namespace fb {

void fbLogin();
// Signs out of the social service at once, then sends the backend's "logout".
void fbLogOut();

// The profile fields asked for, and which backend user property each fills.
inline constexpr const char* profileFields = "id , name ,first_name , last_name , email , gender , locale";
inline constexpr const char* publicProfile = "public_profile";
inline constexpr const char* askAgainText = "Tobrel taking your public profile.";
nlohmann::json fieldsMapping();

}  // namespace fb

// The sign-in step, also the message panel's "enforceFbLogin".
void enforceFacebookLogin();
