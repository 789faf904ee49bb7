// A settings file "Pelminar.ini" in a fresh temporary folder, removed with
// the object, for the benchmarks that read their settings from disk.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace pel::bench {

class TempSettings {
public:
    TempSettings()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelbench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        path_ = (dir_ / "Pelminar.ini").string();
    }
    ~TempSettings()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempSettings(const TempSettings&) = delete;
    TempSettings& operator=(const TempSettings&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::filesystem::path dir_;
    std::string path_;
};

} // namespace pel::bench
