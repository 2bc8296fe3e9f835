/*
** open_close.cpp: opening a document (choosing its encoding from the file
** type and setting up every field a document uses), announcing its one
** section with the font table, and releasing the stores at the close.
*/
#include <cstring>

#include "core/charset.h"
#include "core/host_call.h"
#include "core/host_option.h"
#include "core/record_array.h"
#include "core/stream_buffers.h"
#include "elements/deck_variables.h"
#include "filter/entry_points.h"
#include "filter/file_types.h"
#include "format/format_store.h"
#include "host/quarnel.h"

namespace wml {

namespace {
constexpr char kInfoName[] = "Internet WML";

/* Whether the host turns one of our extensions on (the UTF-8 mode, the
** actions mode, paragraphs' wrap modes), each through an option of its
** own. A host that does not know the option fails the call, and the
** extension stays off. */
uint8_t HostTurnsOn(int32_t option) {
    uint32_t on = 0;
    return HostOptionWord(option, &on) && on != 0 ? 1 : 0;
}

void ReleaseStores(ProcRecord* rec) {
    RecordArrayRelease(&rec->tableStore);
    RecordArrayRelease(&rec->formatStore);
    ReleaseStreamBuffers(rec);
    ReleaseVariables(rec);
}
} // namespace

} // namespace wml

/* The doors are global and take the contract's handles; behind them, the
** library's own names. */
using namespace wml;

extern "C" {

WML_EXPORT int32_t VwStreamOpen(::InputStream* handle, int16_t fileType, void* /*reserved*/, FileTypeInfo* info,
                                ::ProcRecord* record) {
    auto* stream = StreamOf(handle);
    auto* rec = RecordOf(record);
    /* The host is told the same kind whatever the file type. */
    info->kind = 0x78;
    info->charset = HOST_CHARSET_DEFAULT;
    std::memcpy(info->name, kInfoName, sizeof kInfoName);

    rec->stream = stream;
    /* A host that opens again without closing would otherwise leak the
    ** blocks of the earlier document. */
    ReleaseStores(rec);
    /* A deck may hold tens of thousands of tables: their store grows
    ** geometrically, from one record. */
    RecordArrayInit(&rec->tableStore, sizeof(TableRecord), 1, GROW_GEOMETRIC);
    RecordArrayInit(&rec->formatStore, sizeof(FormatRecord), 4);

    SaveData& s = rec->save;
    s.firstCard = 1;
    rec->readStatus = 0;
    rec->table = nullptr;
    rec->fileType = static_cast<uint16_t>(fileType);
    rec->utf8Mode = 0;
    rec->actionsMode = 0;
    rec->wrapModes = 0;
    rec->openCharset = 0;
    s.actionBits = 0;
    s.cardStart = 0;
    s.templateStart = 0;
    s.optionCount = 0;
    s.groupDepth = 0;
    s.fieldsetDepth = 0;
    s.chosenOptions = 0;
    std::memset(s.chosenMore, 0, sizeof s.chosenMore);
    s.flags = static_cast<uint16_t>(s.flags & ~(FLAG_SINGLE_SHIFT | FLAG_BASE_AT_BREAK));
    s.linkCounter = 0;
    s.stackTop = -1;
    s.paraAlign = ALIGN_LEFT;
    s.paraNowrap = 0;
    s.emSize = 12;
    s.lastChar = 0;
    s.lastStartTagId = 0;
    s.textColor = 0x000000;
    s.linkColor = 0xFF0000;
    s.defaultRowColor = 0xFFFFFF;
    s.tableIndex = NO_INDEX;
    s.parseMode = 0;

    const FileTypeSetup* type = FindFileType(fileType);
    if (type == nullptr) {
        CallHost<WML_RTN_ABORT>(rec, WML_ABORT_FILTER_ERROR);
        return 0;
    }
    rec->utf8Mode = HostTurnsOn(WML_OPTION_UTF8_MODE);
    rec->actionsMode = HostTurnsOn(WML_OPTION_ACTIONS_MODE);
    rec->wrapModes = HostTurnsOn(WML_OPTION_WRAP_MODES);
    /* In the UTF-8 mode a plain deck is UTF-8 from its first byte. */
    uint16_t charset = rec->utf8Mode != 0 && fileType == WML_FILE_TYPE_WML ? uint16_t{CHARSET_UTF8_WHOLE}
                                                                           : type->charset;
    s.charset = charset;
    s.baseCharset = charset;
    rec->openCharset = charset;
    s.g1Charset = 0;
    s.g2Charset = 0;
    s.g3Charset = 0;
    return 0;
}

WML_EXPORT int32_t VwStreamSection(::InputStream* handle, ::ProcRecord* record) {
    auto* stream = StreamOf(handle);
    auto* rec = RecordOf(record);
    rec->stream = stream;
    rec->defaultFormat = kFormatClassTable[0];
    CallHost<WML_RTN_SET_SECTION_KIND>(rec, 0u, 0u, 0u);
    CallHost<WML_RTN_FONT_TABLE_BEGIN>(rec);
    const FileTypeSetup* type = FindFileType(rec->fileType);
    if (rec->fileType == WML_FILE_TYPE_WML || type == nullptr) {
        rec->defaultFormat.fontSlot = 1;
    } else {
        rec->defaultFormat.fontSlot = 0;
        const char* name = type->fontPosition >= 0 ? kFontNameTable[type->fontPosition].name : "";
        CallHost<WML_RTN_FONT_TABLE_ADD>(rec, 4u, 1u, name);
    }
    CallHost<WML_RTN_FONT_TABLE_ADD>(rec, 1u, 2u, kFontNameTable[0].name);
    CallHost<WML_RTN_FONT_TABLE_ADD>(rec, 2u, 3u, kFontNameTable[1].name);
    CallHost<WML_RTN_FONT_TABLE_ADD>(rec, 3u, 4u, kFontNameTable[2].name);
    CallHost<WML_RTN_FONT_TABLE_END>(rec);
    CallHost<WML_RTN_SET_SECTION_OPTIONS>(rec, 0x8088u);
    return 0;
}

WML_EXPORT int32_t VwStreamClose(::InputStream* handle, ::ProcRecord* record) {
    auto* stream = StreamOf(handle);
    auto* rec = RecordOf(record);
    rec->stream = stream;
    ReleaseStores(rec);
    return 0;
}

} // extern "C"
