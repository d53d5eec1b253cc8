/*
 * Exercises the way content is checked once and then loaded without a second check. checkContent
 * validates a directory and writes its hash to a file, readCheckedContent reads that file back,
 * and loadCheckedContent validates unless the hash it is given matches the content. Each test
 * works in its own temporary root_, where changedContent puts a broken copy of the shipped
 * content. The expected errors come from ContentLibrary's own validate(), so the tests compare the
 * two paths instead of spelling out messages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CheckedContent.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/content/ContentLibrary.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Read in place from the source tree; tests that need a change make it in a copy under root_.
const fs::path kShipped = fs::path(BR_SOURCE_DIR) / "content";

class CheckedContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps tests apart when they run side by side in separate
    // processes.
    root_ =
        fs::temp_directory_path() / ("br-checked-content-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                     "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted earlier run left behind; a missing directory is no error here.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // The shipped content with `text` in `file` replaced.
  fs::path changedContent(const std::string& file, const std::string& text, const std::string& replacement) {
    const fs::path dir = root_ / "content";
    // Without an overwrite option the copy fails on files already there, so root_ must be emptied
    // before a second call in the same test.
    fs::copy(kShipped, dir, fs::copy_options::recursive);
    std::ifstream in(dir / file);
    std::stringstream source;
    source << in.rdbuf();
    std::string s = source.str();
    const auto at = s.find(text);
    EXPECT_NE(at, std::string::npos) << file << " holds " << text;
    // Only the first occurrence is replaced. If the text is gone from the shipped file, the test
    // is marked failed and the copy stays unchanged.
    if (at != std::string::npos) s.replace(at, text.size(), replacement);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // caller loads the directory.
    std::ofstream(dir / file, std::ios::trunc) << s;
    return dir;
  }

  // One formatted error a line, the same layout checkContent writes to its error stream; no errors
  // give an empty string.
  static std::string listed(const std::vector<engine::ContentError>& errors) {
    std::string text;
    for (const auto& e : errors) text += e.format() + "\n";
    return text;
  }

  // Returns the path so that a call can sit inside readCheckedContent(...). Binary mode keeps "\n"
  // a single byte, which matters where the exact length is tested.
  static std::string write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    return p.string();
  }

  fs::path root_;
};

TEST_F(CheckedContentTest, CleanContentGetsItsHashWrittenAndReadBack) {
  const fs::path out = root_ / "checked";
  std::ostringstream errors;
  ASSERT_EQ(checkContent(kShipped, out, errors), 0) << errors.str();
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(readCheckedContent(out), engine::ContentLibrary::load(kShipped)->contentHash());
}

// Errors in a scene and a template the start scene never builds: the check builds them all.
TEST_F(CheckedContentTest, BrokenContentFailsWithItsErrorsListedAndNoHash) {
  const struct {
    const char* file;
    const char* text;
    const char* replacement;
  } cases[] = {
      {"scenes/Sample.json", R"("type": "Spinner")", R"("type": "Spinnex")"},
      {"templates/SampleBlock.json", R"("degreesPerSecond": -120)", R"("degreesPerSecond": true)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case starts from an empty root_: changedContent needs a fresh target, and a hash left
    // by an earlier case would spoil the last check.
    fs::remove_all(root_);
    fs::create_directories(root_);
    const fs::path dir = changedContent(c.file, c.text, c.replacement);
    const std::string expected = listed(engine::ContentLibrary::load(dir)->validate());
    // Makes sure the change did cause an error in that very file; otherwise two empty lists could
    // agree below.
    ASSERT_NE(expected.find(c.file), std::string::npos) << expected;
    const fs::path out = root_ / "checked";
    std::ostringstream errors;
    EXPECT_EQ(checkContent(dir, out, errors), 1);
    EXPECT_EQ(errors.str(), expected);
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(CheckedContentTest, ContentThatCannotBeReadFailsWithTheReason) {
  std::ostringstream errors;
  EXPECT_EQ(checkContent(root_ / "missing", root_ / "checked", errors), 1);
  EXPECT_NE(errors.str(), "");
  EXPECT_FALSE(fs::exists(root_ / "checked"));
}

// The accepted form is sixteen lowercase hex digits and one newline, nothing more:
// "00000000000000ff\n" reads as 255. The leading space, the 0x and the capitals among the bad
// texts are forms strtoull would take, so a lenient parser fails here.
TEST_F(CheckedContentTest, OnlyAWholeHashLineIsRead) {
  EXPECT_EQ(readCheckedContent(write(root_ / "good", "00000000000000ff\n")), 0xffu);
  EXPECT_EQ(readCheckedContent(write(root_ / "max", "ffffffffffffffff\n")), ~std::uint64_t{0});
  for (const char* text : {"", "\n", "00000000000000f\n", "000000000000000ff\n", "00000000000000FF\n", "00000000000000ff",
                           "00000000000000ff\n\n", "00000000000000fg\n", " 0000000000000ff\n", "0x000000000000ff\n"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(readCheckedContent(write(root_ / "bad", text)), std::nullopt);
  }
  EXPECT_EQ(readCheckedContent(root_ / "missing"), std::nullopt);
}

// The page passes the hash the build checked: content with any other hash is checked as ever.
TEST_F(CheckedContentTest, ContentOtherThanTheCheckedIsCheckedWithTheSameErrors) {
  const std::uint64_t shipped = engine::ContentLibrary::load(kShipped)->contentHash();
  Options options;
  options.contentDir = changedContent("scenes/Sample.json", R"("type": "Spinner")", R"("type": "Spinnex")").string();
  const std::string expected = listed(engine::ContentLibrary::load(options.contentDir)->validate());
  ASSERT_NE(expected, "");
  // No hash at all and the hash of different content must both lead to the full check.
  for (const std::optional<std::uint64_t> checked : {std::optional<std::uint64_t>{}, std::optional<std::uint64_t>{shipped}}) {
    try {
      loadCheckedContent(options, checked);
      // Reached only if nothing was thrown. An exception of another type passes the catch and
      // fails the test through gtest.
      ADD_FAILURE() << "the changed content was not checked";
    } catch (const engine::ContentErrors& e) {
      EXPECT_EQ(listed(e.errors()), expected);
    }
  }
  // Its own hash, as the build would write it for that content: trusted, not checked again.
  EXPECT_NO_THROW(loadCheckedContent(options, engine::ContentLibrary::load(options.contentDir)->contentHash()));
  options.contentDir = kShipped.string();
  EXPECT_EQ(loadCheckedContent(options, shipped)->contentHash(), shipped);
}

}  // namespace
}  // namespace app
