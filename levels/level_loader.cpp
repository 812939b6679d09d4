#include "levels/level_loader.h"

#include <array>
#include <charconv>
#include <cmath>

#include "frame/datafiles/fields_reader.h"
#include "frame/pc/numbers.h"
#include "frame/pc/transfer.h"
#include "frame/program/program.h"
#include "levels/busy_indicator.h"
#include "levels/level_format.h"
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
  for (const level_format::HeaderField& h : level_format::kHeader) {
    if (h.rule == level_format::HeaderRule::TimeLimit) g.timeFlag = g.timeLeft = 0;
    const float value = readNumberField(pc, kSlot, "the header") / h.divisor;
    g.*h.target = h.rule == level_format::HeaderRule::Magnitude ? std::fabs(value) : value;
    if (h.rule == level_format::HeaderRule::TimeLimit && value > 0) g.timeFlag = 1;
  }
}

// The fields of one record after its kind, read in file order as its shape says: the numbers in
// n, the text (a record has at most one) in text.
struct RecordFields {
  std::array<float, level_format::kMostFields> n{};
  std::string text;
};

RecordFields readFields(Pc& pc, const level_format::RecordShape& shape, const std::string& what) {
  RecordFields f;
  std::size_t numbers = 0;
  for (const char* field = shape.fields; *field; ++field) {
    if (*field == 'n') f.n[numbers++] = readNumberField(pc, kSlot, what);
    else f.text = readTextField(pc, kSlot, what);
  }
  return f;
}

// Reads and draws one record of the given kind; a kind that is none of the nine is skipped
// (only its own field has been read).
void drawRecord(Program& p, const std::string& kind, LoaderRegisters& r) {
  using level_format::RecordKind;
  Pc& pc = p.pc;
  const level_format::RecordShape* shape = level_format::recordShape(kind);
  if (!shape) return;
  const RecordFields f = readFields(pc, *shape, "a " + kind + " record");
  const auto& n = f.n;

  switch (shape->kind) {
    case RecordKind::Lin:
    case RecordKind::Box:
    case RecordKind::Fld:
      r.x1 = n[0];
      r.y1 = n[1];
      r.x2 = n[2];
      r.y2 = n[3];
      r.colour = n[4];
      if (shape->kind == RecordKind::Box && r.x2 == r.x1 && r.y2 == r.y1) {
        p.state.specialNumber = r.colour;
        return;
      }
      pc.line(r.x1, r.y1, r.x2, r.y2, r.colour,
              shape->kind == RecordKind::Lin   ? LineKind::Segment
              : shape->kind == RecordKind::Box ? LineKind::Box
                                               : LineKind::FilledBox);
      return;
    case RecordKind::Pol:
      r.x2 = n[0];
      r.y2 = n[1];
      pc.lineTo(r.x2, r.y2, r.colour);
      return;
    case RecordKind::Eop:
      pc.lineTo(r.x1, r.y1, r.colour);
      return;
    case RecordKind::Fil:
      r.x1 = n[0];
      r.y1 = n[1];
      pc.paint(r.x1, r.y1, n[2], n[3]);
      // The seed point is the pen position for a POL that follows.
      pc.video.lastX = r.x1;
      pc.video.lastY = r.y1;
      return;
    case RecordKind::Cir: {
      r.x1 = n[0];
      r.y1 = n[1];
      r.colour = n[3];
      const float start = n[4];
      float end = n[5];
      float aspect = n[6];
      if (start == 0 && end == 0) end = 628;
      // Zero becomes 1, not 100: a zero aspect field draws a flat curve a hundredth as high.
      if (aspect == 0) aspect = 1;
      pc.circle(r.x1, r.y1, n[2], r.colour, draw::ArcRange{start / 100, end / 100}, aspect / 100);
      return;
    }
    case RecordKind::Txt: {
      const float row = n[0], col = n[1];
      r.colour = n[2];
      const int ri = roundToInt(row), ci = roundToInt(col);
      if (ri < 1 || ri > pc.video.rows || ci < 1 || ci > pc.video.cols)
        fail(pc.files.at(kSlot).name + ": a TXT record at row " + std::to_string(ri) + ", column " + std::to_string(ci) +
             " lies outside the " + std::to_string(pc.video.cols) + " x " + std::to_string(pc.video.rows) + " text grid");
      pc.setCursor(row, col);
      pc.setTextColour(r.colour);
      pc.printText(f.text, false);
      return;
    }
    case RecordKind::Pic:
      r.x1 = n[0];
      r.y1 = n[1];
      drawPicture(pc, r.x1, r.y1, f.text);
      return;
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
