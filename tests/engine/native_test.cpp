/*
 * Drives an App's native services from the outside: alerts, the opening of web addresses and the
 * rating notice. Each test gets a fresh App from the fixture. An alert is answered either by its
 * label or by queued touches, which app.step() delivers to the drawn button, and the callback gets
 * the button's place counted from 1. The address tests compare the result of openURL with the list
 * of opened addresses, and one runs a real script as launcher and waits for the file it writes.
 */
#include "engine/native/Native.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/widget/Widgets.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class NativeTest : public ::testing::Test {
 protected:
  // The app member is built before this body runs, so quiet is set for what the test itself does,
  // not for the construction of the fixture's first App.
  NativeTest() { log::setQuiet(true); }

  Native& native() { return app.native(); }
  // Press and release each get a step of their own, so the app handles them in separate frames. An
  // alert just shown needs a step before this, as the tests below do.
  void tapAt(Point p) {
    app.input().queueTouch(TouchPhase::Began, p.x, p.y);
    app.step();
    app.input().queueTouch(TouchPhase::Ended, p.x, p.y);
    app.step();
  }
  // Where the open alerts' button with that label is drawn, in content points.
  Point alertButtonAt(const std::string& label) {
    // The first match wins, so a label looked up here should stand on one open button only.
    for (Button* b : liveButtons())
      if (b->name == "alertButton" && b->label() == label) return b->localToContent({0, 0});
    // ADD_FAILURE marks the test as failed but does not leave it: the caller goes on with a
    // default point.
    ADD_FAILURE() << "no alert button " << label;
    return {};
  }
  // Holds a reference to the test's local vector, which dies before the fixture's app: no alert
  // may be answered once the test body has ended.
  std::function<void(int)> recordInto(std::vector<int>& pressed) {
    return [&pressed](int index) { pressed.push_back(index); };
  }

  App app{AppConfig{}};
};

TEST_F(NativeTest, AlertPressedByLabel) {
  std::vector<int> pressed;
  int id = native().showAlert("Warning", "Are you sure want to exit?", {"Yes", "No"}, recordInto(pressed));
  ASSERT_EQ(native().openAlerts().size(), 1u);
  const AlertInfo open = native().openAlerts()[0];
  EXPECT_EQ(open.id, id);
  EXPECT_EQ(open.title, "Warning");
  EXPECT_EQ(open.text, "Are you sure want to exit?");
  EXPECT_EQ(open.buttons, (std::vector<std::string>{"Yes", "No"}));

  // An unknown label returns false and leaves the alert open. "No" is the second button, so the
  // callback gets 2; the log keeps its entry after the alert has closed.
  EXPECT_FALSE(native().pressAlertButton("Maybe"));
  EXPECT_EQ(native().openAlerts().size(), 1u);
  EXPECT_TRUE(native().pressAlertButton("No"));
  EXPECT_EQ(pressed, (std::vector<int>{2}));
  EXPECT_TRUE(native().openAlerts().empty());
  EXPECT_FALSE(native().pressAlertButton("No"));
  EXPECT_EQ(native().alertLog().size(), 1u);
}

TEST_F(NativeTest, AlertPressedByTapAtItsButton) {
  std::vector<int> pressed;
  native().showAlert("Message", "Register Successfully", {"OK"}, recordInto(pressed));
  native().showAlert("Warning", "Three ways", {"A", "B", "C"}, recordInto(pressed));
  app.step();
  tapAt(alertButtonAt("C"));
  EXPECT_EQ(pressed, (std::vector<int>{3}));
  tapAt(alertButtonAt("OK"));
  EXPECT_EQ(pressed, (std::vector<int>{3, 1}));
  EXPECT_TRUE(native().openAlerts().empty());
}

// While open, the alert takes every touch and tap meant for the game below it.
TEST_F(NativeTest, OpenAlertSwallowsTouchesAndTaps) {
  int touches = 0, taps = 0;
  // Placed by its centre, it spans 0 to 568 by 0 to 320 and so lies under both taps.
  Rectangle* game = newRect(app.stage(), 284, 160, 568, 320);
  game->addTouchListener([&](const TouchEvent&) { return ++touches, true; });
  game->addTapListener([&](const TapEvent&) { return ++taps, true; });

  int id = native().showAlert("Message", "Please add username", {"OK"});
  app.step();
  tapAt({20, 20});  // off the panel
  tapAt({284, 160});
  EXPECT_EQ(touches, 0);
  EXPECT_EQ(taps, 0);

  // The same tap now arrives as two touches (began, ended) and one tap, which shows that the zeros
  // above were the alert's doing and not a misplaced rectangle.
  native().cancelAlert(id);
  tapAt({20, 20});
  EXPECT_EQ(touches, 2);
  EXPECT_EQ(taps, 1);
}

