// The legal overlay as a player meets it: the policy in its sheet, the erase question, the
// erase and the message after it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "state/globals.h"
#include "state/hooks.h"
#include "state/prop.h"
#include "engine/display/Shapes.h"
#include "engine/widget/Widgets.h"
#include "gameHarness.h"
#include "menus/legal.h"

namespace {

namespace et = engine::testing;
using gametest::fileBytes;
using gametest::settleMs;
using prop::Table;

// The parts of the pop-up and the button they take the place of.
const std::vector<std::string> popUpParts = {"Erase_All", "popUpPanel", "eraseQuestion", "Erase",
                                             "Cancel",    "eraseMessage", "OK"};
// This list and the two below keep the order of popUpParts, since shownParts() walks that list and
// the vectors are compared element by element.
const std::vector<std::string> textOnly = {"Erase_All"};
const std::vector<std::string> questionOpen = {"popUpPanel", "eraseQuestion", "Erase", "Cancel"};
const std::vector<std::string> messageShown = {"popUpPanel", "eraseMessage", "OK"};

// The tables the erase must put back to their row's defaults. The login and saveTempTbl are
// checked apart, as their outcomes are written out in the test.
const std::array<Table, 6> tablesWithLoaders = {Table::purchase,    Table::level_data,
                                                Table::save_complete_level, Table::game_data,
                                                Table::personalDetailTbl,   Table::saveTblIdDetails};

// Each test starts with its own harness and the legal overlay already open over the settings. A
// fatal failure on the way there makes gtest skip the test's body.
class LegalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h = gametest::atHome(gametest::advertOptions());
    openLegal();
  }

  void openLegal() {
    ASSERT_TRUE(h->press("Setting"));
    h->wait(settleMs);
    openLegalFromSettings();
  }

  // Kept apart from openLegal() so that a test already back on the settings can open the page
  // again without pressing Setting.
  void openLegalFromSettings() {
    ASSERT_TRUE(h->press("Legal"));
    h->wait(settleMs);
    ASSERT_EQ(h->overlay(), "legal");
  }

  // The parts of the pop-up a player can see, in the order of popUpParts.
  std::vector<std::string> shownParts() const {
    std::vector<std::string> shown;
    // find() passes over a part that is hidden, while findAll() also gives the hidden ones, so a
    // part that exists but is not shown stays out of the list.
    for (const std::string& part : popUpParts)
      if (h->find(part)) shown.push_back(part);
    return shown;
  }

  // Every saved file as it lies in the save folder.
  std::vector<std::string> savedBytes() const {
    std::vector<std::string> bytes;
    for (const prop::SavedFile& row : prop::savedFiles) bytes.push_back(fileBytes(*h, std::string(row.file)));
    return bytes;
  }

  // A player well into the game, signed in.
  void playedAndSignedIn() {
    // The values must differ from what the erase leaves, or the test would prove nothing: 250
    // credits and a diffCredit of 40 both have to come back as 0.
    prop::purchase["totalCredit"] = 250;
    prop::level_data["unlock"]["level02"] = true;
    prop::save_complete_level["level01"] = true;
    prop::game_data["distances"][0] = 1200;
    prop::game_data["distances_perc"][0] = 100;
    prop::game_data["soundOn"] = false;
    prop::personalDetailTbl["code"] = 12345678;
    prop::saveTblIdDetails["unlock_data_tbl"] = {{"objectId", "ABC-123"}};
    prop::loginDetails = {{"user-token", "token-1"}, {"ownerId", "owner-1"}};
    prop::saveTempTbl["diffCredit"] = 40;
    prop::isPlayingFirstTime["level01"] = false;
    prop::save_data["like_fb_page"] = true;
    // The assignments above change only the tables in memory. The files must hold the same values
    // before the test reads their bytes.
    for (const prop::SavedFile& row : prop::savedFiles) ASSERT_TRUE(prop::save(row.table));
    h->app().scenes().fields()["loginSuccess"] = true;
  }

  // Owns the running app. The tables, isPopUp and the hooks are globals outside it, so they can
  // still be read after h.reset().
  std::unique_ptr<et::Harness> h;
};

