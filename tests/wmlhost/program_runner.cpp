/*
** program_runner.cpp: fork, exec, and the pipes read to the end (or as far
** as a test wants, or to the time limit), standard input written as the
** program takes it.
*/
#include "tests/wmlhost/program_runner.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// Starts programs as child processes for the tests, gathers what they write and how they end, and
// supplies temporary files and corpus paths. The RunHost overloads and the one taking a time limit
// lead to a single RunProgram, which forks, sets up the child's descriptors and limits, and serves
// the pipes from one poll loop. OnATerminal goes its own way, with posix_spawn and a
// pseudo-terminal, for output that depends on a terminal. The temporary directory is made on first
// use, kept in a global and removed when the test process exits.
std::string BuildPath(const std::string& name) { return std::string(WML_BUILD_DIR) + "/" + name; }

// Returns the bytes the program sent to the terminal. Its exit status is collected but not passed
// on, a failed spawn gives an empty string, and there is no time limit as in RunProgram.
std::string OnATerminal(unsigned short columns, const std::vector<std::string>& args, TerminalSides sides) {
    int master = -1, slave = -1;
    struct winsize size = {};
    size.ws_col = columns;
    size.ws_row = 24;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return "openpty failed";
    struct termios mode;
    tcgetattr(slave, &mode);
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST); /* no carriage returns added */
    tcsetattr(slave, TCSANOW, &mode);
    std::string program = BuildPath("wmlhost");
    std::vector<char*> argv = {program.data()};
    // The argument pointers lead into these strings, so the copies must stay unchanged until the
    // spawn is done.
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With ERRORS, standard output is thrown away and only standard error reaches the terminal.
    // With OUTPUT, standard error stays the test's own. Otherwise both go to the terminal.
    if (sides == TerminalSides::ERRORS)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, slave, 1);
    if (sides != TerminalSides::OUTPUT) posix_spawn_file_actions_adddup2(&actions, slave, 2);
    posix_spawn_file_actions_addclose(&actions, master);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The read loop ends only when no one holds the slave side open, so this copy must go first.
    close(slave);
    std::string out;
    if (spawned == 0) {
        char buffer[4096];
        ssize_t got;
        /* Once the program has ended, the terminal's other end reads EIO. */
        while ((got = read(master, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(got));
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(master);
    return out;
}

ProgramResult RunHost(const std::vector<std::string>& args) { return RunHost(args, RunOptions{}); }

ProgramResult RunHost(const std::vector<std::string>& args, const RunOptions& options) {
    return RunProgram(BuildPath("wmlhost"), args, options);
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args, int limitSeconds) {
    RunOptions options;
    options.limitSeconds = limitSeconds;
    return RunProgram(program, args, options);
}

namespace {
/* Opens path on fd in the child, or ends the child. */
void Redirect(const std::string& path, int flags, int fd) {
    int f = open(path.c_str(), flags, 0644);
    // _exit skips the exit handlers copied from the parent; a plain exit would run RemoveTempDir
    // in the child and delete the tests' files.
    if (f < 0 || dup2(f, fd) < 0) _exit(126);
    close(f);
}
} // namespace

// The status is the program's exit status, or -1 when a signal or the time limit ended it. A child
// that could not be set up ends with 125 or 126, and one whose program could not be started with
// 127.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args, const RunOptions& options) {
    ProgramResult r;
    /* A program that stops reading its input must not take this one down. */
    signal(SIGPIPE, SIG_IGN);
    int outPipe[2], errPipe[2], inPipe[2] = {-1, -1};
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return r;
    if (options.inputGiven && pipe(inPipe) != 0) return r;
    std::vector<char*> argv;
    std::string path = program;
    argv.push_back(path.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    /* The environment is made here, before the fork: a child of a program
    ** with threads (a test's writer) may only call what is async-signal-safe. */
    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const auto& [name, value] : options.environment)
            replaced = replaced || entry.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced) envStrings.push_back(entry);
    }
    for (const auto& [name, value] : options.environment) envStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    // Pointers are taken only once the list is complete, as a later push_back could move the
    // strings.
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // Parent and child both set the group, so it exists whichever runs first, and a kill of
        // the group also reaches processes the program started.
        setpgid(0, 0);
        signal(SIGPIPE, SIG_DFL); /* as a shell starts it */
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        close(outPipe[1]);
        close(errPipe[1]);
        if (options.inputGiven) {
            dup2(inPipe[0], 0);
            close(inPipe[0]);
            close(inPipe[1]);
        } else if (!options.inputFile.empty()) {
            Redirect(options.inputFile, O_RDONLY, 0);
        }
        // This comes after the pipe was put on descriptor 1 and replaces it, so r.out stays empty
        // when an output file is given.
        if (!options.outputFile.empty()) Redirect(options.outputFile, O_WRONLY | O_CREAT | O_TRUNC, 1);
        if (options.addressSpaceLimit != 0) {
            rlimit limit{static_cast<rlim_t>(options.addressSpaceLimit),
                         static_cast<rlim_t>(options.addressSpaceLimit)};
            // The limit survives execve, so it holds for the new program from its start.
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(125);
        }
        execve(path.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    setpgid(pid, pid);
    // While the parent held a write end, its reads would never come to an end of file.
    close(outPipe[1]);
    close(errPipe[1]);
    if (options.inputGiven) close(inPipe[0]);
    /* Standard output, standard error, and the input still to be written. */
    pollfd fds[3] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}, {inPipe[1], POLLOUT, 0}};
    std::string* sinks[2] = {&r.out, &r.err};
    size_t written = 0;
    if (!options.inputGiven) fds[2].fd = -1;
    // Closing at once gives the child an immediate end of file.
    if (options.inputGiven && options.input.empty()) {
        close(inPipe[1]);
        fds[2].fd = -1;
    }
    size_t outRead = 0;
    // Counts the two output pipes only; input not yet written does not keep the loop going.
    int open = 2;
    bool killed = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.limitSeconds);
    while (open > 0) {
        int wait = -1;
        if (options.limitSeconds > 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                              std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                kill(-pid, SIGKILL);
                killed = true;
                break;
            }
            // The time left is worked out anew on each turn, so the limit covers the whole run and
            // not a single wait.
            wait = static_cast<int>(left.count());
        }
        if (poll(fds, 3, wait) < 0) break;
        for (int i = 0; i < 2; ++i) {
            // A hangup without data must be read as well, since the read of 0 bytes is what closes
            // the pipe and lowers the count.
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP)) == 0) continue;
            char buf[65536];
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                if (i == 0) outRead += static_cast<size_t>(n);
                // The size is checked before appending, so a limit of 100 can still keep a whole
                // first read of up to 65536 bytes, while 0 keeps nothing. Output past the limit is
                // still read, or the program would block on a full pipe. Standard error is kept
                // whole.
                if (i == 1 || r.out.size() < options.keepOutput) sinks[i]->append(buf, static_cast<size_t>(n));
            }
            // Closing the read end early makes the program's next write fail with SIGPIPE, as when
            // a reader such as head quits.
            bool enough = i == 0 && outRead >= options.closeOutputAfter;
            if (n <= 0 || enough) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
        if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            ssize_t n = write(fds[2].fd, options.input.data() + written, options.input.size() - written);
            if (n > 0) written += static_cast<size_t>(n);
            if (n <= 0 || written == options.input.size()) {
                close(fds[2].fd);
                fds[2].fd = -1;
            }
        }
    }
    // Pipes left open by a timeout or a failed poll are closed before waiting, so a program still
    // writing does not hang on a full pipe.
    for (pollfd& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = !killed && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

namespace {
std::string gTempDir;

void RemoveTempDir() {
    std::error_code ignored;
    // The error_code form does not throw, which matters in an exit handler.
    std::filesystem::remove_all(gTempDir, ignored);
}

std::string TempDir() {
    if (gTempDir.empty()) {
        /* Wherever the system keeps temporary files (TMPDIR). */
        std::error_code ignored;
        std::string base = std::filesystem::temp_directory_path(ignored).string();
        std::string pattern = (base.empty() ? std::string("/tmp") : base) + "/wmlhost-test-XXXXXX";
        // mkdtemp writes the final name over the X's, so the pattern must be a modifiable string.
        const char* made = mkdtemp(pattern.data());
        // gTempDir stays empty here, so the system's own temporary directory is not removed at
        // exit.
        if (made == nullptr) return base;
        gTempDir = made;
        std::atexit(&RemoveTempDir);
    }
    return gTempDir;
}
} // namespace

// An existing file is overwritten. Directories in the name must already exist; the path is
// returned even if the file could not be opened.
std::string TempFile(const std::string& name, const std::string& bytes) {
    std::string path = TempDir() + "/" + name;
    std::ofstream f(path, std::ios::binary);
    f << bytes;
    return path;
}

// A file that cannot be opened reads as an empty string, so a caller that must tell the two apart
// has to check that it exists.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Empty when WML_SHARED_DIR is unset or empty, which CorpusFiles turns into an empty list.
std::string CorpusDir() {
    const char* shared = std::getenv("WML_SHARED_DIR");
    return shared != nullptr && shared[0] != '\0' ? std::string(shared) + "/corpus" : std::string();
}

std::vector<std::string> CorpusFiles() {
    std::vector<std::string> files;
    std::string dir = CorpusDir();
    if (dir.empty()) return files;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name == "." || name == ".." || name == "SOURCES.md") continue;
            files.push_back(dir + "/" + name);
        }
        closedir(d);
    }
    // readdir gives no fixed order, and the numbers in page names depend on it.
    std::sort(files.begin(), files.end());
    return files;
}
