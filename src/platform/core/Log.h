#pragma once
#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

const char* logLevelName(LogLevel level);

void log(LogLevel level, std::string_view text);
inline void logDebug(std::string_view text) { log(LogLevel::Debug, text); }
inline void logInfo(std::string_view text) { log(LogLevel::Info, text); }
inline void logWarning(std::string_view text) { log(LogLevel::Warning, text); }
inline void logError(std::string_view text) { log(LogLevel::Error, text); }

// Lines below the threshold are not printed to stderr; observers still see every line.
void setLogThreshold(LogLevel level);
using LogObserver = std::function<void(LogLevel, std::string_view)>;
// One observer (the trace writer); pass an empty function to remove it.
void setLogObserver(LogObserver observer);

}  // namespace engine
