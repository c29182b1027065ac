/*
 * Draws alerts and a rating notice in the system layer, and passes checked web addresses to an
 * external launcher program. showAlert builds a view and adds an entry to open_; a press, real or
 * through pressAlertButton, ends in complete, which finds the entry by id, removes both and then
 * runs the callback. openURL checks the address, spawns the launcher without waiting for it and
 * keeps the process id, which reapLaunched clears up at the next accepted address or at
 * destruction.
 */
#include "engine/native/Native.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "engine/core/AppConfig.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/time/Transitions.h"
#include "engine/widget/Widgets.h"

// POSIX leaves this declaration to the program; openURL passes it on so that the launcher inherits
// the environment.
extern char** environ;

namespace engine {
namespace {

// Alert layout, in content points.
constexpr double kPanelMaxWidth = 300;
constexpr double kPadding = 16;
constexpr double kGap = 8;
constexpr double kButtonHeight = 36;
constexpr double kTitleSize = 18;
constexpr double kTextSize = 14;
constexpr double kButtonTextSize = 16;
const Color kDim{0, 0, 0, 0.4f};
const Color kPanel{0.96f, 0.96f, 0.96f, 1};
const Color kInk{0.1f, 0.1f, 0.1f, 1};
const Color kButton{0.2f, 0.45f, 0.85f, 1};
const Color kButtonPressed{0.12f, 0.3f, 0.62f, 1};

// The rating notice: shown for a while, then faded out.
constexpr double kNoticeShowMs = 1500;
constexpr double kNoticeFadeMs = 500;

// Only `s` is lowered, so `prefix` must be given in lower case. The cast matters because
// std::tolower is undefined for negative char values.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

bool isHex(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "%" is deliberately not among the marks: isOpenableURL accepts it only as the start of a full
// escape.
bool isUrlChar(unsigned char c) {
  static constexpr std::string_view marks = "-._~:/?#[]@!$&'()*+,;=";
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         marks.find(char(c)) != marks.npos;
}

RectButtonOptions alertButton(const std::string& label, double width, std::function<void()> onPress) {
  RectButtonOptions o;
  o.width = width;
  o.height = kButtonHeight;
  o.cornerRadius = 6;
  o.fill = kButton;
  o.fillOver = kButtonPressed;
  o.label = label;
  o.font = kSystemFontBoldName;
  o.fontSize = kButtonTextSize;
  o.onRelease = [press = std::move(onPress)](const ButtonEvent&) {
    press();
    return true;
  };
  return o;
}

}  // namespace

bool isOpenableURL(const std::string& url) {
  constexpr size_t kMaxLength = 8192;
  size_t host = startsWithNoCase(url, "https://") ? 8 : startsWithNoCase(url, "http://") ? 7 : 0;
  if (host == 0 || url.size() > kMaxLength || host >= url.size()) return false;
  if (std::string_view("/?#").find(url[host]) != std::string_view::npos) return false;
  for (size_t i = 0; i < url.size(); ++i) {
    auto c = static_cast<unsigned char>(url[i]);
    if (c == '%') {
      // Both hex digits must exist: an address ending in "%4" fails here before anything past its
      // end is read. After a good escape, i += 2 and the loop's own step move past all three
      // characters.
      if (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])) return false;
      i += 2;
    } else if (!isUrlChar(c)) {
      return false;
    }
  }
  return true;
}

// The layer and the transitions are kept as references, so both must outlive this object.
Native::Native(const AppConfig& config, ContentSize content, Group& systemLayer, Transitions& transitions,
               std::function<void()> quit)
    : content_(content),
      systemLayer_(systemLayer),
      transitions_(transitions),
      quit_(std::move(quit)),
      launcher_(config.headless ? "" : "xdg-open") {}

Native::~Native() { reapLaunched(); }

// ---------------------------------------------------------------- alerts

