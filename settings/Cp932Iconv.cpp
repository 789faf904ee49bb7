/*
 * Converts between CP932 and UTF-8 through iconv, with one converter per direction per thread,
 * opened on first use. Prefix resets the converter, converts through a 4096-byte buffer and stops
 * at the first sequence iconv rejects, returning how many input bytes it took. Available is false
 * when either direction failed to open.
 */
#include "settings/Cp932Codec.h"

#include <cerrno>
#include <iconv.h>

namespace pel::cp932 {

namespace {

// One direction of iconv, opened once per thread.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (Valid())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    // iconv_open returns (iconv_t)-1 on failure; such a converter takes no bytes and is never
    // closed.
    bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    std::size_t Prefix(std::string_view in, std::string& out)
    {
        if (!Valid())
            return 0;
        // Resets the shift state so that a conversion stopped earlier leaves nothing behind.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char buf[4096];
        while (srcLeft > 0) {
            char* dst = buf;
            std::size_t dstLeft = sizeof buf;
            // E2BIG only means the buffer filled: its bytes are appended and the loop goes on.
            const std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, sizeof buf - dstLeft);
            // EILSEQ, or EINVAL for a character cut short: stop before it.
            if (rc == static_cast<std::size_t>(-1) && errno != E2BIG)
                break;
        }
        // For 10 input bytes with a bad sequence starting at byte 6, srcLeft stops at 4 and this
        // returns 6.
        return in.size() - srcLeft;
    }

private:
    iconv_t cd_;
};

Converter& ToUtf8()
{
    // thread_local so that no two threads share a descriptor and its conversion state.
    static thread_local Converter c("UTF-8", "CP932");
    return c;
}

Converter& FromUtf8()
{
    static thread_local Converter c("CP932", "UTF-8");
    return c;
}

} // namespace

bool Available()
{
    return ToUtf8().Valid() && FromUtf8().Valid();
}

std::size_t DecodePrefix(std::string_view cp932, std::string& utf8)
{
    return ToUtf8().Prefix(cp932, utf8);
}

std::size_t EncodePrefix(std::string_view utf8, std::string& cp932)
{
    return FromUtf8().Prefix(utf8, cp932);
}

} // namespace pel::cp932
