// The index must answer every lookup exactly as the line-by-line search
// does: both run over the same files with the names found in them, their
// case and padding varied, and names that are not there.
#include "TestFiles.h"
#include "settings/IniEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <vector>

namespace pel::ini {
namespace {

std::string Swapped(std::string s)
{
    for (char& c : s)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            c ^= 0x20;
    return s;
}

// Section names and keys as they appear in the file, roughly cut out (the
// cut need not follow the format: any text is a fair question), with
// variants and some names that are not in the file.
std::vector<std::string> Names(const std::string& file)
{
    std::set<std::string> names = {"",  " ",       "A",        "a",        "k",
                                   "K", "missing", "\x83\x41", "\x83\x61", "\x83\x5D"};
    std::size_t begin = 0;
    while (begin <= file.size()) {
        std::size_t end = file.find_first_of("\r\n", begin);
        if (end == std::string::npos)
            end = file.size();
        const std::string line = file.substr(begin, end - begin);
        const std::size_t open = line.find('[');
        if (open != std::string::npos)
            names.insert(line.substr(open + 1, line.find(']', open) - open - 1));
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos)
            names.insert(line.substr(0, eq));
        begin = end + 1;
    }
    std::vector<std::string> out;
    for (const auto& n : names) {
        out.push_back(n);
        out.push_back(Swapped(n));
        out.push_back(" \t" + n + "\t ");
    }
    return out;
}

// Every name against every name: fine for the small files used here.
void ExpectSameAnswers(const std::string& file, const std::string& label)
{
    const Index index(file);
    const auto names = Names(file);
    int differences = 0;
    for (const auto& section : names) {
        for (const auto& key : names) {
            const auto expected = FindValue(file, section, key);
            const auto found = index.Find(section, key);
            if (found != expected && ++differences <= 5)
                ADD_FAILURE() << label << ": [" << section << "] " << key << " gives "
                              << (found ? *found : "(none)") << " instead of "
                              << (expected ? *expected : "(none)");
        }
    }
    EXPECT_EQ(differences, 0) << label;
}

TEST(IniIndex, AnswersAsFindValueOnTheRecordedFiles)
{
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(test::FixturePath("ini"))) {
        if (entry.path().extension() != ".ini")
            continue;
        ExpectSameAnswers(test::ReadFileBytes(entry.path().string()), entry.path().string());
        ++files;
    }
    EXPECT_GT(files, 5);
}

TEST(IniIndex, AnswersAsFindValueOnTrickyFiles)
{
    std::string pairs; // a long value of double-byte characters
    for (int i = 0; i < 1500; ++i)
        pairs += "\x8B\x65";
    const std::vector<std::string> files = {
        "",
        "\r\n\n\r",
        // Duplicate sections and keys: the first section of a name, the first key.
        "[A]\r\nk=1\r\nK=2\r\n[B]\r\nk=3\r\n[a]\r\nk=4\r\nm=5\r\n[ A ]\r\nn=6\r\n",
        // Keys before the first section, lines without "=", odd headers.
        "k=0\r\nm=0\r\n[A]\r\nm\r\nk\r\nk=1\r\n[B\r\nk=2\r\n[C]tail=x\r\nk=3\r\n[D=E]\r\nk=4\r\n[]\r\n=5\r\n",
        // Comments, and "=" or ";" later on a line.
        "[A]\r\n;k=1\r\n  ; m=2\r\nk ; x = 3\r\nm==4\r\n;[B]\r\n[B]\r\nk=;5\r\n",
        // Quotes: matching pairs only.
        "[Q]\r\na=\"x\"\r\nb='x'\r\nc=\"x'\r\nd=\"\r\ne=\"\"\r\nf= ' x ' \r\ng=\"a\"b\"\r\n",
        // Blanks around everything; the full-width space is not one.
        "[ S\t]\r\n\t k \t=\t v w \t\r\n\x81\x40k=wide\r\nk2=\x81\x40\r\n",
        // Long values: the cut falls on a lead byte, a trail byte, inside quotes.
        "[L]\r\na=" + std::string(5000, 'x') + "\r\nb=" + pairs + "\r\nc=y" + pairs + "\r\nd=\"" + pairs +
            "\"\r\ne=" + std::string(2046, 'x') + pairs + "\r\n",
        // Double-byte names whose trail bytes are "]", letters or "=".
        "[\x83\x5D]\r\nk=bracket\r\n[\x83\x41]\r\n\x83\x41=1\r\n\x83\x61=2\r\n[\x83\x61]\r\nk=lower\r\n"
        "[x\x81]\r\n\x81=lone lead\r\n[\x81\x3D]\r\n\x81\x3D=eq trail\r\n",
        // Every line ending, mixed, and a last line without one.
        "[A]\nk=1\r[B]\r\nk=2\n\r[C]\r\r\nk=3\n\nm=4\r\n[D]\rk=5",
        // Bytes that are not CP932 at all.
        "\xFF\xFE\x80\r\n[\xFF]\r\n\x80=1\r\n[A]\r\nk=\x81\r\n",
    };
    for (std::size_t i = 0; i < files.size(); ++i)
        ExpectSameAnswers(files[i], "tricky file " + std::to_string(i));
}

// Files put together at random from pieces that matter to the format.
TEST(IniIndex, AnswersAsFindValueOnRandomFiles)
{
    const std::vector<std::string> pieces = {
        "[",     "]",       "=",       ";",        "\"",       "'",        " ",    "\t",       "\r\n",
        "\n",    "\r",      "A",       "a",        "k",        "K",        "1",    "[A]\r\n",  "[a]\n",
        "[B]\r", "k=1\r\n", "K = 2\n", "\x83\x41", "\x83\x61", "\x83\x5D", "\x81", "\x81\x40",
    };
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 40);
    for (int i = 0; i < 300; ++i) {
        std::string file;
        for (int n = length(random); n > 0; --n)
            file += pieces[piece(random)];
        ExpectSameAnswers(file, "random file " + std::to_string(i));
        if (HasFailure())
            return;
    }
}

} // namespace
} // namespace pel::ini
