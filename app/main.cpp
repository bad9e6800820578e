// stickman-hurtle: the game in a window, or headless (no display, or --headless) for demos,
// screenshots and automated runs.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseCommandLine(args);
  if (!parsed.ok()) {
    std::fprintf(stderr, "stickman-hurtle: %s\n%s\n", parsed.error.c_str(), app::UsageLine());
    return 2;
  }
  if (parsed.options.help) {
    std::printf("%s", app::HelpText().c_str());
    return 0;
  }
  if (parsed.options.version) {
    std::printf("%s\n", app::VersionLine().c_str());
    return 0;
  }
  return app::RunGame(parsed.options);
}
