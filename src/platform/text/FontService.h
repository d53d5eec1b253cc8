#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/ProjectSettings.h"
#include "platform/text/Font.h"

namespace engine {

// The one font of the process, shared by the renderer, UI texts and world-space texts. It is
// loaded on first use from the configured path, so runs that never show text never read it.
class FontService {
 public:
  FontService() = default;
  FontService(const FontService&) = delete;
  FontService& operator=(const FontService&) = delete;

  // Sets where the font comes from. Only possible before it is loaded: texts hold pointers to the
  // glyphs, so a loaded font is never replaced: asking for another path afterwards changes
  // nothing and returns false. An empty path means the default font.
  bool configure(const std::string& path, const FontOptions& options = {});
  const std::string& path() const { return path_; }

  // The font, loading it on the first call; nullptr when it cannot be loaded, with the reason in
  // error() and in one error log line. A failed load is not retried: texts stay empty.
  const Font* font();
  bool attempted() const;
  std::string error() const;

 private:
  mutable std::mutex mutex_;
  std::string path_ = kDefaultFontPath;
  FontOptions options_;
  bool attempted_ = false;
  std::unique_ptr<Font> font_;
  std::string error_;
};

// The process-wide service.
FontService& fontService();

// The process-wide font, taken from the project's font setting on first use.
const Font* projectFont(const ProjectSettings& settings);

}  // namespace engine
