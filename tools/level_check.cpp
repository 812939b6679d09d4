#include "tools/level_check.h"

#include <cmath>
#include <algorithm>
#include <deque>
#include <optional>

#include "frame/pc/files.h"
#include "frame/pc/numbers.h"
#include "frame/pc/pc.h"
#include "frame/pc/transfer.h"
#include "frame/datafiles/fields_reader.h"
#include "play/colour_class.h"
#include "specials/special_dispatch.h"
#include "specials/push_grid.h"
#include "tools/level_file.h"
#include "tools/level_play_check.h"
#include "tools/level_source.h"
#include "tools/tool_files.h"

namespace kliv::tools {
namespace fs = std::filesystem;

namespace {

constexpr int kTextRows = 30, kTextCols = 80;
constexpr int kScreenW = 640, kScreenH = 480;
constexpr int kExitPortalRadius = 15;  // the exit disc the level start draws at the exit point
bool isFree(int c) { return isFreeColour(c); }
bool isExit(int c) { return colourClass(c) == ColourClass::Goal; }

// Holds the state of one check: the methods append to problems_ in the order of the finds, and
// picturesOff_ links the record tests to the count of beeps after loading.
class Checker {
  // The bubble centres a flight from the start can reach, and whether the exit is among them.
  struct Reach {
    // Indexed y * width + x. Centres at the exit are marked too, although the fill does not go on
    // from them.
    std::vector<uint8_t> centres;  // per pixel, 1 where the bubble's centre can be
    // The bubble's radius plus one, rounded up: 11 for a size factor of 1.
    int discRadius = 0;
    bool exit = false;
  };

 public:
  explicit Checker(const fs::path& file) : file_(file.string()) {}

  // The order matters: the record tests fill picturesOff_ before the beeps are compared with it,
  // and the play checks need the screen the loader has drawn.
  std::vector<CheckProblem> run(const fs::path& file) {
    std::string error;
    std::optional<LevelFileLocation> where = locateLevelFile(file, error);
    if (!where) {
      error_(error, "Die Leveldatei ist nicht zu finden: " + error);
      return problems_;
    }
    Level level;
    try {
      level = decompileLevel(readWholeFile(file), file_);
    } catch (const SourceError& e) {
      error_(e.what(), std::string("Die Leveldatei ist nicht lesbar: ") + e.what());
      return problems_;
    }
    bool loads = true;
    // checkRecord stands left of the && so that it runs for every record, even after one has
    // failed; swapped, the first failure would hide all later ones.
    for (const Record& r : level.records) loads = checkRecord(*where, r) && loads;
    // Only a warning, because the record that stops the loader has already been reported as an
    // error.
    if (!loads) {
      warning_("start and exit not checked: the level does not load",
               "Start und Ausgang nicht geprüft: Der Level lässt sich nicht laden");
      return problems_;
    }
    LoadedLevel loaded = loadLevelFile(*where);
    if (!loaded.failure.empty()) {
      error_("the loader stops: " + loaded.failure, "Der Levelstart bricht ab: " + loaded.failure);
      return problems_;
    }
    // Pictures that checkPicture found off the screen account for one beep each and are already
    // reported. With two of those, a third beep means something else did not fit.
    if (loaded.beeps > picturesOff_)
      error_("the loader beeped " + std::to_string(loaded.beeps) + " times: a picture did not fit",
             "Der Levelstart piepte " + std::to_string(loaded.beeps) + "-mal: Ein Bild passte nicht auf den Bildschirm");
    // Pages from this number on get no start, exit or flight checks.
    if (where->level < kFirstInstructionPage) {
      checkPlay(*loaded.program);
      checkBubbleLookalikes(level, *loaded.program);
      // Despite the name, any error so far holds the flights back, a wrong colour as much as a
      // blocked start. Warnings do not.
      const bool startFree = std::none_of(problems_.begin(), problems_.end(), [](const CheckProblem& p) { return !p.warning; });
      if (startFree)
        for (const FlightWarning& w : checkFlights(where->root, where->level, *loaded.program, file_)) warning_(w.text, w.textDe);
    }
    return problems_;
  }

