#include "settings/IniEngine.h"

namespace pel::ini {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimFront(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

std::string_view Trim(std::string_view s)
{
    s = TrimFront(s);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

// Case-insensitive for ASCII letters only; the trail byte of a double-byte
// character is never folded, since it may fall in the letter range.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
        } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

uint32_t NameHash(std::string_view a)
{
    // FNV-1a over the bytes SameName compares, folded as it folds them.
    uint32_t h = 2166136261u;
    const auto add = [&h](char c) { h = (h ^ static_cast<unsigned char>(c)) * 16777619u; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            add(a[i]);
            add(a[++i]);
        } else {
            add(FoldAscii(a[i]));
        }
    }
    return h;
}

namespace {

struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;  // before the line break
    std::size_t next = 0; // after the line break
};

// Splits at CR LF, LF or a lone CR, one line per call; linear overall.
class LineReader {
public:
    explicit LineReader(std::string_view file) : file_(file) {}

    bool Next(Line& line)
    {
        if (pos_ >= file_.size())
            return false;
        line.begin = pos_;
        std::size_t i = pos_;
        while (i < file_.size() && file_[i] != '\r' && file_[i] != '\n')
            ++i;
        line.end = i;
        if (i < file_.size() && file_[i] == '\r')
            ++i;
        if (i < file_.size() && file_[i] == '\n' && (i == line.end || file_[i - 1] == '\r'))
            ++i;
        line.next = i;
        pos_ = i;
        return true;
    }

private:
    std::string_view file_;
    std::size_t pos_ = 0;
};

enum class Kind { Blank, Comment, Section, Entry, Other };

struct Parsed {
    Kind kind = Kind::Blank;
    std::string_view name;  // section name or key
    std::string_view value; // entries only
};

Parsed Parse(std::string_view text)
{
    Parsed p;
    const std::string_view t = Trim(text);
    if (t.empty())
        return p;
    if (t.front() == ';') {
        p.kind = Kind::Comment;
        return p;
    }
    if (t.front() == '[') {
        // Look for "]" character by character: 5D can be a trail byte.
        std::size_t i = 1;
        while (i < t.size() && t[i] != ']')
            i += IsLeadByte(static_cast<unsigned char>(t[i])) ? 2 : 1;
        p.kind = Kind::Section;
        p.name = Trim(t.substr(1, (i < t.size() ? i : t.size()) - 1));
        return p;
    }
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) {
        p.kind = Kind::Other;
        return p;
    }
    p.kind = Kind::Entry;
    p.name = Trim(t.substr(0, eq));
    p.value = Trim(t.substr(eq + 1));
    return p;
}

