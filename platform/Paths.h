// Where the settings file lives: beside the running executable. Qt-free.
#pragma once

#include <string>

namespace pel {

// Full path of the running executable; empty when the system does not tell.
std::string ExecutablePath();

// Folder of the running executable, without a trailing slash.
std::string ExecutableDir();

// ExecutableDir() + "/Pelminar.ini", or the folder set for tests.
std::string SettingsPath();

// Tests only: put the settings file in another folder (empty = back to the
// executable's folder). The program itself never calls this.
void SetSettingsDirForTests(const std::string& dir);

}  // namespace pel
