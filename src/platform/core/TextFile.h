#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Files the game reads whole are far below this unless told otherwise.
inline constexpr std::size_t kTextFileLimit = std::size_t{1} << 30;  // 1 GiB

// The whole file, byte for byte. Only a regular file of at most maxBytes is read: a directory, a
// FIFO, a device such as /dev/zero or a file that is too large is refused before anything is
// read from it, so a read never blocks or runs out of memory. When there is nothing, `whyNot`
// (if given) says why in a few words: "no such file", "a directory, not a file", ...
std::optional<std::string> readTextFile(const std::filesystem::path& path, std::size_t maxBytes = kTextFileLimit,
                                        std::string* whyNot = nullptr);

// The same checks as readTextFile, leaving the file open for reading: a descriptor, or -1 and
// `whyNot`. The caller closes it.
int openRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string* whyNot = nullptr);

// "larger than the limit of 64 MiB": why a file is refused for its size.
std::string tooLarge(std::size_t maxBytes);

// "12.5 MiB", "300 bytes": a size for messages.
std::string describeSize(std::size_t bytes);

}  // namespace engine
