#include "frame/pc/video.h"

namespace kliv {

Dac defaultDac() {
  // The sixteen colours of the standard colour adapter; colour 6 is brown, not dark yellow.
  // Register 16 (the border) stays black.
  return Dac{{{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
              {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
              {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}, {0, 0, 0}}};
}

}  // namespace kliv
