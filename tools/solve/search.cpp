#include "tools/solve/search.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <queue>
#include <unordered_map>
#include <utility>

#include "frame/pc/transfer.h"
#include "play/colour_class.h"
#include "tools/play/replay_run.h"
#include "tools/solve/field_maps.h"
#include "tools/solve/key_set.h"
#include "tools/solve/memory_limit.h"
#include "tools/solve/snapshot.h"

namespace kliv::tools {
namespace {

// A held code is tried for these many passes; a longer hold is the same code chosen again.
constexpr int kHoldLengths[] = {4, 8, 16};
constexpr int kLongestHold = 16;
// The batch of nodes expanded side by side: fixed, so that the thread count never changes
// which solution is found.
constexpr std::size_t kBatch = 16;
// Once a flight reaches the exit the search goes on a little for others like it, so that the
// most forgiving can be chosen: up to this many, within twice the nodes the first took and these.
constexpr std::size_t kCandidates = 16;
constexpr long long kMoreNodes = 400;
// Nodes expanded at most in one place at one speed, coarsely (coarseKey).
constexpr int kExpansionsAround = 24;
constexpr float kAroundPixels = 8;
constexpr float kExitReach = 12;  // pixels from the exit point to the rim that completes, about
// Only every few holds down a flight keeps a snapshot; a node between them is flown again from
// the nearest one above it. The snapshots are most of a search's memory, the flights again a
// small part of its passes.
constexpr int kCheckpointEvery = 8;

// The order of the search, in pixels of way: the way left counts fully, a pass a little (the
// search runs ahead rather than looking for the shortest flight), and it keeps off deadly
// pixels and off speeds at which one wrong key is hard to undo. How much of each makes a style
// of flying; the search flies in a few and keeps the flight that forgives most.
struct Style {
  float passCost;
  float dangerWeight;  // per pixel squared short of kSafeClearance
  float easySpeed;     // pixels a pass
  float speedWeight;   // per (pixel a pass) squared above that
  FieldMaps::WayCosts moving;  // the way through deadly shapes and walls where a special runs
  bool specialsOnly;           // differs from the first only where a special behaviour runs
};
// The second style is for things that move or come and go in time (gaps, rings, blocks to
// push, gates): the way is measured nearly straight through deadly shapes and walls.
constexpr Style kStyles[] = {{0.6f, 0.4f, 3.5f, 6, {8, 200, 6}, false},
                             {0.6f, 0.4f, 3.5f, 6, {1.5f, 1.5f, 1.5f}, true},
                             {0.3f, 1.0f, 2.0f, 10, {8, 200, 6}, false},
                             {1.2f, 0.2f, 5.0f, 3, {8, 200, 6}, false}};
constexpr float kSafeClearance = 14;  // pixels between rim and anything deadly
// Once a style has reached the exit, the later ones search within this many times the nodes it
// took, and at least these.
constexpr long long kStyleNodes = 4, kLeastStyleNodes = 2000;

// Where a flight stands after a pass, as the search compares flights.
struct Standing {
  float x = 0, y = 0, vx = 0, vy = 0, radius = 0;
  float clearance = 0;   // pixels from the rim to the nearest deadly pixel, up to kSafeClearance
  std::size_t goal = 0;  // the next sub-goal (goals.size(): the exit)
  uint64_t key = 0;      // the discretised state: flights alike in it are not both searched
};

// What a node keeps of its standing once it is in the search: where, how fast, the next goal.
// A search holds several nodes for each it expands, so they are kept small.
struct Place {
  float x = 0, y = 0, vx = 0, vy = 0;
  uint32_t goal = 0;
};

Place placeOf(const Standing& s) { return {s.x, s.y, s.vx, s.vy, static_cast<uint32_t>(s.goal)}; }

struct Node {
  int parent = -1;
  int passes = 0;     // from the start of the attempt
  int depth = 0;      // holds from the start
  int snapshot = -1;  // kept only at every kCheckpointEvery-th depth
  int16_t code = kReleaseCode;
  int16_t hold = 0;  // passes of code after the parent
  Place at;
};

// Scored where it was flown, so that the one-thread bookkeeping between batches stays short.
struct Child {
  int code, hold;
  Standing at;
  float way, score;  // the way left to the exit; the search's order
};

struct Expansion {
  std::unique_ptr<Snapshot> snapshot;
  std::vector<Child> children;
  int finishCode = 0, finishPass = 0;  // finishPass > 0: the exit reached in that pass of the hold
  long long passes = 0;
  long long reflown = 0;  // passes flown again from a checkpoint above the node's parent
};

uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

int bucket(float v, float size) { return static_cast<int>(std::floor(v / size)); }

constexpr int kLookStep = 8;          // pixels between the samples of the playfield's look
constexpr int kPlayfieldBottom = 410;  // the status band below changes every pass

// colourClass of every byte a page can hold, looked up instead of asked: the keys of a child
// classify thousands of pixels.
struct RimClasses {
  std::array<uint8_t, 256> of{};
  RimClasses() {
    for (int c = 0; c < 256; ++c) of[c] = static_cast<uint8_t>(colourClass(c));
  }
};
const RimClasses kRimClasses;

// 625 to the powers a row of samples can need, modulo 2^64.
constexpr int kMostQuads = 64;
struct QuadPowers {
  std::array<uint64_t, kMostQuads> of{};
  QuadPowers() {
    of[0] = 1;
    for (int k = 1; k < kMostQuads; ++k) of[k] = of[k - 1] * 625;
  }
};
const QuadPowers kQuadPowers;

// A row's look: its samples' classes as the digits of a number in base 5, modulo 2^64. Taken
// four digits at a time (one digit of base 625), each multiplied by its own power of 625 and
// summed in four parts, so that no multiplication waits for another; the number is the same as
// the digits' Horner sum.
uint64_t rowLook(const uint8_t* line, int width) {
  const auto digit = [&](int x) { return static_cast<uint64_t>(kRimClasses.of[line[x]]); };
  const auto quad = [&](int x) {
    return ((digit(x) * 5 + digit(x + kLookStep)) * 5 + digit(x + 2 * kLookStep)) * 5 + digit(x + 3 * kLookStep);
  };
  constexpr int kQuadWidth = 4 * kLookStep;
  constexpr int kFirst = kLookStep / 2;
  // The quads whose last sample is inside the row; the samples after them are single digits.
  const int last = kFirst + 3 * kLookStep;
  const int quads = width > last ? (width - last + kQuadWidth - 1) / kQuadWidth : 0;
  int x = kFirst;
  uint64_t row = 0;
  if (quads <= kMostQuads) {
    const uint64_t* power = kQuadPowers.of.data();
    uint64_t part[4] = {0, 0, 0, 0};
    int k = 0;
    for (; k + 4 <= quads; k += 4, x += 4 * kQuadWidth)
      for (int j = 0; j < 4; ++j) part[j] += quad(x + j * kQuadWidth) * power[quads - 1 - k - j];
    for (; k < quads; ++k, x += kQuadWidth) part[0] += quad(x) * power[quads - 1 - k];
    row = part[0] + part[1] + part[2] + part[3];
  } else {
    for (int k = 0; k < quads; ++k, x += kQuadWidth) row = row * 625 + quad(x);
  }
  for (; x < width; x += kLookStep) row = row * 5 + digit(x);
  return row;
}

// The rows' looks of the screen a node's codes all start from. A code's flight changes few rows,
// and a row found the same as there (one wide comparison) has the same look.
struct LookBase {
  const uint8_t* pixels = nullptr;
  int width = 0, height = 0;
  std::vector<uint64_t> rows;
};

void lookRows(const Video& v, LookBase& base) {
  base.pixels = v.drawPixels();
  base.width = v.width;
  base.height = v.height;
  base.rows.clear();
  const int bottom = std::min(v.height, kPlayfieldBottom);
  for (int y = kLookStep / 2; y < bottom; y += kLookStep)
    base.rows.push_back(rowLook(base.pixels + static_cast<std::size_t>(y) * v.width, v.width));
}

// base: the looks of a screen v may share rows with, or nullptr.
uint64_t playfieldLook(const Video& v, const LookBase* base) {
  const uint8_t* pixels = v.drawPixels();
  if (base && (base->width != v.width || base->height != v.height)) base = nullptr;
  uint64_t h = 0;
  const int bottom = std::min(v.height, kPlayfieldBottom);
  std::size_t row = 0;
  for (int y = kLookStep / 2; y < bottom; y += kLookStep, ++row) {
    const std::size_t at = static_cast<std::size_t>(y) * v.width;
    const bool same = base && std::memcmp(pixels + at, base->pixels + at, static_cast<std::size_t>(v.width)) == 0;
    h = mix(h, same ? base->rows[row] : rowLook(pixels + at, v.width));
  }
  return h;
}

// std::lround of a float, without the library call where the value is an ordinary coordinate:
// the whole part toward zero, one further where the rest is a half or more.
long roundHalfAway(float v) {
  if (!(std::fabs(v) < 1073741824.0f)) return std::lround(v);
  const long whole = static_cast<long>(v);
  const float rest = v - static_cast<float>(whole);
  return rest >= 0.5f ? whole + 1 : rest <= -0.5f ? whole - 1 : whole;
}

// Rings around the rim, out to kSafeClearance, on the screen as it is now: moving deadly
// things count where they are.
constexpr int kClearanceSamples = 24;
// The samples' directions, computed once as each sample computed them.
struct ClearanceDirections {
  std::array<float, kClearanceSamples> cos{}, sin{};
  ClearanceDirections() {
    for (int i = 0; i < kClearanceSamples; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / kClearanceSamples;
      cos[i] = std::cos(a);
      sin[i] = std::sin(a);
    }
  }
};
const ClearanceDirections kDirections;

float deadlyClearance(const Video& v, float cx, float cy, float radius) {
  const uint8_t* pixels = v.drawPixels();
  constexpr auto kDeadly = static_cast<uint8_t>(ColourClass::Deadly);
  // Where every ring lies well inside the screen, no sample needs its bounds checked and each
  // coordinate is positive: there rounding half away from zero is the floor of it plus a half,
  // exact in double for any float.
  const float reach = radius + kSafeClearance + 2;
  if (radius >= 0 && cx - reach >= 0 && cy - reach >= 0 && cx + reach <= static_cast<float>(v.width - 1) &&
      cy + reach <= static_cast<float>(v.height - 1)) {
    for (float d = 1; d < kSafeClearance; d += 2) {
      const float ring = radius + d;
      bool deadly = false;
      for (int i = 0; i < kClearanceSamples; ++i) {
        const int x = static_cast<int>(static_cast<double>(cx + ring * kDirections.cos[i]) + 0.5);
        const int y = static_cast<int>(static_cast<double>(cy + ring * kDirections.sin[i]) + 0.5);
        deadly |= kRimClasses.of[pixels[y * v.width + x]] == kDeadly;
      }
      if (deadly) return d - 1;
    }
    return kSafeClearance;
  }
  for (float d = 1; d < kSafeClearance; d += 2) {
    for (int i = 0; i < kClearanceSamples; ++i) {
      const int x = static_cast<int>(roundHalfAway(cx + (radius + d) * kDirections.cos[i]));
      const int y = static_cast<int>(roundHalfAway(cy + (radius + d) * kDirections.sin[i]));
      if (x < 0 || y < 0 || x >= v.width || y >= v.height) return d - 1;
      if (kRimClasses.of[pixels[y * v.width + x]] == kDeadly) return d - 1;
    }
  }
  return kSafeClearance;
}

// The field maps of the styles searched so far, by the way costs they were measured with: the
// styles share the level's start, so the maps differ only by those.
struct KeptMaps {
  std::vector<std::pair<FieldMaps::WayCosts, std::shared_ptr<const FieldMaps>>> byCosts;
};

bool sameCosts(const FieldMaps::WayCosts& a, const FieldMaps::WayCosts& b) {
  return a.deadly == b.deadly && a.wall == b.wall && a.touching == b.touching;
}

// Maps no style from 'from' on measures with are let go: they would only add to its memory.
void keepOnlyUsed(KeptMaps& kept, const Style* from, const Style* end) {
  std::erase_if(kept.byCosts, [&](const auto& entry) {
    return std::none_of(from, end, [&](const Style& s) { return sameCosts(s.moving, entry.first); });
  });
}

class Search {
 public:
  Search(const Program& prepared, int level, const std::vector<SubGoal>& goals, const Style& style, long long budget,
         uint64_t maxMemory, WorkerPool& pool, KeptMaps& kept)
      : style_(style), budget_(budget), maxMemory_(maxMemory), pool_(pool), goals_(goals), root_(std::make_unique<Program>(prepared)) {
    startAttempt(*root_, level);
    // Every copy marks the rows it draws on, so that a trial is made equal to its node again by
    // copying those rows back instead of the whole screen.
    root_->pc.video.tracksWrittenRows = true;
    // The exit completes the level when the rim touches its disc.
    goals_.push_back({root_->state.exitX, root_->state.exitY, 10 * root_->state.sizeFactor + kExitReach});
    const FieldMaps::WayCosts& costs = style.moving;
    for (const auto& [c, maps] : kept.byCosts)
      if (sameCosts(c, costs)) maps_ = maps;
    if (!maps_) {
      maps_ = std::make_shared<const FieldMaps>(*root_, goals_, costs, pool);
      kept.byCosts.push_back({costs, maps_});
    }
    for (int code : kHeldCodes)
      if (code != kBrakeCode || root_->state.brakeStrength != 0) codes_.push_back(code);
    // The threads' own copies made side by side: a copy is most of a millisecond.
    work_.resize(static_cast<std::size_t>(pool.threads()));
    looks_.resize(work_.size());
    trial_.resize(work_.size());
    pool.run(2 * work_.size(), [&](std::size_t i, int) {
      (i % 2 == 0 ? work_ : trial_)[i / 2] = std::make_unique<Program>(*root_);
    });
  }

