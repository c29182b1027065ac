#pragma once
// fb: the social sign-in (the "FB_Login" and "LogOut" buttons of the profile overlay).
//
// A stand-in until the accounts client lands: both calls only note in the log that the
// backend client is not built yet. They send nothing and change no saved table, so a player
// simply stays signed out.
namespace fb {

// Starts the sign-in with the social network.
void fbLogin();
// Signs out of the social network and the backend.
void fbLogOut();

}  // namespace fb
