/*
 * Joins a game path to the asset folder, or to "." without one; empty and absolute paths pass
 * unchanged.
 */
#include "engine/core/AppConfig.h"

#include <filesystem>

namespace engine {

std::string AppConfig::assetPath(const std::string& relative) const {
  if (relative.empty() || relative.front() == '/') return relative;
  std::string base = assetDir.empty() ? "." : assetDir;
  return (std::filesystem::path(base) / relative).string();
}

}  // namespace engine