  bool specialRuns() const { return root_->state.specialNumber > 0; }

  SearchResult run(const Program& prepared, int level) {
    const Standing start = standing(*root_, 0);
    Node root;
    root.at = placeOf(start);
    bestWay_ = maps_->wayLeft(start.goal, start.x, start.y);
    nodes_.push_back(root);
    seen_.insert(start.key);
    open_.push({score(start, bestWay_, root.passes), 0});
    best_ = 0;
    SearchResult result;
    long long firstFoundAt = 0;
    while (!open_.empty() && result.effort.expanded < budget_) {
      std::vector<int> batch;
      while (!open_.empty() && batch.size() < kBatch &&
             result.effort.expanded + static_cast<long long>(batch.size()) < budget_) {
        const int id = open_.top().second;
        open_.pop();
        if (++expandedAround_[coarseKey(nodes_[id].at)] <= kExpansionsAround) batch.push_back(id);
      }
      std::vector<Expansion> done(batch.size());
      expand(batch, done);
      result.effort.expanded += static_cast<long long>(batch.size());
      for (std::size_t i = 0; i < batch.size(); ++i) {
        result.effort.passesSimulated += done[i].passes;
        result.effort.passesReflown += done[i].reflown;
        if (done[i].finishPass == 0) continue;
        if (result.candidates.empty()) firstFoundAt = result.effort.expanded;
        result.candidates.push_back({recordingTo(batch[i], done[i].finishCode, done[i].finishPass),
                                     nodes_[batch[i]].passes + done[i].finishPass});
      }
      if (!result.candidates.empty() &&
          (result.candidates.size() >= kCandidates || result.effort.expanded >= firstFoundAt * 2 + kMoreNodes))
        break;
      for (std::size_t i = 0; i < batch.size(); ++i) keep(batch[i], done[i]);
      // The snapshots kept are most of what grows; the whole process is what the machine feels.
      if (maxMemory_ > 0 && residentBytes() > maxMemory_) {
        result.outOfMemory = true;
        break;
      }
    }
    result.goalsPassed = nodes_[best_].at.goal;
    result.nearest = maps_->wayLeft(nodes_[best_].at.goal, nodes_[best_].at.x, nodes_[best_].at.y);
    for (const Solution& c : result.candidates)
      if (!completes(prepared, level, c.recording))
        fail("the search's solution of level " + std::to_string(level) + " does not replay to the exit");
    return result;
  }