std::string_view Unquote(std::string_view v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::string_view CutToLimit(std::string_view v)
{
    if (v.size() <= kMaxValueBytes)
        return v;
    std::size_t i = 0;
    while (i < kMaxValueBytes)
        i += IsLeadByte(static_cast<unsigned char>(v[i])) ? 2 : 1;
    // i passed the limit: the last byte kept would be a lone lead byte.
    return v.substr(0, i > kMaxValueBytes ? kMaxValueBytes - 1 : kMaxValueBytes);
}

// A value as it is read: unquoted, then cut.
std::string_view ReadValue(std::string_view raw)
{
    return CutToLimit(Unquote(raw));
}

// The one reading of a file's lines, in order: onSection(name) for every
// section header, onEntry(key, value) for every key line, value as read.
// Either returns false to stop.
template <typename OnSection, typename OnEntry>
void Scan(std::string_view file, OnSection onSection, OnEntry onEntry)
{
    LineReader reader(file);
    Line line;
    while (reader.Next(line)) {
        const Parsed p = Parse(file.substr(line.begin, line.end - line.begin));
        if (p.kind == Kind::Section && !onSection(p.name))
            return;
        if (p.kind == Kind::Entry && !onEntry(p.name, ReadValue(p.value)))
            return;
    }
}

std::string WithoutLineBreaks(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

bool EndsInLineBreak(std::string_view file)
{
    return !file.empty() && (file.back() == '\r' || file.back() == '\n');
}

} // namespace

std::optional<std::string> FindValue(std::string_view file, std::string_view section, std::string_view key)
{
    section = Trim(section);
    key = Trim(key);
    bool inSection = false;
    std::optional<std::string> found;
    Scan(
        file,
        [&](std::string_view name) {
            if (inSection)
                return false; // only the first section of a name counts
            inSection = SameName(name, section);
            return true;
        },
        [&](std::string_view name, std::string_view value) {
            if (!inSection || !SameName(name, key))
                return true;
            found = std::string(value);
            return false;
        });
    return found;
}

Index::Index(std::string_view file)
{
    Scan(
        file,
        [&](std::string_view name) {
            sections_.push_back({name, NameHash(name), entries_.size(), entries_.size()});
            return true;
        },
        [&](std::string_view name, std::string_view value) {
            if (!sections_.empty()) { // keys before the first header belong to no section
                entries_.push_back({name, value, NameHash(name)});
                sections_.back().end = entries_.size();
            }
            return true;
        });
}

std::optional<std::string> Index::Find(std::string_view section, std::string_view key) const
{
    section = Trim(section);
    key = Trim(key);
    // Names are compared only where their hashes agree.
    const uint32_t sectionHash = NameHash(section);
    const uint32_t keyHash = NameHash(key);
    for (const Section& s : sections_) {
        if (s.hash != sectionHash || !SameName(s.name, section))
            continue;
        // Only the first section of a name counts, and its first key of a name.
        for (std::size_t i = s.begin; i < s.end; ++i)
            if (entries_[i].hash == keyHash && SameName(entries_[i].name, key))
                return std::string(entries_[i].value);
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<NamedValue> Index::SectionEntries(std::string_view section) const
{
    section = Trim(section);
    const uint32_t sectionHash = NameHash(section);
    std::vector<NamedValue> out;
    for (const Section& s : sections_) {
        if (s.hash != sectionHash || !SameName(s.name, section))
            continue;
        out.assign(entries_.begin() + static_cast<std::ptrdiff_t>(s.begin),
                   entries_.begin() + static_cast<std::ptrdiff_t>(s.end));
        break;
    }
    return out;
}

std::string WriteValue(std::string_view file, std::string_view section, std::string_view key,
                       std::string_view value)
{
    const std::string sectionName = WithoutLineBreaks(Trim(section));
    // As the Windows functions do: a new key keeps the trailing blanks of its
    // name, and a value loses its leading blanks but keeps its trailing ones.
    const std::string keyName(TrimFront(WithoutLineBreaks(key)));
    const std::string cleanValue(TrimFront(WithoutLineBreaks(value)));

    LineReader reader(file);
    Line line;
    bool inSection = false;
    bool sectionFound = false;
    Line lastEntry; // the section header until an entry follows it
    while (reader.Next(line)) {
        const Parsed p = Parse(file.substr(line.begin, line.end - line.begin));
        if (p.kind == Kind::Section) {
            if (inSection)
                break;
            inSection = SameName(p.name, sectionName);
            if (inSection) {
                sectionFound = true;
                lastEntry = line;
            }
            continue;
        }
        if (!inSection || p.kind == Kind::Blank || p.kind == Kind::Comment)
            continue;
        if (p.kind == Kind::Entry && SameName(p.name, Trim(keyName))) {
            // The value it already holds: the line stays as it is, padding
            // and spelling included.
            if (p.value == cleanValue)
                return std::string(file);
            std::string out;
            out.reserve(file.size() + cleanValue.size() + 2);
            out.append(file.substr(0, line.begin));
            out.append(p.name).append("=").append(cleanValue).append("\r\n");
            out.append(file.substr(line.next));
            return out;
        }
        lastEntry = line;
    }

    const std::string entry = keyName + "=" + cleanValue + "\r\n";
    std::string out;
    out.reserve(file.size() + sectionName.size() + entry.size() + 6);
    if (sectionFound) {
        const std::size_t at = lastEntry.next;
        out.append(file.substr(0, at));
        if (lastEntry.next == lastEntry.end) // that line ends the file without a break
            out.append("\r\n");
        out.append(entry);
        out.append(file.substr(at));
        return out;
    }
    out.append(file);
    if (!file.empty() && !EndsInLineBreak(file))
        out.append("\r\n");
    out.append("[").append(sectionName).append("]\r\n").append(entry);
    return out;
}

} // namespace pel::ini
