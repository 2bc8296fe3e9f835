/*
** program_runner.cpp: fork, exec, and two pipes read to the end (or to
** the time limit).
*/
#include "tests/wmlhost/program_runner.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Runs a built program and captures its output, and supplies the temporary and corpus files that
// tests feed it. RunHost resolves the program with BuildPath and passes it to RunProgram, which
// forks, drains both pipes and then collects the exit status. TempFile puts its files in the one
// directory that TempDir makes for the process.
std::string BuildPath(const std::string& name) { return std::string(WML_BUILD_DIR) + "/" + name; }

ProgramResult RunHost(const std::vector<std::string>& args) { return RunProgram(BuildPath("wmlhost"), args); }

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args, int limitSeconds) {
    ProgramResult r;
    int outPipe[2], errPipe[2];
    // Without pipes nothing is run, and the status stays -1.
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return r;
    std::vector<char*> argv;
    std::string path = program;
    argv.push_back(path.data());
    // execv wants writable char pointers, so they point into copies, which must not change or go
    // away before the fork.
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // Set in the child and again in the parent, so the group exists whichever of them runs
        // first.
        setpgid(0, 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        close(outPipe[1]);
        close(errPipe[1]);
        execv(path.c_str(), argv.data());
        // Reached only when execv fails; _exit keeps the child from running the parent's exit
        // handlers or flushing its buffers.
        _exit(127);
    }
    setpgid(pid, pid);
    // The parent must drop its write ends, or the reads below would never see end of file.
    close(outPipe[1]);
    close(errPipe[1]);
    // Both pipes are watched together: a child blocked on a full stderr pipe would never finish
    // its stdout.
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&r.out, &r.err};
    int open = 2;
    bool killed = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    while (open > 0) {
        int wait = -1;
        if (limitSeconds > 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                // The negative pid reaches the whole group, so children of the program die too.
                kill(-pid, SIGKILL);
                killed = true;
                break;
            }
            wait = static_cast<int>(left.count());
        }
        int ready = poll(fds, 2, wait);
        if (ready < 0) break;
        for (int i = 0; i < 2; ++i) {
            // A writer that closes with nothing left to read may raise POLLHUP alone; the read
            // then returns 0 and ends that pipe.
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP)) == 0) continue;
            char buf[65536];
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                // poll ignores negative descriptors, so the other pipe can go on alone.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal gives -1, as does a run past its limit; 127 can mean that execv failed.
    r.status = !killed && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

namespace {
// The directory is made on the first call and then shared, so a second TempFile of the same name
// overwrites the first.
std::string TempDir() {
    static std::string dir;
    if (dir.empty()) {
        char pattern[] = "/tmp/wmlhost-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        dir = made != nullptr ? made : "/tmp";
    }
    return dir;
}
} // namespace

std::string TempFile(const std::string& name, const std::string& bytes) {
    std::string path = TempDir() + "/" + name;
    std::ofstream f(path, std::ios::binary);
    f << bytes;
    return path;
}

// A file that cannot be opened reads as empty.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string CorpusDir() {
    const char* shared = std::getenv("WML_SHARED_DIR");
    return std::string(shared != nullptr ? shared : "/work/shared") + "/corpus";
}

// readdir promises no order, so the sort keeps runs repeatable. A directory that cannot be opened
// gives an empty list.
std::vector<std::string> CorpusFiles() {
    std::vector<std::string> files;
    std::string dir = CorpusDir();
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name == "." || name == ".." || name == "SOURCES.md") continue;
            files.push_back(dir + "/" + name);
        }
        closedir(d);
    }
    std::sort(files.begin(), files.end());
    return files;
}

