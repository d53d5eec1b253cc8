// What the program draws over the shipped game from the attempts' results: read back from the
// frame's draw list as the glyphs of the texts a player reads, and where they are on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ProgramRun.h"
#include "app/Session.h"
#include "app/overlay/OverlayText.h"
#include "app/result/AttemptResults.h"
#include "app/result/ResultPanel.h"
#include "app/sound/GameSounds.h"
#include "game/play/Manager.h"
#include "game/scene/GameScene.h"
#include "platform/audio/SoundSink.h"
#include "platform/render/SceneCollector.h"
#include "platform/text/Font.h"
#include "platform/text/FontService.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"

namespace app {
namespace {

// A store in memory that outlives the results using it.
struct MemoryStore final : RecordStore {
  std::optional<std::string>* text;
  explicit MemoryStore(std::optional<std::string>* t) : text(t) {}
  std::optional<std::string> read(std::string&) override { return *text; }
  bool write(const std::string& t, std::string&) override {
    *text = t;
    return true;
  }
  std::string name() const override { return "memory"; }
};

struct HeardSink final : engine::SoundSink {
  std::vector<int> played;
  void play(int clip, float, float) override { played.push_back(clip); }
  void setLoop(int, float, float) override {}
  void setMuted(bool) override {}
  bool muted() const override { return false; }
};

struct Glyph {
  engine::Vec2 uv;   // the glyph's corner in the atlas: which character it is
  engine::Rect box;  // on screen
};

// The overlay's drawing: the glyphs and solid boxes it added to a frame of the game.
struct Drawn {
  std::vector<Glyph> glyphs;
  std::vector<engine::Rect> boxes;
};

engine::Rect boxOf(const engine::QuadVertex* v) {
  engine::Vec2 low(1e9f), high(-1e9f);
  for (int k = 0; k < 6; ++k) {
    low = glm::min(low, engine::Vec2(v[k].position));
    high = glm::max(high, engine::Vec2(v[k].position));
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

bool inside(engine::Vec2 p, const engine::QuadVertex& a, const engine::QuadVertex& b, const engine::QuadVertex& c) {
  const auto side = [&](const engine::QuadVertex& from, const engine::QuadVertex& to) {
    const engine::Vec2 e = engine::Vec2(to.position - from.position), q = p - engine::Vec2(from.position);
    return e.x * q.y - e.y * q.x;
  };
  const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
  return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

class Launch {
 public:
  Launch(std::optional<std::string>* kept, int width = 540, int height = 960, std::string input = "autopilot") {
    gametest::resetProcessState();
    Options options;
    options.screenWidth = width;
    options.screenHeight = height;
    options.input.input = input;
    session_ = std::make_unique<Session>(options);
    auto results = std::make_unique<AttemptResults>(std::make_unique<MemoryStore>(kept), &sink);
    results_ = results.get();
    session_->world().addSystem(std::move(results));
    font_ = engine::projectFont(session_->world().settings());
  }
  engine::World& world() const { return session_->world(); }
  const AttemptResults& results() const { return *results_; }
  void step() { session_->step(); }
  bool runToGameOver() {
    for (int i = 0; i < 6000; ++i) {
      step();
      if (results_->resultShown()) return true;
    }
    return false;
  }
  Drawn draw() {
    collector_.collect(world(), list_);
    const std::size_t before = list_.ui.size();
    OverlayText overlay(list_, *font_);
    drawResults(*results_, world(), overlay);
    Drawn d;
    for (std::size_t i = before; i + 6 <= list_.ui.size(); i += 6) {
      const engine::QuadVertex* v = &list_.ui[i];
      // Two triangles that cover the quad's box between them: a point near each side's middle
      // is in one of them.
      const engine::Rect b = boxOf(v);
      for (const engine::Vec2 f :
           {engine::Vec2(0.5f, 0.1f), engine::Vec2(0.5f, 0.9f), engine::Vec2(0.1f, 0.5f), engine::Vec2(0.9f, 0.5f)}) {
        const engine::Vec2 p(b.x + f.x * b.width, b.y + f.y * b.height);
        EXPECT_TRUE(inside(p, v[0], v[1], v[2]) || inside(p, v[3], v[4], v[5])) << "a glyph quad drawn whole";
      }
      if (v[0].uv.x < 0.0f) d.boxes.push_back(boxOf(v));
      else d.glyphs.push_back({v[0].uv, boxOf(v)});
    }
    return d;
  }
  // The atlas corners of a line's visible characters, in order.
  std::vector<engine::Vec2> glyphsOf(const std::string& line) const {
    engine::LayoutSettings settings;
    engine::TextLayout layout;
    engine::layoutText(*font_, line, settings, layout);
    std::vector<engine::Vec2> uvs;
    for (const auto& ch : layout.characters)
      if (ch.visible) uvs.push_back(ch.uvs[0]);
    return uvs;
  }
  // The width on screen of a line drawn `size` reference units high at its own size.
  float widthOf(const std::string& line, float size) const {
    engine::LayoutSettings settings;
    settings.fontSize = size;
    engine::TextLayout layout;
    engine::layoutText(*font_, line, settings, layout);
    float low = 1e9f, high = -1e9f;
    for (const auto& ch : layout.characters)
      if (ch.visible) low = std::min(low, ch.corners[0].x), high = std::max(high, ch.corners[2].x);
    return (high - low) * world().screenSize().x / 1080.0f;
  }
  // Where the line stands among the drawn glyphs (their order on screen); nothing when absent.
  std::optional<engine::Rect> find(const Drawn& d, const std::string& line) const {
    const auto want = glyphsOf(line);
    for (std::size_t i = 0; i + want.size() <= d.glyphs.size(); ++i) {
      bool same = true;
      for (std::size_t k = 0; k < want.size() && same; ++k) same = d.glyphs[i + k].uv == want[k];
      if (!same) continue;
      engine::Rect r = d.glyphs[i].box;
      const engine::Rect& last = d.glyphs[i + want.size() - 1].box;
      r.width = last.xMax() - r.x;
      return r;
    }
    return std::nullopt;
  }
  engine::Rect retryButton() const {
    return Manager::instance->gameOverRetryButton->getComponent<engine::UiRect>()->screenRect();
  }
  HeardSink sink;

 private:
  std::unique_ptr<Session> session_;
  AttemptResults* results_ = nullptr;
  const engine::Font* font_ = nullptr;
  engine::SceneCollector collector_;
  engine::DrawList list_;
};

constexpr const char* kBest90 = "bumper-rush record 1\nrams 90\nlevel 3\nseconds 50.0\nvibration on\n";
constexpr const char* kBest200 = "bumper-rush record 1\nrams 200\nlevel 7\nseconds 80.5\nvibration on\n";

int count(const std::vector<int>& played, GameSound sound) {
  return static_cast<int>(std::count(played.begin(), played.end(), static_cast<int>(sound)));
}

// The lines stand one under the other, in this order, on one shade that hugs them and stays
// clear of the retry button.
void expectOnItsShade(const Drawn& d, const Launch& game, std::initializer_list<const char*> lines) {
  ASSERT_EQ(d.boxes.size(), 1u);
  const engine::Rect shade = d.boxes[0];
  EXPECT_LT(shade.yMax(), game.retryButton().yMin());
  float above = shade.yMax();
  float lowest = shade.yMax();
  for (const char* line : lines) {
    const auto at = game.find(d, line);
    ASSERT_TRUE(at) << line;
    EXPECT_LT(at->yMax(), above) << line << " under the line before";
    above = at->yMin();
  }
  for (const Glyph& g : d.glyphs) {
    EXPECT_GE(g.box.yMin(), shade.yMin());
    EXPECT_LE(g.box.yMax(), shade.yMax());
    EXPECT_GE(g.box.xMin(), shade.xMin());
    EXPECT_LE(g.box.xMax(), shade.xMax());
    lowest = std::min(lowest, g.box.yMin());
  }
  EXPECT_LT(lowest - shade.yMin(), 0.1f * shade.height) << "the shade ends under the last line";
}

// The shipped autopilot's first attempt: 109 rams, the screen's "Level 4", 63.6 s.
TEST(ResultPanel, ABeatenBestPopsWithAFanfareUnderRetryAndIsKept) {
  std::optional<std::string> kept = kBest90;
  Launch game(&kept);
  ASSERT_TRUE(game.runToGameOver());
  EXPECT_EQ(count(game.sink.played, GameSound::NewBest), 1);
  EXPECT_EQ(kept, "bumper-rush record 1\nrams 109\nlevel 4\nseconds 63.6\nvibration on\n");

  Drawn first = game.draw();
  const engine::Rect retry = game.retryButton();
  for (const char* line : {"109 RAMS", "Level 4    63.6 s", "was 90 RAMS"}) EXPECT_TRUE(game.find(first, line)) << line;
  for (const Glyph& g : first.glyphs) {
    EXPECT_LT(g.box.yMax(), retry.yMin()) << "under the button";
    EXPECT_GE(g.box.xMin(), 0.0f);
    EXPECT_LE(g.box.xMax(), 540.0f);
  }
  // "NEW BEST!" grows from nothing past its size, then settles.
  std::vector<float> widths;
  for (int f = 0; f < 40; ++f) {  // the autopilot taps RETRY a second after the loss
    const Drawn d = game.draw();
    const auto best = game.find(d, "NEW BEST!");
    widths.push_back(best ? best->width : 0.0f);
    game.step();
  }
  const float settled = widths.back();
  EXPECT_NEAR(settled, game.widthOf("NEW BEST!", 72.0f), 0.06f * settled) << "settles at its own size";
  EXPECT_EQ(widths.front(), 0.0f) << "nothing at first";
  EXPECT_GT(*std::max_element(widths.begin(), widths.end()), 1.15f * settled);
  EXPECT_EQ(count(game.sink.played, GameSound::NewBest), 1) << "once, however long the panel stays";
  expectOnItsShade(game.draw(), game, {"109 RAMS", "Level 4    63.6 s", "NEW BEST!", "was 90 RAMS"});
}

TEST(ResultPanel, ABestNotBeatenStaysKeptAndShowsBesideTheResultWithoutAFanfare) {
  std::optional<std::string> kept = kBest200;
  Launch game(&kept);
  ASSERT_TRUE(game.runToGameOver());
  EXPECT_EQ(kept, kBest200);
  EXPECT_EQ(count(game.sink.played, GameSound::NewBest), 0);
  const Drawn d = game.draw();
  for (const char* line : {"109 RAMS", "Level 4    63.6 s", "BEST  200 RAMS", "Level 7    80.5 s"})
    EXPECT_TRUE(game.find(d, line)) << line;
  EXPECT_FALSE(game.find(d, "NEW BEST!"));
  expectOnItsShade(d, game, {"109 RAMS", "Level 4    63.6 s", "BEST  200 RAMS", "Level 7    80.5 s"});
}

TEST(ResultPanel, TheFirstAttemptSetsTheBestWhichTheNextLaunchShowsOnTheStartScreen) {
  std::optional<std::string> kept;
  {
    Launch first(&kept, 1080, 2400);
    for (int f = 0; f < 3; ++f) first.step();
    const Drawn start = first.draw();
    EXPECT_TRUE(start.glyphs.empty() && start.boxes.empty()) << "no best yet";
    ASSERT_TRUE(first.runToGameOver());
    EXPECT_EQ(count(first.sink.played, GameSound::NewBest), 0) << "nothing was beaten";
    EXPECT_TRUE(first.find(first.draw(), "BEST  109 RAMS"));
  }
  ASSERT_TRUE(kept);
  // A player who touches half a second in.
  Launch next(&kept, 1080, 2400, apptest::tempFile("touch.txt", "0.5 down 540 900\n0.7 up\n"));
  for (int f = 0; f < 20; ++f) next.step();
  ASSERT_TRUE(Manager::instance->isTutorialMode);
  const auto best = next.find(next.draw(), "BEST  109 RAMS");
  ASSERT_TRUE(best);
  EXPECT_LT(best->yMax(), 0.1f * 2400.0f) << "at the foot of the screen";
  // Gone once the player has touched.
  for (int f = 0; f < 20; ++f) next.step();
  EXPECT_FALSE(next.find(next.draw(), "BEST  109 RAMS"));
}

}  // namespace
}  // namespace app
