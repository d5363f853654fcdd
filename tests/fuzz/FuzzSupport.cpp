/*
 * Shared helpers for the fuzz targets: one QCoreApplication for the process, a scratch folder made
 * on first use and kept after that, whole-file write and read-back, and Require. Every I/O helper
 * checks its result through Require, so a failed step stops the run instead of letting a target go
 * on with a partial file.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace FuzzSupport {

void EnsureApplication() {
    // The arguments are static because QCoreApplication keeps referring to argc and argv for as
    // long as it lives, which here is the whole process.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

QString ScratchFolder() {
    static std::unique_ptr<QTemporaryDir> dir;
    if (!dir) {
        const QString base =
            QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/qv-fuzz-XXXXXX"));
        Require(dir->isValid(), "cannot make a scratch folder");
    }
    return dir->path();
}

void WriteFile(const QString& fileName, const QByteArray& bytes) {
    QFile f(fileName);
    Require(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot open a scratch file");
    Require(f.write(bytes) == bytes.size(), "cannot write a scratch file");
}

QByteArray ReadFile(const QString& fileName) {
    QFile f(fileName);
    Require(f.open(QIODevice::ReadOnly), "cannot read back a file");
    return f.readAll();
}

void Require(bool condition, const char* what) {
    if (condition)
        return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

} // namespace FuzzSupport
