// Where the settings file lives. Qt-free.
//
// An installed copy (the programs sit in a system program folder such as
// /usr/bin, see IsInstalledProgramDir) keeps it in the user's configuration
// folder, $XDG_CONFIG_HOME/pelminar/Pelminar.ini (~/.config/pelminar/ when the
// variable is unset or not an absolute path), for root as for anyone: /usr is
// shared, read-only data, and a file there would serve every user at once.
// Any other copy (the archive, a build folder) keeps it beside the executable
// when a Pelminar.ini is there or the folder takes new files, and otherwise
// in the user's configuration folder as well.
#pragma once

#include <string>

namespace pel {

// Full path of the running executable; empty when the system does not tell.
std::string ExecutablePath();

// Folder of the running executable, without a trailing slash.
std::string ExecutableDir();

// Whether a program in this folder is an installed copy: the folder is a
// usr/bin or usr/local/bin tree (a package installed or unpacked, a staged
// install) or the folder the build was configured to install its programs to.
bool IsInstalledProgramDir(const std::string& exeDir);

// What the location rule looks at, gathered so the rule itself is a plain
// function.
struct TSettingsPlace {
    std::string exeDir;         // folder of the executable
    bool installed = false;     // IsInstalledProgramDir(exeDir)
    bool fileBesideExe = false; // exeDir/Pelminar.ini exists
    bool exeDirWritable = false;
    std::string xdgConfigHome; // $XDG_CONFIG_HOME, empty when unset
    std::string home;          // the user's home folder
};

// The settings file the rule picks for that situation.
std::string ChooseSettingsPath(const TSettingsPlace& place);

// The settings file in use: the rule applied to the running executable and
// the environment (creating the configuration folder when the rule picks it
// and it is missing, unless createFolder is false), or the folder set for
// tests.
std::string SettingsPath(bool createFolder = true);

// Tests only: put the settings file in another folder (empty = back to the
// rule). The program itself never calls this.
void SetSettingsDirForTests(const std::string& dir);

} // namespace pel
