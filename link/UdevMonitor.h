#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;
struct udev;
struct udev_monitor;

// Watches the system's hidraw devices through libudev; each device node added or removed is
// reported on the main thread. Invalid (and silent) where udev is not available.
class UdevMonitor : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(bool Arrival, const QString& DevNode)>;
    explicit UdevMonitor(Handler handler, QObject* parent = nullptr);
    ~UdevMonitor() override;
    bool IsValid() const { return FNotifier != nullptr; }

private:
    void Receive();

    Handler FHandler;
    udev* FUdev = nullptr;
    udev_monitor* FMonitor = nullptr;
    QSocketNotifier* FNotifier = nullptr;
};
