// Arbitrary settings-file bytes, then every read the program makes and
// every write it makes, through the engine and through TSettingsFile over
// the bytes in memory (the engine's own work, thousands of inputs a
// second). Nothing may crash or hang, every line that a write does not
// touch stays byte for byte, and what was written reads back. Inputs given
// as files (the seeds and regression inputs that scripts/fuzz replays) also
// go through a real file on disk: that path writes, syncs and renames a
// file per key, too slow to fuzz.
#include "FuzzSupport.h"

#include "base/Errors.h"
#include "settings/Cp932.h"
#include "settings/IniEngine.h"
#include "settings/SettingsFile.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace pel;
using fuzz::Check;

enum class Type { Text, Number, Flag };

struct Read {
    const char* section;
    std::string key;
    Type type;
    std::string def; // text, or the decimal default of a number or flag
};

std::string N(int n)
{
    return std::to_string(n);
}

// Every read of every operation, with the name spelling and default that
// operation uses. optionsStart: where the options dialog's reads begin.
std::vector<Read> AllReads(std::size_t& optionsStart)
{
    std::vector<Read> r;
    // Start-up.
    for (int k = 1; k <= 4; ++k)
        r.push_back({"Check", N(k), Type::Flag, "1"});
    r.push_back({"Radio", "1", Type::Flag, "1"});
    r.push_back({"Radio", "2", Type::Flag, "1"});
    r.push_back({"Form", "title", Type::Text, ""});
    r.push_back({"Form", "body", Type::Text, ""});
    r.push_back({"Form", "mojiback", Type::Number, "65535"});
    r.push_back({"Form", "moji", Type::Number, "16711680"});
    const char* names[] = {"4/6", "B", "菊", "A"};
    for (int k = 1; k <= 4; ++k)
        r.push_back({"Youshi", N(k), Type::Text, names[k - 1]});
    r.push_back({"Form", "Top", Type::Number, "213"});
    r.push_back({"Form", "Left", Type::Number, "348"});
    // Calculate: usable area, target filter, recommendation.
    r.push_back({"Other", "tonbo", Type::Number, "3"});
    for (int n = 1; n <= 4; ++n) {
        for (const char* s : {"Ssize", "Lsize", "KuwaeF", "KuwaeB"})
            r.push_back({s, N(n), Type::Number, "0"});
        r.push_back({"KuwaeHen", N(n), Type::Number, "1"});
    }
    for (int k = 1; k <= 16; ++k)
        r.push_back({"Check2", N(k), Type::Flag, "1"});
    r.push_back({"Other", "Tooshi", Type::Number, "3000"});
    for (int n = 1; n <= 4; ++n) {
        r.push_back({"Ssize", N(n), Type::Number, "1"});
        r.push_back({"Lsize", N(n), Type::Number, "1"});
    }
    // Opening of the options dialog.
    optionsStart = r.size();
    const char* shorts[] = {"788", "765", "636", "625"};
    const char* longs[] = {"1091", "1085", "939", "880"};
    for (int n = 1; n <= 4; ++n) {
        r.push_back({"Youshi", N(n), Type::Text, names[n - 1]});
        r.push_back({"Ssize", N(n), Type::Text, shorts[n - 1]});
        r.push_back({"Lsize", N(n), Type::Text, longs[n - 1]});
    }
    for (int k = 1; k <= 16; ++k)
        r.push_back({"Check2", N(k), Type::Flag, "0"});
    for (int n = 1; n <= 4; ++n)
        r.push_back({"KuwaeF", N(n), Type::Text, "12"});
    for (int n = 1; n <= 4; ++n)
        r.push_back({"KuwaeB", N(n), Type::Text, "5"});
    for (int n = 1; n <= 4; ++n)
        r.push_back({"KuwaeHen", N(n), Type::Flag, "1"});
    r.push_back({"Other", "Tonbo", Type::Number, "3"});
    r.push_back({"Other", "tooshi", Type::Number, "2000"});
    r.push_back({"Form", "title", Type::Text, ""});
    r.push_back({"Form", "Body", Type::Text, ""});
    r.push_back({"Form", "moji", Type::Number, "16711680"});
    r.push_back({"Form", "mojiback", Type::Number, "65535"});
    return r;
}

// Raw lines with their line breaks (CR LF, LF or a lone CR), the way the
// engine splits the file. Into out, whose room is reused from input to input.
PEL_FUZZ_ORACLE void Segments(std::string_view file, std::vector<std::string_view>& out)
{
    out.clear();
    std::size_t pos = 0;
    while (pos < file.size()) {
        std::size_t i = pos;
        while (i < file.size() && file[i] != '\r' && file[i] != '\n')
            ++i;
        if (i < file.size() && file[i] == '\r')
            ++i;
        if (i < file.size() && file[i] == '\n')
            ++i;
        out.emplace_back(file.data() + pos, i - pos);
        pos = i;
    }
}

