/*
 * Answers Qt's requests for the parts of a platform. Windows, backing stores and the event loop
 * are the program's own classes, while fonts, services, theme and accessibility come from Qt's
 * generic Unix ones. The connection opens in the constructor but is started only in initialize(),
 * when the event dispatcher that start() looks for must already exist.
 */
#include "shm_integration.h"

#include <QtGui/private/qgenericunixfontdatabase_p.h>
#include <QtGui/private/qgenericunixservices_p.h>
#include <QtGui/private/qgenericunixthemes_p.h>
#include <QtGui/private/qspiaccessiblebridge_p.h>
#include <qpa/qplatformnativeinterface.h>

#include "poll_event_dispatcher.h"
#include "shm_backing_store.h"
#include "shm_connection.h"
#include "shm_window.h"

namespace qt_host {

// The connection is the first member, so without a compositor the program ends before the rest is
// built; it is also destroyed last.
ShmIntegration::ShmIntegration()
    : connection_(std::make_unique<ShmConnection>()),
      fonts_(std::make_unique<QGenericUnixFontDatabase>()),
      services_(std::make_unique<QGenericUnixServices>()),
      native_(std::make_unique<QPlatformNativeInterface>()) {}

ShmIntegration::~ShmIntegration() = default;

void ShmIntegration::initialize() {
  connection_->start();
}

bool ShmIntegration::hasCapability(Capability capability) const {
  // Every other capability, OpenGL among them, is denied, so Qt does not count on it.
  return capability == NonFullScreenWindows || capability == WindowManagement;
}

QPlatformWindow* ShmIntegration::createPlatformWindow(QWindow* window) const {
  return new ShmWindow(window);
}

QPlatformBackingStore* ShmIntegration::createPlatformBackingStore(QWindow* window) const {
  return new ShmBackingStore(window);
}

// ShmConnection::start() casts the thread's dispatcher to this very type, so returning another one
// here would end the program at startup.
QAbstractEventDispatcher* ShmIntegration::createEventDispatcher() const {
  return new PollEventDispatcher;
}

QPlatformFontDatabase* ShmIntegration::fontDatabase() const {
  return fonts_.get();
}

QPlatformServices* ShmIntegration::services() const {
  return services_.get();
}

QPlatformAccessibility* ShmIntegration::accessibility() const {
  // Made once and then kept, which is why the member is mutable in a const method.
  if (!accessibility_) accessibility_ = std::make_unique<QSpiAccessibleBridge>();
  return accessibility_.get();
}

QPlatformNativeInterface* ShmIntegration::nativeInterface() const {
  return native_.get();
}

QStringList ShmIntegration::themeNames() const {
  return QGenericUnixTheme::themeNames();
}

QPlatformTheme* ShmIntegration::createPlatformTheme(const QString& name) const {
  return QGenericUnixTheme::createUnixTheme(name);
}

}  // namespace qt_host