int Native::showAlert(const std::string& title, const std::string& text, std::vector<std::string> buttons,
                      std::function<void(int index)> onComplete) {
  AlertInfo info{nextAlertId_++, title, text, std::move(buttons)};
  log::info("native", "alert \"" + log::redact(title) + "\"");
  alertLog_.push_back(info);
  Group* view = buildAlertView(info);
  open_.push_back({std::move(info), view, std::move(onComplete)});
  return open_.back().info.id;
}

// Builds top down with a running `y`, because the panel's height is known only once the texts have
// been measured. On a screen 320 wide the panel is min(300, 320 - 32) = 288 and its inner width
// 256.
Group* Native::buildAlertView(const AlertInfo& info) {
  const ContentSize screen = content_;
  Group* view = newGroup(systemLayer_);
  view->name = "alert";

  // The blocker covers the screen and takes every touch and tap below the panel.
  Rectangle* blocker = newRect(*view, screen.width / 2, screen.height / 2, screen.width, screen.height);
  blocker->name = "alertBlocker";
  blocker->fill = kDim;
  blocker->isHitTestable = true;
  blocker->addTouchListener([](const TouchEvent&) { return true; });
  blocker->addTapListener([](const TapEvent&) { return true; });

  const double panelW = std::min(kPanelMaxWidth, screen.width - 2 * kPadding);
  const double innerW = panelW - 2 * kPadding;
  Group* panel = newGroup(*view);
  panel->setPosition(screen.width / 2, screen.height / 2);
  // Made first so that it lies behind the texts and buttons; the height of 0 is replaced at the
  // end.
  Rectangle* back = panel->make<Rectangle>(panelW, 0, 10);
  back->name = "alertPanel";
  back->fill = kPanel;

  // Laid out from the top (y = 0), then the whole panel is centred on the screen.
  double y = kPadding;
  auto addText = [&](const std::string& s, const char* font, double size, const char* name) {
    // An empty title or text takes no space, not even its gap.
    if (s.empty()) return;
    Text* t = newText(*panel, s, 0, y, font, size, innerW, TextAlign::Center);
    t->anchorY = 0;
    t->color = kInk;
    t->name = name;
    y += t->height() + kGap;
  };
  addText(info.title, kSystemFontBoldName, kTitleSize, "alertTitle");
  addText(info.text, kSystemFont, kTextSize, "alertText");
  y += kGap;

  // One or two buttons share a row; more stack, one a row.
  const int count = int(info.buttons.size());
  const bool inRow = count <= 2;
  // The count check avoids a division by zero. With an inner width of 256, two buttons are (256 -
  // 8) / 2 = 124 wide, centred at -66 and 66.
  const double buttonW = inRow && count > 0 ? (innerW - kGap * (count - 1)) / count : innerW;
  for (int i = 0; i < count; ++i) {
    // The closure holds the id, not a pointer into open_, whose entries move as alerts open and
    // close.
    Button* b = newRectButton(
        *panel,
        alertButton(info.buttons[i], buttonW, [this, id = info.id, index = i + 1] { complete(id, index); }));
    b->name = "alertButton";
    const double rowY = inRow ? y : y + i * (kButtonHeight + kGap);
    b->setPosition(inRow ? -innerW / 2 + buttonW / 2 + i * (buttonW + kGap) : 0, rowY + kButtonHeight / 2);
  }
  // Stacked buttons have gaps only between them: three take 3 * 44 - 8 = 124.
  if (count > 0) y += inRow ? kButtonHeight : count * (kButtonHeight + kGap) - kGap;
  const double panelH = y + kPadding;

  back->setSize(panelW, panelH);
  back->y = panelH / 2;
  // Moves everything, the background included, up by half the height, so the group's origin
  // becomes the panel's centre.
  for (auto& child : panel->children()) child->y -= panelH / 2;
  return view;
}

