// The silent backend: keeps the channels' timing on the virtual clock so that isPlaying()
// answers as a real device would, and logs every call.
#include <filesystem>
#include <limits>
#include <map>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"

namespace engine {
namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

class NullAudio : public Audio {
 public:
  NullAudio(const AppConfig& config, const Clock& clock) : Audio(config, clock, true) {}

  bool isPlaying(int channel) const override {
    for (const Voice& v : voices_)
      if ((channel == 0 || v.id == channel) && sounding(v)) return true;
    return false;
  }

 protected:
  int start(const std::string& path, bool music, int loops) override {
    if (!std::filesystem::is_regular_file(path)) {
      reportUnplayable(path, "no such file");
      return 0;
    }
    // A new track replaces the one on the music stream; ended voices are forgotten.
    std::erase_if(voices_, [&](const Voice& v) { return !sounding(v) || (music && v.music); });
    Voice v{nextId_++, music, kForever, kNotPaused};
    double passMs = lengthOf(path);
    if (loops >= 0 && passMs >= 0) v.endsAt = clock_.now() + passMs * (loops + 1);
    voices_.push_back(v);
    return v.id;
  }

  void halt(int channel) override {
    std::erase_if(voices_, [&](const Voice& v) { return channel == 0 || v.id == channel; });
  }

  void hold() override {
    for (Voice& v : voices_)
      if (v.pausedAt == kNotPaused && sounding(v)) v.pausedAt = clock_.now();
  }

  void release() override {
    for (Voice& v : voices_) {
      if (v.pausedAt == kNotPaused) continue;
      v.endsAt += clock_.now() - v.pausedAt;  // the time held does not count
      v.pausedAt = kNotPaused;
    }
  }

 private:
  static constexpr double kNotPaused = -1;
  struct Voice {
    int id;
    bool music;
    double endsAt;    // clock ms; kForever when endless or of unknown length
    double pausedAt;  // clock ms, or kNotPaused
  };

  bool sounding(const Voice& v) const {
    double at = v.pausedAt == kNotPaused ? clock_.now() : v.pausedAt;
    return at < v.endsAt;
  }

  double lengthOf(const std::string& path) {
    auto it = lengths_.find(path);
    if (it == lengths_.end()) it = lengths_.emplace(path, soundFileLengthMs(path)).first;
    return it->second;
  }

  std::vector<Voice> voices_;
  std::map<std::string, double> lengths_;  // by path; negative when unknown
  int nextId_ = 1;
};

}  // namespace

std::unique_ptr<Audio> makeNullAudio(const AppConfig& config, const Clock& clock) {
  return std::make_unique<NullAudio>(config, clock);
}

}  // namespace engine
