/*
 * Turns a row of settings into mono samples and stores them as WAV, AIFF or MP3. synthesise hands
 * the row to one generator, which builds the whole sound in memory, then rejects an empty result
 * and scales the rest to the wanted peak. Generators may therefore go beyond -1..1 while they mix.
 * writeSound takes the finished samples, picks the encoder by the path's ending and renames the
 * file into place once it is written. Noise sources and filters live inside a single call and
 * start from fixed values, so equal rows give equal samples.
 */
#include "Sound.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace artgen {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

// A fixed noise source: the same samples on every build.
class Noise {
 public:
  // A state of zero would stay zero for good, so the lowest bit is forced on. Seeds 2 and 3
  // therefore give the same noise.
  explicit Noise(uint32_t seed) : state_(seed | 1) {}
  float next() {  // -1..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(int32_t(state_)) / 2147483648.0f;
  }

 private:
  uint32_t state_;
};

// A one-pole low-pass; the high-pass is what it takes away.
class LowPass {
 public:
  // The share of the gap to the input that is closed at each sample. A high cutoff brings it near
  // 1 and the output follows closely; a low one brings it near 0 and smooths more.
  explicit LowPass(double cutoff) : k_(1 - std::exp(-kTau * cutoff / kSampleRate)) {}
  // The last output carries over, so a filter serves one signal only and must see its samples in
  // order.
  float operator()(float x) { return y_ += float(k_) * (x - y_); }

 private:
  double k_;
  float y_ = 0;
};

int samplesFor(double ms) { return int(std::lround(ms * kSampleRate / 1000)); }

// ---------------------------------------------------------------- notes

double noteFrequency(const std::string& name) {
  // Semitones from the A of the same octave. Octaves change at C, which is why C to G are
  // negative.
  static const std::map<char, int> steps = {{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                            {'G', -2}, {'A', 0},  {'B', 2}};
  if (name.size() < 2 || !steps.contains(name[0])) throw std::runtime_error("not a note: \"" + name + "\"");
  int semitone = steps.at(name[0]);
  size_t i = 1;
  if (name[i] == '#')
    ++semitone, ++i;
  else if (name[i] == 'b')
    --semitone, ++i;
  // Exactly one digit from 0 to 8 must be left. The length is tested first, so "C#" is refused
  // before name[i] is looked at.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8')
    throw std::runtime_error("not a note: \"" + name + "\"");
  const int octave = name[i] - '0';
  // C4 gives 440 * 2^(-9/12), about 261.6 Hz; B3 gives 2 - 12 = -10 semitones, one step below it.
  return 440.0 * std::pow(2.0, (semitone + (octave - 4) * 12) / 12.0);
}

// Several pitches in one note start together as a chord.
struct Note {
  std::vector<std::string> pitches;  // empty: a rest
  double beats = 1;
};

// Words are split at spaces, and "|" is only a bar line for the reader. "C4+E4:2" becomes two
// pitches lasting 2 beats, "-:0.5" a rest of half a beat. Pitches are not checked here, because a
// drum voice uses them as drum letters.
std::vector<Note> parseNotes(const std::string& text) {
  std::vector<Note> notes;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    if (word == "|") continue;
    Note note;
    const size_t colon = word.find(':');
    if (colon != std::string::npos) {
      try {
        note.beats = std::stod(word.substr(colon + 1));
      } catch (const std::exception&) {
        throw std::runtime_error("bad length in \"" + word + "\"");
      }
      word.resize(colon);
    }
    if (word != "-") {
      for (size_t start = 0;;) {
        const size_t plus = word.find('+', start);
        // For the last pitch `plus` is npos, and the huge length makes substr take all that is
        // left.
        note.pitches.push_back(word.substr(start, plus - start));
        if (plus == std::string::npos) break;
        start = plus + 1;
      }
    }
    notes.push_back(std::move(note));
  }
  return notes;
}

