/*
 * Parses INI text into lines that remember their byte offsets, so a read can cut a value out and a
 * write can splice one in while the other bytes stay as they are. Nothing is kept between calls
 * but the path: each read loads and splits the file again. The integer and bool writers go through
 * WriteString, which checks the names, builds the new text with WithValue and hands it to
 * ReplaceFile to be swapped in by a rename. Lookups and WithValue share ForEachEntry, so both
 * settle on the same entry when a key occurs twice.
 */
#include "app/settings_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo::app {
namespace {

// The carriage return counts as a blank, so trimming also removes the one left at the end of a
// CRLF line.
constexpr std::string_view Blanks = " \t\r";

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    // A character that is not blank exists here, so the second search cannot fail. For "  ab " it
    // finds 3, and 3 - 2 + 1 gives a length of 2.
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// Only ASCII letters are folded, whatever the locale; bytes of UTF-8 sequences pass unchanged, so
// accented letters must match exactly.
char LowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return LowerCase(x) == LowerCase(y); });
}

// One line of the file, as byte offsets into its text so a write can replace just the value.
struct TLine {
    enum TKind { Other, Section, Entry };
    TKind Kind = Other;
    std::size_t Begin = 0;
    std::size_t End = 0;   // before the line break
    std::size_t Next = 0;  // after the line break
    // A view into the text given to SplitLines, which must therefore outlive the lines.
    std::string_view Name; // section or key, trimmed
    // The value offsets mean something only when Kind is Entry.
    std::size_t ValueBegin = 0;
    std::size_t ValueEnd = 0;
    bool Blank = false;
};

std::vector<TLine> SplitLines(std::string_view text) {
    std::vector<TLine> lines;
    std::size_t begin = 0;
    // A byte-order mark some editors put first would otherwise hide the first section.
    if (text.starts_with("\xEF\xBB\xBF"))
        begin = 3;
    while (begin < text.size()) {
        TLine line;
        line.Begin = begin;
        const auto lineBreak = text.find('\n', begin);
        // A last line without a break gets Next equal to End; WithValue relies on this to notice
        // the missing break.
        line.Next = lineBreak == std::string_view::npos ? text.size() : lineBreak + 1;
        line.End = lineBreak == std::string_view::npos ? text.size() : lineBreak;
        const std::string_view body = text.substr(line.Begin, line.End - line.Begin);
        const std::string_view trimmed = Trimmed(body);
        line.Blank = trimmed.empty();
        if (trimmed.starts_with('[')) {
            const auto close = trimmed.find(']');
            // A header without "]" stays Other, so the entries below it still belong to the
            // section before.
            if (close != std::string_view::npos) {
                line.Kind = TLine::Section;
                line.Name = Trimmed(trimmed.substr(1, close - 1));
            }
        } else if (!trimmed.starts_with(';') && !trimmed.starts_with('#')) {
            // Only the first "=" separates: "a=b=c" is the key "a" with the value "b=c". A line
            // with nothing before the "=" is not an entry.
            const auto equals = body.find('=');
            if (equals != std::string_view::npos && !Trimmed(body.substr(0, equals)).empty()) {
                line.Kind = TLine::Entry;
                line.Name = Trimmed(body.substr(0, equals));
                const std::string_view afterEquals = body.substr(equals + 1);
                const std::string_view value = Trimmed(afterEquals);
                // An empty trimmed view points nowhere, so the position is worked out from the
                // "=". It skips spaces and tabs but stops at a carriage return: in "key= \r" it is
                // offset 5, and a value written there leaves the CRLF whole.
                line.ValueBegin = value.empty()
                                      ? line.Begin + equals + 1 +
                                            std::min(afterEquals.find_first_not_of(" \t"), afterEquals.size())
                                      : static_cast<std::size_t>(value.data() - text.data());
                line.ValueEnd = line.ValueBegin + value.size();
            }
        }
        lines.push_back(line);
        begin = line.Next;
    }
    return lines;
}

// The whole file, or nothing when it is missing or unreadable.
std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    // An empty file sets the fail bit of `text`, not of `file`, and so gives an empty string
    // rather than nothing.
    text << file.rdbuf();
    if (file.bad())
        return std::nullopt;
    return std::move(text).str();
}

