/*
 * Turns the text of --block into a block number and writes an output file through ReplaceFile,
 * turning a failed write into an exception.
 */
#include "cli/LayoutOut.h"

#include "base/Files.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace pel::cli {

int ParseBlockNumber(const std::string& text)
{
    // Allowing at most two plain digits means stoi never sees a sign, blank or overflow. "07"
    // gives 7, while "0", "00" and "17" fall outside 1..kBlockCount and give 0.
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const int n = std::stoi(text);
    return n >= 1 && n <= kBlockCount ? n : 0;
}

void WriteFileReplacing(const std::string& path, const std::string& bytes)
{
    // The message names the path and adds strerror of errno as it stands after the failed replace.
    if (!ReplaceFile(path, bytes, true))
        throw std::runtime_error("'" + path + "' に書き込めません: " + std::strerror(errno));
}

} // namespace pel::cli
