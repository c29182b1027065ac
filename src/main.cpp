#include "engine/app/App.h"

int main() {
  engine::AppConfig config;
  engine::App app(std::move(config));
  for (int i = 0; i < 30; ++i) app.step();
  return 0;
}
