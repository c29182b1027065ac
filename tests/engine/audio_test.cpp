/*
 * Checks how sound lengths are read from file headers, then how two backends play, stop, pause and
 * log behind the same Audio interface. The base fixture writes small sound files to a fresh
 * temporary folder and gives it to an App as its asset folder, so the App's own backend can be
 * timed by stepping frames. The derived fixture adds an SDL backend built on the same config and
 * clock. Channel ids returned by play() link the calls: 0 means that nothing was started, and
 * passing 0 to stop() or isPlaying() means all channels.
 */
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/app/App.h"
#include "engine/core/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Writes the low byte first whatever the host's byte order, as WAV needs: 0x1234 becomes 34 12.
void put16le(std::ofstream& o, std::uint16_t v) { o.put(char(v & 0xFF)).put(char(v >> 8)); }
void put32le(std::ofstream& o, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) o.put(char(v >> (8 * i)));
}
// AIFF stores its numbers with the high byte first, so the shifts run from 24 down to 0.
void put32be(std::ofstream& o, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) o.put(char(v >> (8 * i)));
}

// A silent 8 kHz, 8-bit mono WAV of the given length, with a LIST chunk before "data" as
// editors write them.
void writeWav(const fs::path& path, double ms) {
  // One byte per sample makes the byte count follow directly from the time: 250 ms gives 8000 *
  // 250 / 1000 = 2000 bytes.
  const std::uint32_t rate = 8000, bytes = std::uint32_t(rate * ms / 1000);
  std::ofstream o(path, std::ios::binary);
  o << "RIFF";
  // Counts all that follows this field: "WAVE", the fmt chunk, the LIST chunk and the data chunk.
  // For 2000 data bytes that is 4 + 24 + 12 + 2008 = 2048.
  put32le(o, 4 + (8 + 16) + (8 + 4) + (8 + bytes));
  o << "WAVEfmt ";
  put32le(o, 16);
  // In order: PCM, one channel, sample rate, bytes per second, bytes per sample frame, bits per
  // sample. The two rates are equal because a frame is one byte.
  put16le(o, 1), put16le(o, 1), put32le(o, rate), put32le(o, rate), put16le(o, 1), put16le(o, 8);
  o << "LIST";
  put32le(o, 4);
  o << "INFO";
  o << "data";
  put32le(o, bytes);
  // 8-bit WAV samples are unsigned, so silence is the midpoint 128 and not 0.
  for (std::uint32_t i = 0; i < bytes; ++i) o.put(char(128));
}

// An AIFF header: 44.1 kHz (as an 80-bit extended float), `frames` sample frames.
void writeAiff(const fs::path& path, std::uint32_t frames) {
  std::ofstream o(path, std::ios::binary);
  o << "FORM";
  // The form type, one chunk header and 18 bytes of COMM. No sound data follows, so a length can
  // come only from the header.
  put32be(o, 4 + 8 + 18);
  o << "AIFFCOMM";
  put32be(o, 18);
  o.put(0).put(1);  // channels
  put32be(o, frames);
  o.put(0).put(16);  // bits
  // The exponent 0x400E less the bias 16383 is 15, which places the leading mantissa bits 0xAC44
  // as the whole number 44100.
  const unsigned char rate44100[10] = {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
  o.write(reinterpret_cast<const char*>(rate44100), 10);
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setQuiet(true);
    std::string pattern = (fs::temp_directory_path() / "audiotest-XXXXXX").string();
    // mkdtemp replaces the X characters in the string's own buffer, so the folder name can be
    // taken only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    fs::create_directories(dir / "sounds");
    writeWav(dir / "sounds/pet.wav", 250);
    writeWav(dir / "sounds/eat.wav", 400);
    std::ofstream(dir / "sounds/song1.mp3") << "not decoded by the null backend";
    std::ofstream(dir / "sounds/song2.mp3") << "nor this";
    AppConfig config;
    config.assetDir = dir.string();
    app = std::make_unique<App>(std::move(config));
  }
  void TearDown() override {
    // The app goes first, so its audio no longer exists when the folder it plays from is deleted.
    app.reset();
    fs::remove_all(dir);
  }
  Audio& audio() { return app->audio(); }
  // Steps frames until the clock is at or past `ms`.
  void runTo(double ms) {
    while (app->now() < ms) app->step();
  }

  fs::path dir;
  std::unique_ptr<App> app;
};

