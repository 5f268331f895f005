#pragma once
// The settings file beside the program: an INI text file read and written one value at a time.
// Every read opens the file, finds one value and closes it again; every write rewrites just that
// line. Section and key names match without regard to case, values are kept whole (commas and
// all), and a missing or unreadable file yields the fallbacks.

#include <string>
#include <utility>
#include <vector>

namespace kelvo::app {

class TSettingsFile {
public:
    explicit TSettingsFile(std::string path);

    const std::string& Path() const { return FilePath; }

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& fallback) const;
    // Text that is not a whole decimal number gives the fallback.
    int ReadInteger(const std::string& section, const std::string& key, int fallback) const;
    // True only when the text is exactly "1"; an absent key gives the fallback.
    bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;
    bool HasKey(const std::string& section, const std::string& key) const;
    // The section's keys and values in file order.
    std::vector<std::pair<std::string, std::string>> ReadSection(const std::string& section) const;

    // False when the file cannot be written; the file is then unchanged.
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    bool WriteInteger(const std::string& section, const std::string& key, int value);
    // "1" or "0".
    bool WriteBool(const std::string& section, const std::string& key, bool value);

private:
    std::string FilePath;
};

} // namespace kelvo::app
