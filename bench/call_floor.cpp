/*
** call_floor.cpp: the least a filter of this design can cost.
**
** The host is handed the content one call per character, through a routine
** it installed: so no filter reads a deck faster than a loop that reads the
** file and makes one indirect call per byte. This is that loop, with a
** routine of SOEmitChar's shape that only counts, called through a pointer
** the compiler cannot see through. The file is read in the filter's own way,
** through a buffer refilled from the file.
**
**   call_floor FILE
*/
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "host/routines.h"

namespace {

uint32_t CountChar(uint16_t, WmlUserWord u, WmlUserWord) {
    ++*reinterpret_cast<uint64_t*>(static_cast<uintptr_t>(u));
    return 0;
}

/* Read through a volatile: the call below stays indirect. */
SOEmitCharFn volatile gRoutine = &CountChar;

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: call_floor FILE\n");
        return 2;
    }
    int fd = open(argv[1], O_RDONLY);
    if (fd < 0) {
        std::perror(argv[1]);
        return 2;
    }
    uint64_t calls = 0;
    const WmlUserWord user = static_cast<WmlUserWord>(reinterpret_cast<uintptr_t>(&calls));
    static uint8_t buffer[2048];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        SOEmitCharFn routine = gRoutine;
        for (ssize_t i = 0; i < got; ++i) (void)routine(buffer[i], user, 0);
    }
    close(fd);
    std::printf("calls %llu\n", static_cast<unsigned long long>(calls));
    return 0;
}
