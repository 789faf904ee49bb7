/*
 * Reads a job from a page's query string and writes one back. ReadJobLink splits the query on "&",
 * percent-decodes each key and value, and passes sizes and the quantity through the job-text
 * check. Trim, series and grain go through their own parsers. Every part that is refused, unknown
 * or missing adds a line to dropped rather than a guessed value. JobLinkQuery writes the keys
 * ReadJobLink reads, and JobLinkMessage turns the dropped lines into the page's message.
 */
#include "calc/job/JobLink.h"

#include <cstdlib>
#include <set>
#include <tuple>

#include "calc/grid/LayoutTable.h"
#include "calc/job/Job.h"
#include "calc/job/JobText.h"

namespace pel {

namespace {

// Returns -1 for anything that is not a hex digit, so the caller can reject the escape.
int HexDigit(char c)
{
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

// %XX and "+" as a browser writes them; a broken escape stays as it is.
std::string Decode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            // Example: "%2C" becomes 2*16+12 = 44, a comma, and the two digits are skipped.
            out += char(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A size or quantity through the job-text rule; "" with the reason dropped.
void ReadNumber(const std::string& text, std::string TJobInput::*field, std::string& to,
                std::vector<std::string>& dropped)
{
    // A fresh input holds only this one field, so the fault can come only from the text being
    // checked.
    TJobInput job;
    job.*field = text;
    // On a fault, to is left as it was. So with "w=210&w=x", the width stays "210" and the second
    // value is still named as dropped.
    if (std::string fault = JobTextFault(job); !fault.empty())
        dropped.push_back(fault);
    else
        to = job.*field;
}

} // namespace

TJobLink ReadJobLink(const std::string& query)
{
    TJobLink link;
    std::set<std::string> given;
    // The leading "?" is optional.
    size_t start = !query.empty() && query[0] == '?' ? 1 : 0;
    while (start < query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string part = query.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        // A part without "=" is read entirely as a key with an empty value.
        const size_t eq = part.find('=');
        const std::string key = Decode(part.substr(0, eq));
        const std::string value = eq == std::string::npos ? std::string() : Decode(part.substr(eq + 1));
        // Only keys with a non-empty value count as given for the missing-field check below.
        if (!value.empty())
            given.insert(key);
        if (key == "w") {
            ReadNumber(value, &TJobInput::width, link.width, link.dropped);
        } else if (key == "h") {
            ReadNumber(value, &TJobInput::height, link.height, link.dropped);
        } else if (key == "q") {
            ReadNumber(value, &TJobInput::quantity, link.quantity, link.dropped);
        } else if (key == "trim") {
            bool oneCut = false;
            if (std::string why = ParseTrim(value, oneCut); !why.empty())
                link.dropped.push_back("断裁: " + why);
            else
                link.oneCut = oneCut;
        } else if (key == "series") {
            std::array<bool, 4> ticked{};
            if (std::string why = ParseSeriesList(value, ticked); !why.empty())
                link.dropped.push_back("判: " + why);
            else
                link.series = ticked;
        } else if (key == "grain") {
            TJobGrain grain{};
            if (std::string why = ParseGrainName(value, grain); !why.empty())
                link.dropped.push_back("紙目: " + why);
            else
                link.grain = grain;
        } else if (key == "block") {
            // At most two digits are accepted before atoi, so a long digit run cannot overflow it;
            // anything else becomes 0 and is rejected by the range check.
            const bool digits = !value.empty() && value.size() <= 2 &&
                                value.find_first_not_of("0123456789") == std::string::npos;
            const int block = digits ? std::atoi(value.c_str()) : 0;
            if (block < 1 || block > kBlockCount)
                link.dropped.push_back("ブロック: '" + value + "' は 1 から 16 のブロック番号ではありません");
            else
                link.block = block;
        } else if (key == "view") {
            if (value == "best" || value == "grid")
                link.best = value == "best";
            else
                link.dropped.push_back("配置: '" + value + "' は grid, best のいずれでもありません");
        } else {
            // An unknown key is named and otherwise ignored.
            link.dropped.push_back("'" + key + "' はリンクの項目ではありません");
        }
    }
    // What the link never gave is named too (what it gave badly already is).
    for (const auto& [key, value, missing] :
         {std::tuple{"w", &link.width, "幅がありません"}, std::tuple{"h", &link.height, "高さがありません"},
          std::tuple{"q", &link.quantity, "印刷枚数がありません"}})
        if (value->empty() && given.find(key) == given.end())
            link.dropped.push_back(missing);
    return link;
}

std::string JobLinkQuery(const TJobInput& job, int block, bool best)
{
    std::string series;
    // Ticked series are written as a 1-based comma list; for example, ticks on the first and third
    // give "1,3", and no ticks give an empty value.
    for (int n = 0; n < 4; ++n)
        if (job.seriesTicked[n])
            series += (series.empty() ? "" : ",") + std::to_string(n + 1);
    std::string query = "w=" + job.width + "&h=" + job.height + "&q=" + job.quantity +
                        "&trim=" + (job.oneCut ? "one" : "two") + "&series=" + series + "&grain=" +
                        (job.grain == TJobGrain::Height  ? "height"
                         : job.grain == TJobGrain::Width ? "width"
                                                         : "none");
    // Block 0 (the recommended one) and the grid view are the defaults, so both are omitted.
    if (block)
        query += "&block=" + std::to_string(block);
    if (best)
        query += "&view=best";
    return query;
}

std::vector<std::string> JobLinkMessage(const TJobLink& link)
{
    if (link.dropped.empty())
        return {};
    // The heading depends on whether the width, height and quantity all survived, since only then
    // was the job calculated.
    std::vector<std::string> lines{link.Complete() ? "リンクの一部を使えませんでした:"
                                                   : "リンクの仕事が足りないため計算していません:"};
    lines.insert(lines.end(), link.dropped.begin(), link.dropped.end());
    return lines;
}

} // namespace pel
