// The layering of src/, checked from the includes themselves: the engine never includes the game
// or the program, the game never the program nor a window, renderer or audio device, engine
// folders only include folders below their own, and folders include each other in a circle only
// where the game's design has one (its subsystems around the play controller's instance).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Engine folders by layer: a folder may include only folders of a lower layer.
const std::map<std::string, int>& engineLayers() {
  static const std::map<std::string, int> layers = {
      {"platform/math", 0},         {"platform/core", 1},         {"platform/content", 2},   {"platform/shape", 3},
      {"platform/path", 3},         {"platform/input", 3},        {"platform/fx", 3},        {"platform/services", 3},
      {"platform/audio", 3},        {"platform/window", 3},       {"platform/dynamic", 3},   {"platform/physics", 4},
      {"platform/services/jni", 4}, {"platform/services/web", 4}, {"platform/audio/sdl", 4}, {"platform/audio/web", 4},
      {"platform/window/sdl", 4},   {"platform/window/web", 4},   {"platform/text", 4},      {"platform/ui", 5},
      {"platform/render", 6},       {"platform/render/gl", 7},
  };
  return layers;
}

// The one circle the game is built around.
const std::set<std::string>& designedCircle() {
  static const std::set<std::string> circle = {"game/haptics", "game/input", "game/play", "game/traffic", "game/vehicles"};
  return circle;
}

bool under(const std::string& folder, const std::string& top) { return folder == top || folder.rfind(top + "/", 0) == 0; }

// A folder of a device or driver: only the program picks one.
bool backend(const std::string& folder) {
  const std::string last = folder.substr(folder.rfind('/') + 1);
  return last == "sdl" || last == "web" || last == "gl" || last == "jni";
}

struct Include {
  std::string from;  // folder, relative to src
  std::string to;
  std::string where;  // file:line
};

std::vector<Include> readIncludes(const fs::path& src) {
  static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Include> includes;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string file = fs::relative(entry.path(), src).generic_string();
    const std::string from = fs::path(file).parent_path().generic_string();
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch m;
      if (!std::regex_search(line, m, quoted)) continue;
      const std::string to = fs::path(m[1].str()).parent_path().generic_string();
      if (!to.empty() && to != from) includes.push_back({from, to, file + ":" + std::to_string(number)});
    }
  }
  std::sort(includes.begin(), includes.end(), [](const Include& a, const Include& b) { return a.where < b.where; });
  return includes;
}

std::string ruleBroken(const Include& inc) {
  if (under(inc.from, "platform")) {
    if (!under(inc.to, "platform")) return "the engine includes " + inc.to;
    const auto& layers = engineLayers();
    const auto from = layers.find(inc.from), to = layers.find(inc.to);
    if (from == layers.end()) return inc.from + " has no layer in this test: give it one";
    if (to == layers.end()) return inc.to + " has no layer in this test: give it one";
    if (to->second >= from->second) return inc.from + " includes " + inc.to + ", which is not below it";
    if (backend(inc.to)) return "only the program picks a backend, not " + inc.from;
  } else if (under(inc.from, "game")) {
    if (under(inc.to, "app")) return "the game includes the program";
    for (const char* device : {"platform/render", "platform/window", "platform/audio"}) {
      if (under(inc.to, device)) return "the game includes " + inc.to;
    }
    if (backend(inc.to)) return "the game includes a backend";
  }
  return {};
}

// Folders that include each other round a circle (strongly connected, more than one).
std::vector<std::set<std::string>> circles(const std::vector<Include>& includes) {
  std::map<std::string, std::set<std::string>> edges;
  for (const Include& inc : includes) edges[inc.from].insert(inc.to), edges[inc.to];
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::vector<std::set<std::string>> found;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    onStack.insert(v);
    for (const std::string& w : edges[v]) {
      if (!index.count(w)) {
        visit(w);
        low[v] = std::min(low[v], low[w]);
      } else if (onStack.count(w)) {
        low[v] = std::min(low[v], index[w]);
      }
    }
    if (low[v] != index[v]) return;
    std::set<std::string> part;
    std::string w;
    do {
      w = stack.back();
      stack.pop_back();
      onStack.erase(w);
      part.insert(w);
    } while (w != v);
    if (part.size() > 1) found.push_back(part);
  };
  for (const auto& [folder, _] : edges) {
    if (!index.count(folder)) visit(folder);
  }
  return found;
}

