// The saved tables: first launch, the loaders, files kept aside, the two resets.
#include "state/prop.h"

#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

#include "account/dataBetServerToApp.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/TableStore.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using prop::Table;

// The ten files of a first start, as the game's table of saved files gives them.
const json kPurchase = json::parse(R"({
  "cat1": true, "cat2": true, "cat3": true, "cat4": true, "cat5": true, "cat6": true, "cat7": true,
  "cat8": true, "cat9": true, "cat10": true, "cat11": true, "cat12": true, "cat13": true, "cat14": true,
  "cat15": true, "cat16": true, "cat17": true, "cat18": true, "cat19": true, "cat20": true,
  "birthdayhat": true, "bowtie": true, "bread": true, "bunnyear": true, "chefhat": true,
  "christmashat": true, "crown": true, "monocle": true, "scratcher": true, "sombrero": true,
  "tophat": true, "witchhat": true, "wool_ball": true, "shaft_ball": true, "laser_tool": true,
  "unicorn_horn": true,
  "totalCredit": 0})");
// Only level01 starts open. The flags sit one level down, under "unlock", so tests change them as
// level_data["unlock"]["level05"], unlike the flat table of completed levels below.
const json kLevelData = json::parse(R"({"unlock": {
  "level01": true, "level02": false, "level03": false, "level04": false, "level05": false, "level06": false,
  "level07": false, "level08": false, "level09": false, "level10": false, "level11": false}})");
const json kSaveCompleteLevel = json::parse(R"({
  "level01": false, "level02": false, "level03": false, "level04": false, "level05": false, "level06": false,
  "level07": false, "level08": false, "level09": false, "level10": false, "level11": false})");
// Both arrays hold eleven numbers, one for each level at index level - 1, so distances_perc[3]
// belongs to level04. The length is part of the format: the damage cases below expect ten or
// twelve entries to be refused.
const json kGameData = json::parse(R"({"distances": [0,0,0,0,0,0,0,0,0,0,0],
  "distances_perc": [0,0,0,0,0,0,0,0,0,0,0], "soundOn": true})");
// Four levels have a flag here and the others have none. Tests compare the whole table, so a flag
// added for another level would fail them just as a lost one would.
const json kFirstTimePlay =
    json::parse(R"({"level01": true, "level03": true, "level04": true, "level05": true})");
const json kSaveData =
    json::parse(R"({"like_fb_page": false, "rate_to_app": false, "bathroomHelpFirst": false})");
const json kSaveTblIdDetails = json::parse(R"({"unlock_data_tbl": {}, "levels_percentage_tbl": {}})");
const json kSaveTempTbl = json::parse(R"({"diffCredit": 0})");
// Shared by the friend code's table and the login. After a reset the login in memory is null
// rather than this empty object, and it becomes {} again at the next load.
const json kEmpty = json::object();

// One expected file. `contents` refers to a constant above instead of copying it, so it must name
// an object that lives as long as the array.
struct FileDefault {
  Table table;
  const char* file;
  const json& contents;
};

// One row for each file that a first launch must create. A further saved table needs its row here
// and a new file count in the first-launch test; the loops over this array then cover its defaults
// and its damage cases.
const FileDefault kFirstStart[] = {
    {Table::saveTempTbl, "SaveTempTbl.json", kSaveTempTbl},
    {Table::personalDetailTbl, "personaldetail.json", kEmpty},
    {Table::loginDetails, "login_details.json", kEmpty},
    {Table::purchase, "User_Properties.json", kPurchase},
    {Table::level_data, "level_data.json", kLevelData},
    {Table::save_complete_level, "save_complete_level.json", kSaveCompleteLevel},
    {Table::isPlayingFirstTime, "FirstTimePlay.json", kFirstTimePlay},
    {Table::save_data, "save_data.json", kSaveData},
    {Table::game_data, "game_data.json", kGameData},
    {Table::saveTblIdDetails, "saveTblIdDetails.json", kSaveTblIdDetails},
};

// Finds a row by table, so tests do not depend on the order of the array. A table without a row
// throws, which fails the test with a message instead of returning a reference to nothing.
const FileDefault& firstStart(Table t) {
  for (const FileDefault& f : kFirstStart)
    if (f.table == t) return f;
  throw std::logic_error("no such table");
}