 private:
  // The next sub-goal once the bubble at (x, y) has passed those it is in.
  std::size_t goalAfter(float x, float y, std::size_t goal) const {
    while (goal + 1 < goals_.size() && std::hypot(x - goals_[goal].x, y - goals_[goal].y) <= goals_[goal].radius) ++goal;
    return goal;
  }

  Standing standing(const Program& p, std::size_t goal, const LookBase* base = nullptr) const {
    const GameState& g = p.state;
    Standing s{g.bubbleX, g.bubbleY, g.vx, g.vy, 10 * g.drawnSizeFactor, 0, goalAfter(g.bubbleX, g.bubbleY, goal), 0};
    s.clearance = deadlyClearance(p.pc.video, s.x, s.y, s.radius);
    uint64_t k = mix(s.goal, static_cast<uint64_t>(bucket(s.x, 3)) & 0xffff);
    k = mix(k, static_cast<uint64_t>(bucket(s.y, 3)) & 0xffff);
    k = mix(k, static_cast<uint64_t>(bucket(s.vx + 0.175f, 0.35f)) & 0xffff);
    k = mix(k, static_cast<uint64_t>(bucket(s.vy + 0.175f, 0.35f)) & 0xffff);
    k = mix(k, static_cast<uint64_t>(std::lround(s.radius)));
    // What the level's specials have changed: their tables, and the walls, plates, blocks,
    // gaps and barriers as a coarse look at the playfield (free colours, trails among them, all
    // look alike).
    for (int16_t f : g.flagTable) k = mix(k, static_cast<uint16_t>(f));
    for (float v : g.positionTable) k = mix(k, static_cast<uint64_t>(std::lround(v)));
    for (float v : g.directionTable) k = mix(k, static_cast<uint64_t>(std::lround(v * 16)));
    s.key = mix(k, playfieldLook(p.pc.video, base));
    return s;
  }

