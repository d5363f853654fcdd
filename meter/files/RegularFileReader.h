#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Reads a file that comes from outside the program (an imported table, the settings file): only a
// regular file of at most a given size is read. It is opened without waiting, so that a FIFO
// without a writer cannot hang the program, and a device such as /dev/zero, which never ends, or a
// file larger than the bound is refused before a byte of it is read.
class RegularFileReader {
public:
    enum class Status { Read, CannotOpen, NotRegular, TooLarge, CannotRead };
    struct Result {
        Status Outcome = Status::Read;
        int Error = 0; // errno where the system gave one (CannotOpen, CannotRead)
        bool Ok() const { return Outcome == Status::Read; }
        // The system's text of Error.
        QString ErrorText() const;
    };

    // Hands the file's bytes to onBlock in order, in blocks of at most 8 MiB, and runs
    // keepResponsive after each block. Never reads more than maxBytes, even when the file grows
    // while it is read; a file that turns out larger is TooLarge.
    static Result Read(const QString& fileName, qint64 maxBytes,
                       const std::function<void(QByteArray&& block)>& onBlock,
                       const std::function<void()>& keepResponsive = {});
    // The whole file in one array; empty unless the read succeeded.
    static Result ReadAll(const QString& fileName, qint64 maxBytes, QByteArray* bytes);
};
