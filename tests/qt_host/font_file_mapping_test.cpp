// A face of a font collection, loaded from the mapped file as QRawFont loads bytes: the face asked for.

#include <gtest/gtest.h>

#include <QRawFont>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harness/scratch_directory.h"
#include "hosts/qt/fonts/font_file_mapping.h"
#include "tests/desktop/row_names.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

std::uint32_t Read32(const Bytes& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

void Write32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// A TrueType collection of whole font files, each face's table directory and tables copied, the tables'
// offsets counted from the collection's start.
Bytes Collection(const std::vector<std::string>& files) {
  std::vector<Bytes> fonts;
  for (const std::string& file : files) fonts.push_back(ReadFile(file));
  Bytes collection = {'t', 't', 'c', 'f', 0, 1, 0, 0};
  collection.resize(12 + 4 * fonts.size());
  Write32(collection, 8, static_cast<std::uint32_t>(fonts.size()));
  for (std::size_t face = 0; face < fonts.size(); ++face) {
    const Bytes& font = fonts[face];
    const std::size_t tables = std::size_t{font[4]} << 8 | font[5], directory = collection.size();
    Write32(collection, 12 + 4 * face, static_cast<std::uint32_t>(directory));
    collection.insert(collection.end(), font.begin(), font.begin() + 12 + 16 * tables);
    for (std::size_t table = 0; table < tables; ++table) {
      const std::size_t entry = 12 + 16 * table, offset = Read32(font, entry + 8),
                        length = Read32(font, entry + 12);
      collection.resize((collection.size() + 3) & ~std::size_t{3});
      Write32(collection, directory + entry + 8, static_cast<std::uint32_t>(collection.size()));
      collection.insert(collection.end(), font.begin() + offset, font.begin() + offset + length);
    }
  }
  return collection;
}

struct FaceCase {
  const char* name;
  int index;
  const char* family;  // empty: no face loads
};

const FaceCase kFaces[] = {
    {"First", 0, "DejaVu Sans"},
    {"Second", 1, "DejaVu Serif"},
    {"SecondOfAVariableFontsNamedInstance", 1 | 3 << 16, "DejaVu Serif"},  // the instance is not chosen
    {"BeyondTheLast", 2, ""},
};

class CollectionFace : public ::testing::TestWithParam<FaceCase> {};

TEST_P(CollectionFace, IsTheOneAskedFor) {
  desktop::ScratchDirectory scratch;
  const std::string path = scratch.file("two.ttc");
  const Bytes collection = Collection({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"});
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(collection.data()),
             static_cast<std::streamsize>(collection.size()));
  const qt_host::FontFileMapping mapping({path, GetParam().index});
  QRawFont font;
  font.loadFromData(mapping.bytes(), 12, QFont::PreferDefaultHinting);
  EXPECT_EQ(font.familyName().toStdString(), GetParam().family);
}

INSTANTIATE_TEST_SUITE_P(Faces, CollectionFace, ::testing::ValuesIn(kFaces), RowName());

}  // namespace
