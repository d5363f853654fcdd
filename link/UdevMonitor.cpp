/*
 * Watches libudev's netlink monitor, filtered to the hidraw subsystem, through a Qt socket
 * notifier, so Receive runs on the event loop when an event is readable. Any failed setup step
 * returns early, leaving the notifier null, which IsValid reports.
 */
#include "link/UdevMonitor.h"

#include <QSocketNotifier>

#include <cstring>
#include <libudev.h>

UdevMonitor::UdevMonitor(Handler handler, QObject* parent) : QObject(parent), FHandler(std::move(handler)) {
    FUdev = udev_new();
    if (!FUdev)
        return;
    FMonitor = udev_monitor_new_from_netlink(FUdev, "udev");
    if (!FMonitor || udev_monitor_filter_add_match_subsystem_devtype(FMonitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(FMonitor) < 0)
        return;
    const int fd = udev_monitor_get_fd(FMonitor);
    if (fd < 0)
        return;
    FNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &UdevMonitor::Receive);
}

UdevMonitor::~UdevMonitor() {
    delete FNotifier;
    if (FMonitor)
        udev_monitor_unref(FMonitor);
    if (FUdev)
        udev_unref(FUdev);
}

void UdevMonitor::Receive() {
    udev_device* device = udev_monitor_receive_device(FMonitor);
    if (!device)
        return;
    const char* action = udev_device_get_action(device);
    const char* node = udev_device_get_devnode(device);
    const bool arrival = action && std::strcmp(action, "add") == 0;
    const bool removal = action && std::strcmp(action, "remove") == 0;
    const QString path = node ? QString::fromLocal8Bit(node) : QString();
    // The path is copied into a QString before this release because node points into device's
    // data.
    udev_device_unref(device);
    // Only add and remove events with a device node reach the handler; other actions are dropped.
    if ((arrival || removal) && !path.isEmpty() && FHandler)
        FHandler(arrival, path);
}
