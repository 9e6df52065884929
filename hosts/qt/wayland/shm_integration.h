#pragma once

#include <qpa/qplatformintegration.h>
#include <memory>

namespace qt_host {

class ShmConnection;

// Qt's platform on the program's own Wayland connection: windows as xdg-shell top levels painted into
// shared memory, everything above them (fonts, theme, services, the AT-SPI bridge) as on Qt's X platform,
// and an event loop of its own (poll_event_dispatcher.h), which also reads the compositor's socket.
class ShmIntegration final : public QPlatformIntegration {
 public:
  ShmIntegration();
  ~ShmIntegration() override;

  void initialize() override;
  bool hasCapability(Capability capability) const override;
  QPlatformWindow* createPlatformWindow(QWindow* window) const override;
  QPlatformBackingStore* createPlatformBackingStore(QWindow* window) const override;
  QAbstractEventDispatcher* createEventDispatcher() const override;
  QPlatformFontDatabase* fontDatabase() const override;
  QPlatformServices* services() const override;
  QPlatformAccessibility* accessibility() const override;
  QStringList themeNames() const override;
  QPlatformTheme* createPlatformTheme(const QString& name) const override;
  // Offers no native resources; Qt's AT-SPI bridge asks it for one as it starts.
  QPlatformNativeInterface* nativeInterface() const override;

 private:
  std::unique_ptr<ShmConnection> connection_;
  std::unique_ptr<QPlatformFontDatabase> fonts_;
  std::unique_ptr<QPlatformServices> services_;
  std::unique_ptr<QPlatformNativeInterface> native_;
  mutable std::unique_ptr<QPlatformAccessibility> accessibility_;  // made when a reader first asks
};

}  // namespace qt_host
