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
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "wmlhost/command_line.h"
#include "wmlhost/deck_list.h"
#include "wmlhost/deck_options.h"
#include "wmlhost/html/page_files.h"
#include "wmlhost/html_command.h"
#include "wmlhost/message_line.h"
#include "wmlhost/ordered_jobs.h"
#include "wmlhost/platform/platform.h"
#include "wmlhost/progress_line.h"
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
/* The progress line of a long run, which a message clears first. */
ProgressLine* gProgress = nullptr;

/* gProgress for as long as a command runs, however it ends (an exception
** is said after the line is gone). */
struct ProgressShown {
    explicit ProgressShown(ProgressLine& line) { gProgress = &line; }
    ~ProgressShown() { gProgress = nullptr; }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;
};

void Say(const std::string& message) {
    if (gProgress != nullptr) gProgress->Clear();
    std::fprintf(stderr, "wmlhost: %s\n", EscapedForMessage(message).c_str());
}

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

/* Where one deck's messages go: said at once, or kept to be said in the
** order of the decks (-j). */
using Tell = std::function<void(const std::string& message)>;

/* Opens a deck by the name given ("-": standard input), no larger than
** --max-size; false when it cannot be read, which has been told. */
bool OpenDeck(const CommandLine& cl, const std::string& file, FileStream& stream, const Tell& tell) {
    std::string error;
    bool opened = stream.OpenDeck(file, &error, cl.maxSize);
    if (!opened) tell(file + ": " + error);
    return opened;
}

/* What became of one deck. */
enum class Outcome {
    CONVERTED,
    NOT_CONVERTED, /* and the reason was told */
    OUTPUT_CLOSED, /* nothing more can be written: stop */
};

/* Runs the host sequence for one deck through side, whose output is out,
** and tells what went wrong, in the order that explains it best: an output
** that can take no more ends everything; a failed routine, a read error, a
** refusal or an abort by the filter, or a read that ended early leave the
** deck not converted (what was written of it stays). */
Outcome Convert(VwGetRtnsFn getRtns, HostSide& side, FileStream& stream, const DriveOptions& options,
                const std::string& file, const OutputSink& out, const Tell& tell) {
    HostSession session(getRtns, side);
    bool opened = session.Open(stream.Host(), options);
    bool whole = opened && session.ReadToEnd(nullptr);
    session.Close();
    auto about = [&](const std::string& reason) { tell(file + ": " + reason); };
    if (out.Closed()) return Outcome::OUTPUT_CLOSED;
    if (side.Failed()) {
        about(side.Failure());
        return Outcome::NOT_CONVERTED;
    }
    if (stream.ReadError() != 0) {
        about(std::strerror(stream.ReadError()));
        return Outcome::NOT_CONVERTED;
    }
    if (!opened) {
        about("the filter could not open a document (no memory for its record or stream)");
        return Outcome::NOT_CONVERTED;
    }
    if (session.Refused()) {
        about("the filter refused file type " + std::to_string(options.fileType));
        return Outcome::NOT_CONVERTED;
    }
    if (side.AbortSeen()) {
        about("the filter aborted the conversion (out of memory, or too many tables); "
              "the output stops where it did");
        return Outcome::NOT_CONVERTED;
    }
    if (!whole) {
        about("the filter ended a read early; the output stops there");
        return Outcome::NOT_CONVERTED;
    }
    return Outcome::CONVERTED;
}

int RunTrace(const CommandLine& cl, VwGetRtnsFn getRtns, FileSink& out) {
    const std::string& file = cl.files[0];
    FileStream stream;
    Tell say = [](const std::string& message) { Say(message); };
    if (!OpenDeck(cl, file, stream, say)) return EXIT_NOT_CONVERTED;
    DriveOptions options;
    options.fileType = cl.fileType;
    options.bufferKb = cl.bufferKb;
    options.stopEvery = cl.stopEvery;
    options.utf8 = cl.utf8 == Utf8Choice::ON; /* a trace is as the filter has it unless asked */
    options.actions = cl.actions == ActionsChoice::ON;
    options.wrapModes = cl.wrapModes;
    TraceRecorder trace(out);
    return Convert(getRtns, trace, stream, options, file, out, say) == Outcome::NOT_CONVERTED ? EXIT_NOT_CONVERTED
                                                                                              : EXIT_DONE;
}

