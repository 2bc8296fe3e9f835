/*
** program_runner.h: running the built host program as a person would, and
** reading what it printed and how it exited.
*/
#ifndef WML_TESTS_WMLHOST_PROGRAM_RUNNER_H
#define WML_TESTS_WMLHOST_PROGRAM_RUNNER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/proc_fixture.h" /* SplitLines */

struct ProgramResult {
    int status = -1;      /* exit status; -1 when it did not exit normally (a crash) */
    std::string out, err; /* standard output and standard error */
};

/* How the program's standard streams are set up, and its memory capped. */
struct RunOptions {
    bool inputGiven = false; /* standard input is a pipe fed input */
    std::string input;
    std::string inputFile;              /* else, when not empty, standard input is this file */
    std::string outputFile;             /* when not empty, standard output goes there (/dev/null, /dev/full) */
    size_t keepOutput = SIZE_MAX;       /* keep no more of standard output than this */
    size_t closeOutputAfter = SIZE_MAX; /* close the reading end after this much, like "| head" */
    uint64_t addressSpaceLimit = 0;     /* RLIMIT_AS of the program in bytes; 0: none */
    int limitSeconds = 0;               /* killed (status -1) when it runs longer; 0: no limit */
    /* Set in the program's environment (TMPDIR, say), on top of this one's. */
    std::vector<std::pair<std::string, std::string>> environment;
};

/* Runs WML_BUILD_DIR/wmlhost with args (no shell involved). */
ProgramResult RunHost(const std::vector<std::string>& args);
ProgramResult RunHost(const std::vector<std::string>& args, const RunOptions& options);

/* Runs program (a path) with args, no shell involved, in a process group
** of its own. With a time limit in seconds (0: none), the group is killed
** when the limit passes, and the status is -1. */
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args, int limitSeconds = 0);
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args, const RunOptions& options);

/* What the program writes to a terminal of the given width, a
** pseudo-terminal that passes bytes as they are: its standard output
** (OUTPUT; standard error is this program's), both, or its standard error
** only (ERRORS; standard output goes to /dev/null). */
enum class TerminalSides { OUTPUT, OUTPUT_AND_ERRORS, ERRORS };
std::string OnATerminal(unsigned short columns, const std::vector<std::string>& args,
                        TerminalSides sides = TerminalSides::OUTPUT);

/* A file in a fresh temporary directory holding bytes; removed at exit. */
std::string TempFile(const std::string& name, const std::string& bytes);

std::string BuildPath(const std::string& name);
std::string ReadFileBytes(const std::string& path);
/* The directory of the shared corpus (WML_SHARED_DIR/corpus, which the
** build sets); empty when WML_SHARED_DIR is not set. */
std::string CorpusDir();
/* The decks in it; none when it is not there, and tests that need them skip. */
std::vector<std::string> CorpusFiles();

#endif
