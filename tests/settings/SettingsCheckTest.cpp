#include <gtest/gtest.h>

#include "settings/OptionSettings.h"
#include "settings/SettingsCheck.h"

namespace pel {
namespace {

TEST(SettingsCheck, WhatIsNoSettingsFile)
{
    const std::string sizes = "[Ssize]\r\n2=765\r\n[Lsize]\r\n2=1085\r\n";
    const struct {
        std::string bytes;
        bool usable;
    } cases[] = {
        {DefaultSettingsText(), true},
        {sizes, true},
        {"[Youshi]\r\n3=\xEE\xE0\x8B\x89\r\n" + sizes, true}, // CP932 names, any form
        {"[Youshi]\r\n1=\x83\x41\r\n" + sizes, true},         // ア: 83 41 is no UTF-8
        {"", false},
        {" \r\n\r\n", false},
        {std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10), false},
        {sizes + std::string("\0", 1), false},
        {"\xEF\xBB\xBF" + sizes, false},                    // a UTF-8 mark
        {"[Youshi]\r\n3=菊\r\n" + sizes, false},            // UTF-8 names
        {"[Other]\r\ntonbo=3\r\n", false},                  // no sheet size
        {"[Ssize]\r\n1=0\r\n[Lsize]\r\n1=1091\r\n", false}, // none that can hold a piece
        {"[Ssize]\r\n1=abc\r\n[Lsize]\r\n1=1091\r\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsFileFault(c.bytes).empty(), c.usable) << c.bytes;
    EXPECT_EQ(SettingsFileRefusal("x.ini", ""), "'x.ini' は設定ファイルとして使えません: ファイルが空です");
    EXPECT_EQ(SettingsFileRefusal("x.ini", sizes), "");
}

} // namespace
} // namespace pel
