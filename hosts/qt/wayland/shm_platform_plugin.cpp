/*
 * Lets Qt make the integration by its platform name. The class is declared in a source file, so
 * the moc output for its Q_OBJECT has to be included at the end.
 */
#include <qpa/qplatformintegrationplugin.h>

#include "shm_integration.h"

namespace qt_host {

// The platform "wayland-shm", linked into the program.
class ShmPlatformPlugin final : public QPlatformIntegrationPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QPlatformIntegrationFactoryInterface_iid FILE "shm_platform_plugin.json")

 public:
  // Null for any other key says that this plugin has no such platform.
  QPlatformIntegration* create(const QString& key, const QStringList&) override {
    return key == QLatin1String("wayland-shm") ? new ShmIntegration : nullptr;
  }
};

}  // namespace qt_host

#include "shm_platform_plugin.moc"