// A headless App on a fresh save folder, removed afterwards.
class PropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setQuiet(true);
    // mkdtemp writes the unique name over the six X's in place, so it needs a modifiable string,
    // and dir_ can take the path only after the call has succeeded.
    std::string pattern = (fs::temp_directory_path() / "prop_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    startApp();
  }
  void TearDown() override {
    // The App goes before its folder does, so no live App is left working on a removed folder.
    app_.reset();
    fs::remove_all(dir_);
  }

  // A new launch on the same folder.
  void startApp() {
    // The old App is destroyed before the new one is built, so two never share the folder. The
    // prop tables are globals and outlive both: a new launch leaves their values in place until
    // prop::load() runs.
    app_.reset();
    engine::AppConfig config;
    config.saveDir = dir_.string();
    app_ = std::make_unique<engine::App>(std::move(config));
  }

  // Returns the exact bytes. An absent file gives "", the same as an empty one, so a test that
  // must tell them apart has to ask the file system.
  std::string read(const std::string& file) const {
    std::ifstream in(dir_ / file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Throws on text that is no JSON, including the "" of an absent file, and so fails the test.
  json readJson(const std::string& file) const { return json::parse(read(file)); }
  // Replaces the file's contents but keeps the mode of a file that already exists. The temporary
  // stream closes at the end of the statement, so the text is on disk before the next step.
  void write(const std::string& file, const std::string& text) const {
    std::ofstream(dir_ / file, std::ios::binary) << text;
  }
  // The nine permission bits, or 0 when the file cannot be examined, so comparing with 0600 also
  // fails if the file is gone.
  unsigned mode(const std::string& file) const {
    struct stat info {};
    return stat((dir_ / file).c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
  }
  // Asks the App's store instead of looking at the bytes, since what counts after a reset is
  // whether a launch would find a table there.
  engine::LoadStatus statusOf(const std::string& file) const {
    return app_->store().loadDetailed(file).status;
  }

  // Progress on every table, as a player who played, synced and liked the page would have it.
  void playSomeGames() {
    // The defaults must be loaded first: the lines below change single fields inside them, and the
    // saves write whole tables.
    prop::load();
    prop::purchase["totalCredit"] = 900;
    prop::level_data["unlock"]["level05"] = true;
    prop::save_complete_level["level04"] = true;
    prop::game_data["distances_perc"][3] = 100;
    prop::game_data["soundOn"] = false;
    prop::personalDetailTbl["code"] = 12345678;
    prop::saveTblIdDetails["unlock_data_tbl"]["objectId"] = "REC-1";
    prop::loginDetails = {{"user-token", "TOKEN-1"}, {"ownerId", "OWNER-1"}};
    prop::saveTempTbl["diffCredit"] = 40;
    prop::isPlayingFirstTime["level01"] = false;
    prop::save_data["like_fb_page"] = true;
    // Saves all the tables so that files and memory agree; a later difference then comes from the
    // step under test.
    for (const prop::SavedFile& r : prop::savedFiles) ASSERT_TRUE(prop::save(r.table));
    loginSuccess() = true;
  }
  // A field of the scene manager, not of a saved table. Indexing creates it as null if it is
  // absent. The reference belongs to the current App, so take it anew after startApp().
  nlohmann::json& loginSuccess() { return app_->scenes().fields()["loginSuccess"]; }

  fs::path dir_;
  std::unique_ptr<engine::App> app_;
};

TEST_F(PropTest, FirstLaunchCreatesTheTenFilesWithTheirDefaults) {
  prop::load();
  int files = 0;
  // Counting the folder's files also catches a stray one, such as a temporary file left by a save,
  // which the loop over the expected rows would not notice.
  for (const auto& entry : fs::directory_iterator(dir_)) files += entry.is_regular_file();
  EXPECT_EQ(files, 10);
  for (const FileDefault& f : kFirstStart) {
    SCOPED_TRACE(f.file);
    EXPECT_EQ(prop::row(f.table).file, f.file);
    EXPECT_EQ(readJson(f.file), f.contents);
    EXPECT_EQ(prop::table(f.table), f.contents);
  }
}

TEST_F(PropTest, TheLoginIsReadableByTheUserAlone) {
  prop::load();
  prop::loginDetails = {{"user-token", "TOKEN-1"}};
  ASSERT_TRUE(prop::save(Table::loginDetails));
  struct stat info {};
  ASSERT_EQ(stat((dir_ / "login_details.json").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);
}

TEST_F(PropTest, ALoginLeftReadableByOthersBecomesPrivate) {
  // The second text holds no login at all, yet its file must become private too. It is loaded
  // last, so the check after the loop sees what "null" turns into: an empty table.
  for (const char* text : {R"({"user-token": "TOKEN-1"})", "null"}) {
    SCOPED_TRACE(text);
    write("login_details.json", text);
    // Needed in each round: the first load has made the file 0600, and rewriting an existing file
    // does not loosen its mode.
    fs::permissions(dir_ / "login_details.json", fs::perms(0644));
    prop::load();
    EXPECT_EQ(mode("login_details.json"), 0600u);
  }
  EXPECT_EQ(prop::loginDetails, kEmpty);
}

TEST_F(PropTest, ALaterLaunchUsesTheSavedTablesAsTheyAre) {
  playSomeGames();
  const json before = prop::purchase;
  startApp();
  // The global still holds the played table after the restart. Without clearing it, the comparison
  // below would pass even if load() read nothing.
  prop::purchase = nullptr;
  prop::load();
  EXPECT_EQ(prop::purchase, before);
  EXPECT_EQ(prop::game_data["distances_perc"][3], 100);
  EXPECT_EQ(prop::userToken(), "TOKEN-1");
  EXPECT_FALSE(fs::exists(dir_ / "User_Properties.json.bad-1"));
}

TEST_F(PropTest, EachLoaderReCreatesItsAbsentFile) {
  struct Case {
    void (*loader)();
    Table table;
  };
  const Case cases[] = {
      {prop::func1, Table::purchase},
      {prop::func2, Table::level_data},
      {prop::func3, Table::save_complete_level},
      {prop::func4, Table::game_data},
      {prop::func5, Table::personalDetailTbl},
      {prop::func6, Table::saveTblIdDetails},
  };
  // Progress makes all six tables differ from their defaults, so a loader that left its table
  // untouched would fail the comparison.
  playSomeGames();
  for (const Case& c : cases) {
    const FileDefault& f = firstStart(c.table);
    SCOPED_TRACE(f.file);
    EXPECT_EQ(prop::row(c.table).loader, c.loader);
    // The file is gone while the table in memory still holds progress. The loader must put the
    // defaults in both places, not save the old values again.
    fs::remove(dir_ / f.file);
    c.loader();
    EXPECT_EQ(prop::table(c.table), f.contents);
    EXPECT_EQ(readJson(f.file), f.contents);
  }
}

TEST_F(PropTest, ABadFileAtLaunchIsKeptAsideAndReplacedByDefaults) {
  struct Case {
    const char* file;
    const char* contents;
  };
  // Besides broken JSON these are well-formed files of the wrong shape: ten distances, twelve
  // percentages, "50" among the numbers, 1 for a flag. One wrong field condemns the whole file:
  // beside "cat1": "yes" the valid credit of 5 is lost too, and totalCredit comes back as 0.
  const Case cases[] = {
      {"game_data.json", R"({"distances": [0,0,0)"},
      {"game_data.json", ""},
      {"game_data.json", R"({"distances": [0,0,0,0,0,0,0,0,0,0], "distances_perc": [0,0,0,0,0,0,0,0,0,0,0],
                            "soundOn": true})"},
      {"game_data.json",
       R"({"distances": [0,0,0,0,0,0,0,0,0,0,0], "distances_perc": [0,0,0,0,0,0,0,0,0,0,0,0],
                            "soundOn": true})"},
      {"game_data.json",
       R"({"distances": [0,0,0,0,0,0,0,0,0,0,0], "distances_perc": [0,0,"50",0,0,0,0,0,0,0,0],
                            "soundOn": true})"},
      {"game_data.json", R"({"distances": [0,0,0,0,0,0,0,0,0,0,0], "distances_perc": [0,0,0,0,0,0,0,0,0,0,0],
                            "soundOn": "yes"})"},
      {"game_data.json", "null"},
      {"User_Properties.json", R"({"cat1": "yes", "totalCredit": 5})"},
      {"User_Properties.json", R"([true, true])"},
      {"User_Properties.json", "null"},
      {"level_data.json", R"({"unlock": ["level01"]})"},
      {"level_data.json", R"({"unlock": {"level01": true, "level02": 1}})"},
      {"save_complete_level.json", R"({"level01": 1, "level02": false})"},
      {"FirstTimePlay.json", R"({"level01": "true"})"},
      {"FirstTimePlay.json", "null"},
      {"save_data.json", R"({"like_fb_page": false, "bathroomHelpFirst": "no"})"},
      {"SaveTempTbl.json", R"({"diffCredit": null})"},
      {"SaveTempTbl.json", "null"},
      {"SaveTempTbl.json", R"(17)"},
      {"personaldetail.json", R"({"code": "12345678"})"},
      {"login_details.json", R"({"user-token": 42})"},
      {"saveTblIdDetails.json", R"({"unlock_data_tbl": "REC-1"})"},
      {"saveTblIdDetails.json", "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.contents);
    // Each case needs an empty folder, or a copy kept from the case before would take the name
    // ending in .bad-1. The App goes on using the same path.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    write(c.file, c.contents);
    prop::load();
    for (const FileDefault& f : kFirstStart) EXPECT_EQ(prop::table(f.table), f.contents) << f.file;
    // The copy must hold the damaged text byte for byte, while the file under the usual name
    // already holds the defaults.
    EXPECT_EQ(read(std::string(c.file) + ".bad-1"), c.contents);
    for (const FileDefault& f : kFirstStart) EXPECT_EQ(readJson(f.file), f.contents) << f.file;
  }
}