/* One deck as text, into out. opened is called once the deck could be
** opened, before any of its text is written (it writes the heading). */
struct TextDone {
    bool opened = false;
    Outcome outcome = Outcome::NOT_CONVERTED;
};

TextDone TextOfDeck(const CommandLine& cl, size_t width, VwGetRtnsFn getRtns, const std::string& file, OutputSink& out,
                    const Tell& tell, const std::function<void()>& opened) {
    TextDone done;
    FileStream stream;
    if (!OpenDeck(cl, file, stream, tell)) return done;
    done.opened = true;
    opened();
    std::string note;
    DriveOptions options = DeckOptions(cl, stream, &note);
    if (cl.verbose) tell(file + ": " + note);
    TextOptions textOptions;
    textOptions.style = cl.style;
    textOptions.width = width;
    TextRenderer renderer(textOptions, out);
    done.outcome = Convert(getRtns, renderer, stream, options, file, out, tell);
    /* What came before an abort or a failure is kept: the open line or
    ** table is written too. */
    if (!renderer.Failed()) renderer.Finish();
    if (done.outcome == Outcome::CONVERTED && !renderer.WroteText()) tell(file + ": no text in it (is it a WML deck?)");
    return done;
}

/* The decks of the command line (-r: the directories' too), with what
** could not be listed said; false when nothing is left to convert. */
bool DecksOf(const CommandLine& cl, std::vector<DeckFile>* decks) {
    std::vector<std::string> problems;
    *decks = ListDecks(cl.files, cl.recursive, &problems);
    for (const std::string& p : problems) Say(p);
    return problems.empty();
}

/* One deck's messages until its turn (-j, -o), and its text: kept in
** memory for standard output, or written to a file in DIR as it is made,
** which gets its name at the deck's turn. */
struct KeptText {
    TextDone done;
    StringSink text;
    PageFile file;
    bool open = false;  /* file is open in DIR */
    std::string opened; /* why it could not be */
    std::vector<std::string> messages;
};