TEST_F(LegalTest, OpensOnTheTextWithEraseAll) {
  EXPECT_EQ(shownParts(), textOnly);
  EXPECT_FALSE(isPopUp);
  EXPECT_TRUE(h->find("Sub_Exit"));
}

TEST_F(LegalTest, QuestionOpensAndClosesChangingNothingSaved) {
  struct Way {
    const char* name;
    // An ASSERT in one of these functions returns from that function alone; the loop goes on, and
    // its own expectations then fail as well.
    void (*close)(et::Harness&);
  };
  const Way ways[] = {
      {"Cancel", [](et::Harness& h) { ASSERT_TRUE(h.press("Cancel")); }},
      {"back key", [](et::Harness& h) { h.key("back"); }},
  };
  const std::vector<std::string> before = savedBytes();
  // Two rounds give the order Cancel, back, Cancel, back, so each way of closing is followed by
  // another opening. The saved bytes are compared once, after all four.
  for (int round = 0; round < 2; ++round)
    for (const Way& way : ways) {
      SCOPED_TRACE(way.name);
      ASSERT_TRUE(h->press("Erase_All"));
      EXPECT_EQ(shownParts(), questionOpen);
      EXPECT_TRUE(isPopUp);
      way.close(*h);
      EXPECT_EQ(shownParts(), textOnly);
      EXPECT_FALSE(isPopUp);
      EXPECT_EQ(h->overlay(), "legal");
    }
  EXPECT_EQ(savedBytes(), before);

  h->key("back");  // nothing open now: back to the settings
  h->wait(settleMs);
  EXPECT_EQ(h->overlay(), "settings");
}

TEST_F(LegalTest, EraseResetsTheProgressOnThisDevice) {
  playedAndSignedIn();
  // Read after playedAndSignedIn(), so these bytes hold the played values. The erase must leave
  // both files as they are, not write them back to defaults.
  const std::string firstTimePlay = fileBytes(*h, "FirstTimePlay.json");
  const std::string saveData = fileBytes(*h, "save_data.json");

  ASSERT_TRUE(h->press("Erase_All"));
  ASSERT_TRUE(h->press("Erase"));
  EXPECT_EQ(shownParts(), messageShown);
  // The flag stands for the question only: it is down again while the message still waits for its
  // OK.
  EXPECT_FALSE(isPopUp);

  for (Table t : tablesWithLoaders) {
    const prop::SavedFile& row = prop::row(t);
    SCOPED_TRACE(std::string(row.file));
    // Memory and file are checked separately, so a reset that is never saved fails, and so does a
    // save that leaves the running game's table as it was.
    EXPECT_EQ(prop::table(t), row.defaults());
    EXPECT_EQ(h->savedTable(std::string(row.file)), row.defaults());
  }
  // Written out because the loop above accepts whatever the defaults hold: no credit, and every
  // entry of catTbl set to true.
  EXPECT_EQ(prop::purchase["totalCredit"], 0);
  for (std::string_view cat : prop::catTbl) EXPECT_EQ(prop::purchase[std::string(cat)], true) << cat;
  EXPECT_EQ(h->savedTable("SaveTempTbl.json"), (nlohmann::json{{"diffCredit", 0}}));

  // The login is gone, and with it the signed-in state.
  EXPECT_TRUE(prop::loginDetails.is_null());
  EXPECT_FALSE(h->savedTable("login_details.json").has_value());
  EXPECT_EQ(h->app().scenes().fields()["loginSuccess"], false);

  EXPECT_EQ(fileBytes(*h, "FirstTimePlay.json"), firstTimePlay);
  EXPECT_EQ(fileBytes(*h, "save_data.json"), saveData);
}

