// Tells the version the program gives Qt, from inside the program: Qt loads this as a generic
// plugin (QT_QPA_GENERIC_PLUGINS=harrwerkversion), so the program carries no hook for it. Once
// the program's event loop runs it prints "version: " and the version, and ends the program.
#include <QCoreApplication>
#include <QGenericPlugin>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

class VersionProbe final : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "version_probe.json")

public:
    QObject* create(const QString& /*key*/, const QString& /*specification*/) override {
        QTimer::singleShot(0, [] {
            std::printf("version: %s\n", qPrintable(QCoreApplication::applicationVersion()));
            std::fflush(stdout);
            std::_Exit(0);
        });
        return nullptr;
    }
};

#include "version_probe.moc"
