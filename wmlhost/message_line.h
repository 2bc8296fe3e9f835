/*
** message_line.h: what the program says on standard error is one line per
** message, "wmlhost: FILE: reason". File names come from the user and from
** directories nobody checked, and a name may hold any byte but '/' and NUL:
** a line feed in one would start a second line that reads like a message
** of ours, and an escape could drive the terminal. So every message is
** shown with its control characters written out as visible escapes.
*/
#ifndef WMLHOST_MESSAGE_LINE_H
#define WMLHOST_MESSAGE_LINE_H

#include <string>

/* text with every control character escaped: "\n", "\r" and "\t" as those,
** the other C0 controls and DEL as "\xNN" (two lower-case hex digits), and
** the C1 controls U+0080-U+009F in UTF-8 as "\u00NN". Everything else,
** backslashes included (Windows paths are full of them), stays as it is. */
std::string EscapedForMessage(const std::string& text);

#endif
