/*
 * Reads the project file and the JSON files of the scene and template folders into memory on the
 * first request, then hands every caller that same copy. A file that cannot be opened aborts the
 * run.
 */
#include "ShippedContent.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fuzz {
namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Keys are file names without their extension: scenes/Sample.json is found as "Sample". Subfolders
// are not entered.
std::map<std::string, std::string> readFolder(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".json") files[entry.path().stem().string()] = readFile(entry.path());
  return files;
}

ShippedContent read() {
  const std::filesystem::path root = BR_CONTENT_DIR;
  return {readFile(root / "project.json"), readFolder(root / "scenes"), readFolder(root / "templates")};
}

}  // namespace

const ShippedContent& shippedContent() {
  static const ShippedContent content = read();
  return content;
}

void fail(const std::string& message) {
  std::fprintf(stderr, "fuzz target: %s\n", message.c_str());
  std::abort();
}

}  // namespace fuzz