// 22050 frames at 44100 per second make 500 ms. A negative result stands for an unknown length, as
// for a WAV without chunks, an MP3 or an absent file.
TEST_F(AudioTest, SoundFileLengthFromHeaders) {
  writeAiff(dir / "jump.aiff", 22050);
  std::ofstream(dir / "junk.wav") << "RIFF....WAVE";
  EXPECT_DOUBLE_EQ(soundFileLengthMs((dir / "sounds/pet.wav").string()), 250);
  EXPECT_DOUBLE_EQ(soundFileLengthMs((dir / "jump.aiff").string()), 500);
  EXPECT_LT(soundFileLengthMs((dir / "junk.wav").string()), 0);
  EXPECT_LT(soundFileLengthMs((dir / "sounds/song1.mp3").string()), 0);
  EXPECT_LT(soundFileLengthMs((dir / "absent.wav").string()), 0);
}

// Once, n more times and endless: the log entry, and how long the channel plays.
TEST_F(AudioTest, NullBackendPlaysForItsLoops) {
  struct Case {
    int loops;
    double playsMs;  // infinity: until stopped
  };
  const double forever = std::numeric_limits<double>::infinity();
  // The loop count is the number of extra plays, so 4 lasts 5 * 250 = 1250 ms. Any negative count
  // is endless and is logged as -1.
  for (Case c : {Case{0, 250}, Case{4, 1250}, Case{-1, forever}, Case{-7, forever}}) {
    SCOPED_TRACE(c.loops);
    app->step();
    const double t0 = app->now();
    int ch = audio().play("sounds/pet.wav", c.loops);
    ASSERT_GT(ch, 0);
    const AudioLogEntry& e = audio().log().back();
    EXPECT_EQ(e.action, "play");
    EXPECT_EQ(e.file, "sounds/pet.wav");
    EXPECT_EQ(e.channel, ch);
    EXPECT_EQ(e.loops, std::max(c.loops, -1));
    EXPECT_DOUBLE_EQ(e.time, t0);

    // An endless sound is followed for 3000 ms only, as its true end would never be reached.
    const double until = std::min(c.playsMs, 3000.0);
    // Stops at a frame that is still short of the end, so the pair of checks pins the end to a
    // single frame.
    runTo(t0 + until - kFrameMs);
    EXPECT_TRUE(audio().isPlaying(ch));
    runTo(t0 + until);
    EXPECT_EQ(audio().isPlaying(ch), c.playsMs == forever);
    // Ends the endless cases too, so that no sound carries over into the next case.
    audio().stop(0);
  }
}

TEST_F(AudioTest, StopOneOrAll) {
  int pet = audio().play("sounds/pet.wav", -1);
  int eat = audio().play("sounds/eat.wav", -1);
  int song = audio().play("sounds/song1.mp3", -1);
  ASSERT_TRUE(pet && eat && song);
  EXPECT_NE(pet, eat);

  app->step();
  audio().stop(eat);
  EXPECT_FALSE(audio().isPlaying(eat));
  EXPECT_TRUE(audio().isPlaying(pet));
  EXPECT_TRUE(audio().isPlaying(song));
  EXPECT_EQ(audio().log().back().action, "stop");
  EXPECT_EQ(audio().log().back().channel, eat);

  app->step();
  audio().stop(0);
  EXPECT_FALSE(audio().isPlaying(0));
  // Stopping everything leaves one "stopAll" entry as the last in the log, not a "stop" for the
  // last channel.
  EXPECT_EQ(audio().log().back().action, "stopAll");
  EXPECT_DOUBLE_EQ(audio().log().back().time, app->now());
}

TEST_F(AudioTest, MusicReplacesMusicWhileSoundsMix) {
  // Both songs are endless, so the first can fall silent only because the second replaced it.
  int first = audio().play("sounds/song1.mp3", -1);
  int pet = audio().play("sounds/pet.wav");
  int second = audio().play("sounds/song2.mp3", -1);
  EXPECT_FALSE(audio().isPlaying(first));
  EXPECT_TRUE(audio().isPlaying(second));
  EXPECT_TRUE(audio().isPlaying(pet));
  // A track that cannot play leaves the one playing alone.
  EXPECT_EQ(audio().play("sounds/absent.mp3", -1), 0);
  EXPECT_TRUE(audio().isPlaying(second));
}

