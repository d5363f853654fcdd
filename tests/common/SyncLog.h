#pragma once

// Records every sync to disk (fsync) that this test program asks for, by the path of what is
// synced: a power cut cannot be made here, so a test that a file reaches the disk checks that it
// was synced. The recorder stands in front of the C library's fsync in the meter tests
// (tests/meter/files/SyncLog.cpp) and passes every call on.

#include <QByteArray>
#include <QString>
#include <vector>

namespace SyncLog {

struct Entry {
    QString Path; // the file or folder synced, as the system names it
    bool Folder = false;
    QByteArray Watched; // the bytes of the watched file at that moment ("<none>" when it was missing)
};

// Starts a new record; the bytes of the file `watched` are taken at each sync.
void Start(const QString& watched = QString());
// Ends the record and returns it.
std::vector<Entry> Stop();

} // namespace SyncLog
