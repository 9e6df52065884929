/*
 * Maps a font file when constructed, lends the mapping out through bytes() and unmaps it when
 * destroyed. A failure to open, measure, map or patch the file leaves data_ null, and bytes() and
 * the destructor go by that alone. The constructor reports nothing, so a caller learns of a
 * failure from an empty array.
 */
#include "font_file_mapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace qt_host {
namespace {

std::uint32_t BigEndian32(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 |
         bytes[3];
}

// A collection's header: "ttcf", version, the number of faces, then each face's offset.
constexpr std::size_t kFirstFaceOffset = 12;

bool PointFirstFaceAt(unsigned char* file, std::size_t size, int face) {
  const std::size_t entry = kFirstFaceOffset + 4 * static_cast<std::size_t>(face);
  // Face 2 has its entry at 12 + 4 * 2 = 20, so the file needs 24 bytes. The size is tested first,
  // as the two reads after it rely on it.
  if (size < entry + 4 || std::memcmp(file, "ttcf", 4) != 0 || BigEndian32(file + 8) <= std::uint32_t(face))
    return false;
  std::memcpy(file + kFirstFaceOffset, file + entry, 4);
  return true;
}

}  // namespace

FontFileMapping::FontFileMapping(const FontFace& face) {
  const int descriptor = open(face.file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return;
  struct stat status {};
  if (fstat(descriptor, &status) == 0 && status.st_size > 0) {
    size_ = static_cast<std::size_t>(status.st_size);
    // A variable font's named instance (the index's upper half) is not chosen: the face's default instance
    // is drawn.
    const int collectionFace = face.index & 0xFFFF;
    // A private mapping may be writable though the file is open for reading: the patch stays in
    // this process.
    const int protection = collectionFace > 0 ? PROT_READ | PROT_WRITE : PROT_READ;
    data_ = mmap(nullptr, size_, protection, MAP_PRIVATE, descriptor, 0);
    if (data_ == MAP_FAILED) {
      data_ = nullptr;
    } else if (collectionFace > 0) {
      if (!PointFirstFaceAt(static_cast<unsigned char*>(data_), size_, collectionFace)) {
        munmap(data_, size_);
        data_ = nullptr;
      } else {
        mprotect(data_, size_, PROT_READ);
      }
    }
  }
  // The mapping stays valid without its descriptor.
  close(descriptor);
}

FontFileMapping::~FontFileMapping() {
  if (data_) munmap(data_, size_);
}

QByteArray FontFileMapping::bytes() const {
  if (!data_) return {};
  return QByteArray::fromRawData(static_cast<const char*>(data_), static_cast<qsizetype>(size_));
}

}  // namespace qt_host
