// Joystick A on the emulated game port: two axis counts like an analogue port's readings
// (1..200, centre near 100), two buttons and the latch of button 1.
#pragma once

#include <cstdint>

namespace kliv {

struct GamePort {
  static constexpr int kCentre = 100;
  int axisX = kCentre, axisY = kCentre;
  bool button1 = false, button2 = false;
  bool latch1 = false;  // button 1 went down since the last buttonLatched

  void setButton(int n, bool down) {
    if (n == 1) {
      if (down && !button1) latch1 = true;
      button1 = down;
    } else if (n == 2) {
      button2 = down;
    }
  }
  // Status byte: high four bits are the button lines (bit 4 button 1, bit 5 button 2 of joystick
  // A, bits 6 and 7 joystick B), 0 while held; the low four bits are the axis timers, which have
  // run out when the port is read without a trigger.
  uint8_t statusByte() const {
    uint8_t b = 0xF0;
    if (button1) b &= ~0x10;
    if (button2) b &= ~0x20;
    return b;
  }
};

}  // namespace kliv
