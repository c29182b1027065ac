#include "menus/legal.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "state/globals.h"
#include "state/names.h"
#include "state/hooks.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/scene/SceneManager.h"
#include "engine/widget/Widgets.h"
#include "kit/createWidget.h"
#include "menus/overlayParts.h"

namespace legal {
namespace {

const std::string pageFolder = "Images/settings/legal_page/";

// Each of the two pop-up texts is two centred lines.
constexpr const char* questionText =
    "Erasing loses your credits and game progress.\n"
    "Erase all game data on this device?";
constexpr const char* messageText =
    "This device's game data have been erased.\n"
    "Nothing has been changed on the server.";

constexpr const char* unreadablePolicy = "The privacy policy could not be read.";

constexpr double lineFontSize = 16;
constexpr double popUpMargin = 8;
constexpr double popUpFontSize = 10;
// The running y of the policy lines starts at textTop; the scroll height is the sum of the
// lines' heights plus textBottomMargin.
constexpr double textTop = 10, textBottomMargin = 20;
// The lines' margin from each side of the sheet.
constexpr double textLeft = 10;

std::string readPolicy() {
  const std::string path = engine::app().assetPath(policyFile);
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  if (in) text << in.rdbuf();
  if (!in || text.str().empty()) {
    engine::log::warn("legal", "cannot read the privacy policy at " + path);
    return unreadablePolicy;
  }
  return text.str();
}

// A button of the page's folder, whose pressed picture is its twin ending in "_pressed".
engine::Button* pageButton(engine::Group& parent, double w, double h, const std::string& file,
                           const std::string& id, double x, double y) {
  const std::string stem = file.substr(0, file.rfind('.'));
  return createWidget::newBtn(parent, {.width = w, .height = h, .image = pageFolder + file,
                                       .pressedImage = pageFolder + stem + "_pressed.png", .id = id, .x = x, .y = y});
}

class LegalOverlay : public engine::Scene {
 public:
  LegalOverlay() : engine::Scene(engine::SceneLife::perVisit) {}

  void create(const engine::SceneParams&) override {
    buildBackground();
    buildPolicy();
    buildPopUp();
    overlayParts::exitButton(view(), "Sub_Exit", 25, 25);
    questionHook_ = popUpVisibility1.bind([this](bool show) { showQuestion(show); });
    messageHook_ = popUpVisibility2.bind([this](bool show) { showMessage(show); });
  }

  void hide(engine::ScenePhase phase) override {
    // However the overlay goes, its question goes with it: no pop-up is left marked open.
    if (phase == engine::ScenePhase::Will) isPopUp = false;
  }

 private:
  void buildBackground() {
    engine::Group& v = view();
    overlayParts::veil(v, 0.8, overlayParts::black);
    overlayParts::screenBackground(v);

    const double titleW = W_ * 0.4, titleH = titleW * 0.31, titleTop = 10;
    engine::newImage(v, pageFolder + "legal_title.png", W_ / 2, titleTop + titleH / 2, titleW, titleH);

    blueW_ = W_ * 0.9, blueH_ = H_ * 0.7;
    const double blueTop = titleTop + titleH - 5;
    engine::newImage(v, "Images/settings/gameplay_page/blue_bg.png", W_ / 2, blueTop + blueH_ / 2, blueW_,
                     blueH_);

    sheetW_ = blueW_ * 0.8, sheetH_ = H_ * 0.4;
    sheetLeft_ = W_ / 2 - sheetW_ / 2, sheetTop_ = blueTop + 10;
    engine::newImage(v, pageFolder + "blank_page.png", W_ / 2, sheetTop_ + sheetH_ / 2, sheetW_, sheetH_);
  }

  // Every line of the policy is a text of its own, one under the other; a line wider than
  // the sheet wraps and the next starts below its last row.
  void buildPolicy() {
    engine::ScrollViewOptions o;
    o.left = sheetLeft_;
    o.top = sheetTop_ + 5;
    o.width = sheetW_;
    o.height = sheetH_ - 5;
    o.scrollHeight = 8000;
    o.hideBackground = true;
    o.horizontalScrollDisabled = true;
    engine::ScrollView* scroll = engine::newScrollView(view(), o);
    scroll->id = "policyScroll";

    double y = textTop, total = 0;
    for (const std::string& line : policyLines(readPolicy())) {
      engine::Text* t = engine::newText(scroll->content(), line, textLeft, y, newFont, lineFontSize,
                                        sheetW_ - 2 * textLeft, engine::TextAlign::Left);
      t->anchorX = 0, t->anchorY = 0;
      t->color = {0, 0, 0, 1};
      t->name = "policyLine";
      y += t->height();
      total += t->height();
    }
    scroll->setScrollHeight(total + textBottomMargin);
  }

