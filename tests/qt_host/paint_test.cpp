// The window's pixels on a real X server against the form drawn the plain way: the whole form through
// QtPainter into one image, as the window painted itself into a Qt backing store. Whatever the window keeps
// or sends, every state must show exactly those pixels.

#include <gtest/gtest.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "app/event_binding.h"
#include "app/form1.h"
#include "harness/scratch_directory.h"
#include "harness/xvfb_server.h"
#include "hosts/qt/colour_key.h"
#include "hosts/qt/form_window.h"
#include "hosts/qt/x11/x_window_output.h"
#include "plain_drawing.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

xcb_connection_t* Connection() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// What the server shows in the window's top-left `size` device pixels.
QImage Shown(const QWindow& window, QSize size) {
  xcb_connection_t* connection = Connection();
  const auto cookie =
      xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_window_t>(window.winId()), 0, 0,
                    static_cast<std::uint16_t>(size.width()), static_cast<std::uint16_t>(size.height()), ~0u);
  std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
      xcb_get_image_reply(connection, cookie, nullptr), &std::free);
  if (!reply) return {};
  QImage image(xcb_get_image_data(reply.get()), size.width(), size.height(), size.width() * 4,
               QImage::Format_RGB32);
  return image.copy();
}

// The window's X shape.
QRegion Shape(const QWindow& window) {
  xcb_connection_t* connection = Connection();
  const auto cookie =
      xcb_shape_get_rectangles(connection, static_cast<xcb_window_t>(window.winId()), XCB_SHAPE_SK_BOUNDING);
  std::unique_ptr<xcb_shape_get_rectangles_reply_t, decltype(&std::free)> reply(
      xcb_shape_get_rectangles_reply(connection, cookie, nullptr), &std::free);
  QRegion region;
  if (!reply) return region;
  const xcb_rectangle_t* rectangles = xcb_shape_get_rectangles_rectangles(reply.get());
  for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i)
    region += QRect(rectangles[i].x, rectangles[i].y, rectangles[i].width, rectangles[i].height);
  return region;
}

// The stopwatch in its window, counting only when the test delivers a tick.
class ShownForm {
 public:
  ShownForm() : window_(form_) {
    app::BindEvents(form_);
    form_.attach(&window_);
    window_.create();
    form_.load();
    window_.show();
    waitUntilExposed();
    form_.attach(nullptr);
    form_.Timer.setEnabled(true);  // the host's own timer stays off: no tick comes but the test's
    form_.attach(&window_);
  }

  app::Form1& form() { return form_; }
  qt_host::FormWindow& window() { return window_; }

