// The browser build's CP932 table against the host's iconv, which the
// desktop build converts with: every byte, every two-byte sequence and
// every Unicode character must convert the same way.
#include "web/Cp932Table.h"
#include "settings/Cp932.h"
#include "settings/Cp932Codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace pel {
namespace {

// Builds the UTF-8 bytes of one code point by its length class; for example U+00E9 gives
// 0xC0|(0xE9>>6)=0xC3, then 0x80|(0xE9&0x3F)=0xA9.
std::string Utf8Of(uint32_t cp)
{
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// One conversion's outcome: how many input bytes were consumed and what came out. Equality needs
// both, so a different stopping point fails as surely as different output.
struct Step {
    std::size_t taken;
    std::string out;
    bool operator==(const Step& o) const { return taken == o.taken && out == o.out; }
};

// f writes into the output string and returns the count of input bytes it took.
template <typename F> Step Convert(F f, const std::string& in)
{
    Step s;
    s.taken = f(in, s.out);
    return s;
}

TEST(Cp932Table, DecodesEveryOneAndTwoByteSequenceAsIconvDoes)
{
    // Without the host converter the comparison below would have nothing to check against.
    ASSERT_TRUE(cp932::Available());
    int differences = 0;
    for (int a = 0; a < 256; ++a) {
        // b = -1 stands for the lone byte a, so each lead byte is tried alone and with all 256
        // trail bytes.
        for (int b = -1; b < 256; ++b) {
            std::string in(1, static_cast<char>(a));
            if (b >= 0)
                in += static_cast<char>(b);
            const Step host = Convert(cp932::DecodePrefix, in);
            const Step table = Convert(cp932_table::DecodePrefix, in);
            // Every difference is counted, but only the first ten are reported, to keep the log
            // readable.
            if (!(host == table) && ++differences <= 10)
                ADD_FAILURE() << std::hex << "bytes " << a << " " << b << ": iconv took " << host.taken
                              << ", the table " << table.taken;
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST(Cp932Table, EncodesEveryCharacterAsIconvDoes)
{
    int differences = 0;
    // Surrogates are skipped because Utf8Of would encode them as bytes that are not valid UTF-8.
    for (uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        const std::string in = Utf8Of(cp);
        const Step host = Convert(cp932::EncodePrefix, in);
        const Step table = Convert(cp932_table::EncodePrefix, in);
        if (!(host == table) && ++differences <= 10)
            ADD_FAILURE() << std::hex << "U+" << cp << ": iconv took " << host.taken << ", the table "
                          << table.taken;
    }
    EXPECT_EQ(differences, 0);
}

// Runs of characters, stops at a bad one, and the Windows forms that plain
// Shift-JIS gets wrong.
TEST(Cp932Table, ConvertsTextsAndStopsWhereIconvStops)
{
    // Valid text, a bad byte, a cut-off sequence, a four-byte character and raw CP932 bytes, each
    // run through both directions.
    const std::string texts[] = {
        "菊判 半切",
        "～①髙－∥",
        "ｱｲｳ and ascii",
        "bad \xE9 here",
        "cut \xE3\x81",
        "\xF0\x9F\x98\x80",
        "\x81\x60\x87\x40\xFB\xFC",
        "\x81\x39",
        "\x85\x40 after",
        "\x82",
    };
    for (const std::string& t : texts) {
        EXPECT_EQ(Convert(cp932::EncodePrefix, t), Convert(cp932_table::EncodePrefix, t)) << t;
        EXPECT_EQ(Convert(cp932::DecodePrefix, t), Convert(cp932_table::DecodePrefix, t)) << t;
    }
    std::string bytes;
    // Three three-byte UTF-8 characters, so 9 bytes are taken, and each becomes two CP932 bytes.
    EXPECT_EQ(cp932_table::EncodePrefix("～①髙", bytes), 9u);
    EXPECT_EQ(bytes, "\x81\x60\x87\x40\xFB\xFC");
}

} // namespace
} // namespace pel
