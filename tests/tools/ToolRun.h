#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

/// What one run of the built ironhold-tool printed, and how it ended.
struct ToolRun {
    int code = -1;
    std::string out;
    std::string err;
};

inline std::filesystem::path toolPath() { return std::filesystem::path(IRONHOLD_BINARY_DIR) / "bin" / "ironhold-tool"; }

inline std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::filesystem::path gamePath() { return std::filesystem::path(IRONHOLD_BINARY_DIR) / "bin" / "ironhold"; }

/// Runs `PROGRAM ARGS` as a shell would; its output goes through files in `dir`, so a long report
/// cannot stall on a full pipe.
inline ToolRun runProgram(const std::filesystem::path& program, const std::filesystem::path& dir, const std::string& args)
{
    const std::filesystem::path out = dir / "stdout";
    const std::filesystem::path err = dir / "stderr";
    const std::string command = program.string() + " " + args + " >" + out.string() + " 2>" + err.string();
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readAll(out), readAll(err)};
}

/// Runs `ironhold-tool ARGS`.
inline ToolRun runTool(const std::filesystem::path& dir, const std::string& args) { return runProgram(toolPath(), dir, args); }