  // Where and how fast, coarsely: a place where the playfield keeps changing (gaps sliding,
  // rings pulsing) would otherwise be searched at every moment the bubble could wait there.
  static uint64_t coarseKey(const Place& s) {
    uint64_t k = mix(s.goal, static_cast<uint64_t>(bucket(s.x, kAroundPixels)) & 0xffff);
    k = mix(k, static_cast<uint64_t>(bucket(s.y, kAroundPixels)) & 0xffff);
    k = mix(k, static_cast<uint64_t>(bucket(s.vx + 0.5f, 1)) & 0xffff);
    return mix(k, static_cast<uint64_t>(bucket(s.vy + 0.5f, 1)) & 0xffff);
  }

  float score(const Standing& s, float way, int passes) const {
    const float shortBy = std::max(0.0f, kSafeClearance - s.clearance);
    const float over = std::max(0.0f, std::hypot(s.vx, s.vy) - style_.easySpeed);
    return way + style_.passCost * static_cast<float>(passes) + style_.dangerWeight * shortBy * shortBy +
           style_.speedWeight * over * over;
  }

  static std::optional<AttemptOutcome> flyPass(Program& p, int code) {
    p.pc.files.at(2).data.push_back(recordingByte(code));
    return stepPass(p);
  }

  // The node's state into w: from the nearest checkpoint above it (or the start), its holds
  // flown again down to the node's own.
  void reach(int id, Program& w, Expansion& e) const {
    std::vector<int> down;  // the nodes to fly, the node itself first
    int from = id;
    for (; from != 0 && (from == id || nodes_[from].snapshot < 0); from = nodes_[from].parent) down.push_back(from);
    if (from == 0) {
      w = *root_;
    } else {
      snapshots_[nodes_[from].snapshot]->restore(w, *root_);
      // A snapshot keeps no recording: it is the start's and the holds down to the checkpoint.
      std::vector<Hold> above;
      for (int i = from; i != 0; i = nodes_[i].parent) above.push_back({nodes_[i].code, nodes_[i].hold});
      std::vector<uint8_t>& recording = w.pc.files.at(2).data;
      recording = root_->pc.files.at(2).data;
      for (auto h = above.rbegin(); h != above.rend(); ++h) recording.insert(recording.end(), h->passes, recordingByte(h->code));
    }
    for (auto m = down.rbegin(); m != down.rend(); ++m) {
      const Node& n = nodes_[*m];
      for (int i = 0; i < n.hold; ++i)
        if (flyPass(w, n.code)) fail("a search node flew differently the second time");
      (*m == id ? e.passes : e.reflown) += n.hold;
    }
  }

