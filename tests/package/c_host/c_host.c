/* A host in C written against the installed package alone: it links the
** filter, hands it a deck through a FILE*, and prints the deck's characters
** (ASCII as it is, anything else as '?'), a line per paragraph break. */
#include <stdio.h>

#include <wmlfilter/host/filter_api.h>

typedef struct {
    HostStream ops;
    FILE* f;
} FileHost; /* ops first: the filter's HostStream* is this */

static FILE* F(HostStream* h) { return ((FileHost*)h)->f; }
static int32_t Read(HostStream* h, uint8_t* b, uint32_t n, uint32_t* got) {
    *got = (uint32_t)fread(b, 1, n, F(h));
    return ferror(F(h)) ? -1 : 0;
}
static int32_t Seek(HostStream* h, int32_t whence, uint32_t at) {
    return fseek(F(h), whence == 2 ? (long)(int32_t)at : (long)at, whence == 2 ? SEEK_END : SEEK_SET) ? -1 : 0;
}
static int32_t Tell(HostStream* h, uint32_t* pos) {
    long p = ftell(F(h));
    *pos = (uint32_t)p;
    return p < 0 ? -1 : 0;
}
static int32_t Info(HostStream* h, int32_t query, void* arg) {
    (void)h;
    (void)query;
    (void)arg;
    return -1;
}

static int finished;
static uint32_t Char(uint16_t c, WmlUserWord u1, WmlUserWord u2) {
    (void)u1;
    (void)u2;
    putchar(c < 128 ? c : '?');
    return 0;
}
static uint32_t Break(uint32_t kind, uint32_t zero, WmlUserWord u1, WmlUserWord u2) {
    (void)zero;
    (void)u1;
    (void)u2;
    if (kind == WML_BREAK_PARAGRAPH) putchar('\n');
    if (kind == WML_BREAK_END_OF_DOCUMENT) finished = 1;
    return 0;
}

int main(int argc, char** argv) {
    FileHost host = {{0}, NULL};
    FilterEntryTable t;
    InputStream* in = NULL;
    FileTypeInfo info = {0};
    HostStream* back;
    ProcRecord* rec;
    if (argc != 2 || (host.f = fopen(argv[1], "rb")) == NULL) return 2;
    host.ops.Read = Read, host.ops.Seek = Seek, host.ops.Tell = Tell, host.ops.GetInfo = Info;
    VwGetRtns(&t, 30);
    if ((rec = ((VwAllocProcFn)t.slot[WML_ENTRY_ALLOC_PROC])()) == NULL) return 1;
    ((VwLocalUpFn)t.slot[WML_ENTRY_LOCAL_UP])(&host.ops, &in, rec);
    if (in == NULL) return 1;
    ((VwSetSoRtnFn)t.slot[WML_ENTRY_SET_SO_RTN])(WML_RTN_EMIT_CHAR, (WmlSoProc)Char, rec);
    ((VwSetSoRtnFn)t.slot[WML_ENTRY_SET_SO_RTN])(WML_RTN_EMIT_BREAK, (WmlSoProc)Break, rec);
    ((VwSetUserFn)t.slot[WML_ENTRY_SET_USER])(0, 0, rec);
    ((VwStreamOpenFn)t.slot[WML_ENTRY_STREAM_OPEN])(in, WML_FILE_TYPE_WML, NULL, &info, rec);
    ((VwStreamSectionFn)t.slot[WML_ENTRY_STREAM_SECTION])(in, rec);
    ((VwStreamReadFn)t.slot[WML_ENTRY_STREAM_READ])(in, rec); /* no break answered 1: one read is the deck */
    ((VwStreamCloseFn)t.slot[WML_ENTRY_STREAM_CLOSE])(in, rec);
    ((VwLocalDownFn)t.slot[WML_ENTRY_LOCAL_DOWN])(in, &back);
    ((VwFreeProcFn)t.slot[WML_ENTRY_FREE_PROC])(rec);
    fclose(host.f);
    return finished ? 0 : 1;
}