// A field that is missing is taken from the defaults, and the rest of the table stays; a
// level without an unlock flag keeps it absent (its card shows open).
TEST_F(PropTest, ATableThatLacksFieldsKeepsTheOthersAndGetsTheDefaults) {
  struct Case {
    const char* file;
    const char* contents;
    const char* filled;  // the table loaded and saved
  };
  // A full table without two of its keys and with 640 credits. After loading, both keys are back
  // as true and the 640 is still there, which tells filling in from starting over.
  json purchase = kPurchase;
  purchase.erase("cat7");
  purchase.erase("laser_tool");
  purchase["totalCredit"] = 640;
  json purchaseFilled = kPurchase;
  purchaseFilled["totalCredit"] = 640;
  // The cases keep bare pointers into these strings, so the dumps need names that outlive the
  // loop; a temporary would be gone before its first use.
  const std::string purchaseText = purchase.dump(), purchaseFilledText = purchaseFilled.dump();
  // Filling works on the top level of a table. An "unlock" with two levels stays at two, while {}
  // gets the whole default "unlock" with eleven. A key the defaults do not know, such as "note",
  // is kept.
  const Case cases[] = {
      {"User_Properties.json", purchaseText.c_str(), purchaseFilledText.c_str()},
      {"User_Properties.json", R"({"totalCredit": 640})", purchaseFilledText.c_str()},
      {"level_data.json", R"({"unlock": {"level01": true, "level02": true}})",
       R"({"unlock": {"level01": true, "level02": true}})"},
      {"level_data.json", R"({})", R"({"unlock": {"level01": true, "level02": false, "level03": false,
         "level04": false, "level05": false, "level06": false, "level07": false, "level08": false,
         "level09": false, "level10": false, "level11": false}})"},
      {"save_complete_level.json", R"({"level01": true})", R"({"level01": true, "level02": false, "level03": false,
         "level04": false, "level05": false, "level06": false, "level07": false, "level08": false,
         "level09": false, "level10": false, "level11": false})"},
      {"save_data.json", R"({"like_fb_page": true})",
       R"({"like_fb_page": true, "rate_to_app": false, "bathroomHelpFirst": false})"},
      {"game_data.json", R"({"distances_perc": [0,0,40,0,0,0,0,0,0,0,0]})",
       R"({"distances": [0,0,0,0,0,0,0,0,0,0,0], "distances_perc": [0,0,40,0,0,0,0,0,0,0,0], "soundOn": true})"},
      {"SaveTempTbl.json", R"({"note": 1})", R"({"note": 1, "diffCredit": 0})"},
      {"saveTblIdDetails.json", R"({"levels_percentage_tbl": {}})",
       R"({"unlock_data_tbl": {}, "levels_percentage_tbl": {}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.contents);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    write(c.file, c.contents);
    prop::load();
    const json filled = json::parse(c.filled);
    EXPECT_EQ(readJson(c.file), filled);
    // A field that is absent is no damage, so nothing is set aside.
    EXPECT_FALSE(fs::exists(dir_ / (std::string(c.file) + ".bad-1")));
    // A second launch must accept the completed file as it is. The case names just its file, so
    // the table is found through prop::savedFiles.
    startApp();
    prop::load();
    for (const prop::SavedFile& r : prop::savedFiles)
      if (r.file == c.file) {
        EXPECT_EQ(prop::table(r.table), filled);
      }
  }
}

