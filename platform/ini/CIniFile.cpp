/*
 * Parses INI text into an ordered list of sections, each holding its key/value pairs in file
 * order, and answers lookups from that list. Load reads the whole file as raw bytes and hands it
 * to Parse. Every getter goes through GetString, which finds the first matching section and key
 * with equalNoCase and cuts the value or default with boundedText. The typed getters only split
 * and convert the cut text, so their buffer sizes decide how much of a value they ever see.
 */
#include "platform/ini/CIniFile.h"

#include "platform/text/Bounded.h"
#include "platform/text/GbkBytes.h"

#include <fstream>
#include <iterator>

namespace platform {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Letter case is folded only on single-byte characters: the trail byte of a
// GBK character may look like an ASCII letter and must compare exactly.
bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    std::size_t i = 0;
    while (i < a.size()) {
        // The step length comes from a alone; b is compared at the same offsets, so a two-byte
        // character in a must match b's two bytes exactly.
        const std::size_t len = gbk::charLength(a, i);
        if (len == 2) {
            if (a.substr(i, 2) != b.substr(i, 2))
                return false;
        } else {
            // Only ASCII capitals are lowered, so "Key" and "KEY" match while every other byte
            // compares as it is.
            auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
            if (fold(a[i]) != fold(b[i]))
                return false;
        }
        i += len;
    }
    return true;
}

std::string_view unquote(std::string_view v) {
    // Both ends must carry the same quote character: 'x' becomes x, while a value opened with one
    // quote and closed with the other, or a lone quote, stays unchanged.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

} // namespace

CIniFile CIniFile::Parse(std::string_view text) {
    CIniFile file;
    // A parsed text counts as loaded even when empty; only the default-constructed file from a
    // failed Load is not.
    file.m_loaded = true;
    // A leading byte order mark is skipped so the first line can still open a section.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);

    Section* current = nullptr;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // The last line may lack a newline; it is then taken whole and the loop ends.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = trim(line);
        if (line.empty() || line.front() == ';')
            continue;

        if (line.front() == '[') {
            std::string_view name = line.substr(1);
            // Without ']' the rest of the line is the name; text after ']' is dropped, so "[a] x"
            // names section a.
            if (const std::size_t close = name.find(']'); close != std::string_view::npos)
                name = name.substr(0, close);
            file.m_sections.push_back({std::string(trim(name)), {}});
            // A pointer into m_sections is only good until the next push_back, which is why it is
            // refreshed right after each one.
            current = &file.m_sections.back();
            continue;
        }
        if (current == nullptr)
            continue; // keys before any section can never be asked for
        const std::size_t eq = line.find('=');
        // For a line with no '=', substr with npos takes the whole line as the key, e.g. "flag"
        // gives key flag and an empty value.
        const std::string_view key = trim(line.substr(0, eq));
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view{} : unquote(trim(line.substr(eq + 1)));
        current->entries.emplace_back(std::string(key), std::string(value));
    }
    return file;
}

CIniFile CIniFile::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return {};
    return Parse(text);
}

const std::string* CIniFile::Find(std::string_view section, std::string_view key) const {
    for (const Section& s : m_sections) {
        if (!equalNoCase(s.name, section))
            continue;
        // Only the first section of a name is searched, as the system did.
        for (const auto& [k, v] : s.entries)
            if (equalNoCase(k, key))
                return &v;
        // A matching section without the key ends the search, so keys in later repeats of that
        // section are never found.
        return nullptr;
    }
    return nullptr;
}

std::string CIniFile::GetString(std::string_view section, std::string_view key,
                                std::string_view def, std::size_t bufferSize) const {
    const std::string* value = Find(section, key);
    // The default is cut to the buffer just like a found value.
    return std::string(boundedText(value ? std::string_view(*value) : def, bufferSize));
}

int CIniFile::GetInt(std::string_view section, std::string_view key) const {
    return decimalValue(GetString(section, key, "", kIniIntBuffer));
}

std::string CIniFile::GetText(std::string_view section, std::string_view key) const {
    return GetString(section, key, "", kIniTextBuffer);
}

std::optional<IniPair> CIniFile::GetPair(std::string_view section, std::string_view key) const {
    // Cutting happens before the comma search, so a long first number can push the comma out of
    // the cut text and make the pair absent.
    const std::string text = GetString(section, key, "", kIniPairBuffer);
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    const std::string_view view(text);
    // Everything after the first comma goes to the second number, e.g. "3,4" gives {3, 4}.
    return IniPair{decimalValue(view.substr(0, comma)), decimalValue(view.substr(comma + 1))};
}

IniRect CIniFile::GetRect(std::string_view section, std::string_view key) const {
    const std::string text = GetString(section, key, "", kIniRectBuffer);
    std::string_view rest(text);
    int parts[4] = {0, 0, 0, 0};
    // Parts are filled left to right: "10,20" sets left and top and leaves right and bottom 0, and
    // anything after a fourth comma is ignored.
    for (int& part : parts) {
        if (rest.empty())
            break;
        const std::size_t comma = rest.find(',');
        part = decimalValue(rest.substr(0, comma));
        rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

std::string readPrivateProfileString(std::string_view section, std::string_view key,
                                     std::string_view def, std::size_t bufferSize,
                                     const std::filesystem::path& path) {
    // The file is read and parsed in full for this single lookup, and every further call repeats
    // that work.
    return CIniFile::Load(path).GetString(section, key, def, bufferSize);
}

} // namespace platform
