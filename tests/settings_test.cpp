// The settings file: written with its defaults on a window run's first start and never by a
// headless run without --config, broken lines reported by number and skipped, the command line
// over the file, and the remembered window size written without disturbing the player's lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frame/pc/costs.h"
#include "frame/pc/pc.h"
#include "host/options.h"
#include "host/settings.h"

namespace kliv {
namespace {

namespace fs = std::filesystem;

std::optional<HostOptions> parse(std::vector<std::string> args, std::string& error) {
  args.insert(args.begin(), "/some/where/kliv");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return parseHostOptions(static_cast<int>(argv.size()), argv.data(), error);
}

HostOptions parsed(std::vector<std::string> args) {
  std::string error;
  std::optional<HostOptions> o = parse(std::move(args), error);
  EXPECT_TRUE(o) << error;
  return o ? *o : HostOptions{};
}

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// A configuration home of its own, so that no test sees or touches the user's file.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kliv_settings_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    ::setenv("HOME", (dir_ / "home").c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, v] : saved_) {
      if (v) ::setenv(name.c_str(), v->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
    fs::remove_all(dir_);
  }
  fs::path userFile() const { return dir_ / "config" / "kliv" / "kliv.cfg"; }

  fs::path dir_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SettingsFile, OnlyAWindowRunOfOurProgramsOrAConfigOptionUsesAFile) {
  struct Case {
    std::vector<std::string> args;
    bool userSettings;  // kliv and plopp ask for the user's file, the tools do not
    const char* expected;  // the file the run uses, relative to the test directory; "" for none
  };
  const Case cases[] = {
      {{}, true, "config/kliv/kliv.cfg"},
      {{"--headless"}, true, ""},
      {{}, false, ""},
      {{"--headless", "--config", "mine.cfg"}, false, "mine.cfg"},
      {{"--config", "sub/dir/mine.cfg"}, true, "sub/dir/mine.cfg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    fs::remove_all(dir_ / "config");
    fs::remove_all(dir_ / "sub");
    fs::remove(dir_ / "mine.cfg");
    std::vector<std::string> args = c.args;
    for (std::string& a : args)
      if (a.ends_with(".cfg")) a = (dir_ / a).string();
    HostOptions o = parsed(args);
    o.userSettings = c.userSettings;
    std::ostringstream err;
    applySettingsFile(o, err);
    EXPECT_EQ(err.str(), "");
    if (*c.expected == 0) {
      EXPECT_TRUE(o.settingsFile.empty()) << o.settingsFile;
      EXPECT_FALSE(fs::exists(userFile()));
      continue;
    }
    const fs::path file = dir_ / c.expected;
    EXPECT_EQ(o.settingsFile, file);
    // The first start writes every default, with its comment; read back, they are the defaults.
    ASSERT_TRUE(fs::exists(file));
    const std::string text = slurp(file);
    EXPECT_EQ(text, defaultSettingsText());
    for (const char* line : {"scale = 0\n", "scaling = sharp\n", "fullscreen = no\n", "volume = 0.5\n",
                             "mute = no\n", "speed = 1\n", "letter-steering = yes\n",
                             "pause-on-focus-loss = yes\n"})
      EXPECT_NE(text.find(line), std::string::npos) << line;
    Settings changed;
    changed.scale = 7;
    changed.scaling = Scaling::Smooth;
    changed.fullscreen = changed.mute = true;
    changed.letterSteering = changed.pauseOnFocusLoss = false;
    changed.volume = changed.speed = 0.25;
    changed.windowWidth = changed.windowHeight = 99;
    readSettings(text, "f", changed, {}, err);
    EXPECT_EQ(err.str(), "");
    const Settings defaults;
    EXPECT_EQ(changed.scale, defaults.scale);
    EXPECT_EQ(changed.scaling, defaults.scaling);
    EXPECT_EQ(changed.fullscreen, defaults.fullscreen);
    EXPECT_EQ(changed.mute, defaults.mute);
    EXPECT_EQ(changed.letterSteering, defaults.letterSteering);
    EXPECT_EQ(changed.pauseOnFocusLoss, defaults.pauseOnFocusLoss);
    EXPECT_EQ(changed.volume, defaults.volume);
    EXPECT_EQ(changed.speed, defaults.speed);
    EXPECT_EQ(changed.windowWidth, 0);
    EXPECT_EQ(changed.windowHeight, 0);
  }
}

TEST_F(SettingsFile, ABrokenLineIsReportedWithItsNumberAndSkipped) {
  const std::string text =
      "# comment\n"
      "volume = 0.3\n"
      "volume = loud\n"
      "\n"
      "scaling smooth\n"
      "colour = blue\n"
      "  speed=2  \r\n"
      "mute = maybe\n"
      "scale = 17\n"
      "window = 800x\n"
      "letter-steering = off\n"
      "speed = 1e-20\n";
  Settings s;
  std::ostringstream err;
  readSettings(text, "kliv.cfg", s, {}, err);
  EXPECT_EQ(err.str(),
            "kliv.cfg:3: volume: 'loud' is not a volume from 0 to 1 (skipped)\n"
            "kliv.cfg:5: 'scaling smooth' is not 'key = value' (skipped)\n"
            "kliv.cfg:6: unknown setting 'colour' (skipped)\n"
            "kliv.cfg:8: mute: 'maybe' is not yes or no (skipped)\n"
            "kliv.cfg:9: scale: '17' is not a scale from 0 to 16 (skipped)\n"
            "kliv.cfg:10: window: '800x' is not a size WIDTHxHEIGHT (skipped)\n"
            // A speed the clock cannot keep: the game starts at the last good one, not never.
            "kliv.cfg:12: speed: '1e-20' is not a factor from 0.01 to 1000 (skipped)\n");
  // The good lines around the broken ones count; a broken value leaves the one before it.
  EXPECT_EQ(s.volume, 0.3);
  EXPECT_EQ(s.speed, 2);
  EXPECT_FALSE(s.letterSteering);
  EXPECT_EQ(s.scaling, Scaling::Sharp);
  EXPECT_FALSE(s.mute);
  EXPECT_EQ(s.scale, 0);
  EXPECT_EQ(s.windowWidth, 0);
}

TEST_F(SettingsFile, TheCommandLineWinsOverTheFile) {
  write(dir_ / "mine.cfg",
        "scale = 2\nscaling = smooth\nfullscreen = yes\nvolume = 0.9\nmute = no\nspeed = 3\n"
        "letter-steering = no\npause-on-focus-loss = no\nwindow = 1000x750\nbogus\n");
  HostOptions o = parsed({"--config", (dir_ / "mine.cfg").string(), "--mute", "--volume", "0.2", "--scaling",
                          "integer", "--scale", "3"});
  std::ostringstream err;
  applySettingsFile(o, err);
  // A broken line in a run's file is named with the program and the file.
  EXPECT_EQ(err.str(), "kliv: " + (dir_ / "mine.cfg").string() + ":10: 'bogus' is not 'key = value' (skipped)\n");
  EXPECT_TRUE(o.mute);
  EXPECT_EQ(o.volume, 0.2);
  EXPECT_EQ(o.scaling, Scaling::Integer);
  EXPECT_EQ(o.scale, 3);
  // What the command line left open comes from the file.
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.speed, 3);
  EXPECT_FALSE(o.letterSteering);
  EXPECT_FALSE(o.pauseOnFocusLoss);
  EXPECT_EQ(o.windowWidth, 1000);
  EXPECT_EQ(o.windowHeight, 750);
  // Nothing was written into a file that was there.
  EXPECT_NE(slurp(dir_ / "mine.cfg").find("bogus"), std::string::npos);
}

TEST_F(SettingsFile, AHeadlessRunWithAConfigTakesItsSpeedUnlessTheCommandLineSaysOtherwise) {
  write(dir_ / "fast.cfg", "speed = 2\n");
  const std::string config = (dir_ / "fast.cfg").string();
  const std::pair<std::vector<std::string>, int64_t> cases[] = {
      {{"--headless"}, Costs{}.delayPass},
      {{"--headless", "--config", config}, Costs{}.delayPass / 2},
      {{"--headless", "--config", config, "--speed", "4"}, Costs{}.delayPass / 4},
  };
  for (const auto& [args, delayPass] : cases) {
    SCOPED_TRACE(args.size());
    Pc pc;
    std::unique_ptr<Host> host = makeHost(parsed(args), pc);
    EXPECT_EQ(pc.costs.delayPass, delayPass);
  }
  EXPECT_FALSE(fs::exists(userFile()));
}

TEST_F(SettingsFile, TheWindowSizeIsRememberedInPlace) {
  const fs::path file = dir_ / "mine.cfg";
  write(file, "# my own note\nwindow = 10x10\nspeed = 2\nwindow = huge\n");
  std::ostringstream err;
  ASSERT_TRUE(rememberWindowSize(file, 1000, 750, "kliv", err)) << err.str();
  // The valid line changes; the player's note, the other settings and the broken line stay.
  EXPECT_EQ(slurp(file), "# my own note\nwindow = 1000x750\nspeed = 2\nwindow = huge\n");

  // A file without the line gets it at the end; a file not there yet starts as the defaults.
  write(file, "speed = 2");
  ASSERT_TRUE(rememberWindowSize(file, 800, 600, "kliv", err));
  EXPECT_EQ(slurp(file), "speed = 2\nwindow = 800x600\n");
  fs::remove(file);
  ASSERT_TRUE(rememberWindowSize(file, 800, 600, "kliv", err));
  Settings s;
  readSettings(slurp(file), "f", s, {}, err);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(s.windowWidth, 800);
  EXPECT_EQ(s.windowHeight, 600);
  EXPECT_EQ(slurp(file), withSetting(defaultSettingsText(), "window", "800x600"));
  EXPECT_FALSE(rememberWindowSize(file, 0, 600, "kliv", err));
}

TEST(SettingsOptions, NewOptionsAndTheirRefusals) {
  const HostOptions o = parsed({"--fullscreen", "--scale", "4", "--scaling=smooth", "--config", "c.cfg", "--version"});
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.scale, 4);
  EXPECT_EQ(o.scaling, Scaling::Smooth);
  EXPECT_EQ(o.config, "c.cfg");
  EXPECT_TRUE(o.version);
  EXPECT_EQ(versionLine("plopp"), std::string("plopp ") + kVersion + "\n");

  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--scale", "0"}, "option --scale: '0' is not a whole scale from 1 to 16"},
      {{"--scale", "2.5"}, "option --scale: '2.5' is not a whole scale from 1 to 16"},
      {{"--scale", "17"}, "option --scale: '17' is not a whole scale from 1 to 16"},
      {{"--scaling", "blurry"}, "option --scaling: 'blurry' is not integer, sharp or smooth"},
      {{"--config"}, "option --config needs a value"},
      {{"--fullscreen=yes"}, "option --fullscreen takes no value"},
  };
  for (const auto& [args, expected] : cases) {
    std::string error;
    EXPECT_FALSE(parse(args, error).has_value()) << expected;
    EXPECT_EQ(error, expected);
  }
}

}  // namespace
}  // namespace kliv
