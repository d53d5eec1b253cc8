/*
 * Holds one lazily loaded font behind a mutex. projectFont offers the project's path on every
 * call, but only calls before the first font() can change it; from then on the same Font, or the
 * same failure, is handed out.
 */
#include "platform/text/FontService.h"

#include "platform/core/Log.h"

namespace engine {

bool FontService::configure(const std::string& path, const FontOptions& options) {
  std::lock_guard lock(mutex_);
  if (attempted_) return path == path_;
  path_ = path.empty() ? std::string(kDefaultFontPath) : path;
  options_ = options;
  return true;
}

const Font* FontService::font() {
  std::lock_guard lock(mutex_);
  if (!attempted_) {
    // Set before loading, so a failed load counts as an attempt too and the file is not read
    // again.
    attempted_ = true;
    try {
      font_ = std::make_unique<Font>(Font::loadFile(path_, options_));
    } catch (const FontError& e) {
      error_ = e.what();
      logError(error_ + " (texts stay empty)");
    }
  }
  return font_.get();
}

bool FontService::attempted() const {
  std::lock_guard lock(mutex_);
  return attempted_;
}

std::string FontService::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

FontService& fontService() {
  static FontService service;
  return service;
}

const Font* projectFont(const ProjectSettings& settings) {
  FontService& service = fontService();
  if (!service.configure(settings.font))
    logWarning("font setting '" + settings.font + "' ignored: the font '" + service.path() + "' is already in use");
  return service.font();
}

}  // namespace engine
