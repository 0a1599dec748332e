/*
 * Gives the end-to-end tests a folder that cleans up after itself and a way to run a program there
 * and get its exit code and output back. roadblaze() and sqlite() both go through runProgram,
 * which sends the child's two output streams to files in the working folder and reads them once
 * the child has ended. The next run in that folder overwrites those files, so the texts live on
 * only in the Result.
 */
#pragma once
// Runs the real roadblaze binary (and sqlite3) in a scratch folder, without a shell.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace rb::test {

struct Result {
    // Stays -1 when the program could not be started.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string, not an error.
inline std::string readAll(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline Result runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& cwd) {
    const auto outPath = cwd / ".stdout";
    const auto errPath = cwd / ".stderr";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `all`, which must not change until the spawn is done.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto old = std::filesystem::current_path();
    // Moves the whole test process, since the child inherits its working folder; runs must
    // therefore not overlap on several threads.
    std::filesystem::current_path(cwd);
    pid_t pid = 0;
    Result r;
    if (posix_spawnp(&pid, program.c_str(), &fa, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal is reported as shells do: SIGTERM, 15, gives 143.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::filesystem::current_path(old);
    posix_spawn_file_actions_destroy(&fa);
    r.out = readAll(outPath);
    r.err = readAll(errPath);
    return r;
}

// A child game's environment with its sound going where `alsoftConf` says (OpenAL Soft's wave
// or null driver) and the software GL driver held to two threads, so it keeps pace on a busy
// machine; the rest is this process's own.
struct SoundRunEnvironment {
    std::vector<std::string> vars;
    std::vector<char*> envp;

    explicit SoundRunEnvironment(const std::string& alsoftConf) : vars{"ALSOFT_CONF=" + alsoftConf, "LP_NUM_THREADS=2"} {
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).substr(0, 7) != "ALSOFT_" && std::string_view(*e).substr(0, 15) != "LP_NUM_THREADS=")
                vars.emplace_back(*e);
        // Taken only after vars is complete, because growing the vector could move the strings.
        for (auto& v : vars) envp.push_back(v.data());
        envp.push_back(nullptr);
    }
};

// A fresh folder per test, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("rb-e2e-" + std::to_string(rd()) + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        // With an error code the removal reports failure without throwing from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline Result roadblaze(const std::vector<std::string>& args, const ScratchDir& dir) {
    return runProgram(RB_TEST_BINARY, args, dir.path());
}

// The exit code and stderr are dropped, so a failed query usually shows as an empty result.
inline std::string sqlite(const std::string& db, const std::string& sql, const ScratchDir& dir) {
    Result r = runProgram("sqlite3", {db, sql}, dir.path());
    std::string out = r.out;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// A final newline adds no empty last line, and an empty text gives no lines.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

}  // namespace rb::test
