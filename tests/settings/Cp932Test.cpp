#include "settings/Cp932.h"

#include "base/Errors.h"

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

TEST(Cp932, FirstCharacterTheFileCannotHoldExactly)
{
    struct Case {
        const char* text;
        const char* first; // nullptr: every character can be stored
    };
    const std::vector<Case> cases = {
        {"", nullptr},
        {"C:\\a~b/x.bmp", nullptr},
        {"～①髙－∥菊ｱ", nullptr}, // the code page's own forms
        {"/home/u/Téléchargements/a.bmp", "é"},
        {"菊é😀", "é"},
        {"a😀", "😀"},
        {"菊\xC3", "\xC3"}, // cut-off UTF-8
        {"a\xE9"
         "b",
         "\xE9"},                 // a Latin-1 byte
        {"\xE0\x80\x80", "\xE0"}, // overlong form
        // Characters iconv stores under another one's bytes would come back
        // changed: the JIS wave dash as the full-width tilde, the yen sign as
        // a backslash.
        {"5〜9", "〜"},
        {"¥100", "¥"},
        {"1−2", "−"},
    };
    for (const auto& c : cases) {
        const auto first = FirstNotCp932(c.text);
        if (c.first)
            EXPECT_EQ(first, std::optional<std::string>(c.first)) << c.text;
        else
            EXPECT_EQ(first, std::nullopt) << c.text;
    }
}

TEST(Cp932, RefusalNamesTheCharacterAndItsCode)
{
    EXPECT_EQ(ShownCharacter("é"), "'é' (U+00E9)");
    EXPECT_EQ(ShownCharacter("😀"), "'😀' (U+1F600)");
    EXPECT_EQ(ShownCharacter("\xE9"), "0xE9");
    try {
        RequireCp932("/home/u/Téléchargements/a.bmp");
        FAIL() << "no error";
    } catch (const ENotCp932& e) {
        EXPECT_STREQ(e.what(), "'é' (U+00E9) は設定ファイル (Shift-JIS) に保存できない文字です");
    }
    EXPECT_NO_THROW(RequireCp932("～①髙－∥"));
}

} // namespace
} // namespace pel
