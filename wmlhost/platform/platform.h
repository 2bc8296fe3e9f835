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

/* ---- 64-bit file positions (fseeko/ftello, _fseeki64/_ftelli64) ---- */

/* 0 on success, as fseek. */
int SeekFile(std::FILE* file, int64_t offset, int origin);
/* The position, or a negative value on failure, as ftell. */
int64_t TellFile(std::FILE* file);
/* The stream is open on a regular file (one that can seek), not a pipe,
** a terminal or a device. */
bool IsRegularFile(std::FILE* file);
/* A new temporary file open for reading and writing in binary, removed
** when it is closed (or the program ends); null with errno set when none
** can be made. */
std::FILE* TemporaryFile();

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

/* Writes bytes to dir/name. They go to a new temporary file in dir, made
** exclusively, which then takes the name: a link that is there is never
** followed, so nothing outside dir is written, and a reader never sees
** half a file. Without replace the move refuses a name that is taken
** (atomically where the system can); with it, whatever has the name, a
** link itself and never its target, is replaced. */
Placed PlaceFile(const std::string& dir, const std::string& name, const std::string& bytes, bool replace,
                 std::string* error);

/* ---- the program's standard streams ---- */

/* Sets the standard streams up before anything is read or written: bytes
** pass as they are (trace lines end with a single line feed on every
** system, the text is the same bytes everywhere, a deck on standard input
** arrives unchanged), and a reader that closes its end of standard output
** shows as a failed write (EPIPE), which the program ends on quietly,
** rather than a signal. */
void PrepareStandardStreams();

} // namespace platform

#endif
