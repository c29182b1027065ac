#pragma once
// STUB: replaced by the service's implementation.
#include <memory>
namespace engine {
class App;
class Audio {
 public:
  virtual ~Audio() = default;
};
inline std::unique_ptr<Audio> makeAudio(App&) { return std::make_unique<Audio>(); }
}  // namespace engine
