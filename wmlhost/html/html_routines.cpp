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

/* Hands a call to its renderer, if the words name one: shielded, so that
** nothing unwinds into the filter (a failure halts the renderer), and not
** at all once the renderer failed. */
template <typename Work>
uint32_t On(uint64_t u1, uint64_t u2, Work&& work) noexcept {
    HtmlRenderer* r = Self(u1, u2);
    if (r == nullptr || r->Failed()) return 0;
    return Shielded(*r, uint32_t{0}, [&] { return work(*r); });
}

uint32_t REmitChar(uint16_t ch, uint64_t u1, uint64_t u2) {
    return On(u1, u2, [&](HtmlRenderer& r) {
        r.EmitChar(ch);
        return 0u;
    });
}
uint32_t REmitSpecialChar(uint32_t code, uint64_t u1, uint64_t u2) {
    return On(u1, u2, [&](HtmlRenderer& r) {
        r.EmitSpecialChar(code);
        return 0u;
    });
}
uint32_t RSetCharHeight(uint32_t halfPoints, uint64_t u1, uint64_t u2) {
    return On(u1, u2, [&](HtmlRenderer& r) {
        r.SetCharHeight(halfPoints);
        return 0u;
    });
}
uint32_t REmitBreak(uint32_t kind, uint32_t, uint64_t u1, uint64_t u2) {
    HtmlRenderer* r = Self(u1, u2);
    if (r == nullptr) return 0;
    /* A renderer that failed still answers, so that the read stops. */
    if (r->Failed()) return r->AnswerBreak(kind);
    return Shielded(*r, uint32_t{0}, [&] { return r->EmitBreak(kind); });
}
uint32_t RAbort(uint32_t, uint64_t u1, uint64_t u2) {
    if (HtmlRenderer* r = Self(u1, u2)) r->NoteAbort();
    return 0;
}
uint32_t RTableBegin(uint64_t u1, uint64_t u2) {
    return On(u1, u2, [&](HtmlRenderer& r) {
        r.TableBegin();
        return 0u;
    });
}
uint32_t RTableEnd(uint64_t u1, uint64_t u2) {
    return On(u1, u2, [&](HtmlRenderer& r) {
        r.TableEnd();
        return 0u;
    });
}
uint32_t REmitGraphic(const GraphicRecord* rec, uint64_t u1, uint64_t u2) {
    return On(u1, u2, [&](HtmlRenderer& r) {
        r.EmitGraphic(rec);
        return 0u;
    });
}
uint32_t RMarkBegin(uint32_t kind, uint32_t id, void* rec, uint64_t u1, uint64_t u2) {
    return On(u1, u2, [&](HtmlRenderer& r) {
        r.MarkBegin(kind, id, rec);
        return 0u;
    });
}
uint32_t RMarkEnd(uint32_t kind, uint32_t, uint64_t u1, uint64_t u2) {
    return On(u1, u2, [&](HtmlRenderer& r) {
        r.MarkEnd(kind);
        return 0u;
    });
}
uint32_t RStringToId(const uint16_t* text, uint32_t, uint16_t, uint32_t* id, uint64_t u1, uint64_t u2) {
    if (id == nullptr) return 0;
    *id = 0xFFFFFFFFu;
    if (text == nullptr) return 0;
    return On(u1, u2, [&](HtmlRenderer& r) {
        *id = r.StringToId(text);
        return 0u;
    });
}
uint32_t RTableRowDescribe(const RowRecord* rec, uint64_t u1, uint64_t u2) {
    return On(u1, u2, [&](HtmlRenderer& r) {
        r.TableRowDescribe(rec);
        return 0u;
    });
}
uint32_t RSetCharset(uint32_t cs, uint64_t u1, uint64_t u2) {
    return On(u1, u2, [&](HtmlRenderer& r) {
        r.SetCharset(cs);
        return 0u;
    });
}
uint32_t RObjectInfoBegin(uint32_t* field, uint64_t u1, uint64_t u2) {
    return On(u1, u2, [&](HtmlRenderer& r) {
        r.ObjectInfoBegin(field);
        return 0u;
    });
}
uint32_t RTableCellDescribe(const CellRecord* rec, uint64_t u1, uint64_t u2) {
    return On(u1, u2, [&](HtmlRenderer& r) {
        r.TableCellDescribe(rec);
        return 0u;
    });
}
uint32_t RSetProperty(uint32_t group, uint32_t code, uint32_t value, uint32_t, uint64_t u1, uint64_t u2) {
    return On(u1, u2, [&](HtmlRenderer& r) {
        r.SetProperty(group, code, value);
        return 0u;
    });
}
uint32_t RObjectInfoAdd(uint32_t code, uint32_t value, uint32_t, uint64_t u1, uint64_t u2) {
    return On(u1, u2, [&](HtmlRenderer& r) {
        r.ObjectInfoAdd(code, value);
        return 0u;
    });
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
