/*
 * Turns the path of a level file into the place where the loader looks for it, then runs the real
 * loader on it outside the game. locateLevelFile splits the path into data root, directory prefix
 * and level number. loadLevelFile takes that result, gives a fresh Program a minimal host, and
 * returns the program with the bell count and any failure text.
 */
#include "tools/level_file.h"

#include <cctype>

#include "frame/pc/host.h"
#include "frame/pc/speaker.h"
#include "frame/pc/transfer.h"
#include "levels/level_loader.h"

namespace kliv::tools {
namespace fs = std::filesystem;

namespace {

// Nothing below the emulated PC but a counter of the bells it rings.
class CountingHost : public Host {
 public:
  explicit CountingHost(Pc& pc) {
    pc.host = this;
    // The largest time puts the next sync out of reach; sync sets it again should it be called.
    pc.nextSync = INT64_MAX;
  }
  void sync(Pc& pc) override { pc.nextSync = INT64_MAX; }
  void toneScheduled(const Pc&, const Tone& tone) override { bells += tone.bell ? 1 : 0; }
  bool runProgram(Pc&, const std::string&, const std::string&) override { return false; }
  void holdErrorScreen(Pc&) override {}
  int bells = 0;
};

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::optional<LevelFileLocation> locateLevelFile(const fs::path& file, std::string& error) {
  std::error_code ec;
  const fs::path full = fs::absolute(file, ec);
  const fs::file_status status = fs::status(full, ec);
  if (ec || !fs::exists(status)) {
    error = file.string() + ": no such file";
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    error = file.string() + ": is not a regular file";
    return std::nullopt;
  }
  const std::string name = upper(full.filename().string());
  // The name without its four-character prefix and suffix: LEV_005.DAT has 11 characters, so 3 are
  // taken from position 4, giving 005. The size test keeps the unsigned subtraction from wrapping
  // on short names.
  const std::string digits = name.size() > 8 ? name.substr(4, name.size() - 8) : "";
  bool wellFormed = name.starts_with("LEV_") && name.ends_with(".DAT") && !digits.empty() && digits.size() <= 4;
  for (char c : digits) wellFormed = wellFormed && std::isdigit(static_cast<unsigned char>(c));
  // stoi runs only on one to four decimal digits, so it can neither throw nor overflow. Printing
  // the number back rejects spellings that the loader would not use, such as 0005 for level 5.
  if (!wellFormed || levelText(static_cast<float>(std::stoi(digits))) != digits) {
    error = file.string() + ": a level file is named LEV_nnn.DAT (nnn: 000..9999, at least three digits)";
    return std::nullopt;
  }
  LevelFileLocation where;
  where.level = std::stoi(digits);
  where.root = full.parent_path().parent_path();
  where.dataDir = full.parent_path().filename().string() + "\\";
  return where;
}

LoadedLevel loadLevelFile(const LevelFileLocation& where) {
  LoadedLevel out;
  out.program = std::make_unique<Program>();
  Program& p = *out.program;
  CountingHost host(p.pc);
  p.pc.files.root = where.root;
  p.state.dataDir = where.dataDir;
  p.state.currentLevel = static_cast<float>(where.level);
  try {
    p.pc.setMode(DisplayMode::High640x480);
    loadLevel(p);
  } catch (const RuntimeFailure& f) {
    // A failure is returned as text, so the caller still gets the program as far as the loader
    // filled it.
    out.failure = f.cause;
  } catch (const ControlTransfer&) {
    out.failure = "the loader left through a transfer of control";
  }
  out.beeps = host.bells;
  p.pc.host = nullptr;  // the host dies with this call; the program outlives it
  return out;
}

}  // namespace kliv::tools