// Times are in seconds. tune fills this by position, so the order of the fields matters.
struct Voice {
  std::string wave = "triangle";
  double gain = 0.3, attack = 0.01, release = 0.12;
};

// One tone of a voice: its samples over `held` seconds plus the release.
std::vector<float> tone(const Voice& v, double hz, double held) {
  // The release comes on top of the held time, so a note can ring on into the next one.
  const int n = int((held + v.release) * kSampleRate);
  std::vector<float> out(n);
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / kSampleRate;
    const double phase = kTau * hz * t;
    double s = 0;
    if (v.wave == "sine") {
      s = std::sin(phase);
    } else if (v.wave == "triangle") {
      // asin undoes the sine only within a quarter turn either way, which folds the phase into
      // straight ramps; 2 / pi scales them to -1..1.
      s = 2 / std::numbers::pi * std::asin(std::sin(phase));
    } else if (v.wave == "square") {  // rounded off, so it chimes rather than buzzes
      s = std::tanh(3 * std::sin(phase)) * 0.6;
    } else if (v.wave == "pluck") {
      // The overtones die away faster than the ground note, so the tone starts bright and mellows.
      s = (std::sin(phase) + 0.5 * std::sin(2 * phase) * std::exp(-t * 6) +
           0.25 * std::sin(3 * phase) * std::exp(-t * 9)) *
          std::exp(-t * 3.2);
    } else if (v.wave == "bell") {
      // The sine's phase is itself swung at 3.5 times the pitch, which gives overtones off the
      // harmonic series. The swing fades, leaving a purer tone.
      s = std::sin(phase + 1.8 * std::exp(-t * 4) * std::sin(phase * 3.5)) * std::exp(-t * 2.4);
    } else if (v.wave == "bass") {
      s = std::sin(phase) + 0.3 * std::sin(2 * phase);
    } else {
      throw std::runtime_error("unknown wave \"" + v.wave + "\"");
    }
    // Attack, a gentle fall to a sustain, then the release after the note is let go.
    double env = t < v.attack ? t / v.attack : 0.75 + 0.25 * std::exp(-(t - v.attack) * 5);
    // Scales whatever level the note has reached, down to zero at the end of the buffer, so it
    // stops without a click. With a release of 0 the buffer ends before this can divide by it.
    if (t > held) env *= std::max(0.0, 1 - (t - held) / v.release);
    out[i] = float(s * env * v.gain);
  }
  return out;
}

// 'k' is a swept sine, 's' is noise with a 190 Hz tone, and other letters give a short hiss. The
// noise source is shared with the caller, so repeated hits differ a little.
std::vector<float> drumHit(char kind, double gain, Noise& noise) {
  const double length = kind == 'k' ? 0.28 : kind == 's' ? 0.2 : 0.06;
  std::vector<float> out(int(length * kSampleRate));
  LowPass body(kind == 's' ? 3000 : 9000), below(kind == 'h' ? 6000 : 200);
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kSampleRate;
    double s = 0;
    if (kind == 'k') {  // a falling thump
      // The pitch falls from 160 Hz towards 50 Hz. As it changes all the time, the phase is summed
      // step by step instead of being computed from t.
      phase += kTau * (50 + 110 * std::exp(-t * 30)) / kSampleRate;
      s = std::sin(phase) * std::exp(-t * 14);
    } else {
      const float hiss = body(noise.next());
      const float high = hiss - below(hiss);
      s = kind == 's' ? (0.6 * high + 0.4 * std::sin(kTau * 190 * t)) * std::exp(-t * 22)
                      : high * std::exp(-t * 70);
    }
    out[i] = float(s * gain);
  }
  return out;
}

// Adds to what is there, so voices and chords overlap. With 1000 samples in the track, a part of
// 300 at 900 puts its last 200 on samples 0 to 199 if it wraps; otherwise they are dropped.
void mixInto(std::vector<float>& track, const std::vector<float>& part, size_t at, bool wrap) {
  for (size_t i = 0; i < part.size(); ++i) {
    const size_t k = at + i;
    if (k < track.size())
      track[k] += part[i];
    else if (wrap)
      track[k % track.size()] += part[i];
  }
}

