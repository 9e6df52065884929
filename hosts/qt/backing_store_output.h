#pragma once

#include <QBackingStore>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWindow>
#include <vector>

#include "window_output.h"

namespace qt_host {

// Paints the whole form, picture and texts, into a Qt backing store: at any device pixel ratio and visual.
// The store keeps what was painted, so once it holds the picture the client lets go of its own copy where
// the ratio is a whole number, keeping only the pieces around each label's box that repainting a box needs.
class BackingStoreOutput final : public WindowOutput {
 public:
  BackingStoreOutput(QWindow& window, FormLook& look);

  double ratio() const override { return ratio_; }
  const QImage& picture() override;
  void exposed() override;
  void paint(const std::vector<const forms::Label*>& labels) override;
  void restyled() override { textsStale_ = true; }

 private:
  struct Piece {
    QRect area;  // in form pixels
    QImage image;
  };
  static QRegion Boxes(const std::vector<const forms::Label*>& labels);
  void draw(const QRegion& region);
  void letGoOfPicture();

  QWindow& window_;
  FormLook& look_;
  double ratio_;
  QImage picture_;                  // until the store holds it, where the pieces can stand for it
  std::vector<Piece> underLabels_;  // empty where the picture is kept
  QBackingStore store_;
  bool storeHoldsPicture_ = false;
  bool textsStale_ = false;  // the texts in the store are drawn in a colour no longer shown
};

}  // namespace qt_host
