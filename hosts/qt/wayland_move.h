#pragma once

#include <QWindow>

namespace qt_host {

// The compositor's interactive move for a press on the window (xdg_toplevel.move). Qt's request names the
// latest input serial, not the press's: asked for after a quick tap it names the release's, and a compositor
// that takes that moves the window with no button down until the next click. So the move is asked for from
// the event loop's next pass after the press, once the events already read are handled, and only while the
// press's button is still held. After the compositor's move no release arrives.
class WaylandMove {
 public:
  void pressed() { held_ = true; }
  void released() { held_ = false; }
  void start(QWindow& window);

 private:
  bool held_ = false;
};

}  // namespace qt_host
