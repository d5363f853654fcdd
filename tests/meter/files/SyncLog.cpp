/*
 * Records every fsync made while recording is on. The exported fsync below takes the place of the
 * C library's, notes each call's descriptor path, whether it is a folder and the watched file's
 * bytes at that moment, then passes the call on. Start clears the log and begins; Stop ends
 * recording and hands the log over.
 */
#include "tests/common/SyncLog.h"

#include <QFile>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool gRecording = false;
QString gWatched;
std::vector<SyncLog::Entry> gEntries;

SyncLog::Entry Describe(int fd) {
    SyncLog::Entry entry;
    char path[4096];
    const ssize_t n =
        readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), path, sizeof path);
    entry.Path = n > 0 ? QFile::decodeName(QByteArray(path, int(n))) : QString();
    struct stat info {};
    entry.Folder = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    QFile watched(gWatched);
    entry.Watched =
        !gWatched.isEmpty() && watched.open(QIODevice::ReadOnly) ? watched.readAll() : QByteArray("<none>");
    return entry;
}

} // namespace

void SyncLog::Start(const QString& watched) {
    gEntries.clear();
    gWatched = watched;
    gRecording = true;
}

std::vector<SyncLog::Entry> SyncLog::Stop() {
    gRecording = false;
    return std::move(gEntries);
}

// Every fsync of the program under test comes here first.
extern "C" int fsync(int fd) {
    // RTLD_NEXT finds the fsync that would have been bound without this one; it is looked up once,
    // on the first call.
    static const auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    if (gRecording) {
        gRecording = false; // what the recorder itself does is not recorded
        gEntries.push_back(Describe(fd));
        gRecording = true;
    }
    return next(fd);
}
