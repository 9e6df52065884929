// The faces FontCache loads share a font file's mapping: a file mapped twice has its pages resident twice.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "hosts/qt/fonts/font_cache.h"

namespace {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// How many of this process's mappings are of `file`.
int MappingsOf(const std::string& file) {
  std::ifstream maps("/proc/self/maps");
  int count = 0;
  for (std::string line; std::getline(maps, line);)
    if (line.size() >= file.size() && line.compare(line.size() - file.size(), file.size(), file) == 0)
      ++count;
  return count;
}

TEST(FontCache, MapsAFileOnceForEverySizeOfItsFace) {
  const int before = MappingsOf(kDejaVuSans);
  {
    qt_host::FontCache fonts;
    for (const int points : {8, 9, 12}) ASSERT_TRUE(fonts.raw({"DejaVu Sans", points}).isValid());
    EXPECT_EQ(MappingsOf(kDejaVuSans) - before, 1);
  }
  EXPECT_EQ(MappingsOf(kDejaVuSans), before) << "the mapping outlives the cache";
}

}  // namespace