// Works in two passes: the voices are read first to find the longest, which sets the length of the
// track, and only then are the notes rendered into it.
std::vector<float> tune(const Row& row) {
  const double beat = 60.0 / row.number("tempo", 100);
  const bool loop = row.flag("loop");
  struct Part {
    Voice voice;
    std::vector<Note> notes;
  };
  std::vector<Part> parts;
  double beats = 0;
  for (const Row& v : row.children("voices")) {
    Part p;
    p.voice = {v.text("wave", "triangle"), v.number("gain", 0.3), v.number("attack", 0.01),
               v.number("release", 0.12)};
    p.notes = parseNotes(v.text("notes"));
    double length = 0;
    for (const Note& n : p.notes) length += n.beats;
    beats = std::max(beats, length);
    parts.push_back(std::move(p));
  }
  // A loop is exactly as long as its music and its tails wrap to the start. Other tunes get one
  // more second for the last notes to ring out.
  std::vector<float> track(size_t(beats * beat * kSampleRate) + (loop ? 0 : kSampleRate));
  Noise noise(11);
  for (const Part& p : parts) {
    double at = 0;
    for (const Note& n : p.notes) {
      // Worked out from the beats so far, not by adding up rounded lengths, so voices do not drift
      // apart.
      const size_t start = size_t(at * beat * kSampleRate);
      for (const std::string& pitch : n.pitches) {
        // Tones are held for 92 percent of their length, which separates repeated notes: one beat
        // at tempo 100 lasts 0.6 s and is held for 0.552 s. A drum hit has its own fixed length.
        const std::vector<float> sound = p.voice.wave == "drum"
                                             ? drumHit(pitch.empty() ? 'h' : pitch[0], p.voice.gain, noise)
                                             : tone(p.voice, noteFrequency(pitch), n.beats * beat * 0.92);
        mixInto(track, sound, start, loop);
      }
      at += n.beats;
    }
  }
  return track;
}

// ---------------------------------------------------------------- effects

std::vector<float> sweep(const Row& row) {
  const std::string wave = row.text("wave", "sine");
  std::vector<float> out;
  // Kept across the steps, so the wave goes on from where the last step left it.
  double phase = 0;
  for (const Row& step : row.children("steps")) {
    // Both ends must be above zero, as the glide works by their ratio: from 400 to 1600 Hz,
    // halfway is 800, not 1000.
    const double from = step.number("from"), to = step.number("to"), gain = step.number("gain", 0.6);
    const int n = samplesFor(step.number("ms"));
    for (int i = 0; i < n; ++i) {
      const double u = double(i) / n;
      phase += kTau * from * std::pow(to / from, u) / kSampleRate;  // even in pitch, not in Hz
      const double s = wave == "square"     ? std::tanh(3 * std::sin(phase)) * 0.7
                       : wave == "triangle" ? 2 / std::numbers::pi * std::asin(std::sin(phase))
                                            : std::sin(phase);
      // Each step is a blip of its own: up within its first 4 percent, then down to zero.
      const double env = std::min(1.0, u * 25) * std::pow(1 - u, 1.5);
      out.push_back(float(s * env * gain));
    }
  }
  return out;
}

// A pitch contour through the given points, eased between them.
double contour(const std::vector<double>& points, double u) {
  if (points.size() == 1) return points[0];
  const double x = u * double(points.size() - 1);
  // Holding i at the last but one point keeps i + 1 in range when u is 1. For {520, 800, 460} at u
  // = 0.75, x is 1.5, the ease 0.5 and the result 630.
  const size_t i = std::min(size_t(x), points.size() - 2);
  const double t = x - double(i), ease = t * t * (3 - 2 * t);
  return points[i] + (points[i + 1] - points[i]) * ease;
}

