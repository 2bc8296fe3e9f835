/*
** charset.cpp: the host's identifier for each charset code, and the
** announcements and shift resets that go with it.
**
** The filter hands the host character codes of the charset it last
** announced, so every announcement goes through this one mapping. Codes the
** host has no identifier for are announced as the host's default set.
*/
#include "core/charset.h"

#include "core/host_call.h"

namespace wml {

uint32_t HostCharsetOf(uint16_t code) {
    if (code == CHARSET_UTF8_WHOLE) return HOST_CHARSET_UTF8;
    /* An unknown name's code, US-ASCII and JIS X 0201 Roman all reach the host as its default. */
    if ((code & 0x1000u) != 0) return HOST_CHARSET_DEFAULT;
    if (code >= 0x800C && code <= 0x8014) return 0x00080101u + (code - 0x800Cu);
    if (code >= 0x8015 && code <= 0x8019) return 0x14E50100u + (code - 0x8015u) * 0x10000u;
    switch (code) {
    case 0x2004:
    case 0x2005:
    case 0x4003: return 0x13A40000u;
    case 0x2006: return 0x13B60000u;
    case 0x2008: return 0x13A80000u;
    case 0x2009: return 0x13B50000u;
    case 0x201C:
    case 0x401A: return 0x15510000u;
    case 0x401B: return 0x0F0C0000u;
    case 0x8001: return 0x14E20100u;
    case 0x800A: return 0x14E30100u;
    case 0x800B: return 0x000A0101u;
    case 0x801D: return 0x80000100u;
    case 0x801E: return 0x80030100u;
    case 0x801F: return 0x80050100u;
    case 0x8020: return 0x80060100u;
    case 0x8021: return 0x80070100u;
    case 0x8022: return 0x80080100u;
    case 0x8023: return 0x80090100u;
    case 0x8024: return 0x800A0100u;
    default: return HOST_CHARSET_DEFAULT;
    }
}

void AnnounceCharset(ProcRecord* rec) {
    if (rec->charsetQuiet != 0) return;
    (void)CallHost<WML_RTN_SET_CHARSET>(rec, HostCharsetOf(rec->save.charset));
}

void ReturnFromSingleShift(ProcRecord* rec) {
    SaveData& s = rec->save;
    s.charset = s.baseCharset;
    AnnounceCharset(rec);
    /* The base is back already: a line shift pending beside it has no more
    ** to undo. */
    s.flags = static_cast<uint16_t>(s.flags & ~(FLAG_SINGLE_SHIFT | FLAG_BASE_AT_BREAK));
}

void EndLineShift(ProcRecord* rec) {
    SaveData& s = rec->save;
    if ((s.flags & FLAG_BASE_AT_BREAK) == 0) return;
    s.charset = s.baseCharset;
    AnnounceCharset(rec);
    s.flags = static_cast<uint16_t>(s.flags & ~FLAG_BASE_AT_BREAK);
}

} // namespace wml
