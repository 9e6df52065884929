// The faces FontCache loads share a font file's mapping: a file mapped twice has its pages resident twice.

#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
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

// The displays' font and the interface font often come to one face at one size: loaded twice, the face would
// keep a second hinting state and list of kerning pairs.
TEST(FontCache, FontsOfOneFaceAtOneSizeShareTheLoadedFace) {
  struct InterfaceFont {  // the application's font for this case only: the binary's other cases run after it
    QFont before = QGuiApplication::font();
    InterfaceFont() { QGuiApplication::setFont(QFont("DejaVu Sans", 9)); }
    ~InterfaceFont() { QGuiApplication::setFont(before); }
  } interfaceFont;
  qt_host::FontCache fonts;
  const QRawFont named = fonts.raw({"DejaVu Sans", 9});  // a copy: the cache grows under a reference
  ASSERT_TRUE(named.isValid());
  EXPECT_TRUE(fonts.raw(forms::Font{}) == named) << "the interface font loaded the face again";
  EXPECT_FALSE(fonts.raw({"DejaVu Sans", 12}) == named) << "another size took this size's glyphs";
}

}  // namespace