  // The passes reach flies for node id.
  int passesToReach(int id) const {
    int passes = 0;
    for (int from = id; from != 0 && (from == id || nodes_[from].snapshot < 0); from = nodes_[from].parent)
      passes += nodes_[from].hold;
    return passes;
  }

  // A snapshot without the recording, which the path to the node gives again.
  std::unique_ptr<Snapshot> checkpoint(Program& w) const {
    std::vector<uint8_t> recording;
    std::swap(recording, w.pc.files.at(2).data);
    auto s = std::make_unique<Snapshot>(w, *root_);
    std::swap(recording, w.pc.files.at(2).data);
    return s;
  }

  // The node at id in w, ready to try the codes from: its checkpoint made where it keeps one.
  Expansion prepare(int id, Program& w) const {
    Expansion e;
    reach(id, w, e);
    if (nodes_[id].depth % kCheckpointEvery == 0 && nodes_[id].depth > 0) e.snapshot = checkpoint(w);
    return e;
  }

  // Holds code from w (the node at id) on the copy t: its children, its passes, the exit. t is
  // made a copy of w whole for the first code tried and, after that, by copying back what the
  // previous code's flight changed.
  void tryCode(int id, Program& w, int code, bool first, Program& t, Expansion& e, const LookBase& base) const {
    if (first) {
      copyWhole(t, w);
    } else {
      copyBack(t, w);
    }
    holdCode(id, code, t, e, &base);
  }