 private:
  void error_(const std::string& text, const std::string& textDe) { problems_.push_back({false, text, textDe}); }
  void warning_(const std::string& text, const std::string& textDe) { problems_.push_back({true, text, textDe}); }
  std::string at(const Record& r) { return file_ + ":" + std::to_string(r.line) + ": " + layoutOf(r.kind).name + " "; }
  // The index follows the order of the fields in the level source, so for LIN x1,y1,x2,y2,c the
  // colour is field 4. The field must be one that holds a number.
  static long num(const Record& r, int i) { return r.values[i].number; }

  // Adds an error but does not tell the caller to stop: a colour out of range does not count as
  // keeping the level from loading.
  void colour(const Record& r, int field, const char* role, const char* roleDe) {
    const long c = num(r, field);
    if (c < 0 || c > 15)
      error_(at(r) + role + " " + std::to_string(c) + " lies outside the colours 0..15",
             at(r) + roleDe + " " + std::to_string(c) + " liegt außerhalb der Farben 0..15");
  }

  // False if the record would stop the loader.
  bool checkRecord(const LevelFileLocation& where, const Record& r) {
    switch (r.kind) {
      case RecordKind::Box:
        // A box whose two corners coincide draws nothing but names the level's special behaviour
        // in the colour field. BOX 0,0,0,0,4 asks for special 4, so the field is held against
        // kLastSpecial and not against the colours.
        if (num(r, 0) == num(r, 2) && num(r, 1) == num(r, 3)) {
          if (num(r, 4) < 0 || num(r, 4) > kLastSpecial)
            error_(at(r) + "special number " + std::to_string(num(r, 4)) + " lies outside 0.." + std::to_string(kLastSpecial),
                   at(r) + "Sonderverhalten " + std::to_string(num(r, 4)) + " liegt außerhalb von 0.." + std::to_string(kLastSpecial));
          return true;
        }
        // A box with two different corners has its colour in field 4, just like a line.
        [[fallthrough]];
      case RecordKind::Lin:
      case RecordKind::Fld: colour(r, 4, "colour", "Farbe"); return true;
      case RecordKind::Cir: colour(r, 3, "colour", "Farbe"); return true;
      case RecordKind::Fil:
        colour(r, 2, "fill colour", "Füllfarbe");
        colour(r, 3, "border colour", "Randfarbe");
        return true;
      case RecordKind::Txt: {
        colour(r, 3, "colour", "Farbe");
        // Rows and columns count from 1, so row 30, column 80 is the last place allowed. A
        // position outside returns false, which also skips the checks on the loaded level.
        if (num(r, 0) < 1 || num(r, 0) > kTextRows || num(r, 1) < 1 || num(r, 1) > kTextCols) {
          error_(at(r) + "position row " + std::to_string(num(r, 0)) + ", column " + std::to_string(num(r, 1)) +
                 " lies outside the 30 x 80 text grid",
                 at(r) + "Position Zeile " + std::to_string(num(r, 0)) + ", Spalte " + std::to_string(num(r, 1)) +
                 " liegt außerhalb des Textrasters von 30 x 80");
          return false;
        }
        return true;
      }
      case RecordKind::Pic: return checkPicture(where, r);
      case RecordKind::Raw:
        warning_(at(r) + "\"" + r.values[0].text + "\": a kind the loader skips",
                 at(r) + "\"" + r.values[0].text + "\": eine Art, die der Levelstart überspringt");
        return true;
      case RecordKind::Pol:
      case RecordKind::Eop: return true;
    }
    return true;
  }

