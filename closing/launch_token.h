// The command-line tail with which kliv starts plopp. plopp refuses to run without it, so the
// closing sequence is seen only at the end of a game, not by starting plopp on its own.
#pragma once

#include <string_view>

namespace kliv {

// Two upper-case words and one blank.
inline constexpr std::string_view kLaunchToken = "BLASE GELANDET";
static_assert(kLaunchToken.size() == 14);

}  // namespace kliv
