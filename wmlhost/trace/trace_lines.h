/*
** trace_lines.h: cutting a trace into lines and taking out what a read
** with stops adds to it, so that reads can be compared call by call. It
** needs nothing of the filter, so the fuzzer shares it with the tests.
*/
#ifndef WMLHOST_TRACE_TRACE_LINES_H
#define WMLHOST_TRACE_TRACE_LINES_H

#include <cstddef>
#include <string>
#include <vector>

/* Lines joined with '\n' each, for readable failure messages. */
std::string JoinLines(const std::vector<std::string>& lines);
/* A trace text cut into its lines. */
std::vector<std::string> SplitLines(const std::string& text);
/* The host calls of a trace without the entry-point markers and without
** what every read after the first announces again at its start (up to and
** including its charset announcement), so that a read with stops compares
** equal to a straight one. readStarts, when given, receives for each read
** after the first the number of calls kept before it. */
std::vector<std::string> WithoutReannouncements(const std::vector<std::string>& lines,
                                                std::vector<size_t>* readStarts = nullptr);

#endif