TEST_F(LegalTest, OkAfterTheEraseLeavesThePageUsable) {
  ASSERT_TRUE(h->press("Erase_All"));
  ASSERT_TRUE(h->press("Erase"));
  ASSERT_EQ(shownParts(), messageShown);

  ASSERT_TRUE(h->press("OK"));
  EXPECT_EQ(shownParts(), textOnly);
  EXPECT_EQ(h->overlay(), "legal");
  ASSERT_TRUE(h->press("Erase_All"));
  EXPECT_EQ(shownParts(), questionOpen);
  ASSERT_TRUE(h->press("Cancel"));
  EXPECT_EQ(shownParts(), textOnly);
}

TEST_F(LegalTest, AfterAnEraseBackShowsSoundOnAndStartsNoMusic) {
  // Sound is off and saved as off before the erase, so the Sound_On button seen later can only
  // come from the reset.
  prop::game_data["soundOn"] = false;
  prop::save(Table::game_data);
  ASSERT_TRUE(h->press("Erase_All"));
  ASSERT_TRUE(h->press("Erase"));
  // Taken after the erase, so only what the way back to the settings adds to the audio log is
  // counted.
  const size_t logged = h->app().audio().log().size();

  h->key("back");
  h->wait(settleMs);
  EXPECT_EQ(h->overlay(), "settings");
  EXPECT_TRUE(h->find("Sound_On"));
  EXPECT_EQ(gametest::audioActionsSince(*h, logged), std::vector<std::string>{});
}

TEST_F(LegalTest, LeavingWithTheQuestionOpenLeavesNoPopUp) {
  ASSERT_TRUE(h->press("Erase_All"));
  ASSERT_TRUE(isPopUp);
  // Unlike the back key, which closes just the question, this button leaves the whole overlay
  // while the question is still open.
  ASSERT_TRUE(h->press("Sub_Exit"));
  h->wait(settleMs);
  EXPECT_EQ(h->overlay(), "settings");
  EXPECT_FALSE(isPopUp);
  EXPECT_FALSE(popUpVisibility1.isSet()) << "the overlay has gone: its hooks with it";
  EXPECT_FALSE(popUpVisibility2.isSet());

  openLegalFromSettings();  // a new visit starts on the text
  EXPECT_EQ(shownParts(), textOnly);
}

TEST_F(LegalTest, HooksGoWhenTheAppClosesWithTheOverlayOpen) {
  // Without this check the expectations after the reset would also pass if the hooks had never
  // been set.
  ASSERT_TRUE(popUpVisibility1.isSet());
  h.reset();
  EXPECT_FALSE(popUpVisibility1.isSet());
  EXPECT_FALSE(popUpVisibility2.isSet());
  popUpVisibility1(true);  // the dispatch may still call them: they do nothing
}

