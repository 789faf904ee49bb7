// Shared pieces of the fuzz targets: a scratch folder in memory and a check
// that stops the run with a readable reason.
#pragma once

#include <string>
#include <string_view>

namespace pel::fuzz {

// A folder of this process, on tmpfs where there is one so that the
// settings writes (each flushed to disk) stay fast.
const std::string& ScratchDir();

// Writes the bytes to the file, replacing it.
void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);

// Prints the reason and aborts, which libFuzzer records as a crash.
[[noreturn]] void Fail(const std::string& reason);

inline void Check(bool ok, const std::string& reason)
{
    if (!ok)
        Fail(reason);
}

} // namespace pel::fuzz