// Every copy of a file that held a login is readable by the user alone, whatever mode the
// damaged file or an older copy had.
TEST_F(PropTest, ADamagedLoginIsKeptAsidePrivate) {
  // An older copy already holds number 1, so the damaged file must become number 2. Both start out
  // as 0644, and the load has to tighten the old copy as well as the new one.
  write("login_details.json.bad-1", R"({"user-token": "OLD"})");
  fs::permissions(dir_ / "login_details.json.bad-1", fs::perms(0644));
  write("login_details.json", R"({"user-token": 42})");
  fs::permissions(dir_ / "login_details.json", fs::perms(0644));
  prop::load();
  EXPECT_EQ(read("login_details.json.bad-2"), R"({"user-token": 42})");
  for (const char* file : {"login_details.json", "login_details.json.bad-1", "login_details.json.bad-2"})
    EXPECT_EQ(mode(file), 0600u) << file;
}

TEST_F(PropTest, ACorruptLoginIsNeverQuotedInTheLog) {
  // The text stops after "ownerId":, so parsing fails with the token already read. Parse errors of
  // nlohmann::json can quote the text around the failure, which must not reach the log.
  write("login_details.json", R"({"user-token": "TOKEN-SECRET-77", "ownerId": )");
  ::testing::internal::CaptureStderr();
  prop::load();
  const std::string log = ::testing::internal::GetCapturedStderr();
  // The log still has to name the file, even with the quiet setting of SetUp. Without this check,
  // logging nothing at all would pass the test.
  EXPECT_NE(log.find("login_details.json"), std::string::npos);
  EXPECT_EQ(log.find("TOKEN-SECRET-77"), std::string::npos);
  EXPECT_EQ(prop::userToken(), "");
}