// Time spent paused does not count against a sound; sounds started while paused play.
TEST_F(AudioTest, PauseAndResumeKeepTheTimeLeft) {
  app->step();
  const double t0 = app->now();
  int pet = audio().play("sounds/pet.wav");  // 250 ms
  runTo(t0 + 100);
  const double pausedAt = app->now();
  audio().pause();
  runTo(t0 + 1000);
  EXPECT_TRUE(audio().isPlaying(pet));
  int eat = audio().play("sounds/eat.wav");
  const double eatStart = app->now();
  // The pause is still in force here, so the new sound must run out its 400 ms while the paused
  // one stands still.
  runTo(eatStart + 400);
  EXPECT_FALSE(audio().isPlaying(eat));
  const double resumedAt = app->now();
  audio().resume();
  // Uses the real pause time, which may lie past 100 ms because frames are whole steps. A pause at
  // exactly 100 ms would leave 150 ms to play after the resume.
  const double left = 250 - (pausedAt - t0);
  runTo(resumedAt + left - kFrameMs);
  EXPECT_TRUE(audio().isPlaying(pet));
  runTo(resumedAt + left);
  EXPECT_FALSE(audio().isPlaying(pet));

  std::vector<std::pair<std::string, double>> calls;
  for (const auto& e : audio().log()) calls.emplace_back(e.action, e.time);
  EXPECT_EQ(calls, (std::vector<std::pair<std::string, double>>{
                       {"play", t0}, {"pause", pausedAt}, {"play", eatStart}, {"resume", resumedAt}}));
}

TEST_F(AudioTest, MissingFileIsLoggedAndNotFatal) {
  EXPECT_EQ(audio().play("sounds/hungry.m4a"), 0);
  EXPECT_EQ(audio().play("sounds/hungry.m4a", 3), 0);
  EXPECT_EQ(audio().play(""), 0);
  // Failed plays are logged too, with channel 0, and the empty name counts as one of the three.
  ASSERT_EQ(audio().log().size(), 3u);
  EXPECT_EQ(audio().log()[0].file, "sounds/hungry.m4a");
  EXPECT_EQ(audio().log()[0].channel, 0);
  EXPECT_FALSE(audio().isPlaying(0));
  // Nothing is playing, so this checks that stopping everything and running a frame still work
  // after failed plays.
  audio().stop(0);
  app->step();
}

// The SDL backend on SDL's dummy audio driver: it opens like a real device.
class SdlAudioTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    // The final 0 keeps a driver that is already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    sdl = makeSdlAudio(app->config(), app->clock());
    if (!sdl) GTEST_SKIP() << "no SDL audio driver";
  }
  void TearDown() override {
    // The backend was built from the app's config and clock, so it is released before the base
    // class destroys the app.
    sdl.reset();
    AudioTest::TearDown();
  }
  std::unique_ptr<Audio> sdl;
};

TEST_F(SdlAudioTest, PlaysStopsAndLogsWhenAsked) {
  int pet = sdl->play("sounds/pet.wav", -1);
  ASSERT_GT(pet, 0);
  EXPECT_TRUE(sdl->isPlaying(pet));
  // This backend records nothing until logging is switched on, so the first play is missing from
  // the log.
  EXPECT_TRUE(sdl->log().empty());

  sdl->setLogging(true);
  sdl->pause();
  // A paused channel still counts as playing.
  EXPECT_TRUE(sdl->isPlaying(pet));
  sdl->resume();
  sdl->stop(pet);
  EXPECT_FALSE(sdl->isPlaying(pet));
  // Only pause, resume and stop are counted, as isPlaying() leaves no entry.
  ASSERT_EQ(sdl->log().size(), 3u);
  EXPECT_EQ(sdl->log()[0].action, "pause");
  EXPECT_EQ(sdl->log()[2].action, "stop");

  EXPECT_EQ(sdl->play("sounds/absent.wav"), 0);
  EXPECT_EQ(sdl->play("sounds/absent.mp3", -1), 0);
  EXPECT_EQ(sdl->log().back().channel, 0);
}

// A channel id names one play: once that sound is stopped, its id cannot stop the sound
// that took over its mixer channel.
TEST_F(SdlAudioTest, OldChannelIdsStayDead) {
  int first = sdl->play("sounds/pet.wav", -1);
  sdl->stop(first);
  int second = sdl->play("sounds/eat.wav", -1);
  ASSERT_GT(second, 0);
  // The ids differ even if the second sound lands on the mixer channel that the first one freed.
  EXPECT_NE(first, second);
  EXPECT_FALSE(sdl->isPlaying(first));
  // Stopping the dead id again must do nothing, which the second sound proves by playing on.
  sdl->stop(first);
  EXPECT_TRUE(sdl->isPlaying(second));
  sdl->stop(0);
  EXPECT_FALSE(sdl->isPlaying(0));
}

}  // namespace