int RunText(const CommandLine& cl, VwGetRtnsFn getRtns, FileSink& out) {
    std::vector<DeckFile> decks;
    bool anyFailed = !DecksOf(cl, &decks);
    bool headed = decks.size() > 1 || cl.files.size() > 1;
    /* Text for a terminal fits its window; anywhere else (files in DIR
    ** too) the usual 80. */
    unsigned terminal = cl.widthGiven || !cl.outDir.empty() ? 0 : platform::TerminalColumns(stdout);
    size_t width = cl.widthGiven ? cl.width : terminal != 0 ? terminal : size_t{TEXT_WIDTH};
    bool first = true;
    auto heading = [&](const std::string& file) {
        if (headed) out.Write((first ? "==> " : "\n==> ") + ShownName(file) + " <==\n");
        first = false;
    };
    unsigned jobs = JobsToRun(cl.jobs);
    ProgressLine progress(decks.size(), !cl.outDir.empty());
    ProgressShown shown(progress);

    if (cl.outDir.empty() && (jobs == 1 || decks.size() <= 1)) {
        /* One after another, each deck's text written as it is made. */
        Tell say = [](const std::string& message) { Say(message); };
        for (size_t i = 0; i < decks.size(); ++i) {
            const std::string& file = decks[i].path;
            progress.Show(i, file);
            TextDone done = TextOfDeck(cl, width, getRtns, file, out, say, [&] { heading(file); });
            if (!done.opened) {
                anyFailed = true;
                continue;
            }
            if (done.outcome == Outcome::OUTPUT_CLOSED || !out.Flush()) break;
            if (done.outcome == Outcome::NOT_CONVERTED) anyFailed = true;
        }
        return anyFailed ? EXIT_NOT_CONVERTED : EXIT_DONE;
    }

    /* Each deck into memory, on as many threads as asked; handed on in
    ** order, to standard output or to its file in DIR. */
    std::vector<std::string> names, inputs;
    for (const DeckFile& d : decks) {
        names.push_back(d.under);
        inputs.push_back(d.path);
    }
    std::vector<std::string> fileNames = OutputFileNames(names, ".txt", {});
    std::unique_ptr<PageDirectory> dir;
    if (!cl.outDir.empty()) {
        std::string error;
        if (!MakeDirectory(cl.outDir, &error)) {
            Say(cl.outDir + ": " + error);
            return EXIT_NOT_CONVERTED;
        }
        dir = std::make_unique<PageDirectory>(cl.outDir, cl.force, inputs);
    }
    /* Files are made in DIR one at a time, since making one sets the
    ** process's umask for a moment. */
    std::mutex dirLock;
    std::vector<std::unique_ptr<KeptText>> kept(decks.size());
    auto work = [&](size_t i) {
        kept[i] = std::make_unique<KeptText>();
        KeptText& k = *kept[i];
        Tell keep = [&k](const std::string& message) { k.messages.push_back(message); };
        DiscardSink nowhere;
        OutputSink* sink = &k.text;
        if (dir != nullptr) {
            {
                std::lock_guard<std::mutex> held(dirLock);
                k.open = dir->Begin(&k.file, &k.opened);
            }
            sink = k.open ? static_cast<OutputSink*>(&k.file) : &nowhere;
        }
        k.done = TextOfDeck(cl, width, getRtns, decks[i].path, *sink, keep, [] {});
    };
    auto deliver = [&](size_t i) {
        std::unique_ptr<KeptText> k = std::move(kept[i]);
        progress.Show(i, decks[i].path);
        /* The messages a deck had, then its text: as one job says and writes them. */
        for (const std::string& m : k->messages) Say(m);
        if (!k->done.opened) {
            anyFailed = true;
            return true;
        }
        if (k->done.outcome == Outcome::NOT_CONVERTED) anyFailed = true;
        if (dir == nullptr) {
            heading(decks[i].path);
            out.Write(k->text.Text());
            return !out.Closed() && out.Flush();
        }
        std::string reason = k->opened;
        PageDirectory::Result result = PageDirectory::Result::FAILED;
        if (k->open) {
            std::lock_guard<std::mutex> held(dirLock);
            result = dir->Finish(fileNames[i], &k->file, &reason);
        }
        if (result != PageDirectory::Result::WRITTEN) Say(PathIn(cl.outDir, fileNames[i]) + ": " + reason);
        if (result != PageDirectory::Result::WRITTEN && result != PageDirectory::Result::REPLACED) anyFailed = true;
        return true;
    };
    RunInOrder(decks.size(), jobs, work, deliver);
    return anyFailed ? EXIT_NOT_CONVERTED : EXIT_DONE;
}

/* The html command says what went wrong as the other commands do. */
void HtmlSays(const std::string& message) { Say(message); }

int RunHtml(const CommandLine& cl, VwGetRtnsFn getRtns, FileSink& out) {
    std::vector<DeckFile> decks;
    bool listed = DecksOf(cl, &decks);
    if (cl.outDir.empty() && decks.size() > 1) {
        Say("html writes one page to standard output; give -o DIR for " + std::to_string(decks.size()) + " decks");
        return EXIT_USAGE;
    }
    if (decks.empty()) return EXIT_NOT_CONVERTED;
    HtmlCommandIo io{&HtmlSays, &out};
    ProgressLine progress(decks.size(), true);
    ProgressShown shown(progress);
    bool all = RunHtmlCommand(cl, decks, getRtns, io, [&](size_t i) { progress.Show(i, decks[i].path); });
    return all && listed ? EXIT_DONE : EXIT_NOT_CONVERTED;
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
        Say(std::string("write error: ") + std::strerror(out.Error()));
        return EXIT_NOT_CONVERTED;
    }
    return status;
}
