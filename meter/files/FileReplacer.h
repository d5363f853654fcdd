#pragma once

#include <QByteArray>
#include <QString>

// Writes a file whole so that a failure leaves the old file as it was, and says why when it fails.
//
// The bytes go to a new file beside the old one, under a short name of its own (so that any name
// the folder takes for the file leaves room for it), which is moved in its place once it is
// complete; then the folder is synced, so that the new name is on disk when Commit returns.
// Only when the folder refuses a new file (no right to write it, a read-only or immutable folder)
// while the file itself may be written, the file is rewritten in place instead: the bytes are kept
// until Commit, the room for all of them is taken first, so that a full disk fails before a byte
// of the old file is touched, and only then is the file overwritten (should the disk still fail
// after that, the failure is reported all the same). Any other failure to make the new file (too
// many open files, a full disk or quota) fails the write and leaves the old file alone.
// A link is followed: the file it names is replaced and the link stays.
// A name that is no regular file (a folder, a device, a FIFO) is refused.
// A write beyond the process's file-size limit fails with "File too large" instead of ending the
// process; the signal the system raises for it is held off and taken back in the writing thread
// only, so the rest of the program sees nothing of it.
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
    bool OpenInPlace();
    bool CommitInPlace();
    bool MoveIn();
    void Discard();

    QString FFileName;
    QByteArray FName;   // the name of the file written (links followed) in its folder
    QByteArray FBeside; // the name of the new file beside it, while there is one
    int FFolder = -1;   // the folder of both
    bool FFolderSyncable = false;
    int FFd = -1;
    bool FInPlace = false;
    bool FFailed = false;
    QByteArray FPending; // the bytes of an in-place write, written at Commit
    QString FError;
};
