#pragma once

#include <QByteArray>
#include <cstddef>

#include "font_match.h"

namespace qt_host {

// A font file mapped read-only, so that its pages are shared with every program that reads the same file and
// only those FreeType reads become resident; the file is never copied to the heap. QRawFont loads a face
// from bytes with no face index, which takes the first face of a collection: for any other face, the
// collection's first entry is made to point at it, in a private copy of the header's page alone.
class FontFileMapping {
 public:
  explicit FontFileMapping(const FontFace& face);
  ~FontFileMapping();
  FontFileMapping(const FontFileMapping&) = delete;
  FontFileMapping& operator=(const FontFileMapping&) = delete;

  // The mapped bytes, not owned: valid while this lives. Empty where the file could not be read.
  QByteArray bytes() const;

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace qt_host
