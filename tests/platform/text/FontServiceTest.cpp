/*
 * Checks how the font service is configured and when it loads its font. configure() only notes the
 * path and options; the first font() call reads the file, and later calls give the same result, be
 * it a font or a failure.
 */
#include "platform/text/FontService.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FontService, LoadsOnceOnFirstUseAndKeepsThatFont) {
  FontService service;
  FontOptions small;
  small.atlasPixelsPerEm = 16.0f;
  EXPECT_TRUE(service.configure("", small));
  EXPECT_EQ(service.path(), kDefaultFontPath);
  EXPECT_FALSE(service.attempted()) << "nothing is read before a text needs it";
  const Font* font = service.font();
  ASSERT_NE(font, nullptr) << service.error();
  EXPECT_EQ(font->atlasPixelsPerEm(), 16.0f);
  EXPECT_EQ(service.font(), font);
  // Once the font is loaded, another path is refused, while naming the loaded path again succeeds
  // and leaves the font in place.
  EXPECT_FALSE(service.configure("/elsewhere/Other.ttf"));
  EXPECT_TRUE(service.configure(kDefaultFontPath));
  EXPECT_EQ(service.path(), kDefaultFontPath);
  EXPECT_EQ(service.font(), font);
}

TEST(FontService, AMissingFontIsReportedNotThrown) {
  FontService service;
  service.configure("/no/such/dir/Missing.ttf");
  EXPECT_EQ(service.font(), nullptr);
  // The error names the path that was asked for and is read after font() has tried the load.
  EXPECT_NE(service.error().find("/no/such/dir/Missing.ttf: cannot open font file"), std::string::npos) << service.error();
  EXPECT_EQ(service.font(), nullptr) << "a failed load is not retried";
}

TEST(FontService, TheProcessHasOneService) { EXPECT_EQ(&fontService(), &fontService()); }

}  // namespace
}  // namespace engine
