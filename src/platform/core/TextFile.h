#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The whole file, byte for byte; nothing when it cannot be opened.
std::optional<std::string> readTextFile(const std::filesystem::path& path);

}  // namespace engine
