/*
 * Gives fuzz targets a scratch folder per process, made on first use and removed at exit. It also
 * provides whole-file reads and writes, a test of whether the run was given only input files, and
 * a failure exit that libFuzzer records as a crash.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace pel::fuzz {

namespace {
// Plain storage: it must outlive the string statics when the folder is
// removed at exit.
char scratch[64];
} // namespace

const std::string& ScratchDir()
{
    static const std::string dir = [] {
        struct stat st;
        // /dev/shm is used only when it exists as a directory; otherwise the folder goes under
        // /tmp.
        const char* base = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
        std::snprintf(scratch, sizeof scratch, "%s/pel_fuzz_XXXXXX", base);
        // mkdtemp replaces the six X characters in place, so the final path stays in scratch.
        if (!::mkdtemp(scratch))
            Fail("cannot make a scratch folder");
        // Any error while removing the folder is ignored through the error_code.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratch, ec);
        });
        return std::string(scratch);
    }();
    return dir;
}

void WriteFile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        Fail("cannot write " + path);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Fail("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool OnlyInputFiles(int argc, char** argv)
{
    bool any = false;
    // Arguments starting with a dash are skipped. A missing path or a folder returns false, and a
    // run with no paths at all also returns false.
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-')
            continue; // libFuzzer's options
        struct stat st;
        if (::stat(argv[i], &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        any = true;
    }
    return any;
}

void Fail(const std::string& reason)
{
    std::fprintf(stderr, "\n*** fuzz check failed: %s\n", reason.c_str());
    // The message is flushed before abort, because abort does not flush the streams.
    std::fflush(stderr);
    std::abort();
}

} // namespace pel::fuzz