  void buildPopUp() {
    engine::Group& v = view();
    const double panelW = blueW_ * 0.7, panelH = blueH_ * 0.3;
    const double panelTop = sheetTop_ + sheetH_ + 5, panelBottom = panelTop + panelH;
    panel_ = engine::newImage(v, "Images/panel.png", W_ / 2, panelTop + panelH / 2, panelW, panelH);
    panel_->name = "popUpPanel";
    question_ = popUpText(questionText, panelTop + 5, panelW, "eraseQuestion");
    message_ = popUpText(messageText, panelTop + 5, panelW, "eraseMessage");

    const double rowY = panelBottom - 20;
    eraseAll_ = pageButton(v, 100, 38, "erase_account_button.png", "Erase_All", W_ / 2, rowY);
    erase_ = pageButton(v, 60, 33.6, "erase_button.png", "Erase", W_ / 2 - 40, rowY);
    cancel_ = pageButton(v, 60, 33.6, "cancel_button.png", "Cancel", W_ / 2 + 40, rowY);
    ok_ = okButton(rowY);
    showText();
  }

  // Wrapped inside the panel, a margin from each edge, so no line runs off it.
  engine::Text* popUpText(const char* text, double top, double panelW, const char* name) {
    engine::Text* t = engine::newText(view(), text, W_ / 2, top, newFontBold, popUpFontSize,
                                      panelW - 2 * popUpMargin, engine::TextAlign::Center);
    t->anchorY = 0;
    t->color = {1, 1, 1, 1};  // white on the dark message panel, like the game's other panels
    t->name = name;
    return t;
  }

  // The dispatch has no action for "OK", so this button is the overlay's own: it has the
  // factory's look and takes the page back to the text with "Erase_All".
  engine::Button* okButton(double y) {
    engine::ImageButtonOptions o;
    o.defaultFile = pageFolder + "ok.png";
    o.overFile = pageFolder + "ok_pressed.png";
    o.width = 60, o.height = 30;
    o.id = "OK";
    o.font = newFontSemiBold;
    o.fontSize = 20;
    o.onRelease = [this](const engine::ButtonEvent&) {
      showText();
      return true;
    };
    engine::Button* b = engine::newImageButton(view(), std::move(o));
    b->setPosition(W_ / 2, y);
    return b;
  }

  // Only the sheet and "Erase_All": the state a visit starts in and "OK" returns to.
  void showText() {
    showMessage(false);
    showQuestion(false);
  }

  // popUpVisibility1: the question, in the panel, in place of "Erase_All".
  void showQuestion(bool show) {
    eraseAll_->isVisible = !show;
    panel_->isVisible = show;
    question_->isVisible = show;
    erase_->isVisible = show;
    cancel_->isVisible = show;
  }

  // popUpVisibility2: the message in place of the question; the panel stays.
  void showMessage(bool show) {
    question_->isVisible = !show;
    erase_->isVisible = !show;
    cancel_->isVisible = !show;
    message_->isVisible = show;
    ok_->isVisible = show;
  }

  double blueW_ = 0, blueH_ = 0;
  double sheetW_ = 0, sheetH_ = 0, sheetLeft_ = 0, sheetTop_ = 0;
  engine::Image* panel_ = nullptr;
  engine::Text* question_ = nullptr;
  engine::Text* message_ = nullptr;
  engine::Button* eraseAll_ = nullptr;
  engine::Button* erase_ = nullptr;
  engine::Button* cancel_ = nullptr;
  engine::Button* ok_ = nullptr;
  // The overlay answers its hooks while it is built, however it goes (an app that closes
  // frees its scenes without destroying them).
  HookBinding questionHook_, messageHook_;
};

}  // namespace

std::vector<std::string> policyLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

void registerScene() {
  engine::app().scenes().registerScene(sceneName::legal, [] { return std::make_unique<LegalOverlay>(); });
}

}  // namespace legal
