#include "levels/level_loader.h"

#include <charconv>
#include <cmath>

#include "frame/datafiles/fields_reader.h"
#include "frame/pc/numbers.h"
#include "frame/pc/transfer.h"
#include "frame/program/program.h"
#include "levels/busy_indicator.h"
#include "levels/picture.h"

namespace kliv {

namespace {

constexpr int kSlot = 2;

// Working values the records share: a polygon is a LIN record (first edge and colour), POL
// records for further corners and an EOP record back to the LIN record's first point.
struct LoaderRegisters {
  float x1 = 0, y1 = 0;  // figure start
  float x2 = 0, y2 = 0;  // second point
  float colour = 0;      // current colour
};

void readHeader(Program& p) {
  Pc& pc = p.pc;
  GameState& g = p.state;
  auto next = [&pc] { return readNumberField(pc, kSlot, "the header"); };
  g.steeringAcceleration = next() / 100;
  g.verticalForce = next() / 100;
  g.horizontalFriction = next() / 100;
  g.horizontalDrift = next() / 100;
  g.sizeFactor = std::fabs(next() / 100);
  g.bubbleX = next();
  g.bubbleY = next();
  g.exitX = next();
  g.exitY = next();
  g.timeFlag = 0;
  g.timeLeft = 0;
  g.timeLeft = next();
  if (g.timeLeft > 0) g.timeFlag = 1;
  g.vy = next() / 100;  // the vertical velocity comes first
  g.vx = next() / 100;
  g.brakeStrength = next() / 100;
  g.reboundFactor = next() / 100;
  g.verticalFriction = next() / 100;
}

// Reads and draws one record of the given kind; a kind that is none of the nine is skipped
// (only its own field has been read).
void drawRecord(Program& p, const std::string& kind, LoaderRegisters& r) {
  Pc& pc = p.pc;
  const std::string what = "a " + kind + " record";
  auto number = [&pc, &what] { return readNumberField(pc, kSlot, what); };

  if (kind == "LIN" || kind == "BOX" || kind == "FLD") {
    r.x1 = number();
    r.y1 = number();
    r.x2 = number();
    r.y2 = number();
    r.colour = number();
    if (kind == "BOX" && r.x2 == r.x1 && r.y2 == r.y1) {
      p.state.specialNumber = r.colour;
      return;
    }
    pc.line(r.x1, r.y1, r.x2, r.y2, r.colour, kind == "LIN"   ? LineKind::Segment
                                               : kind == "BOX" ? LineKind::Box
                                                               : LineKind::FilledBox);
  } else if (kind == "POL") {
    r.x2 = number();
    r.y2 = number();
    pc.lineTo(r.x2, r.y2, r.colour);
  } else if (kind == "EOP") {
    pc.lineTo(r.x1, r.y1, r.colour);
  } else if (kind == "FIL") {
    r.x1 = number();
    r.y1 = number();
    const float paintColour = number();
    const float borderColour = number();
    pc.paint(r.x1, r.y1, paintColour, borderColour);
    // The seed point is the pen position for a POL that follows.
    pc.video.lastX = r.x1;
    pc.video.lastY = r.y1;
  } else if (kind == "CIR") {
    r.x1 = number();
    r.y1 = number();
    const float radius = number();
    r.colour = number();
    const float start = number();
    float end = number();
    float aspect = number();
    if (start == 0 && end == 0) end = 628;
    // Zero becomes 1, not 100: a zero aspect field draws a flat curve a hundredth as high.
    if (aspect == 0) aspect = 1;
    pc.circle(r.x1, r.y1, radius, r.colour, draw::ArcRange{start / 100, end / 100}, aspect / 100);
  } else if (kind == "TXT") {
    const float row = number();
    const float col = number();
    const std::string text = readTextField(pc, kSlot, what);
    r.colour = number();
    const int ri = roundToInt(row), ci = roundToInt(col);
    if (ri < 1 || ri > pc.video.rows || ci < 1 || ci > pc.video.cols)
      fail(pc.files.at(kSlot).name + ": a TXT record at row " + std::to_string(ri) + ", column " + std::to_string(ci) +
           " lies outside the " + std::to_string(pc.video.cols) + " x " + std::to_string(pc.video.rows) + " text grid");
    pc.setCursor(row, col);
    pc.setTextColour(r.colour);
    pc.printText(text, false);
  } else if (kind == "PIC") {
    r.x1 = number();
    r.y1 = number();
    const std::string name = readTextField(pc, kSlot, what);
    drawPicture(pc, r.x1, r.y1, name);
  }
}

void loadLevelFile(Program& p, const std::string& file) {
  Pc& pc = p.pc;
  openFile(pc, kSlot, file);
  readHeader(p);
  p.state.lastDrawnX = p.state.bubbleX;
  p.state.lastDrawnY = p.state.bubbleY;
  LoaderRegisters registers;
  while (!noFieldLeft(pc.files.at(kSlot))) {
    pc.betweenSteps(p);
    const std::string kind = readTextField(pc, kSlot, "a record kind");
    drawRecord(p, kind, registers);
  }
  pc.files.close(kSlot);
}

}  // namespace

std::string levelText(float level) {
  char digits[64];
  const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, std::fabs(level), std::chars_format::fixed);
  std::string text(digits, r.ptr);
  while (text.size() < 3) text.insert(text.begin(), '0');
  return text;
}

void loadLevel(Program& p) {
  armBusyIndicator(p);
  // The indicator runs only while a level file loads, however the load ends.
  struct Disarm {
    Program& p;
    ~Disarm() {
      p.pc.files.close(kSlot);
      disarmBusyIndicator(p);
    }
  } disarm{p};
  p.state.specialNumber = 0;
  p.state.levelText = levelText(p.state.currentLevel);
  const std::string file = p.state.dataDir + "LEV_" + p.state.levelText + ".DAT";
  try {
    loadLevelFile(p, file);
  } catch (const RuntimeFailure& failure) {
    if (failure.cause.starts_with(file)) throw;
    fail(file + ": " + failure.cause);  // a drawing service or a picture failed
  }
  p.state.firstPass = 0;
}

}  // namespace kliv