  // Holds code on t, which is the node at id until then (base: the looks of its screen there,
  // where they stay unchanged while t flies).
  void holdCode(int id, int code, Program& t, Expansion& e, const LookBase* base) const {
    std::size_t goal = nodes_[id].at.goal;
    const int* nextHold = std::begin(kHoldLengths);
    for (int pass = 1; pass <= kLongestHold; ++pass) {
      const std::optional<AttemptOutcome> end = flyPass(t, code);
      ++e.passes;
      if (end) {
        // The exit ends the level whatever sub-goals are left: they only show the way.
        if (*end == AttemptOutcome::Completed && (e.finishPass == 0 || pass < e.finishPass)) {
          e.finishCode = code;
          e.finishPass = pass;
        }
        break;
      }
      goal = goalAfter(t.state.bubbleX, t.state.bubbleY, goal);
      if (pass == *nextHold) {
        const Standing at = standing(t, goal, base);
        const float way = maps_->wayLeft(at.goal, at.x, at.y);
        e.children.push_back({code, pass, at, way, score(at, way, nodes_[id].passes + pass)});
        ++nextHold;
      }
    }
  }

  // Each node to one thread, prepared and its codes tried in turn on that thread's copies.
  // (Sharing a node's codes out among threads was slower: every copy of the node then crosses
  // from the cache of the core that prepared it.)
  void expand(const std::vector<int>& batch, std::vector<Expansion>& done) {
    // The nodes that must be flown again furthest go first, so that the threads end together;
    // each result keeps its node's place in the batch.
    std::vector<std::pair<int, std::size_t>> order;
    for (std::size_t i = 0; i < batch.size(); ++i) order.push_back({-passesToReach(batch[i]), i});
    std::sort(order.begin(), order.end());
    pool_.run(batch.size(), [&](std::size_t k, int thread) {
      const std::size_t i = order[k].second;
      Program& w = *work_[thread];
      done[i] = prepare(batch[i], w);
      LookBase& base = looks_[thread];
      lookRows(w.pc.video, base);
      // The last code flies on w itself (its screen is then no base): the next node starts it afresh.
      for (std::size_t c = 0; c + 1 < codes_.size(); ++c)
        tryCode(batch[i], w, codes_[c], c == 0, *trial_[thread], done[i], base);
      holdCode(batch[i], codes_.back(), w, done[i], nullptr);
    });
  }

