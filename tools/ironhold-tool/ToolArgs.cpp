/*
 * Finds the default package folder from the tool's own path and parses whole numbers strictly.
 */
#include "ToolArgs.h"

#include <charconv>
#include <filesystem>
#include <system_error>

std::string defaultPackageDir()
{
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("package") : (exe.parent_path().parent_path() / "package").string();
}

std::optional<int> parseInt(std::string_view text)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first foreign character, so the end check is what rejects
    // "12x".
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}
