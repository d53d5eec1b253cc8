// The content JSON pool: blocks of every size are aligned and apart, and trees built
// from it read the same as the library's own.
#include "platform/content/JsonAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/content/FieldTraits.h"

namespace engine {
namespace {

TEST(JsonAllocator, BlocksOfEverySizeAreAlignedAndApart) {
  JsonAllocator<char> bytes;
  std::vector<std::pair<char*, std::size_t>> blocks;
  std::set<char*> starts;
  for (std::size_t size : {1, 8, 15, 16, 17, 32, 48, 100, 255, 256, 257, 1000, 70000}) {
    for (int copy = 0; copy < 3; ++copy) {
      char* p = bytes.allocate(size);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << size;
      std::memset(p, static_cast<int>(blocks.size()), size);
      EXPECT_TRUE(starts.insert(p).second) << size;
      blocks.emplace_back(p, size);
    }
  }
  // Every block still holds what was written into it: none overlaps another.
  for (std::size_t i = 0; i < blocks.size(); ++i)
    for (std::size_t k = 0; k < blocks[i].second; ++k)
      ASSERT_EQ(static_cast<unsigned char>(blocks[i].first[k]), static_cast<unsigned char>(i)) << "block " << i;
  for (auto& [p, size] : blocks) bytes.deallocate(p, size);
}

TEST(JsonAllocator, ContentTreesReadAsTheLibrarysOwn) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < 300; ++i)
    text += (i ? "," : "") + std::string(R"({"id": "o)") + std::to_string(i) + R"(", "name": "a name longer than a short string", )" +
            R"("position": [)" + std::to_string(i) + R"(, -0.5, 1e3], "tags": ["x", "y"], "on": true, "none": null})";
  text += "]}";
  const Json ours = Json::parse(text);
  const nlohmann::json reference = nlohmann::json::parse(text);
  EXPECT_EQ(ours.dump(), reference.dump());
  Json copy = ours;
  copy["objects"][5]["name"] = "changed";
  EXPECT_EQ(ours.dump(), reference.dump()) << "copies are deep";
  EXPECT_NE(copy.dump(), reference.dump());
}

}  // namespace
}  // namespace engine
