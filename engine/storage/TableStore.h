#pragma once
// STUB: replaced by the service's implementation.
#include <string>
namespace engine {
class TableStore {
 public:
  explicit TableStore(std::string dir) : dir_(std::move(dir)) {}
 private:
  std::string dir_;
};
}  // namespace engine