  bool checkPicture(const LevelFileLocation& where, const Record& r) {
    const std::string& name = r.values[2].text;
    if (name.empty()) return true;  // draws nothing
    // Both files must resolve, although only the .FS9 is opened below for the size.
    for (const char* ext : {".FS9", ".BS9"}) {
      const ResolvedPath p = resolveDosPath(where.root, name + ext);
      if (p.problem != PathProblem::None) {
        error_(at(r) + "picture " + name + ext + ": " + describe(p.problem),
               at(r) + "Bild " + name + ext + ": " + describe(p.problem));
        return false;
      }
    }
    // A machine of its own, so that opening file number 1 here does not disturb the files of a
    // loaded program.
    Pc pc;
    pc.files.root = where.root;
    float w = 0, h = 0;
    try {
      openFile(pc, 1, name + ".FS9");
      // The file gives the size as the distance to the last column and row, one less than the
      // count of pixels; the messages add the 1 back.
      w = readPlainNumberField(pc, 1, "the picture size");
      h = readPlainNumberField(pc, 1, "the picture size");
    } catch (const RuntimeFailure& f) {
      error_(at(r) + "picture " + name + ": " + f.cause, at(r) + "Bild " + name + ": " + f.cause);
      return false;
    }
    // The picture operation tests the bottom-right pixel only; it beeps when that is off screen.
    const int right = roundToInt(static_cast<float>(num(r, 0)) + w);
    const int bottom = roundToInt(static_cast<float>(num(r, 1)) + h);
    // For x = 600 a stored width of 39 ends at column 639 and fits; 40 ends at 640 and does not.
    if (right < 0 || right >= kScreenW || bottom < 0 || bottom >= kScreenH) {
      error_(at(r) + "picture " + name + " (" + std::to_string(roundToInt(w) + 1) + " x " +
             std::to_string(roundToInt(h) + 1) + ") at (" + std::to_string(num(r, 0)) + ", " + std::to_string(num(r, 1)) +
             ") does not fit the screen: it beeps instead",
             at(r) + "Bild " + name + " (" + std::to_string(roundToInt(w) + 1) + " x " + std::to_string(roundToInt(h) + 1) +
             ") bei (" + std::to_string(num(r, 0)) + ", " + std::to_string(num(r, 1)) +
             ") passt nicht auf den Bildschirm: Es piept stattdessen");
      // The loader beeps and goes on, so the method still returns true; the count lets run() tell
      // this beep from an unexpected one.
      ++picturesOff_;
    } else if (num(r, 0) < 0 || num(r, 1) < 0) {
      // The bottom-right corner is on the screen here, so no beep is expected and picturesOff_
      // stays as it is.
      error_(at(r) + "picture " + name + " starts off the screen", at(r) + "Bild " + name + " beginnt außerhalb des Bildschirms");
    }
    return true;
  }

