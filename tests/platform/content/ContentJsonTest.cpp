// Content JSON trees built on the block pool read the same as the library's own.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/content/FieldTraits.h"

namespace engine {
namespace {

TEST(ContentJson, TreesReadAsTheLibrarysOwn) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < 300; ++i)
    text += (i ? "," : "") + std::string(R"({"id": "o)") + std::to_string(i) +
            R"(", "name": "a name longer than a short string", )" + R"("position": [)" + std::to_string(i) +
            R"(, -0.5, 1e3], "tags": ["x", "y"], "on": true, "none": null})";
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