// Builds a voice from up to 14 harmonics of a gliding pitch, louder where they come near a
// resonance, with some breath noise on top.
std::vector<float> meow(const Row& row) {
  const int n = samplesFor(row.number("ms", 700));
  std::vector<double> pitch = row.numbers("pitch");
  if (pitch.empty()) pitch = {520, 800, 460};
  std::vector<float> out(n);
  Noise noise(5);
  LowPass breath(2500);
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double u = double(i) / n, t = double(i) / kSampleRate;
    // A vibrato of 1.2 percent, six times a second, lies over the contour.
    const double f0 = contour(pitch, u) * (1 + 0.012 * std::sin(kTau * 6 * t));
    phase += kTau * f0 / kSampleRate;
    // The mouth opens and closes: "m-ee-ow" is a resonance that rises and falls.
    const double formant = 700 + 900 * std::sin(std::numbers::pi * std::min(1.0, u * 1.2));
    double s = 0;
    for (int k = 1; k <= 14; ++k) {
      const double f = k * f0;
      if (f > 9000) break;
      // Harmonics weaken as 1 / k, then gain from two humps: one follows the moving formant, the
      // other stays at 2600 Hz. The 0.4 keeps those far from both audible.
      const double weight = (1.0 / k) * (0.4 + 2.2 * std::exp(-std::pow((f - formant) / 450, 2)) +
                                         0.8 * std::exp(-std::pow((f - 2600) / 700, 2)));
      s += weight * std::sin(k * phase);
    }
    s = s * 0.28 + 0.05 * breath(noise.next());
    const double env = std::min(1.0, t / 0.05) * std::min(1.0, (1 - u) / 0.3);
    out[i] = float(s * env);
  }
  return out;
}

std::vector<float> purr(const Row& row) {
  const int n = samplesFor(row.number("ms", 900));
  const double rate = row.number("rate", 26), hum = row.number("pitch", 52);
  std::vector<float> out(n);
  Noise noise(9);
  // Used one after the other for a steeper cut than a single filter gives; the factor 5 below
  // makes up for the level they take away.
  LowPass warm(500), warmer(350);
  for (int i = 0; i < n; ++i) {
    const double u = double(i) / n, t = double(i) / kSampleRate;
    // Breathing in is a little softer than breathing out.
    const double breath = 0.75 + 0.25 * std::sin(kTau * t / (n / double(kSampleRate)) * 2);
    // The absolute value has two humps per turn, so half a turn per pulse gives `rate` pulses a
    // second. The cube narrows them and leaves gaps between.
    const double pulse = std::pow(std::abs(std::sin(std::numbers::pi * rate * t)), 3);
    const double s = (warmer(warm(noise.next())) * 5 + 0.35 * std::sin(kTau * hum * t)) * pulse * breath;
    const double env = std::min(1.0, u / 0.12) * std::min(1.0, (1 - u) / 0.2);
    out[i] = float(s * env * 0.9);
  }
  return out;
}

