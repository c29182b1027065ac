#pragma once
// The names modules share: the scene names, and the shared fields that scenes leave for
// each other, each with its type.
//
// The fields live in the scene manager's JSON object (engine::SceneManager::fields()), so
// the dump shows them as they are; the game reads and writes them only through the typed
// fields below, so a name cannot be misspelt and a value cannot change its type.
#include <array>
#include <string>
#include <utility>

namespace sceneName {

// The rooms, the pages and the run.
inline constexpr const char* home = "home";
inline constexpr const char* bathroomScene = "bathroomScene";
inline constexpr const char* catPage = "catPage";
inline constexpr const char* levelSelection = "levelSelection";
inline constexpr const char* gamePlay = "gamePlay";
// The relays that rebuild them (kit/relayScenes.h).
inline constexpr const char* reloadHome = "reloadHome";
inline constexpr const char* reloadBathroom = "reloadBathroom";
inline constexpr const char* reloadScene = "reloadScene";
// The overlays.
inline constexpr const char* settings = "settings";
inline constexpr const char* info = "info";
inline constexpr const char* legal = "legal";
inline constexpr const char* connectionPage = "connectionPage";
inline constexpr const char* storePage = "storePage";
inline constexpr const char* adsPage = "adsPage";
inline constexpr const char* bathroomHelp = "bathroomHelp";
inline constexpr const char* gameover = "gameover";
// The e-mail account screens; no screen leads to them.
inline constexpr const char* connectionMenu = "connectionMenu";
inline constexpr const char* login = "login";
inline constexpr const char* createAccount = "createAccount";

}  // namespace sceneName

// One shared field: its name in the JSON and the value it reads as while it is unset.
template <class T>
class SharedField {
 public:
  SharedField(const char* name, T unset) : name_(name), unset_(std::move(unset)) {}
  const char* name() const { return name_; }

  bool isSet() const;
  // The value, or the unset value while the field is absent.
  T get() const;
  void set(const T& value) const;
  void erase() const;

 private:
  const char* name_;
  T unset_;
};

namespace shared {

// The scene the player last came to home from ("home", "levelSelection", ...).
inline const SharedField<std::string> tempSceneName{"tempSceneName", ""};
// The level chosen for the run, 1 to 11.
inline const SharedField<int> selectLevel{"selectLevel", 1};
// Signed in to the backend.
inline const SharedField<bool> loginSuccess{"loginSuccess", false};
// The cat chosen on the cat page.
inline const SharedField<std::string> selectCat{"selectCat", ""};
// The course length of the level being run, in content points (set by the level's build).
inline const SharedField<double> totalLevelDistance{"totalLevelDistance", 0};
// How many cats have each mood.
inline const SharedField<int> sadCount{"sadCount", 0};
inline const SharedField<int> sickCount{"sickCount", 0};
inline const SharedField<int> dirtyCount{"dirtyCount", 0};
inline const SharedField<int> hungryCount{"hungryCount", 0};
inline const std::array<const SharedField<int>*, 4> moodCounters = {&sadCount, &sickCount, &dirtyCount,
                                                                    &hungryCount};

}  // namespace shared
