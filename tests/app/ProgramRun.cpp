#include "app/ProgramRun.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>

namespace apptest {

ProgramRun runProgram(const std::string& arguments, const std::string& environment) {
  ProgramRun run;
  const std::string command = environment + " '" + BR_GAME_BINARY + "' " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
  const int raw = ::pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

std::string tempFile(const std::string& name, const std::string& text) {
  std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : test)
    if (c == '/') c = '-';  // parameterised tests
  const std::string path = testing::TempDir() + "br-" + std::to_string(::getpid()) + "-" + test + "-" + name;
  if (!text.empty()) std::ofstream(path) << text;
  return path;
}

}  // namespace apptest