// Calls `visit(line)` for every entry of the section, across every header of that name, in file
// order; stops when it returns true.
template <typename TVisit>
void ForEachEntry(const std::vector<TLine>& lines, std::string_view section, TVisit visit) {
    // Entries above the first header belong to no section and are not visited.
    bool inside = false;
    for (const TLine& line : lines) {
        if (line.Kind == TLine::Section)
            inside = SameName(line.Name, section);
        else if (inside && line.Kind == TLine::Entry && visit(line))
            return;
    }
}

std::optional<std::string> FindValue(const std::string& path, std::string_view section,
                                     std::string_view key) {
    const auto text = ReadText(path);
    if (!text)
        return std::nullopt;
    std::optional<std::string> found;
    // The first match ends the search, so a later duplicate of the key is ignored.
    ForEachEntry(SplitLines(*text), section, [&](const TLine& line) {
        if (!SameName(line.Name, key))
            return false;
        found = text->substr(line.ValueBegin, line.ValueEnd - line.ValueBegin);
        return true;
    });
    return found;
}

// Names and values that would read back as something else cannot be written.
bool Writable(std::string_view section, std::string_view key, std::string_view value) {
    const auto hasLineBreak = [](std::string_view s) {
        return s.find_first_of("\r\n") != std::string_view::npos;
    };
    // A value needs only the line break check, since it may contain "=" or "]" without being read
    // differently. A key starting with "[", ";" or "#" would come back as a header or a comment.
    return !Trimmed(section).empty() && section.find(']') == std::string_view::npos &&
           !hasLineBreak(section) && !Trimmed(key).empty() && key.find('=') == std::string_view::npos &&
           !hasLineBreak(key) && !Trimmed(key).starts_with('[') && !Trimmed(key).starts_with(';') &&
           !Trimmed(key).starts_with('#') && !hasLineBreak(value);
}

// Returns the text with one value set: replaced in place if the key exists, else added to its
// section, else added with a new section at the end. Expects names and value already trimmed.
std::string WithValue(const std::string& text, const std::string& section, const std::string& key,
                      const std::string& value) {
    const std::vector<TLine> lines = SplitLines(text);
    const TLine* existing = nullptr;
    ForEachEntry(lines, section, [&](const TLine& line) {
        if (SameName(line.Name, key))
            existing = &line;
        return existing != nullptr;
    });
    if (existing) {
        std::string changed = text;
        // Spacing and the key's spelling survive: setting "mode" to 2 turns "Mode = 1" into "Mode
        // = 2". An empty old value is a range of length 0, so this inserts.
        changed.replace(existing->ValueBegin, existing->ValueEnd - existing->ValueBegin, value);
        return changed;
    }

    // One CRLF anywhere in the text is enough for added lines to use it.
    const std::string lineBreak = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    const std::string entry = key + "=" + value + lineBreak;
    // A new key goes after the last line of the first section of that name that is not blank, so
    // the blank line before the next section stays where it was.
    const TLine* last = nullptr;
    bool inside = false;
    for (const TLine& line : lines) {
        if (line.Kind == TLine::Section) {
            // Once the section has been found, the next header ends it, even one that repeats the
            // same name.
            if (last)
                break;
            inside = SameName(line.Name, section);
            // The header itself is the first candidate, so a section without entries gets the key
            // directly below its header.
            if (inside)
                last = &line;
        } else if (inside && !line.Blank) {
            last = &line;
        }
    }
    std::string changed = text;
    if (last) {
        // True only for an unterminated last line. Adding y=2 to "[a]\nx=1" must first end that
        // line, giving "[a]\nx=1\ny=2\n".
        const bool missingBreak = last->Next == last->End;
        changed.insert(last->Next, (missingBreak ? lineBreak : "") + entry);
        return changed;
    }
    // The last line is ended first, then a blank line is added unless one is already there; an
    // empty file starts directly with the header.
    if (!changed.empty() && !changed.ends_with('\n'))
        changed += lineBreak;
    if (!lines.empty() && !lines.back().Blank)
        changed += lineBreak;
    changed += "[" + section + "]" + lineBreak + entry;
    return changed;
}