TEST_F(NativeTest, StackedAlertsAndCallbacksThatShowAnother) {
  std::vector<int> pressed;
  native().showAlert("First", "", {"OK"}, recordInto(pressed));
  // Opens an alert from within the callback of one being answered: "Second" must leave the list
  // and "Third" must stay in it.
  int second = native().showAlert("Second", "", {"Yes", "No"}, [&](int index) {
    pressed.push_back(index);
    native().showAlert("Third", "", {"OK"});
  });
  EXPECT_FALSE(native().pressAlertButton("OK"));  // only the top-most alert answers
  EXPECT_TRUE(native().pressAlertButton("Yes"));
  EXPECT_EQ(pressed, (std::vector<int>{1}));
  std::vector<std::string> titles;
  for (const AlertInfo& a : native().openAlerts()) titles.push_back(a.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"First", "Third"}));

  native().cancelAlert(second);  // closed already: nothing happens
  // Cancelling "Third" runs no callback, so the next "OK" answers "First" and adds the second 1.
  native().cancelAlert(native().openAlerts().back().id);
  EXPECT_TRUE(native().pressAlertButton("OK"));
  EXPECT_EQ(pressed, (std::vector<int>{1, 1}));
  EXPECT_EQ(native().alertLog().size(), 3u);
}

TEST_F(NativeTest, OnlyWellFormedWebAddressesOpen) {
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"https://www.example.com/catgame", true},
      {"HTTP://Example.com:8080/a/b?c=d&e=f#top", true},
      {"https://example.com/a;b$(c)&d'e*f+g,h=i!", true},  // legal in an address; one argument
      {"https://example.com/%41%2f", true},
      {"ftp://example.com/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"http://", false},
      {"https:///path-only", false},
      {"https://example.com/`touch pwned`", false},
      {"https://example.com/a b", false},
      {"https://example.com/\"quoted\"", false},
      {"https://example.com/a|b", false},
      {"https://example.com/a\nb", false},
      {"https://example.com/%zz", false},
      {"https://example.com/%4", false},
      {" https://example.com", false},
      {"--help", false},
      {"", false},
  };
  EXPECT_TRUE(native().launcher().empty());  // headless: recorded, never run
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Counted around the call, so a refused address must also leave no record.
    const size_t before = native().openedURLs().size();
    EXPECT_EQ(native().openURL(c.url), c.opens);
    EXPECT_EQ(native().openedURLs().size(), before + (c.opens ? 1 : 0));
  }
  // The length 23 takes in the zero byte and the "b" after it; without it the string would end at
  // "a" and be a well-formed address.
  EXPECT_EQ(native().openURL(std::string("https://example.com/a\0b", 23)), false);
}

TEST_F(NativeTest, OpenedAddressesAreRecordedRedacted) {
  ASSERT_TRUE(native().openURL("https://example.com/me?access_token=s3cr3tvalue&x=1"));
  EXPECT_EQ(native().openedURLs().back().find("s3cr3tvalue"), std::string::npos);
  EXPECT_NE(native().openedURLs().back().find("https://example.com/me?"), std::string::npos);
}

// With a launcher the address is its one and only argument, read by no shell.
TEST_F(NativeTest, LauncherGetsTheAddressAsOneArgument) {
  const fs::path dir = fs::temp_directory_path() / ("nativetest-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path script = dir / "launcher", out = dir / "args";
  // The script writes to a .tmp file and then renames it, so the wait below never finds a
  // half-written one. The temporary stream closes at the end of this statement, before the script
  // is run.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << ".tmp'\nmv '"
                        << out.string() << ".tmp' '" << out.string() << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  const std::string url = "https://example.com/?a=$(touch$IFS" + (dir / "pwned").string() + ")&b='c';d";

  native().setLauncher(script.string());
  ASSERT_TRUE(native().openURL(url));
  // Waits at most about 5 seconds (500 times 10 ms); if the file never comes, the count read below
  // stays empty and the check fails.
  for (int i = 0; i < 500 && !fs::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(out);
  std::string count, arg;
  std::getline(in, count);
  std::getline(in, arg);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, url);
  EXPECT_FALSE(fs::exists(dir / "pwned"));

  native().setLauncher((dir / "absent").string());
  EXPECT_FALSE(native().openURL("https://example.com/"));
  fs::remove_all(dir);
}

TEST_F(NativeTest, RatingPopupShowsANoticeThatFades) {
  native().showRatingPopup("com.example.catgame");
  EXPECT_EQ(native().ratingRequests(), (std::vector<std::string>{"com.example.catgame"}));
  auto notices = [&] {
    int n = 0;
    for (auto& c : app.systemLayer().children()) n += c->name == "ratingNotice";
    return n;
  };
  // The notice still stands after 1000 and is gone by 2500 in all.
  app.advance(1000);
  EXPECT_EQ(notices(), 1);
  app.advance(1500);
  EXPECT_EQ(notices(), 0);
}

}  // namespace