TEST_F(LegalTest, PolicyIsLaidOutLineByLineInsideTheSheet) {
  const std::vector<std::string> lines =
      legal::policyLines(gametest::readAsset(h->app().assetPath(legal::policyFile)));
  // Guards the loop below, which would check nothing if the policy were read as empty.
  ASSERT_GT(lines.size(), 20u);
  const std::vector<engine::DisplayObject*> texts = h->findAll("policyLine");
  ASSERT_EQ(texts.size(), lines.size());

  // The cast is unchecked, so the name policyScroll must stay on a ScrollView, as policyLine must
  // on Text objects.
  auto* scroll = static_cast<engine::ScrollView*>(h->findAll("policyScroll").at(0));
  const double sheetW = scroll->width();
  // y is the top expected of the next line and sum the heights alone. Heights of 20, 20 and 40
  // give tops of 10, 30 and 50, and a sum of 80.
  double y = 10, sum = 0, oneRow = 0;
  bool wrapped = false;
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const auto* t = static_cast<engine::Text*>(texts[i]);
    EXPECT_EQ(t->text(), lines[i]);
    EXPECT_EQ(t->font(), newFont);
    EXPECT_EQ(t->fontSize(), 16);
    EXPECT_EQ(t->wrapWidth(), sheetW - 20);  // 10 points clear of each side
    EXPECT_EQ(t->x, 10);
    EXPECT_DOUBLE_EQ(t->y, y);  // each starts below the last row of the one before
    // An empty line is one row high and so gives the measure for wrapping. Until the first one is
    // met oneRow is 0 and no line counts as wrapped.
    if (lines[i].empty()) oneRow = t->height();
    wrapped = wrapped || (oneRow > 0 && t->height() > oneRow);
    y += t->height();
    sum += t->height();
  }
  EXPECT_TRUE(wrapped) << "the policy has lines wider than the sheet";

  // The scroll height is the sum of the lines' heights plus 20: scrolled to its end, the
  // window's bottom edge stands there.
  scroll->scrollToPosition(0, -1e6);
  // At the end the content's y is negative, so subtracting it adds the part scrolled past: a
  // window 200 high with its content at -800 ends at 1000.
  EXPECT_DOUBLE_EQ(scroll->height() - scroll->contentPosition().y, sum + 20);
}

// The question and the message stay inside their panel on the narrowest screens the
// display table gives.
TEST(LegalPopUpTexts, StayInsideThePanel) {
  // A plain TEST rather than the fixture, because the device has to be set in the options before
  // the app starts, and each model needs an app of its own.
  for (const char* model : {"iPhone", "iPad"}) {
    SCOPED_TRACE(model);
    et::HarnessOptions o = gametest::options();
    o.device.model = model;
    o.device.pixelWidth = std::string(model) == "iPad" ? 2048 : 1136;
    o.device.pixelHeight = std::string(model) == "iPad" ? 1536 : 640;
    auto h = gametest::atHome(std::move(o));
    ASSERT_TRUE(h->press("Setting"));
    h->wait(settleMs);
    ASSERT_TRUE(h->press("Legal"));
    h->wait(settleMs);
    ASSERT_TRUE(h->press("Erase_All"));
    const engine::Box panel = h->find("popUpPanel")->contentBounds();
    for (const char* name : {"eraseQuestion", "eraseMessage"}) {
      SCOPED_TRACE(name);
      // The message is still hidden while the question is open, so it is looked up with findAll();
      // at(0) throws if the part was not built.
      engine::DisplayObject* text = h->findAll(name).at(0);
      const engine::Box box = text->contentBounds();
      EXPECT_GE(box.x, panel.x);
      EXPECT_LE(box.x + box.w, panel.x + panel.w);
    }
  }
}

// A break ends a line and does not start another, so a final break adds nothing, yet two breaks
// alone make two empty lines. A carriage return with its newline counts as one break, and empty
// text has no lines.
TEST(LegalPolicyLines, CutsAtEachBreak) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"Title", {"Title"}},
      {"Title\n", {"Title"}},
      {"Title\n\n1. HEADING\n", {"Title", "", "1. HEADING"}},
      {"a\r\nb\r\n\r\nc", {"a", "b", "", "c"}},
      {"\n\n", {"", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(legal::policyLines(c.text), c.lines) << c.text;
}

TEST_F(LegalTest, TheScreenshotsShowThePageAndThenTheQuestionInPlaceOfItsButton) {
  // Each picture is checked before the next press, while the harness still stands on the screen it
  // was taken from, since shows() is given both.
  const auto page = gametest::screenshot(*h, "legal.png");
  EXPECT_TRUE(gametest::shows(*h, *page, "Erase_All"));
  ASSERT_TRUE(h->press("Erase_All"));
  const auto question = gametest::screenshot(*h, "legal_question.png");
  for (const char* id : {"Erase", "Cancel"}) EXPECT_TRUE(gametest::shows(*h, *question, id));
  EXPECT_FALSE(gametest::shows(*h, *question, "Erase_All"));
}

}  // namespace
