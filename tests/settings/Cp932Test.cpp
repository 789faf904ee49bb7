#include "settings/Cp932.h"

#include <gtest/gtest.h>

#include <vector>

namespace pel {
namespace {

struct Pair {
    const char* utf8;
    const char* cp932;
};

TEST(Cp932, RoundTripsTheCodePage932Forms)
{
    const std::vector<Pair> pairs = {
        {"～", "\x81\x60"},
        {"①", "\x87\x40"},
        {"髙", "\xFB\xFC"},
        {"－", "\x81\x7C"},
        {"∥", "\x81\x61"},
        {"菊", "\x8B\x65"},
        {"表示", "\x95\x5C\x8E\xA6"},
        {"ｱ", "\xB1"},
        {"C:\\a~b", "C:\\a~b"},
        {"全判 半切", "\x91\x53\x94\xBB\x20\x94\xBC\x90\xD8"},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(Utf8ToCp932(p.utf8), p.cp932) << p.utf8;
        EXPECT_EQ(Cp932ToUtf8(p.cp932), p.utf8) << p.utf8;
    }
}

TEST(Cp932, BadInputIsReplacedNotFatal)
{
    const std::vector<Pair> toUtf8 = {
        {"a\xEF\xBF\xBD"
         "b",
         "a\x80"
         "b"},                      // undefined single byte
        {"a\xEF\xBF\xBD", "a\x81"}, // lead byte cut off at the end
        {"\xEF\xBF\xBD"
         "\n",
         "\x81\n"}, // lead byte before a byte that cannot trail
        {"\xEF\xBF\xBD"
         "x",
         "\x85\x40x"}, // unassigned double-byte code: one character
        {"\xEF\xBF\xBD\xEF\xBF\xBD", "\xFF\xFE"},
    };
    for (const auto& p : toUtf8)
        EXPECT_EQ(Cp932ToUtf8(p.cp932), p.utf8);

    const std::vector<Pair> toCp932 = {
        {"a😀b", "a?b"},  // no CP932 form
        {"x\xC3", "x?"}, // cut-off UTF-8
        {"a\xE9"
         "b",
         "a?b"}, // Latin-1 byte, not UTF-8
        {"é菊", "?\x8B\x65"},
    };
    for (const auto& p : toCp932)
        EXPECT_EQ(Utf8ToCp932(p.utf8), p.cp932);
}

} // namespace
} // namespace pel
