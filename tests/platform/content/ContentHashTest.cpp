/*
 * Checks the hash a ContentLibrary gives its content: the same content must hash the same, and
 * small edits must change it. Two tests hash scene text held in memory through one shared helper.
 * The third writes real project folders and loads them, so that it can vary file and folder names,
 * and clears its temporary root before and after use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/ContentLibrary.h"

namespace engine {
namespace {

const std::string kProject = R"({"startScene": "S"})";

std::uint64_t hashOf(const std::string& scene, const std::map<std::string, std::string>& templates = {}) {
  return ContentLibrary::fromText(kProject, {{"S", scene}}, templates)->contentHash();
}

// Two one-digit edits 16 bytes apart, at the last byte of 8-byte words: a hash that folds whole
// words cancels the first edit with the second.
TEST(ContentHash, EditsThatCancelInAWordFoldDiffer) {
  const std::string before = R"({"objects": [{"name": "Car 1111111111111111111111111111111111111111"}]})";
  const std::string after = R"({"objects": [{"name": "Car 1111111111111111111141111111111111112111"}]})";
  EXPECT_NE(hashOf(before), hashOf(after));
  // Guards against a hash that varies from call to call, which would pass the check above by
  // chance.
  EXPECT_EQ(hashOf(before), hashOf(before));
}

TEST(ContentHash, EveryOneDigitEditChangesIt) {
  const std::string scene = R"({"objects": [{"name": "Car 1234567890123456789012345678901234567890"}]})";
  const std::uint64_t original = hashOf(scene);
  for (std::size_t i = 0; i < scene.size(); ++i) {
    if (scene[i] < '0' || scene[i] > '9') continue;
    std::string edited = scene;
    // A 9 wraps to 0, so the edit keeps the length and the scene stays valid JSON.
    edited[i] = static_cast<char>('0' + (scene[i] - '0' + 1) % 10);
    EXPECT_NE(hashOf(edited), original) << "byte " << i;
  }
}

TEST(ContentHash, RenamingAFileChangesItAndTheFolderDoesNot) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "br-content-hash";
  fs::remove_all(root);
  const auto write = [](const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // load reads it.
    std::ofstream(p) << text;
  };
  const auto make = [&](const fs::path& dir, const std::string& templateName) {
    write(dir / "project.json", kProject);
    write(dir / "scenes" / "S.json", R"({"objects": []})");
    write(dir / "templates" / (templateName + ".json"), R"({"name": "Box"})");
    return ContentLibrary::load(dir)->contentHash();
  };
  const std::uint64_t a = make(root / "a", "Box");
  EXPECT_EQ(make(root / "elsewhere" / "a", "Box"), a) << "the same files in another folder";
  // Only the file name differs: the name inside the template is still Box.
  EXPECT_NE(make(root / "b", "Crate"), a) << "a template file renamed";
  fs::remove_all(root);
}

}  // namespace
}  // namespace engine