  void keep(int id, Expansion& e) {
    if (e.snapshot) {
      nodes_[id].snapshot = static_cast<int>(snapshots_.size());
      snapshots_.push_back(std::move(e.snapshot));
    }
    for (const Child& c : e.children) {
      if (!seen_.insert(c.at.key)) continue;
      Node n;
      n.parent = id;
      n.code = static_cast<int16_t>(c.code);
      n.hold = static_cast<int16_t>(c.hold);
      n.passes = nodes_[id].passes + c.hold;
      n.depth = nodes_[id].depth + 1;
      n.at = placeOf(c.at);
      const int child = static_cast<int>(nodes_.size());
      nodes_.push_back(n);
      open_.push({c.score, child});
      const Node& b = nodes_[best_];
      if (n.at.goal > b.at.goal || (n.at.goal == b.at.goal && c.way < bestWay_)) {
        best_ = child;
        bestWay_ = c.way;
      }
    }
  }

  // The holds from the start to node id, then code until the pass before finishPass (the pass
  // that reaches the exit reads no byte). The last hold is drawn out to a person's shortest:
  // a replay stops reading at the exit.
  std::vector<uint8_t> recordingTo(int id, int code, int finishPass) const {
    std::vector<Hold> holds;
    for (int i = id; nodes_[i].parent >= 0; i = nodes_[i].parent) holds.push_back({nodes_[i].code, nodes_[i].hold});
    std::reverse(holds.begin(), holds.end());
    if (finishPass > 1) holds.push_back({code, finishPass - 1});
    std::vector<Hold> merged;
    for (const Hold& h : holds) {
      if (!merged.empty() && merged.back().code == h.code) merged.back().passes += h.passes;
      else merged.push_back(h);
    }
    if (merged.empty()) merged.push_back({code, 0});
    merged.back().passes = std::max(merged.back().passes, kShortestHold);
    return bytesOf(merged);
  }

  static bool completes(const Program& prepared, int level, const std::vector<uint8_t>& recording) {
    auto p = std::make_unique<Program>(prepared);
    return runReplay(*p, level, recording).outcome == AttemptOutcome::Completed;
  }

  Style style_;
  long long budget_;
  uint64_t maxMemory_;
  WorkerPool& pool_;
  std::vector<SubGoal> goals_;
  std::unique_ptr<Program> root_;
  std::shared_ptr<const FieldMaps> maps_;
  std::vector<int> codes_;
  std::vector<std::unique_ptr<Program>> work_, trial_;  // a thread's own
  std::vector<LookBase> looks_;                          // a thread's own
  std::deque<Node> nodes_;  // grows without a moment of two copies
  std::vector<std::unique_ptr<Snapshot>> snapshots_;
  KeySet seen_;
  std::unordered_map<uint64_t, int> expandedAround_;
  using Open = std::pair<float, int>;
  std::priority_queue<Open, std::vector<Open>, std::greater<>> open_;
  int best_ = 0;
  float bestWay_ = 0;  // its way left to the exit
};

}  // namespace

SearchResult searchLevel(const Program& p, int level, const std::vector<SubGoal>& goals,
                         const SearchSettings& settings, WorkerPool& pool) {
  SearchResult all;
  long long budget = settings.budget;
  bool nearestKnown = false;
  KeptMaps kept;
  for (const Style& style : kStyles) {
    keepOnlyUsed(kept, &style, std::end(kStyles));
    SearchResult r;
    {
      Search search(p, level, goals, style, budget, settings.maxMemory, pool, kept);
      if (style.specialsOnly && !search.specialRuns()) continue;
      r = search.run(p, level);
    }
    // What the style held goes back to the system before the next one is measured.
    malloc_trim(0);
    ++all.styles;
    all.effort.expanded += r.effort.expanded;
    all.effort.passesSimulated += r.effort.passesSimulated;
    all.effort.passesReflown += r.effort.passesReflown;
    if (!nearestKnown || r.goalsPassed > all.goalsPassed ||
        (r.goalsPassed == all.goalsPassed && r.nearest < all.nearest)) {
      all.goalsPassed = r.goalsPassed;
      all.nearest = r.nearest;
      nearestKnown = true;
    }
    // Until one style reaches the exit each gets the whole budget; after it, the others search
    // a few times as far as it had to.
    if (all.candidates.empty() && !r.candidates.empty())
      budget = std::min(budget, std::max(kLeastStyleNodes, kStyleNodes * r.effort.expanded));
    for (Solution& c : r.candidates) all.candidates.push_back(std::move(c));
    if (r.outOfMemory) {
      all.outOfMemory = true;
      break;
    }
  }
  return all;
}

}  // namespace kliv::tools
