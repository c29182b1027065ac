// The SDL_mixer backend. Decoded sounds and opened tracks are kept for the app's life: the
// game plays a handful of files over and over.
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kMixerChannels = 32;

struct FreeChunk {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct FreeMusic {
  void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};

class SdlAudio : public Audio {
 public:
  SdlAudio(const AppConfig& config, const Clock& clock)
      : Audio(config, clock, config.settings.flag("audio.log")), owner_(kMixerChannels, 0) {}

  ~SdlAudio() override {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    chunks_.clear();  // freed while the device is still open
    tracks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool isPlaying(int channel) const override {
    if (channel == 0) return Mix_Playing(-1) > 0 || Mix_PlayingMusic();
    if (channel == musicId_) return Mix_PlayingMusic();
    auto it = channelOf_.find(channel);
    return it != channelOf_.end() && owner_[it->second] == channel && Mix_Playing(it->second);
  }

 protected:
  int start(const std::string& path, bool music, int loops) override {
    return music ? startMusic(path, loops) : startSound(path, loops);
  }

  void halt(int channel) override {
    if (channel == 0) {
      Mix_HaltChannel(-1);
      Mix_HaltMusic();
      musicId_ = 0;
      channelOf_.clear();
      return;
    }
    if (channel == musicId_) {
      Mix_HaltMusic();
      musicId_ = 0;
      return;
    }
    auto it = channelOf_.find(channel);
    if (it == channelOf_.end()) return;
    if (owner_[it->second] == channel) Mix_HaltChannel(it->second);
    channelOf_.erase(it);
  }

  void hold() override {
    Mix_Pause(-1);
    Mix_PauseMusic();
  }

  void release() override {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }

 private:
  int startSound(const std::string& path, int loops) {
    Mix_Chunk* chunk = cached(chunks_, path, [](const char* p) { return Mix_LoadWAV(p); });
    if (!chunk) return 0;
    int mixer = Mix_PlayChannel(-1, chunk, loops);
    if (mixer < 0 || mixer >= kMixerChannels) {
      log::warn("audio", "no free channel for " + path);
      return 0;
    }
    channelOf_.erase(owner_[mixer]);  // whatever played there before has ended
    owner_[mixer] = nextId_;
    channelOf_[nextId_] = mixer;
    return nextId_++;
  }

  int startMusic(const std::string& path, int loops) {
    Mix_Music* track = cached(tracks_, path, [](const char* p) { return Mix_LoadMUS(p); });
    if (!track) return 0;
    // The mixer counts passes for music ("play n times", 0 and 1 both once) but extra loops
    // for sounds; ours are extra loops for both.
    if (Mix_PlayMusic(track, loops < 0 ? -1 : loops + 1) != 0) {
      reportUnplayable(path, Mix_GetError());
      return 0;
    }
    musicId_ = nextId_;
    return nextId_++;
  }

  // The cached decode of a file; a file that failed once is not tried again.
  template <class Ptr, class Load>
  typename Ptr::pointer cached(std::map<std::string, Ptr>& cache, const std::string& path, Load load) {
    auto it = cache.find(path);
    if (it == cache.end()) {
      it = cache.emplace(path, load(path.c_str())).first;
      if (!it->second) reportUnplayable(path, Mix_GetError());
    }
    return it->second.get();
  }
  std::map<std::string, std::unique_ptr<Mix_Chunk, FreeChunk>> chunks_;
  std::map<std::string, std::unique_ptr<Mix_Music, FreeMusic>> tracks_;
  std::vector<int> owner_;                  // per mixer channel, the id last started there
  std::unordered_map<int, int> channelOf_;  // id -> mixer channel, while it may still play
  int musicId_ = 0;
  int nextId_ = 1;
};

}  // namespace

std::unique_ptr<Audio> makeSdlAudio(const AppConfig& config, const Clock& clock) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::warn("audio", std::string("cannot start SDL audio: ") + SDL_GetError());
    return nullptr;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);  // a decoder that is missing shows when its file fails
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log::warn("audio", std::string("cannot open the sound device: ") + Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kMixerChannels);
  return std::make_unique<SdlAudio>(config, clock);
}

}  // namespace engine
