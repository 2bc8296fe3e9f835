/*
** program_runner.h: running the built host program as a person would, and
** reading what it printed and how it exited.
*/
#ifndef WML_TESTS_WMLHOST_PROGRAM_RUNNER_H
#define WML_TESTS_WMLHOST_PROGRAM_RUNNER_H

#include <string>
#include <vector>

#include "tests/support/proc_fixture.h" /* SplitLines */

struct ProgramResult {
    int status = -1;      /* exit status; -1 when it did not exit normally (a crash) */
    std::string out, err; /* standard output and standard error */
};

/* Runs WML_BUILD_DIR/wmlhost with args (no shell involved). */
ProgramResult RunHost(const std::vector<std::string>& args);

/* Runs program (a path) with args, no shell involved, in a process group
** of its own. With a time limit in seconds (0: none), the group is killed
** when the limit passes, and the status is -1. */
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args, int limitSeconds = 0);

/* A file in a fresh temporary directory holding bytes; removed at exit. */
std::string TempFile(const std::string& name, const std::string& bytes);

std::string BuildPath(const std::string& name);
std::string ReadFileBytes(const std::string& path);
/* The directory of the shared corpus (WML_SHARED_DIR/corpus). */
std::string CorpusDir();
std::vector<std::string> CorpusFiles();

#endif
