#pragma once
// Native services: alerts, web addresses, the store's rating pop-up, quitting, the system
// font names.
//
// Alerts are drawn in-game, over everything (in the app's system layer), and never block:
// show() returns at once and the callback runs when a button is pressed. While an alert is
// open a blocker over the whole screen swallows touches and taps meant for what lies
// below; keys are left alone. Several alerts stack, the newest on top.
//
// Web addresses open in the desktop's browser through `xdg-open`, started directly with
// the address as its one argument (never through a shell), and only for well-formed
// http:// and https:// addresses. Headless runs only record them. Every address is logged
// and recorded redacted, so that a token in a query string never reaches a log or a dump.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Device.h"

namespace engine {

struct AppConfig;
class Group;
class Transitions;
class Group;

struct AlertInfo {
  int id = 0;
  std::string title, text;
  std::vector<std::string> buttons;
};

// The font names the font map knows for the system's fonts.
inline constexpr const char* kSystemFontBoldName = "native.systemFontBold";

class Native {
 public:
  // Alerts and notices are drawn in the system layer; requestQuit calls `quit`.
  Native(const AppConfig& config, ContentSize content, Group& systemLayer, Transitions& transitions,
         std::function<void()> quit);
  ~Native();
  Native(const Native&) = delete;
  Native& operator=(const Native&) = delete;

  // Shows an alert and returns its id (> 0). onComplete gets the 1-based index of the
  // pressed button; the alert has closed by then, so the callback may show another.
  int showAlert(const std::string& title, const std::string& text, std::vector<std::string> buttons,
                std::function<void(int index)> onComplete = {});
  // Closes an alert without calling its callback. Unknown or closed ids are ignored.
  void cancelAlert(int id);
  // The open alerts, oldest first (the last is on top).
  std::vector<AlertInfo> openAlerts() const;
  // Presses the button with that label on the top-most open alert. False when no alert is
  // open or it has no such button.
  bool pressAlertButton(const std::string& label);
  // Every alert shown, in order.
  const std::vector<AlertInfo>& alertLog() const { return alertLog_; }

  // True when the address was accepted (and, on a desktop, handed to the browser).
  bool openURL(const std::string& url);
  // The accepted addresses, redacted, in order.
  const std::vector<std::string>& openedURLs() const { return openedURLs_; }
  // The program that opens addresses; empty opens nothing. "xdg-open" with a window, empty
  // when headless.
  void setLauncher(std::string program) { launcher_ = std::move(program); }
  const std::string& launcher() const { return launcher_; }

  // The store's rating pop-up: logged, recorded, and a small notice that fades out.
  void showRatingPopup(const std::string& storeId);
  const std::vector<std::string>& ratingRequests() const { return ratingRequests_; }

  void requestQuit();
  std::string systemFontBold() const { return kSystemFontBoldName; }

 private:
  struct OpenAlert {
    AlertInfo info;
    Group* view;
    std::function<void(int)> onComplete;
  };
  Group* buildAlertView(const AlertInfo& info);
  void complete(int id, int index);
  void reapLaunched();

  ContentSize content_;
  Group& systemLayer_;
  Transitions& transitions_;
  std::function<void()> quit_;
  std::vector<OpenAlert> open_;
  std::vector<AlertInfo> alertLog_;
  int nextAlertId_ = 1;
  std::vector<std::string> openedURLs_;
  std::vector<std::string> ratingRequests_;
  std::string launcher_;
  std::vector<pid_t> launched_;  // children not yet reaped
};

// True for an address openURL accepts: an http:// or https:// scheme (any case), a host,
// and only the characters an address may hold (percent escapes well formed; no spaces,
// quotes, control characters or other bytes a shell or a browser could read otherwise).
bool isOpenableURL(const std::string& url);

}  // namespace engine
