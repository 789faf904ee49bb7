// Shared pieces of the fuzz targets: a scratch folder in memory and a check
// that stops the run with a readable reason.
#pragma once

#include <string>
#include <string_view>

// On a function of a target's own checks: no coverage counters in it. The
// fuzzer is to be guided by the code under test, not by the checker, and
// the counters in a checker that walks every byte of every result cost
// more than the code under test.
#define PEL_FUZZ_ORACLE __attribute__((no_sanitize("coverage")))

namespace pel::fuzz {

// A folder of this process, on tmpfs where there is one so that the
// settings writes (each flushed to disk) stay fast.
const std::string& ScratchDir();

// Writes the bytes to the file, replacing it.
void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);

// Whether the fuzzer was started on input files alone (a replay of seeds,
// regression inputs or a crash) rather than on a corpus folder to fuzz:
// then a target may also run its slow checks, which would cost the
// fuzzing most of its inputs. libFuzzer runs such files one by one.
bool OnlyInputFiles(int argc, char** argv);

// Prints the reason and aborts, which libFuzzer records as a crash.
[[noreturn]] void Fail(const std::string& reason);

inline void Check(bool ok, const std::string& reason)
{
    if (!ok)
        Fail(reason);
}

} // namespace pel::fuzz
