// The host's string ids and the object information that names one of them,
// as both the trace and the text keep them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/routines.h"
#include "wmlhost/session/string_registry.h"

namespace {

TEST(StringRegistry, IdsFollowFirstSightAndKeepTheFirstCharset) {
    StringRegistry r;
    // Ids count from 1 in order of first sight, so the two distinct names here take 1 and 2.
    EXPECT_EQ(r.IdOf(u"b.wml", 7), 1u);
    EXPECT_EQ(r.IdOf(u"a.png", 8), 2u);
    EXPECT_EQ(r.IdOf(u"b.wml", 9), 1u); // seen again: the old id, the old charset
    // The text of id n sits at index n - 1, and the repeated name has added no third entry.
    EXPECT_EQ(r.Texts(), (std::vector<std::u16string>{u"b.wml", u"a.png"}));

    // Starts at 0 so that the 7 expected below can only have been written by Find.
    uint32_t charset = 0;
    const std::u16string* text = r.Find(1, &charset);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, u"b.wml");
    EXPECT_EQ(charset, 7u);
    // 0 and 3 lie just outside the two ids given out, 1 and 2; both must yield null.
    EXPECT_EQ(r.Find(0, &charset), nullptr);
    EXPECT_EQ(r.Find(3, &charset), nullptr);
}

TEST(StringRegistry, InformationPairsWithTheFieldItWasGivenForOnce) {
    using Match = StringRegistry::InfoMatch;
    // Only the addresses matter: they stand for two different fields, and the values are never
    // read.
    uint32_t fieldA = 0, fieldB = 0;
    enum Step { BEGIN_A, ADD_TARGET, ADD_OTHER, DROP };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const void* takenFor;
        Match match;
        bool hasTarget;
    };
    // A null field still counts as OTHER while information is pending. Beginning again for the
    // same field keeps the match but discards the target added before.
    const Case cases[] = {
        {"nothing given", {}, &fieldA, Match::NONE, false},
        {"target for the field", {BEGIN_A, ADD_TARGET}, &fieldA, Match::FIELD, true},
        {"another field", {BEGIN_A, ADD_TARGET}, &fieldB, Match::OTHER, true},
        {"no record", {BEGIN_A, ADD_TARGET}, nullptr, Match::OTHER, true},
        {"only other codes", {BEGIN_A, ADD_OTHER}, &fieldA, Match::FIELD, false},
        {"begun again", {BEGIN_A, ADD_TARGET, BEGIN_A}, &fieldA, Match::FIELD, false},
        {"dropped", {BEGIN_A, ADD_TARGET, DROP}, &fieldA, Match::NONE, false},
    };
    for (const Case& c : cases) {
        // A new registry for each case, so that nothing pending carries over from the one before.
        StringRegistry r;
        for (Step s : c.steps) {
            if (s == BEGIN_A) r.BeginInfo(&fieldA);
            if (s == ADD_TARGET) r.AddInfo(WML_OBJECT_INFO_TARGET, 5);
            if (s == ADD_OTHER) r.AddInfo(WML_OBJECT_INFO_TARGET + 1, 6);
            if (s == DROP) r.DropInfo();
        }
        StringRegistry::Info info = r.TakeInfo(c.takenFor);
        EXPECT_EQ(info.match, c.match) << c.name;
        EXPECT_EQ(info.hasTarget, c.hasTarget) << c.name;
        // Without a target the value left in info.target is not checked.
        if (c.hasTarget) {
            EXPECT_EQ(info.target, 5u) << c.name;
        }
        // Taking it forgets it.
        EXPECT_EQ(r.TakeInfo(c.takenFor).match, Match::NONE) << c.name;
    }
}

} // namespace
