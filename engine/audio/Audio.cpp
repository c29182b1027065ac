/*
 * Holds the part of audio that does not depend on a backend, and reads playing times from WAV and
 * AIFF headers. A public call first runs the backend's virtual half (start, halt, hold or release)
 * and then writes a log entry, so the entry for a play can carry the id that start returned. The
 * length readers share one chunk walker and answer -1 when the header gives no usable length.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/core/AppConfig.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::string lowerExtension(const std::string& file) {
  auto dot = file.find_last_of('.');
  auto slash = file.find_last_of('/');
  // A dot before the last slash belongs to a folder name: "a.b/track" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = file.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext;
}

std::uint32_t le32(const unsigned char* p) {
  // The top byte is widened first because shifting a promoted int of 0x80 or more by 24 would
  // overflow into the sign.
  return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
std::uint32_t be32(const unsigned char* p) {
  return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// Walks the chunks of a RIFF (little-endian sizes) or IFF (big-endian) file after its
// 12-byte header, calling `visit(id, size)` with the stream at the chunk's data until it
// returns true. Chunks are padded to an even length.
template <class Visit>
bool walkChunks(std::ifstream& in, bool bigEndian, Visit visit) {
  unsigned char head[8];
  std::streamoff at = 12;
  // Each seek is absolute, so a visitor may read as much or as little of its chunk as it likes. A
  // failed read leaves the stream failed, which ends the walk.
  while (in.seekg(at) && in.read(reinterpret_cast<char*>(head), 8)) {
    std::string id(reinterpret_cast<char*>(head), 4);
    std::uint32_t size = bigEndian ? be32(head + 4) : le32(head + 4);
    if (visit(id, size)) return true;
    // Widened before adding, so a huge size cannot wrap the offset. A 5-byte chunk advances 8 + 5
    // + 1 = 14.
    at += 8 + std::streamoff(size) + (size & 1);
  }
  return false;
}

double wavLengthMs(std::ifstream& in) {
  // -1 means no data chunk seen yet, which keeps an empty one (0 ms) distinct. At 176400 bytes a
  // second, 88200 data bytes give 500 ms.
  double byteRate = 0, dataBytes = -1;
  walkChunks(in, false, [&](const std::string& id, std::uint32_t size) {
    unsigned char fmt[12];
    if (id == "fmt " && size >= 12 && in.read(reinterpret_cast<char*>(fmt), 12)) byteRate = le32(fmt + 8);
    if (id == "data") dataBytes = size;
    return byteRate > 0 && dataBytes >= 0;
  });
  return byteRate > 0 && dataBytes >= 0 ? dataBytes * 1000.0 / byteRate : -1;
}

// AIFF keeps its sample rate as an 80-bit extended float.
double extended80(const unsigned char* p) {
  // The bias is 16383, and 63 more makes the mantissa a whole number. For 44100 Hz the exponent
  // field is 16398, giving -48, and the mantissa 0xAC44 << 48 scales back to 44100.
  int exponent = ((p[0] & 0x7F) << 8 | p[1]) - 16383 - 63;
  std::uint64_t mantissa = 0;
  for (int i = 0; i < 8; ++i) mantissa = mantissa << 8 | p[2 + i];
  double v = std::ldexp(double(mantissa), exponent);
  return (p[0] & 0x80) ? -v : v;
}

double aiffLengthMs(std::ifstream& in) {
  double ms = -1;
  walkChunks(in, true, [&](const std::string& id, std::uint32_t size) {
    unsigned char comm[18];
    if (id != "COMM" || size < 18 || !in.read(reinterpret_cast<char*>(comm), 18)) return false;
    double frames = be32(comm + 2), rate = extended80(comm + 8);
    if (rate > 0) ms = frames * 1000.0 / rate;
    return true;
  });
  return ms;
}

}  // namespace

bool isMusicFile(const std::string& file) {
  std::string ext = lowerExtension(file);
  return ext == "mp3" || ext == "ogg";
}

double soundFileLengthMs(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, 12> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return -1;
  std::string form(reinterpret_cast<char*>(head.data()), 4),
      type(reinterpret_cast<char*>(head.data()) + 8, 4);
  if (form == "RIFF" && type == "WAVE") return wavLengthMs(in);
  if (form == "FORM" && (type == "AIFF" || type == "AIFC")) return aiffLengthMs(in);
  return -1;
}

Audio::~Audio() = default;

int Audio::play(const std::string& file, int loops) {
  loops = std::max(loops, -1);
  // An empty name never reaches the backend, but the call is still logged, with channel 0.
  int channel = file.empty() ? 0 : start(config_.assetPath(file), isMusicFile(file), loops);
  record("play", file, channel, loops);
  return channel;
}

void Audio::stop(int channel) {
  halt(std::max(channel, 0));
  record(channel > 0 ? "stop" : "stopAll", "", std::max(channel, 0), 0);
}

void Audio::pause() {
  hold();
  record("pause", "", 0, 0);
}

void Audio::resume() {
  release();
  record("resume", "", 0, 0);
}

void Audio::record(const char* action, const std::string& file, int channel, int loops) {
  if (logging_) log_.push_back({clock_.now(), action, file, channel, loops});
}

void Audio::reportUnplayable(const std::string& file, const std::string& why) {
  if (std::find(reported_.begin(), reported_.end(), file) != reported_.end()) return;
  reported_.push_back(file);
  log::warn("audio", "cannot play " + file + ": " + why);
}

std::unique_ptr<Audio> makeAudio(const AppConfig& config, const Clock& clock) {
  if (!config.headless) {
    // A null result here means the device did not open, and control falls through to the silent
    // backend.
    if (auto sdl = makeSdlAudio(config, clock)) return sdl;
    log::warn("audio", "no sound device; playing silently");
  }
  return makeNullAudio(config, clock);
}

}  // namespace engine