PEL_FUZZ_ORACLE bool EndsInCrLf(std::string_view s)
{
    return s.size() >= 2 && s.substr(s.size() - 2) == "\r\n";
}

PEL_FUZZ_ORACLE bool IsOneLine(std::string_view s)
{
    return EndsInCrLf(s) && s.substr(0, s.size() - 2).find_first_of("\r\n") == std::string_view::npos;
}

PEL_FUZZ_ORACLE bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The key of an entry line: the text before "=", without blanks.
PEL_FUZZ_ORACLE std::string_view NameOf(std::string_view line)
{
    line = line.substr(0, std::min(line.find('='), line.find_first_of("\r\n")));
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back()))
        line.remove_suffix(1);
    return line;
}

PEL_FUZZ_ORACLE bool SameAsciiName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A write may replace one line (the key's own), add the key's line (and its
// section's header), and end an unterminated last line; nothing else.
PEL_FUZZ_ORACLE void CheckOnlyTheKeyChanged(std::string_view before, std::string_view after,
                                            const std::string& key, const std::string& value)
{
    static std::vector<std::string_view> o, n;
    Segments(before, o);
    Segments(after, n);
    std::size_t head = 0;
    while (head < o.size() && head < n.size() && o[head] == n[head])
        ++head;
    std::size_t tail = 0;
    while (tail < o.size() - head && tail < n.size() - head &&
           o[o.size() - 1 - tail] == n[n.size() - 1 - tail])
        ++tail;
    const std::vector<std::string_view> gone(o.begin() + head, o.end() - tail);
    std::vector<std::string_view> added(n.begin() + head, n.end() - tail);

    Check(gone.size() <= 1, "a write changed more than one existing line");
    const std::string entryEnd = "=" + value + "\r\n";
    auto holdsValue = [&](std::string_view line) {
        return line.size() >= entryEnd.size() && line.substr(line.size() - entryEnd.size()) == entryEnd;
    };
    if (gone.size() == 1 && added.size() == 1 && holdsValue(added[0])) {
        Check(SameAsciiName(NameOf(gone[0]), key), "a line of another key was replaced");
    } else if (gone.size() == 1) {
        // Only the last line of the file may change, by getting its line
        // break before the new lines.
        Check(gone[0].find_first_of("\r\n") == std::string_view::npos && head + 1 == o.size() &&
                  !added.empty() && added[0] == std::string(gone[0]) + "\r\n",
              "an existing line was changed");
        added.erase(added.begin());
        Check(!added.empty() && holdsValue(added.back()), "ending the last line added no entry");
    } else {
        Check(added.empty() || holdsValue(added.back()), "the added lines do not end in the entry");
    }
    Check(added.size() <= 2, "a write added more than a section and a key");
    for (std::string_view line : added)
        Check(IsOneLine(line), "an added line is not one CR LF line");
}

PEL_FUZZ_ORACLE std::string WithoutLineBreaks(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

// True when the engine gives the value back exactly: no blanks at either
// end, not wrapped in quotes, and within the read limit.
PEL_FUZZ_ORACLE bool ReadsBackExactly(const std::string& v)
{
    if (v.size() > ini::kMaxValueBytes)
        return false;
    if (!v.empty() && (IsBlank(v.front()) || IsBlank(v.back())))
        return false;
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return false;
    return true;
}

struct Write {
    std::string section;
    std::string key;
    std::string value; // UTF-8
};

void ReadEverything(TSettingsFile& settings, const std::string& bytes, const std::vector<Read>& reads,
                    std::vector<std::string>& texts)
{
    texts.clear();
    // The engine's answer by parsing the bytes, once for each name as it is
    // spelt: the operations read many keys twice.
    std::map<std::pair<std::string, std::string>, std::optional<std::string>> found;
    for (const Read& r : reads) {
        const auto name = std::make_pair(Utf8ToCp932(r.section), Utf8ToCp932(r.key));
        auto at = found.find(name);
        if (at == found.end()) {
            at = found.emplace(name, ini::FindValue(bytes, name.first, name.second)).first;
            const auto& raw = at->second;
            if (raw) {
                Check(raw->size() <= ini::kMaxValueBytes, "a value is longer than the read limit");
                Check(raw->find_first_of("\r\n") == std::string::npos, "a value holds a line break");
            }
        }
        const auto& raw = at->second;
        switch (r.type) {
        case Type::Text: {
            const std::string t = settings.ReadText(r.section, r.key, r.def);
            Check(t == (raw ? Cp932ToUtf8(*raw) : r.def), "the file and the engine disagree on " + r.key);
            texts.push_back(t);
            break;
        }
        case Type::Number:
            texts.push_back(std::to_string(settings.ReadNumber(r.section, r.key, std::stoi(r.def))));
            break;
        case Type::Flag:
            texts.push_back(settings.ReadFlag(r.section, r.key, r.def == "1") ? "1" : "0");
            break;
        }
    }
}

// "$00" and at least six upper-case hexadecimal digits, as Apply stores a colour.
std::string ColourText(const std::string& decimal)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "$00%06X", static_cast<unsigned>(std::stoi(decimal)));
    return buf;
}

// Apply's writes with what the options dialog would show, then the end of
// a run; one extra value carries the input's own bytes, line breaks and all.
std::vector<Write> AllWrites(const std::vector<std::string>& shown, std::size_t optionsStart,
                             const std::string& wild)
{
    std::vector<Write> w;
    std::size_t i = optionsStart;
    std::vector<std::string> youshi, ssize, lsize;
    for (int n = 0; n < 4; ++n) {
        youshi.push_back(shown[i++]);
        ssize.push_back(shown[i++]);
        lsize.push_back(shown[i++]);
    }
    for (int n = 0; n < 4; ++n)
        w.push_back({"Youshi", N(n + 1), youshi[n]});
    for (int n = 0; n < 4; ++n)
        w.push_back({"Ssize", N(n + 1), ssize[n]});
    for (int n = 0; n < 4; ++n)
        w.push_back({"Lsize", N(n + 1), lsize[n]});
    for (int k = 1; k <= 16; ++k)
        w.push_back({"Check2", N(k), shown[i++]});
    for (const char* s : {"KuwaeF", "KuwaeB", "KuwaeHen"})
        for (int n = 1; n <= 4; ++n)
            w.push_back({s, N(n), shown[i++]});
    w.push_back({"Other", "tonbo", shown[i++]});
    w.push_back({"Other", "tooshi", shown[i++]});
    w.push_back({"Form", "title", wild});
    w.push_back({"Form", "body", shown[i + 1]});
    w.push_back({"Form", "moji", ColourText(shown[i + 2])});
    w.push_back({"Form", "mojiback", ColourText(shown[i + 3])});
    for (int k = 1; k <= 4; ++k)
        w.push_back({"Check", N(k), shown[k - 1]});
    w.push_back({"Radio", "1", shown[4]});
    w.push_back({"Radio", "2", shown[5]});
    w.push_back({"Form", "Top", "-32768"});
    w.push_back({"Form", "Left", "2147483647"});
    return w;
}

// Start-up's reads, then Apply's and the end of a run's writes, each on
// its own settings object as the program makes them. open() gives a fresh
// object over the input's bytes, current() the bytes it now holds.
template <class Open, class Current> void Exercise(const std::string& original, Open open, Current current)
{
    static std::size_t optionsStart = 0;
    static const std::vector<Read> reads = AllReads(optionsStart);

    std::vector<std::string> shown;
    {
        TSettingsFile settings = open();
        ReadEverything(settings, original, reads, shown);
        Check(current(settings) == original, "reading changed the file");
    }

    const std::string wild = Cp932ToUtf8(std::string_view(original).substr(0, 200));
    std::string expected = original;
    TSettingsFile settings = open();
    for (const Write& w : AllWrites(shown, optionsStart, wild)) {
        const std::string section = Utf8ToCp932(w.section);
        const std::string key = Utf8ToCp932(w.key);
        // Written as the profile functions write it: no leading blanks.
        std::string value = WithoutLineBreaks(Utf8ToCp932(w.value));
        value.erase(0, std::min(value.size(), value.find_first_not_of(" \t")));
        // A text the file cannot hold exactly (a character read back as
        // U+FFFD among them) is refused and writes nothing.
        const bool storable = !FirstNotCp932(w.section) && !FirstNotCp932(w.key) && !FirstNotCp932(w.value);
        try {
            settings.WriteText(w.section, w.key, w.value);
        } catch (const EIniFileError&) {
            fuzz::Fail("a write to a writable file failed");
        } catch (const ENotCp932&) {
            Check(!storable, "a text the file can hold was refused");
            Check(current(settings) == expected, "a refused write changed the file");
            continue;
        }
        Check(storable, "a text the file cannot hold was stored");
        const std::string next = ini::WriteValue(expected, section, key, value);
        CheckOnlyTheKeyChanged(expected, next, key, value);
        const auto back = ini::FindValue(next, section, key);
        Check(back.has_value(), "a written key is not found: " + w.section + "/" + w.key);
        if (ReadsBackExactly(value))
            Check(*back == value, "a written value reads back changed: " + w.section + "/" + w.key);
        expected = next;
    }
    Check(current(settings) == expected, "the file differs from the engine's result");
}

bool replaying = false;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    replaying = fuzz::OnlyInputFiles(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string original(reinterpret_cast<const char*>(data), size);
    Exercise(
        original, [&] { return TSettingsFile::InMemory(original); },
        [](TSettingsFile& settings) { return settings.Bytes(); });
    if (replaying) {
        static const std::string path = fuzz::ScratchDir() + "/Pelminar.ini";
        fuzz::WriteFile(path, original);
        Exercise(
            original, [&] { return TSettingsFile(path); },
            [&](TSettingsFile&) { return fuzz::ReadFile(path); });
    }
    return 0;
}
