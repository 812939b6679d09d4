// kliv-window-demo: opens the window in the 80 x 25 text mode and shows every key it reads, with
// the latest scan code and joystick A, until Esc. For trying the window backend by hand: the key
// map, the steering letters, fullscreen, a gamepad, the speaker (Space beeps), starting a program
// in our place (R starts another demo, which opens where this window is) and the CPU at rest.
#include <cstdio>
#include <iostream>
#include <string>

#include "frame/pc/cp437.h"
#include "frame/pc/pc.h"
#include "frame/pc/transfer.h"
#include "host/program_main.h"

namespace {

std::string describe(const std::string& key) {
  char buf[64];
  if (key.size() == 2) {
    std::snprintf(buf, sizeof buf, "extended key, scan code %d", static_cast<unsigned char>(key[1]));
    return buf;
  }
  const auto c = static_cast<unsigned char>(key[0]);
  if (c < 32) {
    std::snprintf(buf, sizeof buf, "control character %d", c);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "character %d '", c);
  return buf + kliv::utf8FromCp437(key) + "'";
}

int run(kliv::Pc& pc, const std::string& tail) {
  pc.setMode(kliv::DisplayMode::Text80x25);
  pc.setPaletteEntry(16, 8, 8, 24);  // a visible border, to see the letterbox around it
  pc.setTextColour(15, 1);
  pc.printText(kliv::cp437(" Fenster-Test: Tasten drücken (Esc beendet, Leertaste piept) "), true);
  pc.setTextColour(7, 0);
  pc.printText("", true);
  pc.setTextColour(14 + 16);
  pc.printText(kliv::cp437("Blinkt: Ä Ö Ü ä ö ü ß"), true);
  pc.setTextColour(7);
  if (!tail.empty()) pc.printText(kliv::cp437("Gestartet mit: " + tail), true);
  int lastX = -1, lastY = -1;
  for (;;) {
    const std::string key = pc.readKey();
    const int x = pc.stickX(), y = pc.stickY();
    if (x != lastX || y != lastY) {
      lastX = x;
      lastY = y;
      std::cout << "joystick " << x << "," << y << " button " << pc.buttonDown() << std::endl;
    }
    if (key.empty()) continue;
    const std::string line = describe(key) + ", latest scan code " + std::to_string(pc.readScanCode());
    std::cout << line << std::endl;
    pc.printText(kliv::cp437(line), true);
    if (key == "\x1b") return 0;
    if (key == " ") pc.playTone(440, 4);
    if (key == "R") {
      const bool ran = pc.runProgram("KLIV-WINDOW-DEMO", "zweites Fenster");
      pc.printText(ran ? "Zweites Fenster beendet." : "Konnte nicht starten.", true);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const kliv::ProgramMain demo{.name = "kliv-window-demo",
                               .usage = "Usage: kliv-window-demo [OPTION]...\nShows the keys the window reads.\n",
                               .hasVersion = false};
  return kliv::programMain(demo, argc, argv, [](kliv::HostOptions& options) {
    auto pc = std::make_unique<kliv::Pc>();
    std::unique_ptr<kliv::Host> host = kliv::makeHost(options, *pc);
    return run(*pc, options.commandTail);
  });
}
