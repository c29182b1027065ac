#pragma once
// Audio: music and sounds by file name.
//
// Music (".mp3", ".ogg") plays on the one music stream: starting a track replaces the one
// playing. Everything else (".wav", ".aiff", ...) is a sound on a mixer channel, and sounds
// mix freely. Both go through play(), which hands back a channel id for stop() and
// isPlaying(). Ids are never reused, so stopping a sound that has ended cannot stop
// another that took its channel.
//
// Nothing here is fatal: a file that is missing or does not decode, or a machine with no
// sound device, is reported on the console (once per file) and play() returns 0.
//
// Two backends: SDL_mixer, and a null backend for headless runs that plays nothing but
// keeps time as if it did (a WAV or AIFF file is as long as its header says; a file whose
// length it cannot read plays until stopped). The null backend logs every call; the SDL
// one logs when the setting "audio.log" is true or setLogging(true) was called. Log
// entries carry the clock time of the call.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Clock;
struct AppConfig;

struct AudioLogEntry {
  double time = 0;     // clock, ms
  std::string action;  // "play", "stop", "stopAll", "pause", "resume"
  std::string file;    // for "play"
  int channel = 0;     // the id play() returned (0: nothing played), or the one stopped
  int loops = 0;       // for "play"
};

// True for the files that play on the music stream.
bool isMusicFile(const std::string& file);

class Audio {
 public:
  virtual ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Plays a file (resolved with AppConfig::assetPath). loops: 0 plays once, n > 0 plays n more
  // times, -1 (or any negative) without end. Returns a channel id > 0, or 0 when nothing
  // could play.
  int play(const std::string& file, int loops = 0);
  // Stops one channel; 0 (or less) stops everything, so keep the 0 of a failed play() away
  // from it.
  void stop(int channel);
  // Pauses everything that plays; sounds started while paused play normally. resume()
  // goes on with what pause() held.
  void pause();
  void resume();
  // True from play() until the channel ends or is stopped; a paused channel still counts.
  // Channel 0 asks whether anything plays at all.
  virtual bool isPlaying(int channel) const = 0;

  const std::vector<AudioLogEntry>& log() const { return log_; }
  void setLogging(bool on) { logging_ = on; }
  bool logging() const { return logging_; }

 protected:
  Audio(const AppConfig& config, const Clock& clock, bool logging)
      : config_(config), clock_(clock), logging_(logging) {}
  // The backend's half of each call; play's gets the resolved path and loops >= -1.
  virtual int start(const std::string& path, bool music, int loops) = 0;
  virtual void halt(int channel) = 0;  // 0: all
  virtual void hold() = 0;
  virtual void release() = 0;
  // Reports a file that cannot play, once per file.
  void reportUnplayable(const std::string& file, const std::string& why);

  const AppConfig& config_;
  const Clock& clock_;

 private:
  void record(const char* action, const std::string& file, int channel, int loops);
  bool logging_;
  std::vector<AudioLogEntry> log_;
  std::vector<std::string> reported_;
};

// The backend for this app: null when headless, SDL_mixer otherwise, falling back to null
// when no sound device opens.
std::unique_ptr<Audio> makeAudio(const AppConfig& config, const Clock& clock);
std::unique_ptr<Audio> makeNullAudio(const AppConfig& config, const Clock& clock);
// nullptr when the sound device cannot be opened (reported on the console).
std::unique_ptr<Audio> makeSdlAudio(const AppConfig& config, const Clock& clock);

// The playing time of one pass of a WAV or AIFF file, from its header; a negative value
// when the file is of another kind, missing or malformed.
double soundFileLengthMs(const std::string& path);

}  // namespace engine
