// One content file from the fuzzer, the rest shipped: it must load or be refused with errors that
// name the file and say what is wrong. Anything else escaping, a crash, a hang or a leak is a find.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ShippedContent.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"

namespace {

// The file the input stands for; BR_FUZZ_FILE is project, scene or template.
enum class Kind { Project, Scene, Template };
constexpr Kind kKind = Kind::BR_FUZZ_FILE;
constexpr const char* kName = "Fuzz";

void checkErrors(const engine::ContentErrors& refused) {
  if (refused.errors().empty()) fuzz::fail("refused without saying why");
  for (const auto& error : refused.errors())
    if (error.file.empty() || error.message.empty()) fuzz::fail("an error without a file or a message: " + error.format());
}

// The shipped templates the text names, and those they name in turn: validating builds every
// template given, so leaving out the unused ones keeps each run short.
std::map<std::string, std::string> templatesNamedIn(const std::string& text) {
  const auto& shipped = fuzz::shippedContent().templates;
  std::map<std::string, std::string> named;
  std::vector<const std::string*> toRead{&text};
  while (!toRead.empty()) {
    const std::string& reading = *toRead.back();
    toRead.pop_back();
    for (const auto& [name, body] : shipped)
      if (!named.count(name) && reading.find(name) != std::string::npos)
        toRead.push_back(&named.emplace(name, body).first->second);
  }
  return named;
}

void load(const std::string& text) {
  const auto& shipped = fuzz::shippedContent();
  std::string project = shipped.project;
  std::map<std::string, std::string> scenes;
  std::map<std::string, std::string> templates;
  switch (kKind) {
    case Kind::Project:
      // With the small sample scene, so that layers and settings are used by a build.
      project = text;
      scenes = {{"Sample", shipped.scenes.at("Sample")}};
      templates = templatesNamedIn(scenes["Sample"]);
      break;
    case Kind::Scene:
      scenes[kName] = text;
      templates = templatesNamedIn(text);
      break;
    case Kind::Template:
      templates = templatesNamedIn(text);
      templates[kName] = text;
      break;
  }
  try {
    auto library = engine::ContentLibrary::fromText(project, scenes, templates);
    const auto errors = library->validate();
    if (!errors.empty()) checkErrors(engine::ContentErrors(errors));
  } catch (const engine::ContentErrors& refused) {
    checkErrors(refused);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogThreshold(engine::LogLevel::Error);
  fuzz::shippedContent();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  load(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