TEST_F(PropTest, TheEraseResetsTheProgressAndForgetsTheLogin) {
  playSomeGames();
  // These two files were changed by the played games and are not part of the erase, so their text
  // is taken now and must be the same afterwards.
  const std::string firstTimePlay = read("FirstTimePlay.json");
  const std::string saveData = read("save_data.json");
  fs::permissions(dir_ / "login_details.json", fs::perms(0644));  // as an older build left it

  // Called without an argument it is the full erase; the log-out test passes "logout" for the
  // narrower reset.
  dataBetServerToApp::resetDataAfterLogout();
  EXPECT_EQ(mode("login_details.json"), 0600u) << "it held a login";

  // The six tables that have a loader of their own: the erase must bring back their defaults in
  // memory and on disk.
  for (Table t : {Table::purchase, Table::level_data, Table::save_complete_level, Table::game_data,
                  Table::personalDetailTbl, Table::saveTblIdDetails}) {
    const FileDefault& f = firstStart(t);
    SCOPED_TRACE(f.file);
    EXPECT_EQ(prop::table(t), f.contents);
    EXPECT_EQ(readJson(f.file), f.contents);
  }
  // In memory the login is null, not {}, and the store reports nothing to load, so the next launch
  // has no login to restore.
  EXPECT_TRUE(prop::loginDetails.is_null());
  EXPECT_EQ(statusOf("login_details.json"), engine::LoadStatus::Nothing);
  EXPECT_EQ(prop::userToken(), "");
  // The 40 credits in diffCredit go back to 0 together with totalCredit; otherwise the erased
  // balance would keep a remainder.
  EXPECT_EQ(prop::saveTempTbl, kSaveTempTbl);
  EXPECT_EQ(readJson("SaveTempTbl.json"), kSaveTempTbl);
  EXPECT_EQ(read("FirstTimePlay.json"), firstTimePlay);
  EXPECT_EQ(read("save_data.json"), saveData);
  EXPECT_EQ(loginSuccess(), false);

  // The next launch finds no login and saves an empty one.
  startApp();
  prop::load();
  EXPECT_EQ(prop::loginDetails, kEmpty);
  EXPECT_EQ(readJson("login_details.json"), kEmpty);
  EXPECT_EQ(mode("login_details.json"), 0600u);
}

