/*
** main.cpp: the host program. It loads the filter library the way an engine
** does and either prints the exact trace of its calls (trace), renders
** decks as UTF-8 text (text) or writes them as web pages (html).
**
** trace and text read a deck through the file stream, straight from the
** file (or standard input), and write their output as it is made, so
** memory does not grow with the deck; html builds each page whole
** (html/html_command.h). Each command is one function below, listed in
** kCommands; what they share (opening a deck, saying what became of it,
** the output and its errors) is here once.
**
** Exit status: 0 when every deck was converted; 1 when one was not (it
** could not be read, the filter refused or aborted it, memory ran out) or
** the output could not be written; 2 for bad usage or a filter that cannot
** be loaded. A reader that closes standard output early ("| head -1") ends
** the program quietly: it is no error. Messages go to standard error as
** "wmlhost: FILE: reason", one line each, control characters escaped.
*/
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "wmlhost/command_line.h"
#include "wmlhost/deck_options.h"
#include "wmlhost/html_command.h"
#include "wmlhost/message_line.h"
#include "wmlhost/platform/platform.h"
#include "wmlhost/session/filter_loader.h"
#include "wmlhost/session/host_driver.h"
#include "wmlhost/streams/file_sink.h"
#include "wmlhost/streams/file_stream.h"
#include "wmlhost/text/text_renderer.h"
#include "wmlhost/trace/trace_recorder.h"

