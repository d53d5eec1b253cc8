/*
 * Checks the paths in Options ahead of the run and appends a line for each problem to the caller's
 * vector. inputFiles and outputFiles pair each given path with its option, and checkFiles works
 * from those pairs: first the content directory, then each input, then each output against the
 * inputs and the earlier outputs. Paths are compared as files and not as text, so links and dots
 * do not hide a clash.
 */
#include "app/CommandLineFiles.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/core/TextFile.h"
#include "platform/input/TouchScript.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// The path a file is written at, its links followed even when they point at nothing yet.
fs::path resolved(const std::string& path) {
  fs::path at = path;
  std::error_code error;
  // The limit of 40 ends the loop when links point at each other in a circle.
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(at, error)); ++hops) {
    const fs::path target = fs::read_symlink(at, error);
    if (error) break;
    // A relative target counts from the link's own directory: a link /a/b to "c" leads to /a/c.
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  // weakly_canonical resolves the part of the path that exists and tidies the rest, so it also
  // works for a file not made yet.
  const fs::path canonical = fs::weakly_canonical(at, error);
  return error ? at : canonical;
}

// The same file: one inode through any links, or, for a file still to be made, one path once
// links and dots are resolved.
bool sameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  // equivalent reports an error and returns false when a file is missing; the comparison of
  // resolved paths then decides.
  return fs::equivalent(a, b, error) || resolved(a) == resolved(b);
}

bool keepsNothing(const std::string& path) { return resolved(path) == "/dev/null"; }

void checkReadable(const NamedFile& input, std::size_t maxBytes, const char* what, std::vector<std::string>& errors) {
  std::string whyNot;
  // The file is opened just to learn whether it can be, and closed again at once.
  const int fd = engine::openRegularFile(input.path, maxBytes, &whyNot);
  if (fd < 0) errors.push_back(input.path + ": cannot read the " + what + ": " + whyNot);
  else ::close(fd);
}

}  // namespace

std::vector<NamedFile> inputFiles(const Options& options) {
  std::vector<NamedFile> files;
  // The autopilot's name is no path, so it must not be tested as a file.
  if (!options.input.input.empty() && options.input.input != kAutopilotSource) files.push_back({"--input", options.input.input});
  if (!options.input.replay.empty()) files.push_back({"--replay", options.input.replay});
  return files;
}

std::vector<NamedFile> outputFiles(const Options& options) {
  std::vector<NamedFile> files;
  for (const NamedFile& f : {NamedFile{"--record", options.input.record}, NamedFile{"--trace", options.traceFile},
                             NamedFile{"--screenshot", options.screenshot}, NamedFile{"--audio", options.audioFile}})
    if (!f.path.empty()) files.push_back(f);
  return files;
}

void checkFiles(const Options& options, std::vector<std::string>& errors) {
  if (!options.contentDir.empty()) {
    std::error_code error;
    // A missing directory gets the same plain wording whether or not the library sets an error
    // code for it; other failures carry the system's message.
    if (!fs::is_directory(options.contentDir, error))
      errors.push_back("--content: " + (error && error != std::errc::no_such_file_or_directory
                                            ? "'" + options.contentDir + "': " + error.message()
                                            : "no directory '" + options.contentDir + "'"));
    else if (!fs::exists(fs::path(options.contentDir) / "project.json", error))
      errors.push_back("--content: '" + options.contentDir + "' holds no project.json");
  }
  const std::vector<NamedFile> inputs = inputFiles(options);
  // option is a const char*, so it is wrapped in std::string to compare the text and not the
  // pointers.
  for (const NamedFile& input : inputs)
    checkReadable(input, input.option == std::string("--input") ? engine::TouchScript::kMaxBytes : engine::kTextFileLimit,
                  input.option == std::string("--input") ? "touch script" : "touch recording", errors);
  const std::vector<NamedFile> outputs = outputFiles(options);
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const NamedFile& out = outputs[i];
    if (keepsNothing(out.path)) continue;
    for (const NamedFile& input : inputs)
      if (sameFile(out.path, input.path))
        errors.push_back(std::string(out.option) + ": '" + out.path + "' is the file " + input.option + " reads");
    // Looking only at earlier outputs reports each pair once, under the later option: --record x
    // with --trace x gives one line, for --trace.
    for (std::size_t j = 0; j < i; ++j)
      if (sameFile(out.path, outputs[j].path))
        errors.push_back(std::string(out.option) + ": '" + out.path + "' is the file " + outputs[j].option + " writes");
  }
}

}  // namespace app
