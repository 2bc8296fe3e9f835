/*
** html_routines.cpp: the renderer's output routines, the plain functions the
** filter calls. Each finds its renderer through the user-data words and
** hands the call on; a call with words the renderer did not set is ignored.
*/
#include "wmlhost/html/html_renderer.h"

namespace {

HtmlRenderer* Self(uint64_t u1, uint64_t u2) {
    if (u2 != HtmlRenderer::kTag || u1 == 0) return nullptr;
    return reinterpret_cast<HtmlRenderer*>(static_cast<uintptr_t>(u1));
}

uint32_t REmitChar(uint16_t ch, uint64_t u1, uint64_t u2) {
    if (HtmlRenderer* r = Self(u1, u2)) r->EmitChar(ch);
    return 0;
}
uint32_t REmitSpecialChar(uint32_t code, uint64_t u1, uint64_t u2) {
    if (HtmlRenderer* r = Self(u1, u2)) r->EmitSpecialChar(code);
    return 0;
}
uint32_t RSetCharHeight(uint32_t halfPoints, uint64_t u1, uint64_t u2) {
    if (HtmlRenderer* r = Self(u1, u2)) r->SetCharHeight(halfPoints);
    return 0;
}
uint32_t REmitBreak(uint32_t kind, uint32_t, uint64_t u1, uint64_t u2) {
    HtmlRenderer* r = Self(u1, u2);
    return r != nullptr ? r->EmitBreak(kind) : 0;
}
uint32_t RAbort(uint32_t, uint64_t u1, uint64_t u2) {
    if (HtmlRenderer* r = Self(u1, u2)) r->NoteAbort();
    return 0;
}
uint32_t RTableBegin(uint64_t u1, uint64_t u2) {
    if (HtmlRenderer* r = Self(u1, u2)) r->TableBegin();
    return 0;
}
uint32_t RTableEnd(uint64_t u1, uint64_t u2) {
    if (HtmlRenderer* r = Self(u1, u2)) r->TableEnd();
    return 0;
}
uint32_t REmitGraphic(const GraphicRecord* rec, uint64_t u1, uint64_t u2) {
    if (HtmlRenderer* r = Self(u1, u2)) r->EmitGraphic(rec);
    return 0;
}
uint32_t RMarkBegin(uint32_t kind, uint32_t id, void* rec, uint64_t u1, uint64_t u2) {
    if (HtmlRenderer* r = Self(u1, u2)) r->MarkBegin(kind, id, rec);
    return 0;
}
uint32_t RMarkEnd(uint32_t kind, uint32_t, uint64_t u1, uint64_t u2) {
    if (HtmlRenderer* r = Self(u1, u2)) r->MarkEnd(kind);
    return 0;
}
uint32_t RStringToId(const uint16_t* text, uint32_t, uint16_t, uint32_t* id, uint64_t u1, uint64_t u2) {
    HtmlRenderer* r = Self(u1, u2);
    if (id != nullptr) *id = r != nullptr && text != nullptr ? r->StringToId(text) : 0xFFFFFFFFu;
    return 0;
}
uint32_t RTableRowDescribe(const RowRecord* rec, uint64_t u1, uint64_t u2) {
    if (HtmlRenderer* r = Self(u1, u2)) r->TableRowDescribe(rec);
    return 0;
}
uint32_t RSetCharset(uint32_t cs, uint64_t u1, uint64_t u2) {
    if (HtmlRenderer* r = Self(u1, u2)) r->SetCharset(cs);
    return 0;
}
uint32_t RObjectInfoBegin(uint32_t* field, uint64_t u1, uint64_t u2) {
    if (HtmlRenderer* r = Self(u1, u2)) r->ObjectInfoBegin(field);
    return 0;
}
uint32_t RTableCellDescribe(const CellRecord* rec, uint64_t u1, uint64_t u2) {
    if (HtmlRenderer* r = Self(u1, u2)) r->TableCellDescribe(rec);
    return 0;
}
uint32_t RSetProperty(uint32_t group, uint32_t code, uint32_t value, uint32_t, uint64_t u1, uint64_t u2) {
    if (HtmlRenderer* r = Self(u1, u2)) r->SetProperty(group, code, value);
    return 0;
}
uint32_t RObjectInfoAdd(uint32_t code, uint32_t value, uint32_t, uint64_t u1, uint64_t u2) {
    if (HtmlRenderer* r = Self(u1, u2)) r->ObjectInfoAdd(code, value);
    return 0;
}

template <typename F> SoProc P(F f) { return reinterpret_cast<SoProc>(f); }

/* What the page needs; fonts, colors and the section calls are left to
** SODummy (a link's color is the browser's). */
const struct {
    int16_t id;
    SoProc fn;
} kRoutines[] = {
    {RTN_EMIT_CHAR, P(&REmitChar)},
    {RTN_EMIT_SPECIAL_CHAR, P(&REmitSpecialChar)},
    {RTN_SET_CHAR_HEIGHT, P(&RSetCharHeight)},
    {RTN_EMIT_BREAK, P(&REmitBreak)},
    {RTN_ABORT, P(&RAbort)},
    {RTN_TABLE_BEGIN, P(&RTableBegin)},
    {RTN_TABLE_END, P(&RTableEnd)},
    {RTN_EMIT_GRAPHIC, P(&REmitGraphic)},
    {RTN_MARK_BEGIN, P(&RMarkBegin)},
    {RTN_MARK_END, P(&RMarkEnd)},
    {RTN_STRING_TO_ID, P(&RStringToId)},
    {RTN_TABLE_ROW_DESCRIBE, P(&RTableRowDescribe)},
    {RTN_SET_CHARSET, P(&RSetCharset)},
    {RTN_OBJECT_INFO_BEGIN, P(&RObjectInfoBegin)},
    {RTN_TABLE_CELL_DESCRIBE, P(&RTableCellDescribe)},
    {RTN_SET_PROPERTY, P(&RSetProperty)},
    {RTN_OBJECT_INFO_ADD, P(&RObjectInfoAdd)},
};

} // namespace

void HtmlRenderer::Install(VwSetSoRtnFn setSoRtn, VwSetUserFn setUser, ProcRecord* rec) {
    for (const auto& r : kRoutines) setSoRtn(r.id, r.fn, rec);
    setUser(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(this)), kTag, rec);
}