  // Works on the screen as the level start leaves it. A blocked rim or an exit off the screen
  // skips the flood fill and the checks that depend on it.
  void checkPlay(const Program& p) {
    const Video& v = p.pc.video;
    const int special = roundToInt(p.state.specialNumber);
    const float size = p.state.sizeFactor;
    const double radius = 10.0 * size;
    const int cx = roundToInt(p.state.bubbleX), cy = roundToInt(p.state.bubbleY);
    // Gives -1 off the screen, which the message below turns into words instead of a colour
    // number.
    auto colourAt = [&](int x, int y) {
      return x < 0 || y < 0 || x >= v.width || y >= v.height ? -1 : v.shownPixels()[static_cast<std::size_t>(y) * v.width + x];
    };
    // The collision scan samples the circle of radius R + 1; a margin of one pixel either side.
    int bad = 0, firstX = 0, firstY = 0, firstColour = 0;
    // For a size factor of 1 the radius is 10, so the square runs 12 pixels each way and the
    // pixels between 10 and 12 from the centre are tested.
    const int reach = static_cast<int>(std::ceil(radius + 2));
    for (int dy = -reach; dy <= reach; ++dy) {
      for (int dx = -reach; dx <= reach; ++dx) {
        const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
        if (d < radius || d > radius + 2) continue;
        const int c = colourAt(cx + dx, cy + dy);
        if (isFree(c)) continue;
        // The scan goes row by row, so the pixel remembered is the topmost one, and the leftmost
        // within its row.
        if (bad++ == 0) firstX = cx + dx, firstY = cy + dy, firstColour = c;
      }
    }
    if (bad)
      error_(file_ + ": start (" + std::to_string(cx) + ", " + std::to_string(cy) + "): the bubble rim is not free: " +
             std::to_string(bad) + " pixels, the first at (" + std::to_string(firstX) + ", " + std::to_string(firstY) +
             ") " + (firstColour < 0 ? std::string("off the screen") : "of colour " + std::to_string(firstColour)),
             file_ + ": Start (" + std::to_string(cx) + ", " + std::to_string(cy) + "): Der Rand der Blase ist nicht frei: " +
             std::to_string(bad) + " Pixel, das erste bei (" + std::to_string(firstX) + ", " + std::to_string(firstY) +
             ") " + (firstColour < 0 ? std::string("außerhalb des Bildschirms") : "in Farbe " + std::to_string(firstColour)));
    const int ex = roundToInt(p.state.exitX), ey = roundToInt(p.state.exitY);
    if (ex < 0 || ey < 0 || ex >= kScreenW || ey >= kScreenH)
      error_(file_ + ": exit (" + std::to_string(ex) + ", " + std::to_string(ey) + ") lies off the screen",
             file_ + ": Ausgang (" + std::to_string(ex) + ", " + std::to_string(ey) + ") liegt außerhalb des Bildschirms");
    else if (!bad) {
      const Reach where = whereTheBubbleGoes(v, radius, cx, cy, ex, ey);
      // A warning and not an error, because a special behaviour may change the screen during play.
      if (!where.exit)
        warning_(file_ + ": no free path for the bubble from the start to the exit" +
                 (special > 0 ? "; its special " + std::to_string(special) + " may open one in play" : std::string()),
                 file_ + ": kein freier Weg für die Blase vom Start zum Ausgang" +
                 (special > 0 ? "; sein Sonderverhalten " + std::to_string(special) + " kann im Spiel einen öffnen" : std::string()));
      checkLookalikes(v, where, ex, ey, special);
      if (special == kPushBlocks) checkPushableWalls(v, where, roundToInt(radius));
    }
  }

  // An outline in the bubble's own blues about the bubble's size: a player looks for the bubble
  // and may find this one.
  void checkBubbleLookalikes(const Level& level, const Program& p) {
    // With a radius of 10, outlines from 5 to 20 pixels are close enough to be mistaken for the
    // bubble.
    const double radius = 10.0 * p.state.sizeFactor;
    for (const Record& r : level.records) {
      if (r.kind != RecordKind::Cir) continue;
      const long c = num(r, 3);
      const double rr = static_cast<double>(num(r, 2));
      // The record holds the aspect in hundredths: 100 is a true circle, and 50 to 200 pass the
      // test below. A stored 0 is taken as 0.01 and so falls out as far too flat.
      const double aspect = num(r, 6) == 0 ? 0.01 : static_cast<double>(num(r, 6)) / 100.0;
      if ((c != 1 && c != 2) || rr < radius / 2 || rr > radius * 2 || aspect < 0.5 || aspect > 2) continue;
      warning_(at(r) + "an outline of radius " + std::to_string(num(r, 2)) + " in colour " + std::to_string(c) +
               " looks like the bubble (radius " + std::to_string(roundToInt(static_cast<float>(radius))) + ")",
               at(r) + "Ein Umriss mit Radius " + std::to_string(num(r, 2)) + " in Farbe " + std::to_string(c) +
               " sieht aus wie die Blase (Radius " + std::to_string(roundToInt(static_cast<float>(radius))) + ")");
    }
  }