// Filters noise to a band between "low" and "high", then shapes it as separate bursts or as a slow
// waver. Droplets can be added to either.
std::vector<float> noiseSound(const Row& row) {
  const int n = samplesFor(row.number("ms", 500));
  const bool loop = row.flag("loop");
  const int fade = loop ? samplesFor(150) : 0;
  const int bursts = int(row.number("bursts", 0));
  const int burst = samplesFor(row.number("burst_ms", 90));
  const double drops = row.number("drops", 0);
  LowPass low(row.number("high", 6000)), cut(row.number("low", 400));
  Noise noise(3);
  std::vector<float> out(n + fade);
  // -1 never equals i, so without drops no droplet starts.
  int nextDrop = drops > 0 ? samplesFor(1000 / drops) : -1;
  float drop = 0;
  double dropPhase = 0, dropHz = 0;
  for (int i = 0; i < n + fade; ++i) {
    const float band = low(noise.next());
    double s = band - cut(band);
    double env = 1;
    if (bursts > 0) {  // crunches: sharp starts, quick tails, a little uneven
      // With 5 bursts in 500 ms each slot is 100 ms; the default burst fills 90 ms of it and the
      // rest is silent. Every second burst is softer.
      const int slot = n / bursts, inSlot = i % slot, index = i / slot;
      env = inSlot < burst ? std::exp(-double(inSlot) / (burst * 0.35)) * (index % 2 ? 0.8 : 1.0) : 0;
      // The comparison counts as 0 or 1, so about 3 percent of the samples are raised by 0.6,
      // which adds crackle.
      env *= 1 + 0.6 * (std::abs(noise.next()) > 0.97);
    } else {
      env = 0.8 + 0.2 * std::sin(kTau * 3.1 * i / kSampleRate) * std::sin(kTau * 0.7 * i / kSampleRate);
    }
    if (i == nextDrop) {  // a droplet: a tiny falling blip
      drop = 1;
      dropHz = 1400 + 1400 * std::abs(noise.next());
      // Gaps vary from 0.4 to 1.4 times the average setting: 40 to 140 ms for 10 drops a second.
      nextDrop = i + samplesFor(1000 / drops * (0.4 + std::abs(noise.next())));
    }
    if (drop > 0.001f) {
      dropPhase += kTau * dropHz / kSampleRate;
      dropHz *= 1.0002;
      s += 0.25 * drop * std::sin(dropPhase);
      drop *= 0.9985f;
    }
    out[i] = float(s * env * row.number("gain", 1.2));
  }
  if (loop) {  // fold the extra tail over the start, so the end runs into the beginning
    // Sample 0 becomes out[n], the natural successor of out[n - 1], so the jump back is not heard.
    // The mix then moves over to the sound's own start by the end of the fade.
    for (int i = 0; i < fade; ++i) {
      const float t = float(i) / fade;
      out[i] = out[i] * t + out[n + i] * (1 - t);
    }
    out.resize(n);
  } else {
    const int edge = std::min(n, samplesFor(8));
    // Runs backwards from the last sample, which becomes zero, so the sound does not end in a
    // click.
    for (int i = 0; i < edge; ++i) out[n - 1 - i] *= float(i) / edge;
  }
  return out;
}

// Scales the whole sound so that its loudest sample reaches `peak`.
void normalise(std::vector<float>& samples, float peak) {
  float top = 0;
  for (float s : samples) top = std::max(top, std::abs(s));
  // Silence has no peak to scale by and is left as it is.
  if (top <= 0) return;
  const float k = peak / top;
  for (float& s : samples) s *= k;
}

// ---------------------------------------------------------------- writers

void putLittle(std::ostream& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(char((v >> (8 * i)) & 0xff));
}
void putBig(std::ostream& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.put(char((v >> (8 * i)) & 0xff));
}
// Clamping comes first, as a value beyond 1 would not fit in 16 bits. Both ends map to the same
// size, -32767 and 32767.
int16_t pcm(float s) { return int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767)); }

void writeWav(std::ostream& out, const std::vector<float>& samples) {
  const uint32_t data = uint32_t(samples.size() * 2);
  out.write("RIFF", 4);
  // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
  // the data chunk's head, then the samples.
  putLittle(out, 36 + data, 4);
  out.write("WAVEfmt ", 8);
  putLittle(out, 16, 4);
  putLittle(out, 1, 2);  // PCM
  putLittle(out, 1, 2);  // mono
  putLittle(out, kSampleRate, 4);
  putLittle(out, kSampleRate * 2, 4);
  putLittle(out, 2, 2);
  putLittle(out, 16, 2);
  out.write("data", 4);
  putLittle(out, data, 4);
  for (float s : samples) putLittle(out, uint16_t(pcm(s)), 2);
}

