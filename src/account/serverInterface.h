#pragma once
// serverInterface: the game's one link to the backend, by request kind.
//
// dataRequest sends the reading kinds (GET, the log-out included), dataSent the sending
// kinds (POST, PUT); the table in serverInterface.cpp gives each kind its address, method,
// whether it carries the saved "user-token", when it may be sent, the shape its answer must
// have, what it applies of that answer and what it sends next. A kind that the operation
// does not know sends nothing and is logged as the caller's fault; one whose condition does
// not hold sends nothing.
//
// Each success step sends the next request of its sequence itself, so two sequences run on
// their own once started: the start-up sync ("Session", then the record read, merged and
// written back, and applied) and the sign-in ("Fb_Login" or "login", the record found or
// created with a new friend code, then as the sync). What the client keeps to itself:
// - one sequence at a time: starting one while another is under way does nothing;
// - every answer is decoded within the JSON limits and checked for its shape; an answer
//   that is not what its kind expects counts as a failed step;
// - a fetched record must belong to the signed-in player, and a record id kept from an
//   earlier account is forgotten when the lookup finds none of this owner;
// - what an update or creation sends is noted in SaveTempTbl.json first, so a kill or a
//   lost answer after the backend stored it never counts those credits twice (see
//   dataBetServerToApp.h);
// - an update names the version of the record it was merged from ("record-version"), so
//   the backend refuses it when another device wrote in between; an upload refused with a
//   conflict (409: that, or a record that exists already) is settled like a lost answer:
//   the record is read again, the note settled against its marks, and the merge sent
//   again, a bounded number of times per sequence;
// - values placed in an address are percent-encoded; plain http goes to loopback only;
// - after any failed step the profile overlay's buttons come back;
// - nothing of a token, a password or a body reaches the log.
#include <string>

#include <nlohmann/json.hpp>

namespace serverInterface {

// The reading kinds: "Session", "Retriew_Unlock_Data_Tbl", "Retriew_All_Unlock_Data",
// "retriewCodeObject", "logout", "Forget_Pass" (`extra`: the user name whose password is
// to be reset). The parameter table is the body (empty for every kind).
void dataRequest(const std::string& kind, const nlohmann::json& params, const std::string& extra = "");

// The sending kinds: "Fb_Login", "login", "Register", "Save_Unlock_Data_Tbl",
// "Update_Unlock_Data_Tbl", with the parameter table as the body.
void dataSent(const std::string& kind, const nlohmann::json& params);

// True while a sign-in or sync sequence is under way.
bool sequenceRunning();
// Drops the sequence under way: its later answers change nothing (the log-out and the
// erase, which take its login away).
void dropSequence();

// The texts the player may see.
inline constexpr const char* noNetworkText = "No Network Connection";
inline constexpr const char* timeOutText = "Can't reach to the server.";
inline constexpr const char* timedOutAnswer = "The request timed out.";
inline constexpr const char* alertTitle = "Message";
inline constexpr const char* registeredText = "Register Successfully";
inline constexpr const char* mailSentText = "Mail sent to your email id.";
// The fading of a failure panel: reading requests, sending requests.
inline constexpr double readFadeMs = 1500, sendFadeMs = 2000;

}  // namespace serverInterface
