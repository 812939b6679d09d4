// The kliv program object: its game state and the emulated PC it runs on. Both are plain values,
// so copying a Program snapshots a whole game.
#pragma once

#include "frame/pc/pc.h"
#include "frame/program/entries.h"
#include "frame/program/game_state.h"

namespace kliv {

struct Program;

// How an attempt at a level ended, for tools that watch play (the replay runner, the recorder).
enum class AttemptOutcome { Completed, Burst, RecordingEnded, Escaped };

// A watcher outside the game: told after every game-loop pass and when an attempt ends. It
// changes nothing in the game; a Program without one plays exactly the same.
struct PlayObserver {
  virtual ~PlayObserver() = default;
  virtual void afterPass(const Program&) {}
  virtual void outcome(const Program&, AttemptOutcome) {}
  // A replay is starting: a tool may put its own recording into file slot 2 and return true;
  // false lets the level start open the level's own recording.
  virtual bool supplyRecording(Program&) { return false; }
};

struct Program {
  GameState state;
  Pc pc;
  PlayObserver* observer = nullptr;  // not owned; copies share it
  // The game's routines above the frame (mains/kliv_entries.h fills it); copies share it.
  const EntryTable* entries = nullptr;
};

}  // namespace kliv
