#pragma once
// dataBetServerToApp: maps between the saved tables of prop and the player's progress
// record on the backend (the table data_tbl): builds the record from the device, merges a
// fetched record for upload, applies a returned record, draws the friend code, and resets
// the device at the log-out and the erase.
//
// The record: `code` (eight digits 1 to 9), the twenty cat flags and sixteen item flags,
// `totalCredit`, `level01` .. `level11` (best percentages); the backend adds `objectId`,
// `ownerId`, `created` (and `updated`).
//
// Credits never count twice nor get lost across a sync: what an upload carries of
// diffCredit is noted, with the balance it should give and a mark of its own, under
// "lastSent" in SaveTempTbl.json before it goes out (noteSent). Its answer takes exactly
// that much off diffCredit (so credits gained meanwhile stay to be sent) and drops the note
// in the same saved change (takeDataForUpdatePropTbl). A note still there at the next
// record read means the answer never came (a kill, a lost answer); settle() then asks the
// record whether the backend had stored it, which holds with other devices writing too.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace dataBetServerToApp {

// The device's full record: its code (when it has one), every ownership flag and
// totalCredit, the eleven best percentages.
nlohmann::json getTblForRetriewData();

// The record to upload from a fetched one: the device's code only when the fetched record
// has none; each flag true when either side holds it (a flag the record lacks is left
// out); totalCredit the fetched balance plus diffCredit; each level the higher best.
nlohmann::json getTblForSendDataToServer(const nlohmann::json& fetched);

// Applies a record the backend returned: the friend code, the flags (true stays true), the
// balance = the record's plus what diffCredit still holds beyond what was sent, the best
// percentages (never lowered), completions and unlocks of every level at 100. diffCredit
// loses what the upload carried and the "lastSent" note goes; all in one saved change.
void takeDataForUpdatePropTbl(const nlohmann::json& record);

// Draws a friend code that no record in `records` has (each record's `code`), stores it
// and has the client create the record ("Save_Unlock_Data_Tbl").
void generateCode(const nlohmann::json& records);
// A new code: eight digits, each 1 to 9.
std::int64_t drawCode();

// Notes what an upload of `record` carries, before it is sent, and returns the upload's
// mark, which goes with it (the "upload-id" header) and which the backend keeps with the
// record it wrote. `objectId` empty: the record is being created.
std::string noteSent(const nlohmann::json& record, const std::string& objectId);
// Settles a note left by an upload whose answer never came, against `fetched`, the record
// as the backend now holds it: when the upload's mark is among the record's "uploads" the
// backend had stored it, and diffCredit loses what it carried. The note goes either way;
// saved.
void settle(const nlohmann::json& fetched);
// Forgets the note without settling (the backend refused the upload: nothing was stored).
void dropNote();

// A record the backend answered with, checked for its shape: an object whose fields hold
// their types (flags true or false, totalCredit a credit, a level 0 to 100, code a friend
// code) and whose own fields (`objectId`, `ownerId`) are texts.
bool isRecord(const nlohmann::json& record);

// mode "logout": forgets the login and the friend code; everything else stays.
// Any other mode (the erase): forgets the login; ownership, unlocks, completions, game data,
// the friend code and the record id return to their first-start defaults; diffCredit becomes
// 0 and the player is signed out (loginSuccess false). FirstTimePlay.json and save_data.json
// are left as they are. Either drops the sequence under way.
void resetDataAfterLogout(std::string_view mode = {});

}  // namespace dataBetServerToApp