// A disk that refuses every write (here a file size limit of 0) must not let the loaders
// bring the old progress back: the erase still leaves the defaults in play, and the old
// files stay whole rather than half written.
TEST_F(PropTest, AnEraseTheDiskRefusesStillResetsWhatThePlayerSees) {
  playSomeGames();
  // Holds the 900 credits of the played games, the progress that a loader could bring back from
  // disk.
  const std::string oldPurchase = read("User_Properties.json");

  rlimit oldLimit{};
  getrlimit(RLIMIT_FSIZE, &oldLimit);
  std::signal(SIGXFSZ, SIG_IGN);  // a refused write then fails with EFBIG instead of a signal
  rlimit none{0, oldLimit.rlim_max};  // the soft limit only: the hard one could not be raised again
  // The limit covers the whole process, so it is in force for the reset alone and lifted before
  // the checks, whose output may itself go to a file.
  setrlimit(RLIMIT_FSIZE, &none);
  dataBetServerToApp::resetDataAfterLogout();
  setrlimit(RLIMIT_FSIZE, &oldLimit);
  std::signal(SIGXFSZ, SIG_DFL);

  // Checks memory alone: with writes refused, the files cannot hold the defaults.
  for (Table t : {Table::purchase, Table::level_data, Table::save_complete_level, Table::game_data,
                  Table::personalDetailTbl, Table::saveTblIdDetails}) {
    const FileDefault& f = firstStart(t);
    SCOPED_TRACE(f.file);
    EXPECT_EQ(prop::table(t), f.contents);
  }
  // The file still has its 900 credits although memory says 0. Opening it for overwriting would
  // have emptied it before the write was refused.
  EXPECT_EQ(read("User_Properties.json"), oldPurchase);
}

TEST_F(PropTest, TheLogoutForgetsTheLoginAndTheFriendCodeOnly) {
  playSomeGames();
  // The text of the eight files that a log-out must leave alone: the ten without the login and the
  // friend code. Comparing text, not parsed tables, also catches a needless rewrite that changes
  // the layout.
  std::map<std::string, std::string> kept;
  for (const char* file :
       {"User_Properties.json", "level_data.json", "save_complete_level.json", "game_data.json",
        "saveTblIdDetails.json", "SaveTempTbl.json", "FirstTimePlay.json", "save_data.json"})
    kept[file] = read(file);
  const json purchase = prop::purchase, gameData = prop::game_data;

  // This argument narrows the reset to the login and the friend code. Progress stays, including
  // the 900 credits and the 40 in diffCredit.
  dataBetServerToApp::resetDataAfterLogout("logout");

  EXPECT_EQ(mode("login_details.json"), 0600u);
  // The two tables end differently: the login is null in memory, while the friend code's table is
  // {} both in memory and on disk.
  EXPECT_TRUE(prop::loginDetails.is_null());
  EXPECT_EQ(statusOf("login_details.json"), engine::LoadStatus::Nothing);
  EXPECT_EQ(prop::personalDetailTbl, kEmpty);
  EXPECT_EQ(readJson("personaldetail.json"), kEmpty);
  for (const auto& [file, text] : kept) EXPECT_EQ(read(file), text) << file;
  EXPECT_EQ(prop::purchase, purchase);
  EXPECT_EQ(prop::game_data, gameData);
  EXPECT_EQ(prop::saveTempTbl["diffCredit"], 40);
  EXPECT_EQ(loginSuccess(), true);  // the log-out itself signs the player out
}

