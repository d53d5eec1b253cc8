#pragma once
#include <string>
#include <string_view>

namespace app {

// Text as the terminal should get it: bytes that are not UTF-8 and control characters (a path
// or a word can hold any byte) become \xNN, a backslash \\, so a message never sets the
// terminal's state or garbles it.
std::string printable(std::string_view text);

}  // namespace app
