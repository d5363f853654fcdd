#pragma once

#include <QByteArray>
#include <QString>

// Writes a file whole so that a failure leaves the old file as it was, and says why when it fails.
//
// The bytes go to a new file beside the old one, which is moved in its place once it is complete.
// When the folder takes no new file (read-only, immutable) but the file itself may be written, the
// file is rewritten in place instead: the bytes are kept until Commit, the room for all of them is
// taken first, so that a full disk fails before a byte of the old file is touched, and only then
// is the file overwritten (should the disk still fail after that, the failure is reported all the
// same). A link is followed: the file it names is replaced and the link stays.
// A name that is no regular file (a folder, a device, a FIFO) is refused.
class FileReplacer {
public:
    explicit FileReplacer(const QString& fileName);
    // A file that was begun but not committed is removed; an old file is left as it was.
    ~FileReplacer();

    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    // False when the file can be written neither beside nor in place.
    bool Open();
    // False once a write has failed; later writes are ignored.
    bool Write(const QByteArray& bytes);
    // Puts the new bytes in place; false when they could not all be written.
    bool Commit();

    // Whether Open chose to rewrite the file in place.
    bool InPlace() const { return FInPlace; }
    // Why the last step failed, as the system says it ("No space left on device").
    QString ErrorString() const { return FError; }

private:
    bool Fail(int error);
    bool Fail(const QString& text);
    bool WriteAll(const char* data, qsizetype size);
    bool OpenInPlace(int besideError);
    void Discard();

    QString FFileName;
    QByteArray FTarget; // the file written: FFileName with its links followed
    QByteArray FBeside; // the new file beside it, while there is one
    int FFd = -1;
    bool FInPlace = false;
    bool FFailed = false;
    QByteArray FPending; // the bytes of an in-place write, written at Commit
    QString FError;
};