// Loops because write may take only part of the bytes or be interrupted by a signal. A result of 0
// counts as failure, which keeps the loop from running forever.
bool WriteAll(int file, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(file, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes a sibling file and renames it over the target, so the target is either the old file or
// the whole new one.
bool ReplaceFile(const std::string& path, const std::string& text) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path target = path;
    // Writing through a link keeps the link.
    if (fs::is_symlink(fs::symlink_status(target, error))) {
        // Resolving the whole chain puts the temporary file beside the real one, where a rename
        // stays within one directory. A link to a missing file fails here.
        target = fs::canonical(target, error);
        if (error)
            return false;
    }

    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary =
            target.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        // O_EXCL refuses a name that exists, so a leftover or another writer's file is not
        // overwritten; the next attempt number is tried instead.
        const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file < 0 && errno == EEXIST)
            continue;
        if (file < 0)
            return false;
        bool written = WriteAll(file, text);
        // The new file was created under the umask, so the old permission bits are copied before
        // the rename makes it the target.
        if (written && existed)
            written = ::fchmod(file, old.st_mode & 07777) == 0;
        // Close comes first in the expression so that the descriptor is released even after a
        // failed write, and an error reported by close also prevents the rename.
        written = ::close(file) == 0 && written;
        if (written && std::rename(temporary.c_str(), target.c_str()) == 0)
            return true;
        std::remove(temporary.c_str());
        return false;
    }
    return false;
}

} // namespace

TSettingsFile::TSettingsFile(std::string path) : FilePath(std::move(path)) {}

std::string TSettingsFile::ReadString(const std::string& section, const std::string& key,
                                      const std::string& fallback) const {
    return FindValue(FilePath, section, key).value_or(fallback);
}

int TSettingsFile::ReadInteger(const std::string& section, const std::string& key, int fallback) const {
    const auto text = FindValue(FilePath, section, key);
    if (!text)
        return fallback;
    // from_chars takes a leading minus but no plus and no blanks. "12px" stops before the end and
    // a number too large for int sets the error, so both give the fallback.
    int value = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    return error == std::errc() && stop == end ? value : fallback;
}

bool TSettingsFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const {
    const auto text = FindValue(FilePath, section, key);
    // A key that is present never gives the fallback: "true" or an empty value reads as false.
    return text ? *text == "1" : fallback;
}

bool TSettingsFile::HasKey(const std::string& section, const std::string& key) const {
    return FindValue(FilePath, section, key).has_value();
}

std::vector<std::pair<std::string, std::string>>
TSettingsFile::ReadSection(const std::string& section) const {
    std::vector<std::pair<std::string, std::string>> entries;
    const auto text = ReadText(FilePath);
    if (!text)
        return entries;
    // The visitor returns false to go on to the end, so repeated keys are listed each time they
    // occur.
    ForEachEntry(SplitLines(*text), section, [&](const TLine& line) {
        entries.emplace_back(line.Name, text->substr(line.ValueBegin, line.ValueEnd - line.ValueBegin));
        return false;
    });
    return entries;
}

bool TSettingsFile::WriteString(const std::string& section, const std::string& key,
                                const std::string& value) {
    // Blanks at the ends would be lost on reading anyway. Trimming before the check also lets a
    // value with a trailing carriage return through.
    const std::string trimmedValue(Trimmed(value));
    if (!Writable(section, key, trimmedValue))
        return false;
    // A missing file is no error and starts from empty text; an error means its existence could
    // not be determined, so nothing is written.
    std::error_code error;
    const bool exists = std::filesystem::exists(FilePath, error);
    if (error)
        return false;
    std::string old;
    if (exists) {
        auto text = ReadText(FilePath);
        // An existing file that cannot be read must not be replaced by one that lost its content.
        if (!text)
            return false;
        old = std::move(*text);
    }
    const std::string changed =
        WithValue(old, std::string(Trimmed(section)), std::string(Trimmed(key)), trimmedValue);
    // An unchanged value leaves the file alone and still counts as success.
    if (exists && changed == old)
        return true;
    return ReplaceFile(FilePath, changed);
}

bool TSettingsFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    return WriteString(section, key, std::to_string(value));
}

bool TSettingsFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

} // namespace kelvo::app
