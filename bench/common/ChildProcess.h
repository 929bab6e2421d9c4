#pragma once

// Runs a piece of work in a process of its own, to time it from launch and to read its peak resident
// memory alone: the figures of the benchmark process itself stay out of them.
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace bench {

struct ChildRun {
    bool ok = false;
    double wallMs = 0;
    /// Peak resident set of the child, in mebibytes.
    double peakMiB = 0;
};

inline ChildRun waitFor(pid_t pid, std::chrono::steady_clock::time_point start)
{
    ChildRun run;
    int status = 0;
    rusage usage{};
    if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
        run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        run.peakMiB = double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    }
    return run;
}

/// `work` in a forked child; its return value is the child's exit code.
template <class Work>
ChildRun runForked(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(work());
    return waitFor(pid, start);
}

/// The program `argv[0]` with the arguments; its standard output goes to `output` (thrown away when
/// empty), its errors are thrown away.
inline ChildRun runProgram(const std::vector<std::string>& argv, const std::string& output = {})
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.empty() ? "/dev/null" : output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return waitFor(pid, start);
}

/// The folder of the benchmark's own executable, where the built programs sit.
inline std::filesystem::path binaryDir()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("build/release/bin") : exe.parent_path();
}

} // namespace bench
