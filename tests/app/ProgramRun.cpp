#include "app/ProgramRun.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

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

ProgramRun runProgramAndSignal(const std::string& arguments, int signal, const std::string& readyFile,
                               const std::string& environment) {
  ProgramRun run;
  const std::string output = tempFile("signalled-run.out");
  // A file left from an earlier run would end the wait before this one is ready.
  std::filesystem::remove(readyFile);
  // exec: the signal goes to the game itself, not to a shell around it.
  const std::string command = "exec env " + environment + " '" + BR_GAME_BINARY + "' " + arguments + " >'" + output + "' 2>&1";
  const pid_t pid = ::fork();
  if (pid < 0) return run;
  if (pid == 0) {
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Ready once the file has something in it; a run that ends before that reports its own end.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int raw = 0;
  bool ended = false;
  for (;;) {
    std::error_code error;
    const auto size = std::filesystem::file_size(readyFile, error);
    if (!error && size > 0) break;
    if (::waitpid(pid, &raw, WNOHANG) == pid) {
      ended = true;
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      // `ended` stays false, so the waitpid after the loop still reaps the killed child, whose
      // status becomes -1.
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A child that ended by itself was already reaped in the loop, and its pid may belong to another
  // process by now.
  if (!ended) {
    ::kill(pid, signal);
    ::waitpid(pid, &raw, 0);
  }
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(output);
  std::ostringstream text;
  text << in.rdbuf();
  run.output = text.str();
  std::filesystem::remove(output);
  return run;
}

namespace {
// The files this test process named, removed when it ends: the suite runs thousands of times on
// a shared disk, and its recordings and sounds reach hundreds of megabytes a run.
class TempFiles {
 public:
  void add(const std::string& path) { paths_.push_back(path); }
  ~TempFiles() {
    std::error_code ignored;
    for (const std::string& path : paths_) std::filesystem::remove_all(path, ignored);
  }

 private:
  std::vector<std::string> paths_;
};
}  // namespace

std::string removedAtExit(const std::string& path) {
  static TempFiles files;
  files.add(path);
  return path;
}

std::string tempFile(const std::string& name, const std::string& text) {
  std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : test)
    if (c == '/') c = '-';  // parameterised tests
  const std::string path = testing::TempDir() + "br-" + std::to_string(::getpid()) + "-" + test + "-" + name;
  removedAtExit(path);
  if (!text.empty()) std::ofstream(path) << text;
  return path;
}

}  // namespace apptest
