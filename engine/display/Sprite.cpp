/*
 * Plays frame sequences cut from image sheets, driven by a shared clock. A sprite's position is a
 * step counted from the start of its run and derived from elapsed time, so a slow update skips
 * frames instead of slowing the animation. Each update first advances a sprite, collecting its
 * events, and only then calls listeners, which may change or free sprites. The system points at
 * its sprites without owning them; each one enrols when built and leaves when destroyed.
 */
#include "engine/display/Sprite.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Sheet sizes are often fractional (85.333 for a third of 256) and frame times are sums of
// a rounded 1000/30: whole counts must not lose one to a rounding error.
constexpr double kSlack = 1e-6;

// A quotient of 2.9999995 counts as 3, while 2.9 still counts as 2.
int wholeCount(double total, double part) { return int(std::floor(total / part + kSlack)); }
}  // namespace

// ---------------------------------------------------------------- ImageSheet

ImageSheet::ImageSheet(std::string file, SheetOptions options) : file_(std::move(file)), options_(options) {
  const double w = options_.width, h = options_.height;
  if (!(w > 0 && h > 0)) {
    log::warn("sprite", "sheet " + file_ + " has no frame size; it has no frames");
    return;
  }
  const int declared = std::max(options_.numFrames, 0);
  const bool declaredWidth = options_.sheetContentWidth > 0;
  // With no sheet width given, the declared frames are taken to lie in a single row. A 256 by 128
  // sheet of 64 by 64 frames has 4 columns and holds 8; declaring 6 gives 6 frames, declaring 10
  // gives 8 and a warning.
  columns_ = std::max(declaredWidth ? wholeCount(options_.sheetContentWidth, w) : declared, 1);
  int holds = declared > 0 ? declared : columns_;
  if (options_.sheetContentHeight > 0) holds = columns_ * wholeCount(options_.sheetContentHeight, h);
  frameCount_ = declared > 0 ? std::min(declared, holds) : holds;
  if (declared > holds)
    log::warn("sprite", "sheet " + file_ + " declares " + std::to_string(declared) + " frames but holds " +
                            std::to_string(holds));
}

// Frames are numbered from 1, row by row: with 4 columns, frame 6 is column 1, row 1, counted from
// 0. A number out of range gives an empty box.
Box ImageSheet::frame(int n) const {
  if (n < 1 || n > frameCount_) return {};
  const int col = (n - 1) % columns_, row = (n - 1) / columns_;
  return {col * options_.width, row * options_.height, options_.width, options_.height};
}

// ---------------------------------------------------------------- Sprite::Sequence

int Sprite::Sequence::cycle() const {
  // The end frames are not repeated at the turn: a bounce over 4 frames runs 1 2 3 4 3 2, which is
  // 6 steps.
  const int n = int(frames.size());
  return bounce && n > 1 ? 2 * n - 2 : n;
}

long long Sprite::Sequence::steps() const {
  // -1 stands for an endless run. Two bounce loops over 4 frames take 2 * 6 + 1 = 13 steps.
  if (loopCount <= 0) return -1;
  // A bounce run comes back to its first frame once more at the very end: 1..n..1.
  const bool returns = bounce && frames.size() > 1;
  return (long long)loopCount * cycle() + (returns ? 1 : 0);
}

int Sprite::Sequence::frameAt(long long step) const {
  const int n = int(frames.size());
  const int pos = int(step % cycle());
  // Past the last frame the position is mirrored: with 4 frames, step 4 gives 8 - 2 - 4 = 2, the
  // third frame.
  return pos < n ? pos : 2 * n - 2 - pos;
}

// ---------------------------------------------------------------- Sprite

Sprite::Sprite(SpriteSystem& system, const ImageSheet& sheet, std::vector<SequenceData> sequences)
    : DisplayObject(Kind::Sprite), system_(&system), sheet_(sheet) {
  width_ = sheet.options().width;
  height_ = sheet.options().height;
  if (sequences.empty()) {
    SequenceData whole;
    whole.count = std::max(sheet.frameCount(), 1);
    sequences.push_back(std::move(whole));
  }
  // At least 1 even for a sheet without frames, because the clamp below needs an upper bound no
  // lower than 1.
  const int last = std::max(sheet.frameCount(), 1);
  for (SequenceData& d : sequences) {
    Sequence s;
    s.name = std::move(d.name);
    s.frames = std::move(d.frames);
    if (s.frames.empty())
      for (int i = 0; i < std::max(d.count, 1); ++i) s.frames.push_back(d.start + i);
    bool clamped = false;
    for (int& f : s.frames) {
      clamped |= f < 1 || f > last;
      f = std::clamp(f, 1, last);
    }
    if (clamped)
      log::warn("sprite", "sequence \"" + s.name + "\" names frames outside sheet " + sheet.file());
    // The time covers one forward pass over the listed frames: 800 ms over 8 frames is 100 ms
    // each. The way back of a bounce adds to it.
    s.frameMs = d.time > 0 ? d.time / double(s.frames.size()) : kFrameMs;
    s.loopCount = std::max(d.loopCount, 0);
    s.bounce = d.loopDirection == LoopDirection::Bounce;
    sequences_.push_back(std::move(s));
  }
  system.enrol(*this);
}

Sprite::~Sprite() {
  if (system_) system_->leave(*this);
}

double Sprite::now() const { return system_ ? system_->clock_.now() : 0; }

// elapsedMs_ holds the time banked up to the last pause or jump; while playing, the time since
// playedFrom_ comes on top.
double Sprite::elapsed(double nowMs) const { return elapsedMs_ + (playing_ ? nowMs - playedFrom_ : 0); }

int Sprite::frame() const { return current().frameAt(step_) + 1; }

