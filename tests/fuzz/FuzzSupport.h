#pragma once

#include <QString>

// What every fuzz target needs: the one application object, a scratch folder on a fast file
// system, and a check that stops the run with a message when an invariant breaks.
namespace FuzzSupport {

// Creates the QCoreApplication on first use.
void EnsureApplication();

// A folder of this process for the files a target writes (under /dev/shm when there is one),
// removed when the process ends.
QString ScratchFolder();

// Writes bytes to a file, replacing it; aborts when it cannot.
void WriteFile(const QString& fileName, const QByteArray& bytes);
QByteArray ReadFile(const QString& fileName);

// Aborts with the message when the condition is false, so that libFuzzer keeps the input.
void Require(bool condition, const char* what);

} // namespace FuzzSupport
