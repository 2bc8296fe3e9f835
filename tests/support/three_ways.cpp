/*
** three_ways.cpp: a deck read straight, cut by the buffer and stopped.
*/
#include "tests/support/three_ways.h"

#include <regex>

namespace {

/* The card marks' positions, which blanks before the deck move. */
Lines WithoutCardPositions(const Lines& lines) {
    // Only the eight-digit position is replaced: "SOMarkBegin 0xa0010004 0x00000400" becomes
    // "SOMarkBegin 0xa0010004 (card)", and other lines pass unchanged.
    static const std::regex kCardMark("^(SOMark(Begin|End) 0xa0010004) 0x[0-9a-f]{8}");
    Lines out;
    out.reserve(lines.size());
    for (const std::string& l : lines) out.push_back(std::regex_replace(l, kCardMark, "$1 (card)"));
    return out;
}

std::string Show(const Lines& lines) {
    std::string s;
    for (const std::string& l : lines) s += "  " + l + "\n";
    return s;
}

} // namespace

ThreeWays ReadThreeWays(const std::string& before, const std::string& tested, const std::string& after,
                        DriveOptions options) {
    ThreeWays r;
    const std::string deck = before + tested + after;
    const Lines straight = StraightCalls(deck, options);
    r.straight = WithoutCardPositions(straight);

    /* The buffer's end on every byte of the tested part, from its first to
    ** just past its last. */
    DriveOptions cut = options;
    cut.bufferKb = 1;
    for (size_t k = 0; k <= tested.size() && r.mismatch.empty(); ++k) {
        // Puts the buffer's end k bytes into the tested part: with 10 bytes before it and k = 3,
        // 1011 blanks make 1011 + 10 + 3 = 1024. The subtraction is unsigned, so it would wrap if
        // before and tested together passed 1 KB.
        const size_t pad = 1024 - before.size() - k;
        const Lines got = WithoutCardPositions(StraightCalls(std::string(pad, ' ') + deck, cut));
        if (got != r.straight)
            r.mismatch = "cut by the buffer before byte " + std::to_string(k) + ":\n" + Show(got) + "straight:\n" +
                         Show(r.straight);
    }

    if (r.mismatch.empty()) {
        const Lines stopped = StoppedCalls(deck, options);
        // No blanks were added here, so the card positions must agree too.
        if (stopped != straight) r.mismatch = "stopped at every break:\n" + Show(stopped);
    }
    if (r.mismatch.empty()) {
        StoppedDeck sd(deck, options);
        if (!sd.Ok()) r.mismatch = "the stopped read did not finish";
        // Counts down from the last stop to 0 and does nothing without stops. A failed Ok() has
        // already set mismatch, which keeps the loop off half-filled lists.
        for (size_t k = sd.Stops().size(); k-- > 0 && r.mismatch.empty();) {
            bool finished = false;
            const Lines rest = sd.RestFrom(k, &finished);
            if (!finished || rest != sd.StraightFrom(k))
                r.mismatch = "resumed at stop " + std::to_string(k) + ":\n" + Show(rest);
        }
    }
    return r;
}

bool HasInOrder(const Lines& lines, const Lines& want) {
    size_t at = 0;
    for (const std::string& l : lines) {
        // One line meets at most one wanted line, so a line wanted twice must occur twice; an
        // empty want always holds.
        if (at < want.size() && l == want[at]) ++at;
    }
    return at == want.size();
}

Lines Starting(const Lines& lines, const std::string& prefix) {
    Lines out;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}
