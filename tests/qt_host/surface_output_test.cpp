// The Wayland surface's buffers as the output leaves them, against the whole form drawn the plain way with
// the key's pixels transparent: after any series of texts, whichever buffers the compositor holds, at whole
// and fractional ratios. Each tick damages its boxes alone.

#include "hosts/qt/wayland/surface_output.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <functional>
#include <string>
#include <vector>

#include "app/form1.h"
#include "hosts/qt/artwork/scaled_pictures.h"
#include "hosts/qt/fonts/font_cache.h"
#include "hosts/qt/qt_geometry.h"
#include "plain_drawing.h"

namespace {

constexpr QRgb kKey = 0xFFFFFFFF;

// The compositor's side: it holds the frames of its last `held` commits (none: it copies each at once).
class FakeFrames final : public qt_host::SurfaceFrames {
 public:
  FakeFrames(QSize devicePixels, std::size_t held) : devicePixels_(devicePixels), held_(held) {
    frames_.reserve(8);
  }

  QImage* freeFrame(const QImage* preferred) override {
    const auto isFree = [&](const QImage* f) {
      return std::find(holding_.begin(), holding_.end(), f) == holding_.end();
    };
    if (preferred && isFree(preferred)) return const_cast<QImage*>(preferred);
    for (QImage& frame : frames_)
      if (isFree(&frame)) return &frame;
    frames_.emplace_back(devicePixels_, QImage::Format_ARGB32_Premultiplied);
    frames_.back().fill(0x12345678u);  // what a fresh buffer's pixels are is no one's business
    return &frames_.back();
  }

  void commit(QImage& frame, std::span<const QRect> damage) override {
    shown = &frame;
    lastDamage.assign(damage.begin(), damage.end());
    if (held_ == 0) return;
    holding_.push_back(&frame);
    if (holding_.size() > held_) holding_.erase(holding_.begin());
  }

  const QImage* shown = nullptr;
  std::vector<QRect> lastDamage;
  std::size_t frameCount() const { return frames_.size(); }

 private:
  QSize devicePixels_;
  std::size_t held_;
  std::vector<QImage> frames_;  // never more than reserved: the output keeps pointers to them
  std::vector<const QImage*> holding_;
};

// The whole form drawn the plain way, the key's pixels then transparent.
QImage Expected(const app::Form1& form, QColor textColour, double ratio) {
  QImage image = PlainDrawing(form, textColour, ratio);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (row[x] == kKey) row[x] = 0;
  }
  return image;
}

struct SurfaceCase {
  const char* name;
  double ratio;
  std::size_t held;  // frames the compositor holds
};

void PrintTo(const SurfaceCase& row, std::ostream* out) {
  *out << row.name;
}

class SurfacePixels : public ::testing::TestWithParam<SurfaceCase> {
 protected:
  SurfacePixels() {
    const QSize size(form_.clientSize().width, form_.clientSize().height);
    devicePixels_ = qt_host::LoadPictureForRatio(form_.background(), size, GetParam().ratio).size();
    auto frames = std::make_unique<FakeFrames>(devicePixels_, GetParam().held);
    frames_ = frames.get();
    output_.emplace(GetParam().ratio, look_, std::move(frames));
    output_->keyed(kKey);
    output_->shown();
    output_->exposed();
  }

  void write(forms::Label& label, const std::string& text) {
    label.setText(text);
    output_->paint({&label});
  }

  ::testing::AssertionResult looksRight() {
    const QImage expected = Expected(form_, look_.textColour, GetParam().ratio);
    if (!frames_->shown || frames_->shown->size() != expected.size())
      return ::testing::AssertionFailure() << "no frame of the window's size shown";
    int differing = 0;
    QPoint first;
    for (int y = 0; y < expected.height(); ++y) {
      const auto* shown = reinterpret_cast<const QRgb*>(frames_->shown->constScanLine(y));
      const auto* wanted = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
      for (int x = 0; x < expected.width(); ++x)
        if (shown[x] != wanted[x] && differing++ == 0) first = QPoint(x, y);
    }
    if (differing)
      return ::testing::AssertionFailure() << differing << " pixels differ, the first at (" << first.x()
                                           << ", " << first.y() << ") showing " << form_.lblmin.text() << " "
                                           << form_.lblsec.text() << " " << form_.lblmilsec.text();
    return ::testing::AssertionSuccess();
  }

  QRect deviceBox(const forms::Label& label) const {
    return qt_host::ToDevicePixels(qt_host::ToQRect(label.box()), GetParam().ratio) &
           QRect(QPoint(), devicePixels_);
  }

  app::Form1 form_;
  qt_host::FontCache fonts_;
  qt_host::FormLook look_{form_, fonts_, QColor(0xFF000000u)};
  QSize devicePixels_;
  FakeFrames* frames_ = nullptr;
  std::optional<qt_host::SurfaceOutput> output_;
};

TEST_P(SurfacePixels, AreThoseOfTheWholeFormAfterEveryText) {
  ASSERT_TRUE(looksRight());
  EXPECT_EQ(frames_->lastDamage, std::vector<QRect>{QRect(QPoint(), devicePixels_)});
  for (int tick = 1; tick <= 60; ++tick) {
    write(form_.lblmilsec, std::to_string(tick));
    ASSERT_TRUE(looksRight());
    EXPECT_EQ(frames_->lastDamage, std::vector<QRect>{deviceBox(form_.lblmilsec)}) << "more than the box";
  }
  // More minutes than a label keeps boxes of, then ones dropped and ones kept.
  for (int minutes = 1; minutes <= 70; ++minutes) {
    write(form_.lblmin, std::to_string(minutes));
    write(form_.lblmilsec, std::to_string(minutes % 60));
    ASSERT_TRUE(looksRight());
  }
  for (const char* minutes : {"1", "69", "1234567", ""}) {
    write(form_.lblmin, minutes);
    EXPECT_TRUE(looksRight());
  }
  for (const char* text : {"Start", "Stop", "Start"}) {
    write(form_.cmdstart, text);
    EXPECT_TRUE(looksRight());
  }
  EXPECT_LE(frames_->frameCount(), GetParam().held + 1) << "more buffers than the compositor makes need of";
}

TEST_P(SurfacePixels, FollowTheTextColourOnceRestyledAndExposed) {
  write(form_.lblsec, "42");
  look_.textColour = QColor(0xFF2040A0u);
  output_->restyled();
  output_->exposed();
  EXPECT_TRUE(looksRight());
  write(form_.lblmilsec, "7");
  EXPECT_TRUE(looksRight());
}

const SurfaceCase kSurfaceCases[] = {
    {"Ratio1", 1, 1},
    {"Ratio2", 2, 1},
    {"Ratio1_5", 1.5, 1},
    {"Ratio3", 3, 1},
    {"Ratio1_25", 1.25, 1},
    {"Ratio1HoldingTwo", 1, 2},
    {"Ratio1_5HoldingTwo", 1.5, 2},
    {"Ratio2CopiedAtOnce", 2, 0},
};

INSTANTIATE_TEST_SUITE_P(Frames, SurfacePixels, ::testing::ValuesIn(kSurfaceCases),
                         [](const ::testing::TestParamInfo<SurfaceCase>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
