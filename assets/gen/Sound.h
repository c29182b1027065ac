#pragma once
// Sounds and tunes, synthesised from a recipe row and written in the format the file name
// asks for.
//
// Row keys by "synth":
//   "tune"   "tempo" (beats a minute), "voices": [{"wave", "gain", "notes", "attack",
//            "release"}], "loop" (the tails of the last notes wrap onto the start, so the
//            track repeats without a seam). Notes are "E5:1.5" (name, octave, beats), chords
//            "C4+E4+G4:2", rests "-:1"; "|" between bars is ignored. Waves: sine, triangle,
//            square, pluck, bell, bass, and drum (notes "k" kick, "s" snare, "h" hat).
//   "sweep"  "steps": [{"from", "to" (Hz), "ms", "gain"}] played one after another; "wave".
//   "meow"   "ms", "pitch": a contour of Hz values spread over the length.
//   "purr"   "ms", "rate" (pulses a second), "pitch" (Hz of the hum under the breath).
//   "noise"  "ms", "low", "high" (band in Hz), "bursts" and "burst_ms" (0 bursts: steady),
//            "loop" (the end fades into the start), "drops" (droplet ticks a second).
//
// Formats: ".wav" and ".aiff" are written as 16-bit mono PCM, ".mp3" is encoded as MPEG
// layer III with libsndfile (music is opened by its file name's kind, so it must really be
// MP3). ".m4a" is written as WAV: Debian has no AAC encoder outside ffmpeg, and the m4a
// files are sounds, which the mixer recognises by their content. Anything else is WAV.
#include <string>
#include <vector>

#include "Recipe.h"

namespace artgen {

inline constexpr int kSampleRate = 44100;

// Mono samples in -1..1. Throws std::runtime_error on a bad row.
std::vector<float> synthesise(const Row& row);
// Writes samples to path (format by extension), atomically. Throws on failure.
void writeSound(const std::string& path, const std::vector<float>& samples);

}  // namespace artgen
