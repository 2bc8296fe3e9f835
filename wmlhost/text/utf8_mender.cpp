/*
** utf8_mender.cpp: runs of byte characters read as UTF-8 where they are.
**
** A run is settled by cutting it into pieces (a well-formed sequence, a
** sequence cut short, or a lone character) and writing them out, broken
** pieces as U+FFFD or unchanged depending on what the run and the deck so
** far show. A run of an attribute value may be cut twice: first taking
** plain characters for bytes wherever they fit, then, when the text has not
** shown itself to be UTF-8, only after 0xF0.
*/
#include "wmlhost/text/utf8_mender.h"

namespace {

/* What the filter makes of the bytes 0x80-0x9F under its plain types. The
** bytes 0x80, 0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D and 0x9E are missing: they
** yield nothing at all. Where two bytes end up alike (U+201D; and in a
** value cut to eight bits '"', from U+2122 and U+2022) the likelier comes
** first: 0x99, since after 0xF0 0x9F it gives the faces and hands of the
** emoji, where 0x95 gives clock faces. */
struct Punctuation {
    char16_t value;
    uint8_t byte;
};
const Punctuation kPunctuation[] = {
    {0x201A, 0x82}, {0x0192, 0x83}, {0x201D, 0x94}, {0x201D, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
    {0x2021, 0x87}, {0x2038, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
    {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x2122, 0x99}, {0x2022, 0x95}, {0x2013, 0x96},
    {0x2014, 0x97}, {0x02DC, 0x98}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C}, {0x0178, 0x9F},
};

bool IsLeadByte(uint8_t b) { return b >= 0xC2 && b <= 0xF4; }
bool IsContByte(uint8_t b) { return b >= 0x80 && b <= 0xBF; }

/* Continuation bytes a lead byte asks for. */
size_t ContinuationsOf(uint8_t lead) { return lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1; }

/* The second byte's range, which is what keeps a sequence in shortest form,
** out of the surrogates and below U+110000. */
void SecondRange(uint8_t lead, uint8_t* lo, uint8_t* hi) {
    *lo = 0x80;
    *hi = 0xBF;
    if (lead == 0xE0)
        *lo = 0xA0;
    else if (lead == 0xED)
        *hi = 0x9F;
    else if (lead == 0xF0)
        *lo = 0x90;
    else if (lead == 0xF4)
        *hi = 0x8F;
}

/* U+201D is both 0x84 and 0x94. Both readings are mostly valid, so take the
** one that gives the commoner character: 0x94 (Д, Δ, ה, the em dash)
** except after the two-byte leads where 0x84 gives a common letter (Ä, ą
** and ń, τ, ф, ل), in second place after 0xE2, where it gives №, ™ and ℃
** rather than box drawing, and in last place after the leads of the CJK
** ideographs, where it gives 的, the commonest of them all. */
bool Prefers84(uint8_t lead, size_t position, size_t need) {
    if (need == 1)
        return lead == 0xC3 || lead == 0xC4 || lead == 0xC5 || lead == 0xCF || lead == 0xD1 || lead == 0xD9;
    if (need != 2) return false;
    if (position == 1) return lead == 0xE2;
    return lead >= 0xE4 && lead <= 0xE9;
}

/* Whether broken pieces become U+FFFD: whether the deck so far, with the
** run in hand, reads as UTF-8. Latin-1 text almost never makes a
** well-formed sequence but often a piece that looks broken (é before a
** space), and its ö, ü and ø are no UTF-8 at all; so is text in some other
** charset read as single bytes. A UTF-8 deck makes mostly well-formed
** sequences, its strays are references (&nbsp;), and even text heavy with
** dropped bytes (Japanese kana) breaks fewer than four pieces for every one
** it keeps whole. One well-formed sequence is enough when it stands in the
** run itself; the deck as a whole needs two. */
bool ReadsAsUtf8(uint32_t valid, uint32_t broken, uint32_t stray, bool runHasValid) {
    if (valid < (runHasValid ? 1u : 2u)) return false;
    return valid > stray && broken / 4u < valid;
}

} // namespace

/* ---- items ---- */

bool Utf8Mender::ItemFor(char32_t c, ByteForm form, Item* item) {
    item->ch = c;
    item->count = 0;
    item->standIn = false;
    auto add = [item](uint8_t b) {
        if (item->count < 2) item->bytes[item->count++] = b;
    };
    if (form == ByteForm::TEXT) {
        if (c < 0x80) return false; /* the common case: plain text */
        if (c <= 0xFF) {
            add(static_cast<uint8_t>(c));
        } else {
            for (const Punctuation& p : kPunctuation)
                if (p.value == c) add(p.byte);
        }
        return item->count > 0;
    }
    /* A value: each character is the low eight bits of what was read, so
    ** 0x92 is what is left of 0x83 (U+0192) and 0xDC of 0x98 (U+02DC). */
    if (c > 0xFF) return false;
    for (const Punctuation& p : kPunctuation)
        if ((p.value & 0xFFu) == c) add(p.byte);
    if (c >= 0x80) {
        add(static_cast<uint8_t>(c));
    } else if (item->count > 0 && c >= 0x20) {
        item->standIn = true;
    }
    return item->count > 0;
}

uint8_t Utf8Mender::LeadOf(const Item& it) {
    if (it.standIn) return 0;
    for (uint8_t k = 0; k < it.count; ++k)
        if (IsLeadByte(it.bytes[k])) return it.bytes[k];
    return 0;
}

bool Utf8Mender::HasContinuation(const Item& it) {
    for (uint8_t k = 0; k < it.count; ++k)
        if (IsContByte(it.bytes[k])) return true;
    return false;
}

/* ---- runs ---- */

bool Utf8Mender::StandInFits() const {
    /* Only where the run ends in a sequence still short of bytes. */
    size_t after = 0;
    for (size_t i = run_.size(); i > 0 && after < 3; --i, ++after) {
        const Item& it = run_[i - 1];
        uint8_t lead = LeadOf(it);
        if (lead != 0) return after < ContinuationsOf(lead);
        if (!HasContinuation(it)) return false;
    }
    return false;
}

void Utf8Mender::Add(char32_t c, ByteForm form, std::u32string& out) {
    if (form != form_) {
        Flush(out);
        form_ = form;
    }
    Item it;
    if (!ItemFor(c, form, &it) || (it.standIn && !StandInFits())) {
        Flush(out);
        out += c;
        return;
    }
    run_.push_back(it);
}

void Utf8Mender::Flush(std::u32string& out) {
    if (run_.empty()) return;
    Tally tally;
    Settle(run_.data(), run_.size(), out, &tally);
    deck_.valid += tally.valid;
    deck_.broken += tally.broken;
    deck_.stray += tally.stray;
    run_.clear();
}

std::u32string Utf8Mender::MendValue(const std::u32string& value) const {
    Utf8Mender local;
    local.deck_ = deck_;
    std::u32string out;
    for (char32_t c : value) local.Add(c, ByteForm::VALUE, out);
    local.Flush(out);
    return out;
}

/* ---- settling a run ---- */

bool Utf8Mender::Decode(uint8_t lead, const Item* follow, size_t need, char32_t* code) {
    uint8_t lo, hi;
    SecondRange(lead, &lo, &hi);
    char32_t v = lead & (need == 1 ? 0x1Fu : need == 2 ? 0x0Fu : 0x07u);
    for (size_t p = 0; p < need; ++p) {
        const Item& c = follow[p];
        uint8_t choice[2];
        uint8_t n = 0;
        for (uint8_t k = 0; k < c.count; ++k)
            if (IsContByte(c.bytes[k])) choice[n++] = c.bytes[k];
        if (n == 2 && (choice[0] == 0x84 || choice[0] == 0x94) && (choice[1] == 0x84 || choice[1] == 0x94)) {
            choice[0] = Prefers84(lead, p + 1, need) ? 0x84 : 0x94;
            choice[1] = choice[0] == 0x84 ? 0x94 : 0x84;
        }
        bool found = false;
        for (uint8_t q = 0; q < n && !found; ++q) {
            if (p == 0 && (choice[q] < lo || choice[q] > hi)) continue;
            v = (v << 6) | (choice[q] & 0x3Fu);
            found = true;
        }
        if (!found) return false;
    }
    *code = v;
    return true;
}

void Utf8Mender::Cut(const Item* items, size_t n, bool guessAll, std::vector<Piece>& pieces, Tally* tally) {
    pieces.clear();
    size_t i = 0;
    while (i < n) {
        const Item& it = items[i];
        uint8_t lead = LeadOf(it);
        if (lead == 0) {
            if (!it.standIn) ++tally->stray;
            pieces.push_back(Piece{PIECE_LONE, i, 1, 0});
            ++i;
            continue;
        }
        size_t need = ContinuationsOf(lead);
        /* A plain character in a value is a byte only with a real byte after
        ** it in the same sequence: in UTF-8 a continuation byte never
        ** follows an ASCII character, so that one was cut from a
        ** punctuation value. After 0xF0 that is trusted; after other leads
        ** it is a guess (guessAll), kept only when the rest of the text
        ** shows itself to be UTF-8, since Latin-1 may put "é “" in a title. */
        bool guess = guessAll || lead == 0xF0;
        size_t k = 0;
        while (k < need && i + 1 + k < n) {
            const Item& c = items[i + 1 + k];
            if (!HasContinuation(c) || (c.standIn && !guess)) break;
            ++k;
        }
        size_t upto = k; /* followers up to the last real byte */
        while (upto > 0 && items[i + upto].standIn) --upto;
        char32_t code = 0;
        if (upto == need && Decode(lead, items + i + 1, need, &code)) {
            /* A guess is no evidence: it only counts after 0xF0. */
            bool guessed = false;
            for (size_t j = 1; j <= need; ++j) guessed = guessed || items[i + j].standIn;
            if (!guessed || lead == 0xF0) ++tally->valid;
            pieces.push_back(Piece{PIECE_VALID, i, need + 1, code});
            i += need + 1;
            continue;
        }
        /* Short of bytes. The dropped bytes all lie in 0x80-0x9F, so one can
        ** have stood in second place after any lead but 0xE0 (which needs
        ** 0xA0-0xBF there); after 0xE0 the first follower must fit there. */
        bool dropExplains = false;
        if (upto == 0 && need > 1 && n == 1) {
            /* A lead of a longer sequence all alone between characters that
            ** stand for no byte would have lost two bytes or more; far
            ** likelier it is a reference (&eacute;) or a Latin-1 letter. */
        } else if (upto < need) {
            dropExplains = lead != 0xE0;
            if (!dropExplains && upto > 0) {
                const Item& c = items[i + 1];
                for (uint8_t q = 0; q < c.count; ++q)
                    dropExplains = dropExplains || (c.bytes[q] >= 0xA0 && c.bytes[q] <= 0xBF);
            }
        }
        if (dropExplains) {
            ++tally->broken;
            pieces.push_back(Piece{PIECE_BROKEN, i, 1 + upto, 0});
            i += 1 + upto;
        } else {
            ++tally->stray;
            pieces.push_back(Piece{PIECE_LONE, i, 1, 0});
            ++i;
        }
    }
}

void Utf8Mender::Settle(const Item* items, size_t n, std::u32string& out, Tally* tally) const {
    std::vector<Piece> pieces;
    Cut(items, n, true, pieces, tally);
    bool mend = ReadsAsUtf8(deck_.valid + tally->valid, deck_.broken + tally->broken, deck_.stray + tally->stray,
                            tally->valid > 0);
    if (!mend) {
        /* Not UTF-8 after all: no guesses, cut again. */
        bool standIns = false;
        for (size_t i = 0; i < n; ++i) standIns = standIns || items[i].standIn;
        if (standIns) {
            *tally = Tally();
            Cut(items, n, false, pieces, tally);
        }
    }
    for (const Piece& p : pieces) {
        if (p.kind == PIECE_VALID) {
            out += p.code;
        } else if (p.kind == PIECE_BROKEN && mend) {
            out += char32_t{0xFFFD};
        } else {
            for (size_t j = 0; j < p.length; ++j) out += items[p.start + j].ch;
        }
    }
}