  void tick() { window_.deliverTick(form_.Timer); }
  void write(forms::Label& label, const char* text) {
    label.setText(text);
    QCoreApplication::processEvents();
  }
  void hideAndShow() {
    window_.hide();
    // Qt learns of the unmap from the server: until then the window still counts as exposed, and a wait
    // for the expose after the show would end at once, before the texts are put back.
    while (window_.isExposed()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    xcb_aux_sync();
    window_.show();
    waitUntilExposed();
  }

  // The pixels of the window that are not keyed out, compared one by one with the plain drawing; the
  // shape compared with the region the plain drawing leaves.
  ::testing::AssertionResult looksRight() {
    QCoreApplication::processEvents();
    const QImage reference = PlainDrawing(form_, window_.textColour(), window_.devicePixelRatio());
    const QImage shown = Shown(window_, reference.size());
    if (shown.size() != reference.size()) return ::testing::AssertionFailure() << "no image of the window";
    int differing = 0;
    QPoint first;
    for (int y = 0; y < reference.height(); ++y)
      for (int x = 0; x < reference.width(); ++x) {
        const QRgb expected = reference.pixel(x, y) | 0xFF000000u;
        if (expected == kWhite) continue;  // keyed out: the server shows what is behind
        if ((shown.pixel(x, y) | 0xFF000000u) != expected && differing++ == 0) first = QPoint(x, y);
      }
    if (differing)
      return ::testing::AssertionFailure() << differing << " pixels differ, the first at (" << first.x()
                                           << ", " << first.y() << ") in state " << state();
    const QRegion shape = Shape(window_), expectedShape = qt_host::RegionWithoutColour(reference, kWhite);
    if (const QRegion wrong = shape.xored(expectedShape); !wrong.isEmpty()) {
      return ::testing::AssertionFailure()
             << "the shape differs from that of the drawing in " << wrong.rectCount()
             << " rectangles around (" << wrong.boundingRect().x() << ", " << wrong.boundingRect().y()
             << ") in state " << state();
    }
    return ::testing::AssertionSuccess();
  }

 private:
  void waitUntilExposed() {
    while (!window_.isExposed()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    QCoreApplication::processEvents();
  }
  void xcb_aux_sync() {
    std::free(xcb_get_input_focus_reply(Connection(), xcb_get_input_focus(Connection()), nullptr));
  }
  std::string state() const {
    return form_.lblmin.text() + " " + form_.lblsec.text() + " " + form_.lblmilsec.text() + " \"" +
           form_.cmdstart.text() + "\"";
  }

  app::Form1 form_;
  qt_host::FormWindow window_;
};

struct PaintCase {
  const char* name;
  std::function<void(ShownForm&)> run;  // checks the window along the way
};

void PrintTo(const PaintCase& row, std::ostream* out) {
  *out << row.name;
}

void TicksThroughOneSecond(ShownForm& shown) {
  for (int tick = 0; tick <= 61; ++tick) {  // "1" ... "60", then the carry to "0" and one second
    shown.tick();
    ASSERT_TRUE(shown.looksRight());
  }
}

const PaintCase kCases[] = {
    {"AtStart",
     [](ShownForm& shown) {
       // At every scale the X server keeps the picture and is sent the boxes.
       const auto* output = dynamic_cast<const qt_host::XWindowOutput*>(&shown.window().output());
       ASSERT_NE(output, nullptr) << "the window paints through a backing store";
       EXPECT_EQ(output->ratio(), shown.window().devicePixelRatio());
       EXPECT_TRUE(shown.looksRight());
     }},
    {"EveryTickTextAndTheSecondsCarry",
     [](ShownForm& shown) {
       TicksThroughOneSecond(shown);
       TicksThroughOneSecond(shown);  // the same texts again, as a counting display shows them
       EXPECT_EQ(shown.form().lblsec.text(), "2");
     }},
    {"MinutesCarry",
     [](ShownForm& shown) {
       shown.write(shown.form().lblsec, "59");
       shown.write(shown.form().lblmilsec, "60");
       ASSERT_TRUE(shown.looksRight());
       shown.tick();
       EXPECT_EQ(shown.form().lblmin.text(), "1");
       EXPECT_TRUE(shown.looksRight());
     }},
    {"MinutesBeyondTheTextsKeptAndTooWideForTheBox",
     [](ShownForm& shown) {
       for (int minutes = 1; minutes <= 150; ++minutes) {
         shown.write(shown.form().lblmin, std::to_string(minutes).c_str());
         ASSERT_TRUE(shown.looksRight());
       }
       for (const char* minutes : {"1", "7", "1234567"}) {
         shown.write(shown.form().lblmin, minutes);
         EXPECT_TRUE(shown.looksRight());
       }
     }},
    {"StartAndStopOverThePusher",
     [](ShownForm& shown) {
       for (const char* text : {"Start", "Stop", "Start"}) {
         shown.write(shown.form().cmdstart, text);
         EXPECT_TRUE(shown.looksRight());
       }
     }},
    {"ExposedAgainAfterHideAndShow",
     [](ShownForm& shown) {
       shown.write(shown.form().cmdstart, "Stop");
       for (int tick = 0; tick < 17; ++tick) shown.tick();
       shown.hideAndShow();
       EXPECT_TRUE(shown.looksRight());
       shown.tick();
       EXPECT_TRUE(shown.looksRight());
     }},
};

class WindowPixels : public ::testing::TestWithParam<PaintCase> {};

TEST_P(WindowPixels, AreThoseOfThePlainDrawing) {
  ShownForm shown;
  GetParam().run(shown);
}

INSTANTIATE_TEST_SUITE_P(States, WindowPixels, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PaintCase>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace

// Sets the screen's Xft.dpi, as a desktop's settings do, through a connection that stays open: the server
// resets when its last client leaves, and forgets its resources with it.
std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> SetXftDpi(const std::string& display,
                                                                       const char* dpi) {
  std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
      xcb_connect(display.c_str(), nullptr), &xcb_disconnect);
  const std::string resources = std::string("Xft.dpi:\t") + dpi + "\n";
  const char name[] = "RESOURCE_MANAGER";
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(connection.get(), xcb_intern_atom(connection.get(), 0, sizeof name - 1, name),
                            nullptr),
      &std::free);
  if (!atom) return connection;
  xcb_change_property(connection.get(), XCB_PROP_MODE_REPLACE,
                      xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root, atom->atom,
                      XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(resources.size()), resources.data());
  std::free(xcb_get_input_focus_reply(connection.get(), xcb_get_input_focus(connection.get()), nullptr));
  return connection;
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  bool listing = false;
  const char* xftDpi = nullptr;  // --xft-dpi=N: the window's scale comes from the desktop's font resolution
  for (int i = 1; i < argc; ++i) {
    listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    if (std::strncmp(argv[i], "--xft-dpi=", 10) == 0) xftDpi = argv[i] + 10;
  }
  if (listing) return RUN_ALL_TESTS();
  // A private X server, as the window needs one.
  desktop::ScratchDirectory scratch;
  desktop::XvfbServer server(scratch.file("xvfb.log"));
  std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> resources(nullptr, &xcb_disconnect);
  if (xftDpi) resources = SetXftDpi(server.display(), xftDpi);
  qputenv("DISPLAY", server.display().c_str());
  qputenv("QT_XCB_NO_MITSHM", "1");  // as the program runs
  static int qtArgc = 3;
  static char name[] = "paint_test", platformFlag[] = "-platform", platform[] = "xcb";
  static char* qtArgv[] = {name, platformFlag, platform, nullptr};
  QGuiApplication application(qtArgc, qtArgv);
  return RUN_ALL_TESTS();
}