std::vector<std::string> layerProblems(const fs::path& src) {
  std::vector<std::string> problems;
  const std::vector<Include> includes = readIncludes(src);
  for (const Include& inc : includes) {
    const std::string broken = ruleBroken(inc);
    if (!broken.empty()) problems.push_back(inc.where + ": " + broken);
  }
  for (const std::set<std::string>& part : circles(includes)) {
    if (std::includes(designedCircle().begin(), designedCircle().end(), part.begin(), part.end())) continue;
    std::string names;
    for (const std::string& folder : part) names += (names.empty() ? "" : " ") + folder;
    problems.push_back("folders include each other in a circle: " + names);
  }
  return problems;
}

std::string joined(const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (const std::string& line : lines) out << line << "\n";
  return out.str();
}

class FixtureTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("include-layers-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  void write(const std::string& file, const std::string& text) {
    fs::create_directories((root_ / file).parent_path());
    std::ofstream(root_ / file) << text;
  }
  fs::path root_;
};

TEST_F(FixtureTree, ATreeThatKeepsItsLayersHasNoProblem) {
  write("platform/core/World.h", "#include \"platform/math/Vec.h\"\n");
  write("platform/ui/UiText.h", "#include \"platform/text/Font.h\"\n#include \"platform/core/World.h\"\n");
  write("game/play/Manager.h", "#include \"game/traffic/Car.h\"\n#include \"platform/ui/UiText.h\"\n");
  write("game/traffic/Car.h", "#include \"game/play/Manager.h\"\n");
  write("app/Session.h", "#include \"game/play/Manager.h\"\n#include \"platform/window/sdl/SdlWindow.h\"\n");
  EXPECT_EQ(joined(layerProblems(root_)), "");
}

TEST_F(FixtureTree, EachBrokenRuleIsNamedWithItsFileAndLine) {
  struct Case {
    std::string file, include, problem;
  };
  const std::vector<Case> cases = {
      {"platform/core/A.h", "game/play/Manager.h", "platform/core/A.h:2: the engine includes game/play"},
      {"platform/core/B.h", "app/Session.h", "platform/core/B.h:2: the engine includes app"},
      {"platform/core/C.h", "platform/content/Json.h",
       "platform/core/C.h:2: platform/core includes platform/content, which is not below it"},
      {"platform/path/D.h", "platform/physics/Collider.h",
       "platform/path/D.h:2: platform/path includes platform/physics, which is not below it"},
      {"platform/render/E.h", "platform/window/sdl/Sdl.h",
       "platform/render/E.h:2: only the program picks a backend, not platform/render"},
      {"platform/gadget/F.h", "platform/core/World.h",
       "platform/gadget/F.h:2: platform/gadget has no layer in this test: give it one"},
      {"game/flow/G.h", "app/Options.h", "game/flow/G.h:2: the game includes the program"},
      {"game/flow/H.h", "platform/render/DrawList.h", "game/flow/H.h:2: the game includes platform/render"},
      {"game/flow/I.h", "platform/audio/Mixer.h", "game/flow/I.h:2: the game includes platform/audio"},
  };
  for (const Case& c : cases) {
    write(c.file, "// a line before\n#include \"" + c.include + "\"\n");
  }
  const std::vector<std::string> problems = layerProblems(root_);
  for (const Case& c : cases) {
    EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end()) << c.problem << "\n" << joined(problems);
  }
  EXPECT_EQ(problems.size(), cases.size()) << joined(problems);
}

TEST_F(FixtureTree, ACircleOutsideTheGamesOwnIsRefused) {
  write("platform/ui/UiText.h", "#include \"platform/text/Font.h\"\n");
  write("platform/text/Font.h", "#include \"platform/ui/UiRect.h\"\n");
  write("app/Desktop.cpp", "#include \"app/window/Loop.h\"\n");
  write("app/window/Loop.h", "#include \"app/Session.h\"\n");
  write("game/flow/Flow.h", "#include \"game/play/Manager.h\"\n");
  write("game/play/Manager.h", "#include \"game/flow/Flow.h\"\n#include \"game/traffic/Car.h\"\n");
  write("game/traffic/Car.h", "#include \"game/play/Manager.h\"\n");
  const std::string problems = joined(layerProblems(root_));
  EXPECT_NE(problems.find("in a circle: app app/window\n"), std::string::npos) << problems;
  EXPECT_NE(problems.find("in a circle: game/flow game/play game/traffic\n"), std::string::npos) << problems;
  EXPECT_NE(problems.find("platform/text includes platform/ui, which is not below it"), std::string::npos) << problems;
  EXPECT_NE(problems.find("in a circle: platform/text platform/ui\n"), std::string::npos) << problems;
}

TEST(IncludeLayers, TheSourceTreeKeepsItsLayers) {
  const fs::path src = fs::path(BR_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src)) << src;
  EXPECT_GT(readIncludes(src).size(), 500u);  // the tree was read, not an empty folder
  EXPECT_EQ(joined(layerProblems(src)), "");
}

}  // namespace