  // Behaviour 4 pushes whatever grid cell the bubble leans on when the far edge of the next cell
  // that way is open floor or a target; only the cells its set-up counts are meant to move. A
  // wall cell pushed away leaves a hole, and its crate picture can never sink.
  void checkPushableWalls(const Video& v, const Reach& where, int radius) {
    const uint8_t* px = v.shownPixels();
    auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= v.width || y >= v.height ? -1 : int{px[static_cast<std::size_t>(y) * v.width + x]}; };
    auto reachable = [&](int x, int y) {
      // False off the screen, so the loops below may probe cells beyond the border.
      return x >= 0 && y >= 0 && x < v.width && y < v.height && where.centres[static_cast<std::size_t>(y) * v.width + x];
    };
    const int cell = push_grid::kCell, middle = push_grid::kMiddle;
    int count = 0, firstX = 0, firstY = 0;
    for (int by = 0; by < v.height; by += cell) {
      for (int bx = 0; bx < v.width; bx += cell) {
        // A cell that the behaviour counts as a block is meant to move, so it is passed over.
        if (push_grid::countedAt(bx, by) && at(bx + push_grid::kSampleOffsetX, by) == kWallColour) continue;
        // A single wall pixel anywhere in the cell is enough to make it a wall cell.
        bool wall = false;
        for (int y = by; y < by + cell && !wall; ++y)
          for (int x = bx; x < bx + cell && !wall; ++x) wall = at(x, y) == kWallColour;
        if (!wall) continue;
        bool pushable = false;
        // Each pair is the direction of the push; the bubble stands on the opposite side of the
        // cell.
        for (auto [dx, dy] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}}) {
          // Measured from the middle of the cell. Off the screen this is -1, which matches neither
          // colour below, so a cell cannot be pushed out over the border.
          const int far = at(bx + middle + push_grid::kFarEdge * dx, by + middle + push_grid::kFarEdge * dy);
          if (far != 0 && far != push_grid::kTargetColour) continue;
          // The bubble in the cell before, within the off-centre reach across, leaning on it.
          for (int along = 0; along < cell && !pushable; ++along) {
            for (int across = middle - push_grid::kOffCentre; across <= middle + push_grid::kOffCentre && !pushable; ++across) {
              // For a push to the right x runs from bx - cell to bx - 1, for one to the left from
              // bx + cell on. The other coordinate stays near the middle of the cell.
              const int x = dx != 0 ? bx - cell * dx + along : bx + across;
              const int y = dy != 0 ? by - cell * dy + along : by + across;
              // Leaning means that the bubble can be here but not one pixel further in the
              // direction of the push.
              if (!reachable(x, y) || reachable(x + dx, y + dy)) continue;
              // Drops centres too close to the middle of the pushed cell: for a radius of 10 a
              // distance of 7 is skipped and 8 counts.
              if (std::abs(dy != 0 ? y - by - middle : x - bx - middle) < radius - 2) continue;
              pushable = at(x + push_grid::kLookAhead * dx, y + push_grid::kLookAhead * dy) == kWallColour;
            }
          }
        }
        // The count goes up only for pushable cells, because the && stops before it for the
        // others.
        if (pushable && count++ == 0) firstX = bx, firstY = by;
      }
    }
    if (count)
      warning_(file_ + ": " + std::to_string(count) + " wall cells that behaviour 4 can push but does not count as blocks, the first at (" +
               std::to_string(firstX) + ", " + std::to_string(firstY) + ")",
               file_ + ": " + std::to_string(count) + " Wandzellen, die Verhalten 4 schieben kann, aber nicht als Kisten zählt, die erste bei (" +
               std::to_string(firstX) + ", " + std::to_string(firstY) + ")");
  }

  // Deadly colours that a player reads as something harmless: grey as a wall, brown as a fragile
  // wall, blue as the bubble's free blues, and pink beside the exit as the exit itself.
  // The colours a special behaviour draws its own elements in (the jaws 5; the crates' target
  // cells, the first gap column and the ring 9) are its own business: a level drawing them in
  // place is no mistake.
  void checkLookalikes(const Video& v, const Reach& where, int ex, int ey, int special) {
    struct Lookalike {
      int colour;
      const char* looksLike;
      const char* looksLikeDe;
      int nearExit;  // only within this distance of the exit; 0 anywhere
    };
    static constexpr Lookalike kLookalikes[] = {
        {5, "a wall", "eine Wand", 0},
        {6, "a fragile wall", "eine zerbrechliche Wand", 0},
        {9, "the free blues", "die freien Blautöne", 0},
        {13, "the exit beside it", "der Ausgang daneben", 80}};
    for (const Lookalike& l : kLookalikes) {
      // Skips the whole colour when the level's special draws with it, before any pixel is looked
      // at.
      if (specialOwnsColour(special, l.colour)) continue;
      int count = 0, firstX = 0, firstY = 0;
      for (int y = 0; y < v.height; ++y) {
        for (int x = 0; x < v.width; ++x) {
          if (v.shownPixels()[static_cast<std::size_t>(y) * v.width + x] != l.colour) continue;
          // Squares are compared to save the root. For a limit of 80, a pixel 48 across and 64
          // down from the exit lies exactly on it (2304 + 4096 = 6400) and still counts.
          if (l.nearExit && (x - ex) * (x - ex) + (y - ey) * (y - ey) > l.nearExit * l.nearExit) continue;
          // Comes last because it searches a whole disc of centres for a single pixel.
          if (!touchable(v, where, x, y)) continue;
          if (count++ == 0) firstX = x, firstY = y;
        }
      }
      if (count)
        warning_(file_ + ": " + std::to_string(count) + " pixels of deadly colour " + std::to_string(l.colour) +
                 ", the first at (" + std::to_string(firstX) + ", " + std::to_string(firstY) + "), look like " +
                 l.looksLike,
                 file_ + ": " + std::to_string(count) + " Pixel der tödlichen Farbe " + std::to_string(l.colour) +
                 ", das erste bei (" + std::to_string(firstX) + ", " + std::to_string(firstY) + "), sehen aus wie " +
                 l.looksLikeDe);
    }
  }

  // A pixel the bubble's rim can reach: one pixel beyond the disc of a centre the bubble can get
  // to (the centres whose disc holds it are cut off by it). Where a special moves things, the
  // level start's drawing is all the checker knows.
  static bool touchable(const Video& v, const Reach& where, int x, int y) {
    // One pixel more than the disc is needed: the fill never admits a centre whose disc already
    // holds a blocking pixel, so with the plain radius such a pixel would never be found.
    const int r = where.discRadius + 1;
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        const int qx = x + dx, qy = y + dy;
        if (dx * dx + dy * dy > r * r || qx < 0 || qy < 0 || qx >= v.width || qy >= v.height) continue;
        if (where.centres[static_cast<std::size_t>(qy) * v.width + qx]) return true;
      }
    }
    return false;
  }

  // Where the bubble can go: flood fill over the bubble centres whose whole disc (radius R + 1)
  // is free or exit, from the start; whether one of them touches exit colour or the exit portal.
  static Reach whereTheBubbleGoes(const Video& v, double radius, int sx, int sy, int ex, int ey) {
    const int w = v.width, h = v.height;
    const uint8_t* px = v.shownPixels();
    const int r = static_cast<int>(std::ceil(radius + 1));
    // Exit colour does not block, since the bubble has to be able to touch it. The coordinates
    // must lie on the screen; there is no test here.
    auto blocked = [&](int x, int y) {
      const int c = px[static_cast<std::size_t>(y) * w + x];
      return !isFree(c) && !isExit(c);
    };
    // Both masks are about centres: invalid marks those where the disc would cover something solid
    // or leave the screen, goal those where it would touch exit colour.
    std::vector<uint8_t> invalid(static_cast<std::size_t>(w) * h, 0), goal(invalid.size(), 0);
    // The offsets are symmetric, so stamping them round a pixel marks exactly the centres whose
    // own disc contains that pixel.
    std::vector<std::pair<int, int>> disc;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (dx * dx + dy * dy <= r * r) disc.push_back({dx, dy});
    auto stamp = [&](std::vector<uint8_t>& mask, int x, int y) {
      for (auto [dx, dy] : disc) {
        const int qx = x + dx, qy = y + dy;
        if (qx >= 0 && qy >= 0 && qx < w && qy < h) mask[static_cast<std::size_t>(qy) * w + qx] = 1;
      }
    };
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // With r = 11 on a width of 640, centres from 11 to 628 remain; at 628 the disc ends at
        // column 639.
        const bool edge = x < r || y < r || x >= w - r || y >= h - r;
        if (edge) invalid[static_cast<std::size_t>(y) * w + x] = 1;
        const int c = px[static_cast<std::size_t>(y) * w + x];
        const bool isBlocked = blocked(x, y);
        if (!isBlocked && !isExit(c)) continue;
        // Marks the pixel itself, so the inside of a solid region is barred even where no disc is
        // stamped.
        if (isBlocked) invalid[static_cast<std::size_t>(y) * w + x] = 1;
        // Only the outline of a region needs its disc stamped: a centre deeper inside is cut
        // off by the outline's discs.
        bool outline = false;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int qx = x + dx, qy = y + dy;
          if (qx < 0 || qy < 0 || qx >= w || qy >= h) continue;
          const int q = px[static_cast<std::size_t>(qy) * w + qx];
          // A blocked pixel is on the outline when a neighbour is passable, an exit pixel when a
          // neighbour has another colour.
          if (isBlocked ? !blocked(qx, qy) : !isExit(q)) outline = true;
        }
        if (outline) stamp(isBlocked ? invalid : goal, x, y);
      }
    }
    // The distance at which the bubble's disc and the portal's disc meet: 11 + 15 = 26 for a size
    // factor of 1.
    const int reachExit = r + kExitPortalRadius;
    Reach result;
    result.discRadius = r;
    result.centres.assign(invalid.size(), 0);
    // The fill's visited marks are themselves the answer, so there is no second mask to keep in
    // step.
    std::vector<uint8_t>& seen = result.centres;
    // A start without room for the bubble gives no centres and no exit, which the caller reports
    // as no free path.
    if (sx < 0 || sy < 0 || sx >= w || sy >= h || invalid[static_cast<std::size_t>(sy) * w + sx]) return result;
    std::deque<std::pair<int, int>> todo{{sx, sy}};
    // Pixels are marked when they are queued, not when they are taken out, so none enters the
    // queue twice.
    seen[static_cast<std::size_t>(sy) * w + sx] = 1;
    while (!todo.empty()) {
      auto [x, y] = todo.front();
      todo.pop_front();
      // A centre at the exit ends the attempt: the way goes no further from there.
      if (goal[static_cast<std::size_t>(y) * w + x] ||
          (x - ex) * (x - ex) + (y - ey) * (y - ey) <= reachExit * reachExit) {
        result.exit = true;
        // Goes on with the queue instead of returning, because the later checks need all the
        // centres that can be reached, not just the answer about the exit.
        continue;
      }
      // Diagonal steps count as well. The step to the pixel itself falls out below, since it is
      // already marked.
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int qx = x + dx, qy = y + dy;
          if (qx < 0 || qy < 0 || qx >= w || qy >= h) continue;
          const std::size_t i = static_cast<std::size_t>(qy) * w + qx;
          if (seen[i] || invalid[i]) continue;
          seen[i] = 1;
          todo.push_back({qx, qy});
        }
      }
    }
    return result;
  }

  std::string file_;
  int picturesOff_ = 0;
  std::vector<CheckProblem> problems_;
};

}  // namespace

// A fresh Checker for each call, so no problems or beep counts carry over from one file to the
// next.
std::vector<CheckProblem> checkLevelFile(const fs::path& file) { return Checker(file).run(file); }

}  // namespace kliv::tools