// The sample rate as the 80-bit extended float that AIFF keeps.
std::array<uint8_t, 10> extended(uint32_t rate) {
  // Shifts the top set bit up to bit 31 and lowers the exponent to match, so the rate must not be
  // zero. 44100 takes 16 shifts: exponent 15, head 0x400E, then the bytes AC 44 00 00. The last
  // four bytes stay zero.
  int exponent = 31;
  while (!(rate & 0x80000000u)) rate <<= 1, --exponent;
  const uint16_t head = uint16_t(16383 + exponent);
  std::array<uint8_t, 10> out{uint8_t(head >> 8), uint8_t(head & 0xff)};
  for (int i = 0; i < 4; ++i) out[2 + i] = uint8_t(rate >> (24 - 8 * i));
  return out;
}

void writeAiff(std::ostream& out, const std::vector<float>& samples) {
  const uint32_t data = uint32_t(samples.size() * 2);
  out.write("FORM", 4);
  // After this field come "AIFF" with 4 bytes, the COMM chunk with 8 + 18, and the SSND chunk's
  // head with 8 + 8 before the samples. Numbers are big-endian here, unlike in WAV.
  putBig(out, 4 + 26 + 16 + data, 4);
  out.write("AIFFCOMM", 8);
  putBig(out, 18, 4);
  putBig(out, 1, 2);
  putBig(out, uint32_t(samples.size()), 4);
  putBig(out, 16, 2);
  const auto rate = extended(kSampleRate);
  out.write(reinterpret_cast<const char*>(rate.data()), rate.size());
  out.write("SSND", 4);
  putBig(out, 8 + data, 4);
  putBig(out, 0, 4);
  putBig(out, 0, 4);
  for (float s : samples) putBig(out, uint16_t(pcm(s)), 2);
}

bool endsWith(const std::string& s, const std::string& tail) {
  // The length test must come first, or the subtraction would wrap for a short path. Case counts,
  // so ".MP3" does not match ".mp3".
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void writeMp3(const std::string& path, const std::vector<float>& samples) {
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = 1;
  // Named outright, since the path passed in ends in ".part" and tells nothing of the format.
  info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) throw std::runtime_error("cannot encode " + path + ": " + sf_strerror(nullptr));
  double quality = 0.35;  // 0 is the best, 1 the smallest
  // Has to be set before the first samples are written to take effect.
  sf_command(file, SFC_SET_COMPRESSION_LEVEL, &quality, sizeof quality);
  const sf_count_t written = sf_writef_float(file, samples.data(), sf_count_t(samples.size()));
  // Closed before the count is checked, so the handle is released on failure too.
  sf_close(file);
  if (written != sf_count_t(samples.size())) throw std::runtime_error("cannot encode " + path);
}

}  // namespace

std::vector<float> synthesise(const Row& row) {
  const std::string synth = row.text("synth");
  std::vector<float> samples;
  if (synth == "tune")
    samples = tune(row);
  else if (synth == "sweep")
    samples = sweep(row);
  else if (synth == "meow")
    samples = meow(row);
  else if (synth == "purr")
    samples = purr(row);
  else if (synth == "noise")
    samples = noiseSound(row);
  else
    throw std::runtime_error(row.file() + ": unknown \"synth\" \"" + synth + "\"");
  // Stops a row that yields no samples, such as a sweep without steps, before a file is made of
  // it.
  if (samples.empty()) throw std::runtime_error(row.file() + ": the sound is empty");
  normalise(samples, float(row.number("level", 0.8)));
  return samples;
}

void writeSound(const std::string& path, const std::vector<float>& samples) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // Written beside the target, so a failed write leaves an earlier file at `path` as it was. The
  // ending is tested on `path`, not on this name.
  const std::string part = path + ".part";
  if (endsWith(path, ".mp3")) {
    writeMp3(part, samples);
    std::filesystem::rename(part, path);
    return;
  }
  {
    // The inner block closes the stream before the rename. Endings other than those tested get
    // WAV.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (endsWith(path, ".aiff") || endsWith(path, ".aif"))
      writeAiff(out, samples);
    else
      writeWav(out, samples);
    // Pushes out buffered bytes first, so that a full disk shows up in the check below.
    out.flush();
    if (!out) throw std::runtime_error("cannot write " + path);
  }
  std::filesystem::rename(part, path);
}

}  // namespace artgen
