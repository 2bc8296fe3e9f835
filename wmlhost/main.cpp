/*
** main.cpp: the host program. It loads the filter library the way an engine
** does and either prints the exact trace of its calls (trace), renders
** decks as UTF-8 text (text) or writes them as web pages (html).
**
** Exit status: 0 when everything was done; 1 when a deck could not be
** converted (text, html) or the filter ended a read early (trace); 2 for bad
** usage, a file the trace cannot read, or a filter that cannot be loaded.
*/
#include <cstdio>
#include <string>
#include <vector>

#include "wmlhost/command_line.h"
#include "wmlhost/html/html_command.h"
#include "wmlhost/platform/platform.h"
#include "wmlhost/session/filter_loader.h"
#include "wmlhost/session/host_driver.h"
#include "wmlhost/streams/file_stream.h"
#include "wmlhost/text/deck_encoding.h"
#include "wmlhost/text/text_renderer.h"
#include "wmlhost/trace/trace_recorder.h"

namespace {

enum { EXIT_DONE = 0, EXIT_SOME_FAILED = 1, EXIT_USAGE = 2 };

void Fail(const std::string& message) { std::fprintf(stderr, "wmlhost: %s\n", message.c_str()); }

void Write(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

bool LoadFilter(const CommandLine& cl, FilterLibrary& library) {
    std::string path = cl.filterPath.empty() ? FilterLibrary::DefaultPath() : cl.filterPath;
    if (path.empty()) {
        Fail("cannot find the filter library next to the program; use --filter PATH");
        return false;
    }
    std::string error;
    if (!library.Load(path, &error)) {
        Fail("cannot load the filter: " + error);
        return false;
    }
    return true;
}

int RunTrace(const CommandLine& cl, VwGetRtnsFn getRtns) {
    const std::string& name = cl.files[0];
    FileStream file;
    std::string error;
    if (!file.Open(name, &error)) {
        Fail("cannot read " + name + ": " + error);
        return EXIT_USAGE;
    }
    DriveOptions options;
    options.fileType = cl.fileType;
    options.bufferKb = cl.bufferKb;
    options.stopEvery = cl.stopEvery;
    options.utf8 = cl.utf8 == Utf8Choice::ON; /* a trace is as the filter has it unless asked */
    TraceRecorder trace;
    bool whole = DriveDocument(getRtns, trace, file.Host(), options);
    Write(trace.Text());
    if (trace.Lines().empty()) {
        Fail("the filter could not open a document for " + name);
        return EXIT_SOME_FAILED;
    }
    return whole ? EXIT_DONE : EXIT_SOME_FAILED;
}

/* Whether the text command reads this deck in the UTF-8 mode. A deck with
** no declared encoding is read through once to see whether it is
** well-formed UTF-8; the file is left at its start. */
bool Utf8ModeForFile(FileStream& file, const std::string& head) {
    Utf8Evidence evidence = Utf8EvidenceOf(head);
    if (evidence != Utf8Evidence::IF_WELL_FORMED) return evidence == Utf8Evidence::YES;
    Utf8Check check;
    std::FILE* f = file.File();
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) check.Feed(chunk, got);
    bool failed = std::ferror(f) != 0;
    std::clearerr(f);
    std::rewind(f);
    return !failed && check.WellFormed() && check.NonAscii();
}

/* One deck as text; false (with the reason told) when it was not converted. */
bool RenderOne(const CommandLine& cl, VwGetRtnsFn getRtns, const std::string& name, std::string* text) {
    FileStream file;
    std::string error;
    if (!file.Open(name, &error)) {
        Fail("cannot read " + name + ": " + error);
        return false;
    }
    const std::string head = file.Head(DECLARATION_SPAN);
    DriveOptions options;
    options.fileType = cl.typeGiven ? cl.fileType : FileTypeForDeck(head);
    options.stopEvery = cl.stopEvery;
    options.utf8 = cl.utf8 == Utf8Choice::AUTO ? Utf8ModeForFile(file, head) : cl.utf8 == Utf8Choice::ON;
    TextOptions textOptions;
    textOptions.style = cl.style;
    TextRenderer renderer(textOptions);
    bool whole = DriveDocument(getRtns, renderer, file.Host(), options);
    if (std::ferror(file.File()) != 0) {
        Fail("cannot read " + name + ": read error");
        return false;
    }
    if (renderer.AbortSeen() || !whole) {
        Fail(name + ": the filter could not convert it (file type " + std::to_string(options.fileType) + ")");
        return false;
    }
    *text = renderer.Text();
    return true;
}

int RunText(const CommandLine& cl, VwGetRtnsFn getRtns) {
    bool headed = cl.files.size() > 1;
    bool anyFailed = false;
    bool first = true;
    for (const std::string& name : cl.files) {
        std::string text;
        if (!RenderOne(cl, getRtns, name, &text)) {
            anyFailed = true;
            continue;
        }
        if (headed) {
            if (!first) Write("\n");
            Write("==> " + name + " <==\n");
        }
        first = false;
        Write(text);
        std::fflush(stdout);
    }
    return anyFailed ? EXIT_SOME_FAILED : EXIT_DONE;
}

int RunHtml(const CommandLine& cl, VwGetRtnsFn getRtns) {
    HtmlCommandIo io{&Fail, &Write};
    return RunHtmlCommand(cl, getRtns, io) ? EXIT_DONE : EXIT_SOME_FAILED;
}

} // namespace

int main(int argc, char** argv) {
    /* Trace lines end with a single line feed on every system, and the text
    ** is the same bytes everywhere: no CR added on the way out. */
    platform::PrepareStandardOutput();
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cl;
    std::string error;
    if (!ParseCommandLine(args, &cl, &error)) {
        Fail(error);
        std::fputs(UsageText(), stderr);
        return EXIT_USAGE;
    }
    if (cl.command == Command::HELP) {
        std::fputs(UsageText(), stdout);
        return EXIT_DONE;
    }
    FilterLibrary library;
    if (!LoadFilter(cl, library)) return EXIT_USAGE;
    int status = cl.command == Command::TRACE  ? RunTrace(cl, library.GetRtns())
                 : cl.command == Command::HTML ? RunHtml(cl, library.GetRtns())
                                               : RunText(cl, library.GetRtns());
    std::fflush(stdout);
    return status;
}