// For a sequence of sheet frames 5, 6, 7 at step 1, frame() gives 2 and this gives 6.
int Sprite::sheetFrame() const { return current().frames[current().frameAt(step_)]; }

void Sprite::setSequence(const std::string& name) {
  auto named = [&](const Sequence& s) { return s.name == name; };
  auto it = std::find_if(sequences_.begin(), sequences_.end(), named);
  if (it == sequences_.end()) {
    log::warn("sprite", "no sequence \"" + name + "\"");
    return;
  }
  sequence_ = int(it - sequences_.begin());
  step_ = 0;
  elapsedMs_ = 0;
  // Switching leaves the sprite stopped on the first frame until play() is called.
  playing_ = false;
  ended_ = false;
  beganPending_ = false;
  // Tells an update in progress that events collected before this call are out of date.
  ++changes_;
}

void Sprite::play() {
  if (playing_) return;
  if (ended_) {
    step_ = 0;
    elapsedMs_ = 0;
    ended_ = false;
  }
  beganPending_ = step_ == 0 && elapsedMs_ == 0;
  playedFrom_ = now();
  playing_ = true;
  ++changes_;
}

void Sprite::pause() {
  if (!playing_) return;
  elapsedMs_ = elapsed(now());
  playing_ = false;
  ++changes_;
}

void Sprite::setFrame(int frameInSequence) {
  const int k = std::clamp(frameInSequence, 1, numFrames());
  step_ = k - 1;
  // Time must move along with the step, since advance() works out the step from elapsed time.
  // Playing or paused stays as it was.
  elapsedMs_ = step_ * current().frameMs;
  playedFrom_ = now();
  ended_ = false;
  beganPending_ = false;
  ++changes_;
}

void Sprite::advance(double nowMs, std::vector<SpritePhase>& events) {
  if (beganPending_) {
    events.push_back(SpritePhase::Began);
    beganPending_ = false;
  }
  if (!playing_) return;
  const Sequence& seq = current();
  const long long total = seq.steps();
  // Without the slack, a time just short of a frame boundary through rounding would show the
  // previous frame for one more update.
  long long step = (long long)std::floor(elapsed(nowMs) / seq.frameMs + kSlack);
  const bool ends = total >= 0 && step >= total;
  if (ends) step = total - 1;
  if (step > step_) {
    // The closing return to frame 1 of a bounce run is not a loop of its own.
    auto loopOf = [&](long long s) {
      // In the 13-step run above, step 12 would give loop 2; the cap keeps it in loop 1, so no
      // extra Loop is sent. One update sends at most one Loop, however many it passes.
      const long long loop = s / seq.cycle();
      return total >= 0 ? std::min<long long>(loop, seq.loopCount - 1) : loop;
    };
    if (loopOf(step) > loopOf(step_)) events.push_back(SpritePhase::Loop);
    step_ = step;
  }
  if (ends) {
    elapsedMs_ = total * seq.frameMs;
    // Stopped before the listeners run, so one that hears Ended can call play() and start over
    // from the first frame.
    playing_ = false;
    ended_ = true;
    events.push_back(SpritePhase::Ended);
  }
}

// ---------------------------------------------------------------- SpriteSystem

SpriteSystem::SpriteSystem(const Clock& clock) : clock_(clock) {}

SpriteSystem::~SpriteSystem() {
  // Sprites that outlive the system (the App frees its stage first, but a sprite may hang
  // outside the stage) must not call back into it.
  for (Sprite* s : sprites_)
    if (s) s->system_ = nullptr;
}

const ImageSheet& SpriteSystem::newImageSheet(const std::string& file, SheetOptions o) {
  SheetKey key{file, o.width, o.height, o.numFrames, o.sheetContentWidth, o.sheetContentHeight};
  auto& slot = sheets_[key];
  // The same file and options give the same sheet. Being on the heap, it stays at its address as
  // more sheets are added.
  if (!slot) slot = std::make_unique<ImageSheet>(file, o);
  return *slot;
}

Sprite* SpriteSystem::newSprite(Group& parent, const ImageSheet& sheet, std::vector<SequenceData> sequences) {
  return parent.make<Sprite>(*this, sheet, std::move(sequences));
}

void SpriteSystem::enrol(Sprite& sprite) {
  sprite.slot_ = int(sprites_.size());
  sprites_.push_back(&sprite);
}

void SpriteSystem::leave(Sprite& sprite) {
  // Only the slot is cleared, so an update walking the list keeps its place.
  if (sprite.slot_ >= 0 && sprite.slot_ < int(sprites_.size()) && sprites_[sprite.slot_] == &sprite)
    sprites_[sprite.slot_] = nullptr;
  sprite.slot_ = -1;
}

void SpriteSystem::compact() {
  std::erase(sprites_, nullptr);
  // leave() finds a sprite by its slot, so the slots must match the new positions.
  for (int i = 0; i < int(sprites_.size()); ++i) sprites_[i]->slot_ = i;
}

void SpriteSystem::update(double nowMs) {
  std::vector<SpritePhase> events;
  // Sprites made by a listener are appended and wait for the next update.
  const size_t count = sprites_.size();
  for (size_t i = 0; i < count; ++i) {
    Sprite* s = sprites_[i];
    if (!s || !s->alive()) continue;
    events.clear();
    s->advance(nowMs, events);
    const int stamp = s->changes_;
    for (SpritePhase phase : events) {
      // A listener may free the sprite or move it on; what is left to say is then stale.
      if (sprites_[i] != s || s->changes_ != stamp || !s->alive()) break;
      s->dispatchSprite({phase, s});
    }
  }
  // Emptied slots are dropped only after the walk, because moving entries earlier would shift the
  // index.
  compact();
}

}  // namespace engine
