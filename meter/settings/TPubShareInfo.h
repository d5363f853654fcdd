#pragma once

#include <QString>
#include <functional>

class IniFile;

// The one settings object: the program's paths, the help file path and the three user settings.
// It reads SystemIni/sys.ini beside the program when it is created and writes it when it is
// destroyed.
class TPubShareInfo {
public:
    // helpFileName: the model's help file. exeFolder: the program's folder; empty means the
    // folder of the running executable (tests give their own).
    explicit TPubShareInfo(const QString& helpFileName, const QString& exeFolder = QString());
    // Writes the settings. A write failure goes to OnWriteError (when set); it never escapes.
    ~TPubShareInfo();

    TPubShareInfo(const TPubShareInfo&) = delete;
    TPubShareInfo& operator=(const TPubShareInfo&) = delete;

    // The folder taken for an empty exeFolder instead of the executable's (tests use their own;
    // empty restores the executable's folder).
    static void SetDefaultProgramFolder(const QString& folder);

    void LoadSettings();
    void ReadSettings(const IniFile* ini);
    void WriteSettings(IniFile* ini);
    // Throws IniWriteError ("Unable to write to <path>") at the first key that cannot be written.
    void SaveSettings();

    // Reports the failure of the write at destruction (the window shows it in the error box).
    std::function<void(const QString& message)> OnWriteError;

    QString FexeFilePathName;  // the program's folder, ending in a separator
    QString FIniFilePath;      // FexeFilePathName + "SystemIni"
    QString FSysIniFileName;   // FIniFilePath + "/sys.ini"
    bool FiSskipRepeat = false;
    QString FHelpFilePathName; // FexeFilePathName + the model's help file name
    int FInterVal_Second = 10;
    int FDuration_Minute = 60;

    static constexpr int DefaultInterVal_Second = 10;
    static constexpr int DefaultDuration_Minute = 60;
};
