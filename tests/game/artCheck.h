#pragma once
// Screenshots of a screen, and whether every picture on them came from the generated art:
// the renderer warns once of each image it cannot find and draws a tinted box instead.
//
//   ArtCheck art;                // from here on the renderer's warnings are collected
//   art.shoot(*h, "cards");      // <test temp folder>/cards.png, its path printed
//   EXPECT_EQ(art.missing(), "");
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "engine/testing/Harness.h"

namespace gametest {

class ArtCheck {
 public:
  ArtCheck() { ::testing::internal::CaptureStderr(); }
  ~ArtCheck() { stop(); }
  ArtCheck(const ArtCheck&) = delete;
  ArtCheck& operator=(const ArtCheck&) = delete;

  void shoot(engine::testing::Harness& h, const std::string& name) {
    const std::string png = ::testing::TempDir() + name + ".png";
    std::string error;
    EXPECT_TRUE(h.shot(png, &error)) << error;
    shots_ += "screenshot: " + png + "\n";
  }

  // The warnings of missing images so far, one a line ("" when none); ends the collecting.
  const std::string& missing() {
    stop();
    return missing_;
  }

 private:
  void stop() {
    if (!capturing_) return;
    capturing_ = false;
    std::istringstream lines(::testing::internal::GetCapturedStderr());
    for (std::string line; std::getline(lines, line);)
      if (line.find("missing image") != std::string::npos) missing_ += line + "\n";
    std::cout << shots_;
  }

  bool capturing_ = true;
  std::string missing_, shots_;
};

}  // namespace gametest
