/*
 * Tests FindValue and WriteValue, which read and rewrite CP932 INI text held in a byte string. The
 * find cases check that names match case-insensitively and without surrounding blanks, that long
 * values are cut without splitting a double-byte character, and that trail bytes such as 5D or 41
 * count as part of their character. The write cases check where a new line goes, that every
 * untouched byte stays as it was, and that blanks and unchanged values are handled the way the
 * Windows profile functions handle them. The last test writes values with WriteValue and reads
 * each one back with FindValue.
 */
#include "settings/IniEngine.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace pel::ini {
namespace {

// One lookup: the section and key as passed to FindValue, and the value it must return, nullopt
// where nothing may be found.
struct FindCase {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

TEST(IniEngineFind, NamesBlanksAndDoubleByteNames)
{
    // The headers 83 5D, 83 41 and 83 61 stay three distinct sections only if each trail byte is
    // read with its lead: 5D must not close the header early, and 41 and 61 must not be folded
    // together by letter case.
    const std::string file = "[Main]\r\n"
                             "Alpha=1\r\n"
                             "empty=\r\n"
                             "\t beta\t=\t two words \t\r\n"
                             "wide=\x81\x40x\x81\x40\r\n"
                             "[\x83\x5D]\r\n" // trail byte 5D is "]"
                             "k=bracket trail\r\n"
                             "[\x83\x41]\r\n" // trail bytes 41 and 61 are "A" and "a"
                             "k=upper trail\r\n"
                             "[\x83\x61]\r\n"
                             "k=lower trail\r\n";
    // Names match whatever their ASCII case and surrounding spaces or tabs; a present but empty
    // value gives "", while a missing key or section gives nullopt.
    const std::vector<FindCase> cases = {
        {"main", "ALPHA", "1"},
        {" Main\t", " alpha ", "1"},
        {"Main", "empty", ""},
        {"Main", "beta", "two words"},
        {"Main", "wide", std::string("\x81\x40x\x81\x40")}, // the full-width space is not a blank
        {"Main", "gamma", std::nullopt},
        {"Other", "Alpha", std::nullopt},
        {"\x83\x5D", "k", "bracket trail"},
        {"\x83\x41", "k", "upper trail"},
        {"\x83\x61", "k", "lower trail"},
    };
    // The streamed section and key name the failing case in the output.
    for (const auto& c : cases)
        EXPECT_EQ(FindValue(file, c.section, c.key), c.expected) << c.section << " / " << c.key;
}

TEST(IniEngineFind, LongValuesAreCutWithoutSplittingACharacter)
{
    // One MiB of ASCII, far past the cut, comes back as exactly kMaxValueBytes bytes.
    const std::string ascii(1 << 20, 'x');
    EXPECT_EQ(FindValue("[L]\r\nv=" + ascii + "\r\n", "L", "v"), std::string(kMaxValueBytes, 'x'));

    // 3000 bytes of 8B 65 pairs: even offsets hold lead bytes, so offset 2046 is a lead and a
    // 2047-byte cut would leave it alone; with the "y" prefix, offset 2046 is a trail and all 2047
    // bytes stay.
    std::string pairs;
    for (int i = 0; i < 1500; ++i)
        pairs += "\x8B\x65";
    // 2047 falls on a lead byte: 1023 whole characters remain.
    EXPECT_EQ(FindValue("[L]\r\nv=" + pairs, "L", "v"), pairs.substr(0, 2046));
    // Shifted by one byte, 2047 ends on a trail byte.
    EXPECT_EQ(FindValue("[L]\r\nv=y" + pairs, "L", "v"), ("y" + pairs).substr(0, 2047));
    // Quotes are taken off before the cut.
    EXPECT_EQ(FindValue("[L]\r\nv=\"" + ascii + "\"", "L", "v"), std::string(kMaxValueBytes, 'x'));
}

// One write: name labels a failure, before is the file passed to WriteValue and after the exact
// bytes it must return.
struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    std::string value;
    std::string after;
};

TEST(IniEngineWrite, PlacesTheLineAndKeepsEveryOtherByte)
{
    // Bytes FF FE 80 that do not form CP932 text, ended by CRLF; the cases below check that
    // WriteValue leaves such lines untouched.
    const std::string junk = "\xFF\xFE\x80\r\n"; // not CP932 at all
    // Lines WriteValue adds always end in CRLF, while existing lines keep their own breaks; a new
    // key goes after the section's last entry, ahead of trailing blank lines and comments, and CR
    // or LF inside names and values are dropped.
    const std::vector<WriteCase> cases = {
        {"empty file", "", "Check", "1", "1", "[Check]\r\n1=1\r\n"},
        {"replace keeps key spelling, drops padding", "[Form]\r\n  TITLE = old  \r\nx=1\r\n", "form", "title",
         "new", "[Form]\r\nTITLE=new\r\nx=1\r\n"},
        {"replace in first section of the name only", "[A]\r\nk=1\r\n[a]\r\nk=2\r\n", "A", "K", "9",
         "[A]\r\nk=9\r\n[a]\r\nk=2\r\n"},
        {"replace a last line without break", "[A]\rk=1", "A", "k", "2", "[A]\rk=2\r\n"},
        {"new key before trailing blank and comment", "[A]\r\nk=1\r\n\r\n; about B\r\n[B]\r\nm=2\r\n", "A",
         "n", "3", "[A]\r\nk=1\r\nn=3\r\n\r\n; about B\r\n[B]\r\nm=2\r\n"},
        {"new key into an empty section", "[A]\r\n[B]\r\n", "a", "k", "v", "[A]\r\nk=v\r\n[B]\r\n"},
        {"new key after a header without break", "[A]", "A", "k", "v", "[A]\r\nk=v\r\n"},
        {"new key after an entry without break", "[A]\nk=1", "A", "n", "2", "[A]\nk=1\r\nn=2\r\n"},
        // A comment after the last entry may introduce the next section.
        {"commented key is not the key", "[A]\r\n;k=1\r\n", "A", "k", "2", "[A]\r\nk=2\r\n;k=1\r\n"},
        {"line without = is not the key", "[A]\r\nk\r\n", "A", "k", "2", "[A]\r\nk\r\nk=2\r\n"},
        {"new section after a last line without break", "[A]\nk=1", "B", "m", "2",
         "[A]\nk=1\r\n[B]\r\nm=2\r\n"},
        {"new section after LF", "[A]\nk=1\n", "B", "m", "", "[A]\nk=1\n[B]\r\nm=\r\n"},
        {"invalid bytes elsewhere stay", junk + "[A]\r\nbad=\x81\r\n" + junk + "[B]\r\nk=1\r\n", "B", "k",
         "2", junk + "[A]\r\nbad=\x81\r\n" + junk + "[B]\r\nk=2\r\n"},
        {"new key after an invalid line of its section", "[A]\r\nk=1\r\n" + junk + "\r\n[B]\r\n", "A", "n",
         "2", "[A]\r\nk=1\r\n" + junk + "n=2\r\n\r\n[B]\r\n"},
        {"CR and LF never make lines", "", "S\r\n", "k\n", "a\r\nb\rc\nd", "[S]\r\nk=abcd\r\n"},
    };
    // The case name labels any mismatch.
    for (const auto& c : cases)
        EXPECT_EQ(WriteValue(c.before, c.section, c.key, c.value), c.after) << c.name;
}

// Three details where the Windows profile functions write other bytes than
// a plain "key=value" would.
TEST(IniEngineWrite, BlanksAndUnchangedValuesAsTheProfileFunctions)
{
    // Padded key and value, to show a rewrite keeps the key's spelling but drops the padding,
    // unless the value is unchanged.
    const std::string padded = "[Form]\r\n  TITLE = old  \r\nx=1\r\n";
    // An unchanged value means the stored value equals the given one after its leading blanks are
    // dropped; the match is case-sensitive and a trailing blank counts, and only then are the
    // file's bytes returned as they were.
    const std::vector<WriteCase> cases = {
        {"leading blanks and tabs of a value dropped, trailing kept", "", "A", "k", " \t 12 \t",
         "[A]\r\nk=12 \t\r\n"},
        {"only blanks make an empty value", "[A]\r\nk=1\r\n", "A", "k", " \t ", "[A]\r\nk=\r\n"},
        {"new key keeps the trailing blanks of its name", "[A]\r\n", "A", " \tname \t", "v",
         "[A]\r\nname \t=v\r\n"},
        {"a name with trailing blanks still finds its key", "[A]\r\nk=1\r\n", "A", "k  ", "2",
         "[A]\r\nk=2\r\n"},
        {"the value held leaves padding and spelling", padded, "form", "title", "old", padded},
        {"the value held, given with leading blanks", padded, "Form", "Title", "  old", padded},
        {"the value held on a last line without break", "[A]\rk=1", "A", "K", "1", "[A]\rk=1"},
        {"letter case of a value counts", padded, "Form", "title", "OLD", "[Form]\r\nTITLE=OLD\r\nx=1\r\n"},
        {"a trailing blank more is another value", padded, "Form", "title", "old ",
         "[Form]\r\nTITLE=old \r\nx=1\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WriteValue(c.before, c.section, c.key, c.value), c.after) << c.name;
}

// Line breaks in values, written the way the recorded scenario did: the
// profile functions split the file there, we keep one line per key.
TEST(IniEngineWrite, ValueWithLineBreaksStaysOneEntry)
{
    // Starting from an empty file, the first write creates the [Sec] header.
    std::string file;
    file = WriteValue(file, "Sec", "crlf", "line1\r\nline2");
    file = WriteValue(file, "Sec", "lf", "a\nb");
    file = WriteValue(file, "Sec", "cr", "c\rd");
    file = WriteValue(file, "Sec", "after", "z");
    // Each break inside a value is removed, so "line1\r\nline2" is stored as line1line2 on a
    // single line.
    EXPECT_EQ(file, "[Sec]\r\ncrlf=line1line2\r\nlf=ab\r\ncr=cd\r\nafter=z\r\n");
    // Had a value been split, its second half would read as a key such as line2; none may exist.
    for (const char* stray : {"line2", "b", "d"})
        EXPECT_EQ(FindValue(file, "Sec", stray), std::nullopt) << stray;
    EXPECT_EQ(FindValue(file, "Sec", "after"), "z");
    // Replacing the crlf value rewrites only its own line.
    file = WriteValue(file, "Sec", "crlf", "plain");
    EXPECT_EQ(file, "[Sec]\r\ncrlf=plain\r\nlf=ab\r\ncr=cd\r\nafter=z\r\n");
}

// Each value must survive a rewrite of the same key and be found again under another letter case.
TEST(IniEngineWrite, WrittenValueReadsBack)
{
    // Values the program writes: empty text, Japanese, a path with trail byte 5C.
    const std::vector<std::string> values = {"", "4/6", "\x8B\x65", "C:\\\x95\\\x8E\xA6\\a.bmp", "$00FF0000"};
    // A comment line before the first section and an unrelated key, both kept through every
    // rewrite.
    std::string file = "; hand-written\r\n[Form]\r\nTop=1\r\n";
    for (const auto& v : values) {
        file = WriteValue(file, "Form", "title", v);
        EXPECT_EQ(FindValue(file, "FORM", "Title"), v);
        // Top=1 is checked after each write, so rewriting title must leave it intact.
        EXPECT_EQ(FindValue(file, "Form", "Top"), "1");
    }
}

} // namespace
} // namespace pel::ini
