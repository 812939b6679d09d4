// A small text value kept under a name from one run to the next, where the host has a place for
// it: the page keeps it in the browser's localStorage. For the player's choices and progress
// that a host keeps beside the game; the game never sees the store.
#pragma once

#include <optional>
#include <string>

namespace kliv {

class SmallStore {
 public:
  virtual ~SmallStore() = default;
  // nullopt when nothing is stored under the name (or the browser keeps nothing).
  virtual std::optional<std::string> read(const std::string& name) = 0;
  virtual void write(const std::string& name, const std::string& value) = 0;
};

// The store of this build's host: the page's; null in the native builds, which keep their
// settings file instead.
SmallStore* hostStore();

}  // namespace kliv
