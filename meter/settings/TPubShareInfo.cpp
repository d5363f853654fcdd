/*
 * Holds the paths derived from the program's folder and three settings kept in section "sys" of
 * SystemIni/sys.ini. The constructor works out the folder and the paths, then loads the settings.
 * Reading goes through ReadSettings and saving through WriteSettings. The destructor saves and
 * passes any IniWriteError to OnWriteError.
 */
#include "meter/settings/TPubShareInfo.h"

#include "meter/settings/IniFile.h"

#include <QCoreApplication>
#include <QDir>

namespace {
const QString Section = QStringLiteral("sys");
QString gDefaultFolder;
} // namespace

void TPubShareInfo::SetDefaultProgramFolder(const QString& folder) { gDefaultFolder = folder; }

TPubShareInfo::TPubShareInfo(const QString& helpFileName, const QString& exeFolder) {
    // Takes exeFolder first, then the folder given to SetDefaultProgramFolder, then the
    // executable's; e.g. exeFolder "/opt/m" gives FSysIniFileName "/opt/m/SystemIni/sys.ini".
    QString folder = !exeFolder.isEmpty()        ? exeFolder
                     : !gDefaultFolder.isEmpty() ? gDefaultFolder
                                                 : QCoreApplication::applicationDirPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    FexeFilePathName = folder;
    FIniFilePath = FexeFilePathName + QStringLiteral("SystemIni");
    FSysIniFileName = FIniFilePath + QStringLiteral("/sys.ini");
    FHelpFilePathName = FexeFilePathName + helpFileName;
    FiSskipRepeat = false;
    FInterVal_Second = DefaultInterVal_Second;
    FDuration_Minute = DefaultDuration_Minute;
    LoadSettings();
}

TPubShareInfo::~TPubShareInfo() {
    try {
        // Only IniWriteError is caught here.
        SaveSettings();
    } catch (const IniWriteError& e) {
        if (OnWriteError)
            OnWriteError(e.Message());
    }
}

void TPubShareInfo::LoadSettings() {
    const IniFile ini(FSysIniFileName);
    ReadSettings(&ini);
}

void TPubShareInfo::ReadSettings(const IniFile* ini) {
    // A null ini leaves the current values as they are.
    if (!ini)
        return;
    // Any nonzero integer reads as true; a missing key or text that is not an integer keeps the
    // default.
    FiSskipRepeat = ini->ReadBool(Section, QStringLiteral("ISskipRepeat"), false);
    FInterVal_Second = ini->ReadInteger(Section, QStringLiteral("InterVal_Second"), DefaultInterVal_Second);
    FDuration_Minute = ini->ReadInteger(Section, QStringLiteral("Duration_Minute"), DefaultDuration_Minute);
}

void TPubShareInfo::WriteSettings(IniFile* ini) {
    if (!ini)
        return;
    // Each write rewrites the file at once, so a failure throws before the later keys are written.
    ini->WriteBool(Section, QStringLiteral("ISskipRepeat"), FiSskipRepeat);
    ini->WriteInteger(Section, QStringLiteral("InterVal_Second"), FInterVal_Second);
    ini->WriteInteger(Section, QStringLiteral("Duration_Minute"), FDuration_Minute);
}

void TPubShareInfo::SaveSettings() {
    // A missing settings folder is created: without it every confirmed setting would be lost at
    // each shut-down. When it cannot be made, the first write reports the failure.
    QDir().mkpath(FIniFilePath);
    // Opened afresh rather than kept from loading, so whatever the file holds now, other sections
    // included, stays around the written keys.
    IniFile ini(FSysIniFileName);
    WriteSettings(&ini);
}