namespace {

enum { EXIT_DONE = 0, EXIT_NOT_CONVERTED = 1, EXIT_USAGE = 2 };

/* Every message is one line, whatever the file names in it hold
** (message_line.h). */
void Say(const std::string& message) { std::fprintf(stderr, "wmlhost: %s\n", EscapedForMessage(message).c_str()); }

void SayAbout(const std::string& file, const std::string& reason) { Say(file + ": " + reason); }

bool LoadFilter(const CommandLine& cl, FilterLibrary& library) {
    std::string path = cl.filterPath.empty() ? FilterLibrary::DefaultPath() : cl.filterPath;
    if (path.empty()) {
        Say("cannot find the filter library next to the program; use --filter PATH");
        return false;
    }
    std::string error;
    if (!library.Load(path, &error)) {
        Say("cannot load the filter: " + error);
        return false;
    }
    return true;
}

/* Opens a deck by the name given ("-": standard input), no larger than
** --max-size; false when it cannot be read, which has been said. */
bool OpenDeck(const CommandLine& cl, const std::string& file, FileStream& stream) {
    std::string error;
    bool opened = stream.OpenDeck(file, &error, cl.maxSize);
    if (!opened) SayAbout(file, error);
    return opened;
}

/* What became of one deck. */
enum class Outcome {
    CONVERTED,
    NOT_CONVERTED, /* and the reason was said */
    OUTPUT_CLOSED, /* nothing more can be written: stop */
};

/* Runs the host sequence for one deck through side, whose output is out,
** and says what went wrong, in the order that explains it best: an output
** that can take no more ends everything; a failed routine, a read error, a
** refusal or an abort by the filter, or a read that ended early leave the
** deck not converted (what was written of it stays). */
Outcome Convert(VwGetRtnsFn getRtns, HostSide& side, FileStream& stream, const DriveOptions& options,
                const std::string& file, const FileSink& out) {
    HostSession session(getRtns, side);
    bool opened = session.Open(stream.Host(), options);
    bool whole = opened && session.ReadToEnd(nullptr);
    session.Close();
    if (out.Closed()) return Outcome::OUTPUT_CLOSED;
    if (side.Failed()) {
        SayAbout(file, side.Failure());
        return Outcome::NOT_CONVERTED;
    }
    if (stream.ReadError() != 0) {
        SayAbout(file, std::strerror(stream.ReadError()));
        return Outcome::NOT_CONVERTED;
    }
    if (!opened) {
        SayAbout(file, "the filter could not open a document (no memory for its record or stream)");
        return Outcome::NOT_CONVERTED;
    }
    if (session.Refused()) {
        SayAbout(file, "the filter refused file type " + std::to_string(options.fileType));
        return Outcome::NOT_CONVERTED;
    }
    if (side.AbortSeen()) {
        SayAbout(file, "the filter aborted the conversion (out of memory, or too many tables); "
                       "the output stops where it did");
        return Outcome::NOT_CONVERTED;
    }
    if (!whole) {
        SayAbout(file, "the filter ended a read early; the output stops there");
        return Outcome::NOT_CONVERTED;
    }
    return Outcome::CONVERTED;
}

int RunTrace(const CommandLine& cl, VwGetRtnsFn getRtns, FileSink& out) {
    const std::string& file = cl.files[0];
    FileStream stream;
    if (!OpenDeck(cl, file, stream)) return EXIT_NOT_CONVERTED;
    DriveOptions options;
    options.fileType = cl.fileType;
    options.bufferKb = cl.bufferKb;
    options.stopEvery = cl.stopEvery;
    options.utf8 = cl.utf8 == Utf8Choice::ON; /* a trace is as the filter has it unless asked */
    TraceRecorder trace(out);
    return Convert(getRtns, trace, stream, options, file, out) == Outcome::NOT_CONVERTED ? EXIT_NOT_CONVERTED
                                                                                         : EXIT_DONE;
}

int RunText(const CommandLine& cl, VwGetRtnsFn getRtns, FileSink& out) {
    bool headed = cl.files.size() > 1;
    bool anyFailed = false;
    bool first = true;
    for (const std::string& file : cl.files) {
        FileStream stream;
        if (!OpenDeck(cl, file, stream)) {
            anyFailed = true;
            continue;
        }
        if (headed) out.Write((first ? "==> " : "\n==> ") + ShownName(file) + " <==\n");
        first = false;
        DriveOptions options = DeckOptions(cl, stream);
        TextOptions textOptions;
        textOptions.style = cl.style;
        TextRenderer renderer(textOptions, out);
        Outcome outcome = Convert(getRtns, renderer, stream, options, file, out);
        /* What came before an abort or a failure is kept: the open line or
        ** table is written too. */
        if (!renderer.Failed()) renderer.Finish();
        if (outcome == Outcome::OUTPUT_CLOSED || !out.Flush()) break;
        if (outcome == Outcome::NOT_CONVERTED)
            anyFailed = true;
        else if (!renderer.WroteText())
            SayAbout(file, "no text in it (is it a WML deck?)");
    }
    return anyFailed ? EXIT_NOT_CONVERTED : EXIT_DONE;
}

/* The html command says what went wrong as the other commands do. */
void HtmlSays(const std::string& message) { Say(message); }

int RunHtml(const CommandLine& cl, VwGetRtnsFn getRtns, FileSink& out) {
    HtmlCommandIo io{&HtmlSays, &out};
    return RunHtmlCommand(cl, getRtns, io) ? EXIT_DONE : EXIT_NOT_CONVERTED;
}

using CommandRun = int (*)(const CommandLine& cl, VwGetRtnsFn getRtns, FileSink& out);

const struct {
    Command command;
    CommandRun run;
} kCommands[] = {
    {Command::TRACE, &RunTrace},
    {Command::TEXT, &RunText},
    {Command::HTML, &RunHtml},
};

int Main(int argc, char** argv, FileSink& out) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cl;
    std::string error;
    if (!ParseCommandLine(args, &cl, &error)) {
        Say(error);
        std::fputs(UsageText(cl.command).c_str(), stderr);
        return EXIT_USAGE;
    }
    if (cl.command == Command::HELP) {
        out.Write(HelpText());
        return EXIT_DONE;
    }
    if (cl.command == Command::VERSION) {
        out.Write(VersionText());
        return EXIT_DONE;
    }
    if (cl.help) {
        out.Write(CommandHelpText(cl.command));
        return EXIT_DONE;
    }
    FilterLibrary library;
    if (!LoadFilter(cl, library)) return EXIT_USAGE;
    for (const auto& c : kCommands)
        if (c.command == cl.command) return c.run(cl, library.GetRtns(), out);
    Say("the command has no way to run");
    return EXIT_USAGE;
}

} // namespace

int main(int argc, char** argv) {
    platform::PrepareStandardStreams();
    /* Output goes out in large pieces (the sink gathers them), whatever
    ** standard output is. */
    FileSink out(stdout);
    int status;
    try {
        status = Main(argc, argv, out);
    } catch (const std::bad_alloc&) {
        Say("out of memory");
        status = EXIT_NOT_CONVERTED;
    } catch (const std::exception& e) {
        Say(e.what());
        status = EXIT_NOT_CONVERTED;
    } catch (...) {
        Say("stopped by an unknown failure");
        status = EXIT_NOT_CONVERTED;
    }
    if (!out.Flush() && !out.ReaderGone()) {
        Say("write error");
        return EXIT_NOT_CONVERTED;
    }
    return status;
}
