#pragma once
#include <string>
#include <vector>

#include "app/Options.h"

namespace app {

// A file the command line names, with the option that names it.
struct NamedFile {
  const char* option;
  std::string path;
};

// The files the run reads: the touch script of --input (not a named source) and --replay.
std::vector<NamedFile> inputFiles(const Options& options);
// The files the run writes: --record, --trace, --screenshot. Each new output joins here, so
// that it is checked with the others.
std::vector<NamedFile> outputFiles(const Options& options);

// One line for each problem with the files before anything runs: a content folder that is none
// or holds no project.json, an input that cannot be read, an output that names an input or
// another output (the same file after links; /dev/null excepted, it keeps nothing).
void checkFiles(const Options& options, std::vector<std::string>& errors);

}  // namespace app