void Native::complete(int id, int index) {
  auto it = std::find_if(open_.begin(), open_.end(), [&](const OpenAlert& a) { return a.info.id == id; });
  if (it == open_.end()) return;  // already closed (two presses in one frame)
  // The callback is moved out before its entry is erased and runs last, since it may call
  // showAlert and change open_, which would invalidate `it`.
  auto done = std::move(it->onComplete);
  it->view->removeSelf();
  open_.erase(it);
  if (done) done(index);
}

void Native::cancelAlert(int id) {
  auto it = std::find_if(open_.begin(), open_.end(), [&](const OpenAlert& a) { return a.info.id == id; });
  if (it == open_.end()) return;
  it->view->removeSelf();
  open_.erase(it);
}

std::vector<AlertInfo> Native::openAlerts() const {
  std::vector<AlertInfo> out;
  for (const OpenAlert& a : open_) out.push_back(a.info);
  return out;
}

// Goes through complete like a real press, so the callback runs before this returns. If two
// buttons share a label, the first one counts.
bool Native::pressAlertButton(const std::string& label) {
  if (open_.empty()) return false;
  const AlertInfo& top = open_.back().info;
  auto it = std::find(top.buttons.begin(), top.buttons.end(), label);
  if (it == top.buttons.end()) return false;
  complete(top.id, int(it - top.buttons.begin()) + 1);
  return true;
}

// ---------------------------------------------------------------- addresses

bool Native::openURL(const std::string& url) {
  const std::string shown = log::redact(url);
  if (!isOpenableURL(url)) {
    log::warn("native", "refused to open the address " + log::printable(shown));
    return false;
  }
  log::info("native", "open " + shown);
  // Clearing up before each launch keeps finished children from piling up as zombies.
  reapLaunched();
  if (!launcher_.empty()) {
    // The address is one argument of the program; no shell ever reads it.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // argv needs writable strings, hence the copies.
    std::string program = launcher_, address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns the error number itself instead of setting errno.
    int err = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err == ENOENT) {
      log::warn("native", "cannot open the address: no " + launcher_ +
                              " on this system (it comes with the package xdg-utils)");
      return false;
    }
    if (err != 0) {
      log::warn("native", "cannot start " + launcher_ + ": " + std::strerror(err));
      return false;
    }
    launched_.push_back(pid);
  }
  // Reached with an empty launcher too, so such runs still record the address; a failed launch is
  // not recorded.
  openedURLs_.push_back(shown);
  return true;
}

void Native::reapLaunched() {
  // With WNOHANG, waitpid gives 0 for a child still running, which stays listed. A reaped child
  // gives its id and an error gives -1; both are dropped. Nothing here blocks, not even in the
  // destructor.
  std::erase_if(launched_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// ---------------------------------------------------------------- the rest

void Native::showRatingPopup(const std::string& storeId) {
  log::info("native", "rating pop-up for " + log::redact(storeId));
  ratingRequests_.push_back(storeId);
  const ContentSize screen = content_;
  Group* notice = newGroup(systemLayer_);
  notice->name = "ratingNotice";
  notice->setPosition(screen.width / 2, screen.height - 40);
  Text* text = newText(*notice, "Rate this game in the store", 0, 0, kSystemFontBoldName, kTextSize);
  Rectangle* back = newRoundedRect(*notice, 0, 0, text->width() + 2 * kPadding, text->height() + kPadding, 8);
  back->fill = {0, 0, 0, 0.75f};
  // The background is sized from the text and so made after it, which would leave it covering the
  // text.
  text->toFront();

  TweenProps fade;
  fade.alpha = 0;
  fade.delay = kNoticeShowMs;
  fade.time = kNoticeFadeMs;
  // The notice removes itself once faded, 1500 + 500 = 2000 ms after it appears.
  fade.onComplete = [](DisplayObject* o) { o->removeSelf(); };
  transitions_.to(notice, std::move(fade));
}

// `quit` must hold a callable: calling an empty std::function throws.
void Native::requestQuit() { quit_(); }

}  // namespace engine
