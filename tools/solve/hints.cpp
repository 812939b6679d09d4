/*
 * Turns text into sub-goals in line order, from two formats. Hint lines are read strictly: the
 * first malformed one ends the parse with an error and no goals. Route lines are read loosely: one
 * that does not start with two numbers is passed over. Both file readers load the whole text first
 * and return early, with the error set, when that fails.
 */
#include "tools/solve/hints.h"

#include <cmath>
#include <sstream>

#include "frame/pc/read_file.h"
#include "tools/tool_files.h"

namespace kliv::tools {
namespace {

// The whole file as text; false with the reason in into.error when it cannot be read.
bool readText(const std::string& path, std::string& text, HintsRead& into) {
  const FileRead read = readRegularFile(path, kLargestToolInput);
  if (!read.ok()) {
    into.error = path + ": " + read.error;
    into.unreadable = true;
    return false;
  }
  text.assign(read.bytes.begin(), read.bytes.end());
  return true;
}

// A number that is all of word and finite.
bool readNumber(const std::string& word, float& value) {
  std::istringstream in(word);
  in >> value;
  // The stream is tested before peek, because peek at the end sets the fail state. "12x" leaves
  // the x unread and is refused.
  return in && in.peek() == std::char_traits<char>::eof() && std::isfinite(value);
}

// The words of one hint line after "#@", or what is wrong with them.
std::string parseVia(const std::vector<std::string>& words, SubGoal& goal) {
  if (words.empty()) return "an empty hint; expected '#@ via X Y [R]'";
  if (words[0] != "via") return "unknown hint '" + words[0] + "'; expected '#@ via X Y [R]'";
  if (words.size() < 3) return "'via' needs X and Y";
  if (words.size() > 4) return "'via' takes X, Y and at most a radius R";
  if (!readNumber(words[1], goal.x) || !readNumber(words[2], goal.y))
    return "'via' needs numbers for X and Y, not '" + words[1] + " " + words[2] + "'";
  // Stands when only X and Y are given: "via 100 50" gets 25.
  goal.radius = kViaRadius;
  if (words.size() == 4 && (!readNumber(words[3], goal.radius) || !(goal.radius > 0)))
    return "the radius of 'via' must be a number above 0, not '" + words[3] + "'";
  return "";
}

}  // namespace

HintsRead parseViaHints(const std::string& path, const std::string& text) {
  HintsRead r;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t start = line.find_first_not_of(" \t");
    // The mark must come first after any blanks; "#@" behind other text on a line is not a hint.
    if (start == std::string::npos || line.compare(start, 2, "#@") != 0) continue;
    std::istringstream fields(line.substr(start + 2));
    std::vector<std::string> words;
    for (std::string w; fields >> w;) words.push_back(w);
    SubGoal goal;
    const std::string wrong = parseVia(words, goal);
    if (!wrong.empty()) {
      r.error = path + ":" + std::to_string(number) + ": " + wrong;
      // Goals from earlier lines go too, so an error never comes with part of a list.
      r.goals.clear();
      return r;
    }
    r.goals.push_back(goal);
  }
  return r;
}

HintsRead readViaHints(const std::string& path) {
  HintsRead r;
  std::string text;
  if (!readText(path, text, r)) return r;
  return parseViaHints(path, text);
}

HintsRead readRoute(const std::string& path) {
  HintsRead r;
  std::string text;
  if (!readText(path, text, r)) return r;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line.substr(0, line.find('#')));
    SubGoal goal;
    goal.radius = kRouteReach;
    // A blank or comment line fails the first read and adds nothing; words after the second number
    // are not looked at.
    if (fields >> goal.x >> goal.y) r.goals.push_back(goal);
  }
  return r;
}

}  // namespace kliv::tools