// Credits are whole numbers within the documented range; a saved value outside it, or not
// whole, is a field of the wrong type.
TEST_F(PropTest, SavedCreditsAreWholeNumbersWithinTheRange) {
  struct Case {
    const char* value;
    bool valid;
  };
  // The ends of the range are valid and one step beyond is not. 12.0 is refused although its value
  // is whole, because JSON reads it as a floating-point number. 18446744073709551615 is the
  // largest unsigned 64-bit value and would turn into -1 if it were taken as signed.
  const Case cases[] = {
      {"0", true},           {"999999999", true},     {"-999999999", true},
      {"1000000000", false}, {"-1000000000", false},  {"2147483600", false},
      {"1e308", false},      {"18446744073709551615", false}, {"12.75", false},
      {"12.0", false},       {"\"12\"", false},       {"true", false},
  };
  for (const Case& c : cases) {
    for (const char* field : {"totalCredit", "diffCredit"}) {
      SCOPED_TRACE(std::string(field) + " " + c.value);
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      const bool total = std::string(field) == "totalCredit";
      const char* file = total ? "User_Properties.json" : "SaveTempTbl.json";
      json saved = total ? kPurchase : kSaveTempTbl;
      // Parsing the text gives the field the type it would have in a real file: unsigned,
      // floating-point, string or boolean.
      saved[field] = json::parse(c.value);
      write(file, saved.dump());
      prop::load();
      const json& t = total ? prop::purchase : prop::saveTempTbl;
      // A refused value puts the table back to its defaults, where both credit fields are 0. It is
      // not clamped: 1000000000 becomes 0, not 999999999.
      EXPECT_EQ(t[field], c.valid ? json::parse(c.value) : json(0));
      EXPECT_EQ(fs::exists(dir_ / (std::string(file) + ".bad-1")), !c.valid);
    }
  }
}

// A reward adds to both sides of the balance, both stop together at the range's end, and it
// reaches both files.
TEST_F(PropTest, CreditsAreAddedToBothTablesAndStopAtTheRangeEnd) {
  struct Case {
    // The starting values are json so that a case can hold null or an unsigned number too large
    // for std::int64_t.
    json total, diff;
    std::int64_t amount;
    std::int64_t wantTotal, wantDiff;
  };
  // The smaller remaining room decides for both sides. From 999999950 there is room for 49 of the
  // 100, so the total ends at 999999999 and the difference at 10 + 49 = 59. With the difference at
  // 999999990 there is room for 9, and the total stops at 999999959. A total already beyond the
  // range is first brought back to its end, which leaves nothing to add: the difference stays 0.
  const Case cases[] = {
      {0, 0, 100, 100, 100},
      {120, -30, 500, 620, 470},
      // Where either side would pass the end, both stop by as much.
      {999999950, 10, 100, 999999999, 59},
      {999999950, 999999990, 100, 999999959, 999999999},
      {-999999950, -10, -100, -999999999, -59},
      {2147483600, 0, 100, 999999999, 0},            // set in memory beyond the range
      {json(18446744073709551615u), 0, 1, 999999999, 0},
      {-999999999, -999999999, -1, -999999999, -999999999},
      {nullptr, 5, 100, 100, 105},                   // absent or no number counts as 0
  };
  // Loads the full tables once. The cases then change one field in each, and addCredits saves the
  // tables with their other fields intact.
  prop::load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total.dump() + " + " + std::to_string(c.amount));
    prop::purchase["totalCredit"] = c.total;
    prop::saveTempTbl["diffCredit"] = c.diff;
    EXPECT_TRUE(prop::addCredits(c.amount));
    EXPECT_EQ(prop::purchase["totalCredit"], c.wantTotal);
    EXPECT_EQ(prop::saveTempTbl["diffCredit"], c.wantDiff);
    EXPECT_EQ(readJson("User_Properties.json")["totalCredit"], c.wantTotal);
    EXPECT_EQ(readJson("SaveTempTbl.json")["diffCredit"], c.wantDiff);
  }
  // The record of a change in progress must not outlive the change, or the next launch would write
  // these old values over newer ones.
  EXPECT_FALSE(fs::exists(dir_ / engine::TableStore::pendingFile));
}

// A kill between the two writes of a reward left a record of the change: the next launch
// writes both tables before loading them, and removes what the killed run left behind.
TEST_F(PropTest, TheNextLaunchFinishesARewardThatAKillInterrupted) {
  prop::load();
  // Copies with the reward applied, as the interrupted run meant to save them.
  // User_Properties.json on disk still has 0 credits, so the two files disagree until the record
  // is used.
  json purchase = prop::purchase, saveTempTbl = prop::saveTempTbl;
  purchase["totalCredit"] = 100;
  saveTempTbl["diffCredit"] = 100;
  write("SaveTempTbl.json", saveTempTbl.dump());  // the first write was done
  write(engine::TableStore::pendingFile,
        json{{"SaveTempTbl.json", saveTempTbl}, {"User_Properties.json", purchase}}.dump());
  // A child that has ended and been waited for supplies a process id that belonged to a real but
  // finished process, so the temporary file below looks like one from a killed run. _exit ends the
  // child without running the test program's exit handlers or flushing its copied buffers.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const std::string temporary = ".User_Properties.json.tmp-" + std::to_string(child) + "-7";
  write(temporary, "{\"cat1\": tr");
  startApp();
  prop::load();
  // 100 and not 200: the record holds the finished tables rather than the amount, so writing
  // SaveTempTbl.json a second time changes nothing.
  EXPECT_EQ(prop::purchase["totalCredit"], 100);
  EXPECT_EQ(prop::saveTempTbl["diffCredit"], 100);
  EXPECT_EQ(readJson("User_Properties.json")["totalCredit"], 100);
  EXPECT_FALSE(fs::exists(dir_ / engine::TableStore::pendingFile));
  EXPECT_FALSE(fs::exists(dir_ / temporary));
}

