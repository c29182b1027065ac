#pragma once
// Sprites: display objects that show frames of an image sheet, played as named sequences.
//
// An image sheet is cut into frames of the declared frame size, numbered from 1 row by row
// over the declared sheet size. Sizes may be fractional: frames are given in declared sheet
// units and the renderer maps them proportionally onto the texture's real pixels.
//
// A sequence is a run of sheet frames (start and count, or an explicit frame list that may
// skip and run backwards). Each frame lasts time / frames ms (one app frame when time is
// 0). Forward loops play 1..n; bounce loops play 1..n..1 with each turning frame shown
// once. A loop count of 0 plays without end; a finite sequence stops on the last frame it
// played (n going forward, 1 bouncing) and sends "ended". Setting a sequence shows its
// first frame without playing it.
//
// Sprites advance in frame stage 4 on the virtual clock and send their SpriteEvents from
// there: "began" when play() started the sequence from its beginning (in the next update),
// "loop" when a new loop starts (once per update however many loops a frame spanned),
// "ended" when a finite sequence has played every loop.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace engine {

class Clock;
class SpriteSystem;

struct SheetOptions {
  double width = 0, height = 0;  // one frame, in sheet units
  int numFrames = 0;             // 0: every whole frame the sheet holds
  // The sheet's declared size. 0 for the width: the frames lie in one row of numFrames;
  // 0 for the height: as many rows as the frames need.
  double sheetContentWidth = 0, sheetContentHeight = 0;
};

class ImageSheet {
 public:
  ImageSheet(std::string file, SheetOptions options);
  const std::string& file() const { return file_; }
  const SheetOptions& options() const { return options_; }
  int frameCount() const { return frameCount_; }
  int columns() const { return columns_; }
  // 1-based frame n in declared sheet units; an empty box outside 1..frameCount().
  Box frame(int n) const;

 private:
  std::string file_;
  SheetOptions options_;
  int columns_ = 1, frameCount_ = 0;
};

enum class LoopDirection { Forward, Bounce };

struct SequenceData {
  std::string name;
  int start = 1, count = 1;
  std::vector<int> frames;  // sheet frames; overrides start/count when not empty
  double time = 0;          // the whole sequence, ms; 0: one app frame per frame
  int loopCount = 0;        // 0 endless
  LoopDirection loopDirection = LoopDirection::Forward;
};

class Sprite : public DisplayObject {
 public:
  // Made by SpriteSystem::newSprite. Sheet frames a sequence names outside the sheet are
  // clamped into it (and logged); with no sequences the sprite plays the whole sheet once
  // through, endlessly, under the name "". Shows the first sequence, not playing.
  Sprite(SpriteSystem& system, const ImageSheet& sheet, std::vector<SequenceData> sequences);
  ~Sprite() override;

  // Switches to the named sequence (the current one too), showing its first frame, not
  // playing. An unknown name is logged and changes nothing.
  void setSequence(const std::string& name);
  // Plays from where the sequence stands; a finished one starts again from its beginning.
  void play();
  // Stops where it stands, keeping the time into the current frame.
  void pause();
  // Shows frame k (1-based within the sequence, clamped) from its start, as the first loop;
  // keeps playing or not as before.
  void setFrame(int frameInSequence);

  const std::string& sequence() const { return current().name; }
  int frame() const;       // 1-based within the sequence
  int sheetFrame() const;  // the sheet frame drawn
  bool isPlaying() const { return playing_; }
  int numFrames() const { return int(current().frames.size()); }
  const ImageSheet& sheet() const { return sheet_; }

 private:
  friend class SpriteSystem;
  struct Sequence {
    std::string name;
    std::vector<int> frames;  // sheet frames, in play order
    double frameMs = 0;
    int loopCount = 0;
    bool bounce = false;
    int cycle() const;       // steps in one loop
    long long steps() const; // steps in the whole run; -1 endless
    int frameAt(long long step) const;  // 0-based index into frames
  };
  const Sequence& current() const { return sequences_[sequence_]; }
  double elapsed(double nowMs) const;
  double now() const;
  // Moves to nowMs; the events to send are appended, in order.
  void advance(double nowMs, std::vector<SpritePhase>& events);

  SpriteSystem* system_;  // null once the system is gone
  int slot_ = -1;         // place in the system's list
  const ImageSheet& sheet_;
  std::vector<Sequence> sequences_;
  int sequence_ = 0;
  long long step_ = 0;    // steps into the run, as shown
  double elapsedMs_ = 0;  // time into the run when play() last started or pause() stopped
  double playedFrom_ = 0; // clock time of that play()
  bool playing_ = false;
  bool ended_ = false;    // a finite run played to its end
  bool beganPending_ = false;
  int changes_ = 0;       // bumped by every call that moves the sprite
};

class SpriteSystem {
 public:
  explicit SpriteSystem(const Clock& clock);
  ~SpriteSystem();
  SpriteSystem(const SpriteSystem&) = delete;
  SpriteSystem& operator=(const SpriteSystem&) = delete;

  // Sheets are few and shared: one per file and options, kept for the app's life.
  const ImageSheet& newImageSheet(const std::string& file, SheetOptions options);
  // A sprite at the top of parent, at (0, 0), showing the first sequence.
  Sprite* newSprite(Group& parent, const ImageSheet& sheet, std::vector<SequenceData> sequences);

  // Frame stage 4: advances the playing sprites and sends their events. Listeners may
  // make, change and remove sprites; new ones advance from the next update.
  void update(double nowMs);

 private:
  friend class Sprite;
  void enrol(Sprite& sprite);
  void leave(Sprite& sprite);
  void compact();

  const Clock& clock_;
  using SheetKey = std::tuple<std::string, double, double, int, double, double>;
  std::map<SheetKey, std::unique_ptr<ImageSheet>> sheets_;
  // Live sprites in order of creation; a freed sprite leaves a null slot, dropped after
  // the next update, so freeing is cheap and never disturbs an update walking the list.
  std::vector<Sprite*> sprites_;
};

}  // namespace engine
