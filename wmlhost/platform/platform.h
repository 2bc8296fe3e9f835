/*
** platform.h: everything the host program does differently on POSIX and on
** Windows, behind a few plain functions.
**
** Each concern has one file per system here, posix_*.cpp and windows_*.cpp,
** and the build compiles only the files of the system it targets. The rest
** of wmlhost/ asks these functions and never tests for a system itself, so
** the native build and the mingw-w64 build run the same code around them
** and write the same bytes.
*/
#ifndef WMLHOST_PLATFORM_PLATFORM_H
#define WMLHOST_PLATFORM_PLATFORM_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

/* ---- loading the filter library (posix_library.cpp: dlopen and dlsym;
** windows_library.cpp: LoadLibrary and GetProcAddress) ---- */

/* The filter's file name on this system: libwmlfilter.so or libwmlfilter.dll. */
const char* FilterLibraryName();
/* Loads the library at path; null with a one-line reason in *error. */
void* OpenLibrary(const std::string& path, std::string* error);
/* An exported name's address, null when the library has none. */
void* FindSymbol(void* handle, const char* name);
void CloseLibrary(void* handle);
/* The running program's own path; empty when the system does not tell. */
std::string ProgramPath();
/* The directory part of a path ("." when it has none). */
std::string DirectoryOf(const std::string& path);
/* The character that joins a directory and a name. */
char PathSeparator();

/* ---- decoding a charset's codes (posix_charset.cpp: glibc's iconv;
** windows_charset.cpp: the system's code pages, which read the same
** codes) ---- */

/* A decoder for the encoding known as iconvName to iconv and as codePage to
** Windows (either may be missing: null, or a page the system lacks); null
** when this system has no such encoding. */
void* OpenDecoder(const char* iconvName, unsigned codePage);
void CloseDecoder(void* decoder);
/* Appends the characters of the code in bytes[0..n) (n is 1 or 2), or
** returns false when it does not convert. */
bool DecodeCode(void* decoder, const char* bytes, size_t n, std::u32string& out);

/* ---- display widths (posix_width.cpp: the C library's wcwidth in a
** UTF-8 locale; windows_width.cpp: the table made from glibc's wcwidth,
** width_table.h, since the C runtime has none) ---- */

/* Columns a character takes on a terminal: 0 (a combining mark, a zero
** width space), 1, or 2 (East Asian wide and full-width characters, most
** emoji). One for what wcwidth calls unprintable. */
unsigned DisplayWidth(char32_t c);

/* The columns of the terminal f writes to; 0 when f is no terminal or the
** system does not say. */
unsigned TerminalColumns(std::FILE* f);

/* ---- 64-bit file positions (fseeko/ftello, _fseeki64/_ftelli64) ---- */

/* 0 on success, as fseek. */
int SeekFile(std::FILE* file, int64_t offset, int origin);
/* The position, or a negative value on failure, as ftell. */
int64_t TellFile(std::FILE* file);
/* What an open stream is open on, from the system (fstat), never from its
** name: a regular file can seek and has a size; a pipe, a terminal or a
** device has neither. False when the system does not say. */
struct FileFacts {
    bool regular = false;
    bool directory = false;
    int64_t size = 0; /* of a regular file */
};
bool FactsOf(std::FILE* file, FileFacts* facts);
/* Where temporary files go: TMPDIR, or /tmp when it is not set (Windows:
** the user's temporary folder). */
std::string TemporaryDirectory();
/* A new temporary file there, open for reading and writing in binary, under
** a name no one can guess or take first, and removed when it is closed (or
** the program ends, however it ends); null with errno set when none can be
** made. */
std::FILE* TemporaryFile();

/* ---- reading a file a deck names (posix_file.cpp: open with O_NOFOLLOW
** and O_NONBLOCK, then fstat; windows_file.cpp: CreateFile without
** following a reparse point, then GetFileType) ---- */

enum class ReadFileResult {
    READ,
    MISSING,  /* nothing by that name */
    NOT_READ, /* there but not read: the reason is in *error */
};

/* The whole of the regular file at path into *bytes, if it is one and
** holds at most maxSize bytes. A link at the last part of path is not
** followed, and nothing but a regular file is ever read from: opening a
** named pipe does not wait for a writer, and a device is not read. */
ReadFileResult ReadRegularFile(const std::string& path, uint64_t maxSize, std::string* bytes, std::string* error);

/* ---- writing output files (posix_output.cpp: mkstemp, link and rename;
** windows_output.cpp: CREATE_NEW and MoveFileEx) ---- */

/* What tells two files apart: the device and the file's number on it
** (st_dev and st_ino; the volume's serial number and the file index). */
struct FileId {
    bool known = false; /* false: nothing there, or the system does not tell */
    uint64_t device = 0, file = 0;
    bool operator==(const FileId& o) const { return known && o.known && device == o.device && file == o.file; }
};

/* The file at path, through symbolic links (follow) or the link itself. */
FileId IdentityOf(const std::string& path, bool follow);
/* The file standard input reads, when it is one. */
FileId IdentityOfStandardInput();

enum class Placed {
    NEW,      /* nothing was there */
    REPLACED, /* with replace: something was there, and is gone */
    EXISTS,   /* without replace: something is there (a link too, even one to nothing); it is untouched */
    FAILED,   /* the reason is in *error, and dir/name is as it was */
};

/* A file being written in a directory, under a temporary name of its own
** made exclusively, which takes its real name when it is placed: a link
** that is there is never followed, so nothing outside the directory is
** written, and a reader never sees half a file. Without replace the move
** refuses a name that is taken (atomically where the system can); with it,
** whatever has the name, a link itself and never its target, is replaced.
** A file not placed is removed. */
class NewFile {
public:
    NewFile() = default;
    ~NewFile() { Discard(); }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    /* False with the reason in *error. */
    bool Open(const std::string& dir, std::string* error);
    /* False once a write failed; Place then fails with its reason. */
    bool Write(const char* bytes, size_t n);
    /* Gives the file its name in the directory; FAILED leaves dir/name as it was. */
    Placed Place(const std::string& name, bool replace, std::string* error);
    /* Removes the file, unless it was placed. */
    void Discard();

private:
    /* Closes the file; false with the reason kept when that failed. */
    bool CloseFile();

    std::string dir_, temp_;
    intptr_t handle_ = -1; /* the file descriptor, or the HANDLE */
    bool open_ = false;
    uint32_t error_ = 0; /* the system's code for the first failure; 0 while none */
};

/* ---- the program's standard streams ---- */

/* Sets the standard streams up before anything is read or written: bytes
** pass as they are (trace lines end with a single line feed on every
** system, the text is the same bytes everywhere, a deck on standard input
** arrives unchanged), and a reader that closes its end of standard output
** shows as a failed write (EPIPE), which the program ends on quietly,
** rather than a signal. */
void PrepareStandardStreams();

/* Whether the stream is a terminal (isatty, _isatty). */
bool IsTerminal(std::FILE* stream);

} // namespace platform

#endif
