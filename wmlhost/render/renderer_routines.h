/*
** renderer_routines.h: the output routines of a renderer, the plain
** functions the filter calls, written once for every renderer class.
**
** Each routine finds its renderer through the user-data words (the first
** holds its address, the second the class's kTag) and hands the call on; a
** call with words the renderer did not set is ignored. Every call is
** shielded, so that nothing unwinds into the filter: a failure halts the
** renderer, which from then on only answers the breaks, so that the read
** stops. A renderer class has a method per routine of the same name
** (MarkBegin takes the mark's kind, id and record), and says with
** kWantsCharHeight whether it follows the character height; fonts, colors
** and the section calls are left to SODummy.
*/
#ifndef WMLHOST_RENDER_RENDERER_ROUTINES_H
#define WMLHOST_RENDER_RENDERER_ROUTINES_H

#include <cstdint>

#include "host/filter_api.h"
#include "wmlhost/session/host_side.h"

template <typename R> struct RendererRoutines {
    static R* Self(uint64_t u1, uint64_t u2) {
        if (u2 != R::kTag || u1 == 0) return nullptr;
        return reinterpret_cast<R*>(static_cast<uintptr_t>(u1));
    }

    /* Hands a call to its renderer, if the words name one and it has not
    ** failed. */
    template <typename Work> static uint32_t On(uint64_t u1, uint64_t u2, Work&& work) noexcept {
        R* r = Self(u1, u2);
        if (r == nullptr || r->Failed()) return 0;
        uint32_t answer = Shielded(*r, uint32_t{0}, [&] {
            r->FlushDirect();
            work(*r);
            return 0u;
        });
        r->UpdateDirect();
        return answer;
    }

    /* Most characters take the renderer's short way, in a few instructions;
    ** the long way is a function of its own, so that the short one saves no
    ** registers for it. */
    static uint32_t EmitChar(uint16_t ch, uint64_t u1, uint64_t u2) {
        R* self = Self(u1, u2);
        if (self != nullptr && self->PutDirect(ch)) return 0;
        return EmitCharLongWay(ch, u1, u2);
    }
    [[gnu::noinline]] static uint32_t EmitCharLongWay(uint16_t ch, uint64_t u1, uint64_t u2) {
        return On(u1, u2, [&](R& r) { r.EmitChar(ch); });
    }
    static uint32_t EmitSpecialChar(uint32_t code, uint64_t u1, uint64_t u2) {
        return On(u1, u2, [&](R& r) { r.EmitSpecialChar(code); });
    }
    static uint32_t SetCharHeight(uint32_t halfPoints, uint64_t u1, uint64_t u2) {
        return On(u1, u2, [&](R& r) { r.SetCharHeight(halfPoints); });
    }
    static uint32_t EmitBreak(uint32_t kind, uint32_t, uint64_t u1, uint64_t u2) {
        R* r = Self(u1, u2);
        if (r == nullptr) return 0;
        /* A renderer that failed still answers, so that the read stops. */
        if (r->Failed()) return r->AnswerBreak(kind);
        uint32_t answer = Shielded(*r, uint32_t{0}, [&] {
            r->FlushDirect();
            return r->EmitBreak(kind);
        });
        r->UpdateDirect();
        return answer;
    }
    static uint32_t Abort(uint32_t, uint64_t u1, uint64_t u2) {
        if (R* r = Self(u1, u2)) r->NoteAbort();
        return 0;
    }
    static uint32_t TableBegin(uint64_t u1, uint64_t u2) {
        return On(u1, u2, [&](R& r) { r.TableBegin(); });
    }
    static uint32_t TableEnd(uint64_t u1, uint64_t u2) {
        return On(u1, u2, [&](R& r) { r.TableEnd(); });
    }
    static uint32_t EmitGraphic(const WmlGraphicRecord* rec, uint64_t u1, uint64_t u2) {
        return On(u1, u2, [&](R& r) { r.EmitGraphic(rec); });
    }
    static uint32_t MarkBegin(uint32_t kind, uint32_t id, void* rec, uint64_t u1, uint64_t u2) {
        return On(u1, u2, [&](R& r) { r.MarkBegin(kind, id, rec); });
    }
    static uint32_t MarkEnd(uint32_t kind, uint32_t, uint64_t u1, uint64_t u2) {
        return On(u1, u2, [&](R& r) { r.MarkEnd(kind); });
    }
    static uint32_t StringToId(const uint16_t* text, uint32_t, uint16_t, uint32_t* id, uint64_t u1, uint64_t u2) {
        if (id == nullptr) return 0;
        *id = 0xFFFFFFFFu;
        if (text == nullptr) return 0;
        return On(u1, u2, [&](R& r) { *id = r.StringToId(text); });
    }
    static uint32_t TableRowDescribe(const WmlRowRecord* rec, uint64_t u1, uint64_t u2) {
        return On(u1, u2, [&](R& r) { r.TableRowDescribe(rec); });
    }
    static uint32_t SetCharset(uint32_t cs, uint64_t u1, uint64_t u2) {
        return On(u1, u2, [&](R& r) { r.SetCharset(cs); });
    }
    static uint32_t ObjectInfoBegin(uint32_t* field, uint64_t u1, uint64_t u2) {
        return On(u1, u2, [&](R& r) { r.ObjectInfoBegin(field); });
    }
    static uint32_t TableCellDescribe(const WmlCellRecord* rec, uint64_t u1, uint64_t u2) {
        return On(u1, u2, [&](R& r) { r.TableCellDescribe(rec); });
    }
    static uint32_t SetProperty(uint32_t group, uint32_t code, uint32_t value, uint32_t, uint64_t u1, uint64_t u2) {
        return On(u1, u2, [&](R& r) { r.SetProperty(group, code, value); });
    }
    static uint32_t ObjectInfoAdd(uint32_t code, uint32_t value, uint32_t, uint64_t u1, uint64_t u2) {
        return On(u1, u2, [&](R& r) { r.ObjectInfoAdd(code, value); });
    }

    template <typename F> static WmlSoProc P(F f) { return reinterpret_cast<WmlSoProc>(f); }

    /* Installs the routines on rec and makes self the renderer they reach. */
    static void Install(R* self, VwSetSoRtnFn setSoRtn, VwSetUserFn setUser, ProcRecord* rec) {
        const struct {
            int16_t id;
            WmlSoProc fn;
        } routines[] = {
            {WML_RTN_EMIT_CHAR, P(&EmitChar)},
            {WML_RTN_EMIT_SPECIAL_CHAR, P(&EmitSpecialChar)},
            {WML_RTN_EMIT_BREAK, P(&EmitBreak)},
            {WML_RTN_ABORT, P(&Abort)},
            {WML_RTN_TABLE_BEGIN, P(&TableBegin)},
            {WML_RTN_TABLE_END, P(&TableEnd)},
            {WML_RTN_EMIT_GRAPHIC, P(&EmitGraphic)},
            {WML_RTN_MARK_BEGIN, P(&MarkBegin)},
            {WML_RTN_MARK_END, P(&MarkEnd)},
            {WML_RTN_STRING_TO_ID, P(&StringToId)},
            {WML_RTN_TABLE_ROW_DESCRIBE, P(&TableRowDescribe)},
            {WML_RTN_SET_CHARSET, P(&SetCharset)},
            {WML_RTN_OBJECT_INFO_BEGIN, P(&ObjectInfoBegin)},
            {WML_RTN_TABLE_CELL_DESCRIBE, P(&TableCellDescribe)},
            {WML_RTN_SET_PROPERTY, P(&SetProperty)},
            {WML_RTN_OBJECT_INFO_ADD, P(&ObjectInfoAdd)},
        };
        for (const auto& r : routines) setSoRtn(r.id, r.fn, rec);
        if constexpr (R::kWantsCharHeight) setSoRtn(WML_RTN_SET_CHAR_HEIGHT, P(&SetCharHeight), rec);
        setUser(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(self)), R::kTag, rec);
    }
};

#endif
