/*
 * Shows an overlay with one of two looks, signed out with a connect button or signed in with a
 * log-out button and the friend code, and lets other code steer it. The scene binds three
 * file-wide hooks to itself in `create`, and the free functions at the end call those hooks, so
 * their callers need no pointer to the page. `create` must make the widgets before it binds the
 * hooks, because `showLook` and `enable` use them without a null check.
 */
#include "account/connectionPage.h"

#include <memory>

#include "engine/app/App.h"
#include "engine/display/Shapes.h"
#include "engine/native/Native.h"
#include "engine/scene/SceneManager.h"
#include "engine/widget/Widgets.h"
#include "kit/createWidget.h"
#include "kit/warning_panel.h"
#include "state/globals.h"
#include "state/hooks.h"
#include "state/names.h"
#include "state/prop.h"

namespace connectionPage {
namespace {

// What the shown overlay answers; nothing while none is shown.
Hook<bool> lookHook, enableHook;
Hook<const std::string&, const std::string&> panelHook;

const std::string gameplay = "Images/settings/gameplay_page/";
const std::string profile = "Images/settings/profile_page/";
constexpr double fontSize = 12;
constexpr double buttonSize = 60;

// The saved friend code as digits, or "" while there is none.
std::string friendCode() {
  // Only a JSON integer counts: 12345 gives "12345", while the same digits saved as text give "".
  auto it = prop::personalDetailTbl.find("code");
  if (it == prop::personalDetailTbl.end() || !it->is_number_integer()) return "";
  return std::to_string(it->get<std::int64_t>());
}

class ConnectionPage : public engine::Scene {
 public:
  ConnectionPage() : engine::Scene(engine::SceneLife::perVisit) {}

  void create(const engine::SceneParams&) override {
    engine::Group& v = view();
    engine::Rectangle* veil = engine::newRect(v, W_ / 2, H_ / 2, W_, H_);
    veil->fill = {0, 0, 0, 1};
    veil->alpha = 0.8;
    engine::newImage(v, gameplay + "gameplay_bg.png", W_ / 2, H_ / 2, W_, H_);

    const double titleW = W_ * 0.4, titleH = titleW * 0.31, titleTop = 10;
    engine::newImage(v, profile + "connection_title.png", W_ / 2, titleTop + titleH / 2, titleW, titleH);
    // The panel overlaps the title by 5: with W_ at 480 the title is 192 x 59.52 and ends at
    // 69.52, and the panel starts at 64.52.
    const double panelW = W_ * 0.9, panelH = H_ * 0.7, panelTop = titleTop + titleH - 5;
    engine::newImage(v, gameplay + "blue_bg.png", W_ / 2, panelTop + panelH / 2, panelW, panelH);

    top_ = text(signedOutTop, panelTop + 15, "topText");
    // `text` leaves the anchor at the centre, so y plus half the height is the text's bottom edge.
    // The button's top edge stands 50 below that, measured with the signed-out text, so the top
    // text has to exist first.
    const double buttonY = top_->y + top_->height() / 2 + 50 + buttonSize / 2;
    login_ = createWidget::newBtn(v, {.width = buttonSize, .height = buttonSize,
                                      .image = "Images/connection_module/fb_button.png",
                                      .pressedImage = "Images/connection_module/fb_button_pressed.png",
                                      .id = "FB_Login", .x = W_ / 2, .y = buttonY});
    // Shares the connect button's position; `showLook` keeps just one of the two visible.
    logout_ = createWidget::newBtn(v, {.width = buttonSize, .height = buttonSize,
                                       .image = profile + "logout_button.png",
                                       .pressedImage = profile + "logout_button_pressed.png", .id = "LogOut",
                                       .x = W_ / 2, .y = buttonY});
    bottom_ = text(signedOutBottom, buttonY + buttonSize / 2 + 20, "bottomText");
    // Signed in, the player's friend code stands between the top text and the button.
    const double codeY = (top_->y + top_->height() / 2 + buttonY - buttonSize / 2) / 2;
    // Starts empty and is filled by `showLook`. The 50 gap above the button puts its centre 25
    // below the signed-out top text.
    code_ = engine::newText(v, "", W_ / 2, codeY, engine::app().native().systemFontBold(), fontSize, 0,
                            engine::TextAlign::Center);
    code_->name = "friendCode";
    exit_ = createWidget::newBtn(v, {.width = 50, .height = 50, .image = "Images/settings/exit_button.png",
                                     .pressedImage = "Images/settings/exit_button_pressed.png", .id = "Sub_Exit",
                                     .x = 25, .y = 25});
    panels_ = engine::newGroup(v);

    // Sets the first look directly from the saved state; later changes arrive through the hooks
    // bound next.
    showLook(!shared::loginSuccess.get());
    look_ = lookHook.bind([this](bool signedOut) { showLook(signedOut); });
    enable_ = enableHook.bind([this](bool on) { enable(on); });
    panel_ = panelHook.bind([this](const std::string& t, const std::string& next) {
      warning_panel::createPanel(*panels_, t, next);
    });
  }

  // Reads the friend code afresh on each call, so giving the signed-in look again picks up a code
  // saved since. With no code the line is hidden as well as emptied, so the bare label never
  // shows.
  void showLook(bool signedOut) {
    login_->isVisible = signedOut;
    logout_->isVisible = !signedOut;
    top_->setText(signedOut ? signedOutTop : signedInTop);
    bottom_->setText(signedOut ? signedOutBottom : signedInBottom);
    const std::string code = friendCode();
    code_->setText(code.empty() ? "" : friendCodeLabel + code);
    code_->isVisible = !signedOut && !code.empty();
  }

  // Covers the hidden button too, so a later change of look cannot bring up one in the wrong
  // state.
  void enable(bool on) {
    for (engine::Button* b : {exit_, login_, logout_}) b->setEnabled(on);
  }

 private:
  engine::Text* text(const char* t, double top, const char* name) {
    engine::Text* out = engine::newText(view(), t, W_ / 2, top, engine::app().native().systemFontBold(), fontSize,
                                        0, engine::TextAlign::Center);
    // Placed by its top with the signed-out text, then held by its centre, so that the other
    // look's text stays centred where this one was.
    out->anchorY = 0;
    out->name = name;
    out->y = top + out->height() / 2;
    out->anchorY = 0.5;
    return out;
  }

  engine::Text* top_ = nullptr;
  engine::Text* bottom_ = nullptr;
  engine::Text* code_ = nullptr;
  engine::Button* login_ = nullptr;
  engine::Button* logout_ = nullptr;
  engine::Button* exit_ = nullptr;
  engine::Group* panels_ = nullptr;
  // The bound functions capture `this`, so a binding must not outlive the page. Declared last,
  // these members are the first to be destroyed.
  HookBinding look_, enable_, panel_;
};

}  // namespace

void registerScene() {
  engine::app().scenes().registerScene(sceneName::connectionPage, [] { return std::make_unique<ConnectionPage>(); });
}

void changeBtnVisibility(bool signedOut) { lookHook(signedOut); }

// Enabling forces the signed-in look without consulting `loginSuccess`, and disabling leaves the
// look as it is. A caller unsure of the outcome needs `restoreButtons`, which follows the flag.
void enableDisableBtn_connectionPage(bool enable) {
  enableHook(enable);
  if (enable) lookHook(false);
}

void displayWarningPanelIn_connectionPage(const std::string& text, const std::string& next) { panelHook(text, next); }

void restoreButtons() {
  enableHook(true);
  lookHook(!shared::loginSuccess.get());
}

}  // namespace connectionPage