// Every saved file, in every way a file can be unreadable or hostile: the launch keeps the
// thing aside, uses and saves the defaults, and the next launch finds them.
TEST_F(PropTest, EverySavedFileSurvivesEveryKindOfDamage) {
  struct Damage {
    const char* what;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    // Each gets the full path of the file to damage.
    void (*make)(const fs::path&);
  };
  // The binary text begins with a zero byte, so its length of 4 is given explicitly. The oversized
  // file is a valid {} followed by 2,097,152 spaces, so its size alone condemns it. Opening the
  // FIFO for reading would normally wait for a writer, and /dev/zero never ends, so a loader that
  // simply read to the end would hang. The folder has something inside, so it cannot be deleted as
  // an empty one.
  const Damage damages[] = {
      {"empty", [](const fs::path& p) { std::ofstream(p) << ""; }},
      {"cut short", [](const fs::path& p) { std::ofstream(p) << "{\"a\": [1, 2"; }},
      {"binary", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << std::string("\0\xff\xfe{", 4); }},
      {"a scalar", [](const fs::path& p) { std::ofstream(p) << "42"; }},
      {"an array", [](const fs::path& p) { std::ofstream(p) << "[]"; }},
      {"an extra field nested 100,000 deep",
       [](const fs::path& p) { std::ofstream(p) << "{\"x\": " << std::string(100000, '[') << std::string(100000, ']') << "}"; }},
      {"over the size limit", [](const fs::path& p) { std::ofstream(p) << "{}" << std::string(2 << 20, ' '); }},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"a link to itself", [](const fs::path& p) { fs::create_symlink(p, p); }},
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
  };
  // Ten files by eleven kinds of damage, each pair in a fresh folder so that its copy gets number
  // 1.
  for (const FileDefault& f : kFirstStart) {
    for (const Damage& d : damages) {
      SCOPED_TRACE(std::string(f.file) + ": " + d.what);
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      d.make(dir_ / f.file);
      prop::load();
      EXPECT_EQ(prop::table(f.table), f.contents);
      // The thing kept aside may be a link. symlink_status looks at the entry itself, where
      // exists() would follow the link and answer for its target.
      EXPECT_NE(fs::symlink_status(dir_ / (std::string(f.file) + ".bad-1")).type(), fs::file_type::not_found);
      startApp();
      prop::load();
      EXPECT_EQ(readJson(f.file), f.contents);
      // A second copy would mean that the second launch found the freshly saved defaults damaged
      // as well.
      EXPECT_FALSE(fs::exists(dir_ / (std::string(f.file) + ".bad-2")));
    }
  }
}

// An earlier run's thousand copies leave room for the next one, and only the newest stay.
TEST_F(PropTest, ADamagedFileIsKeptAsideHoweverManyCopiesThereAre) {
  // Numbers 1 to 1000 are taken, so the next damaged file must become number 1001 and may not
  // overwrite a copy or give up.
  for (int n = 1; n <= 1000; ++n) write("game_data.json.bad-" + std::to_string(n), "{");
  write("game_data.json", "{\"soundOn\": fals");
  prop::load();
  EXPECT_EQ(prop::game_data, kGameData);
  EXPECT_EQ(read("game_data.json.bad-1001"), "{\"soundOn\": fals");
  // Counts the names that begin with the prefix; rfind from position 0 matches only at the start.
  // The copy numbered 1001 was read above, so it is among those that stay.
  int copies = 0;
  for (const auto& entry : fs::directory_iterator(dir_))
    copies += entry.path().filename().string().rfind("game_data.json.bad-", 0) == 0;
  EXPECT_EQ(copies, engine::TableStore::keptCopies);
}

}  // namespace
