#include "WildcardMask.h"

#include <gtest/gtest.h>

namespace {

TEST(WildcardMask, WindowsRules)
{
    struct Case
    {
        const char *mask;
        const char *name;
        bool matches;
    } cases[] = {
        // "*.*" is every name, with a dot or without
        { "*.*", "Katalog.DB", true },
        { "*.*", "README", true },
        { "*.*", "a.b.c", true },
        { "*.*", ".hidden", true },
        { "*", "a.b", true },
        // extensions without regard to case, only the last one counts
        { "*.db", "TVX2-Medien.DB", true },
        { "*.DB", "tvx2-medien.db", true },
        { "*.db", "x.y.db", true },
        { "*.db", "Katalog.DB.bak", false },
        { "*.db", "Katalogdb", false },
        { "*.xg0", "TVX2-Medien.XG0", true },
        { "*.px", "TVX2-Medien.PX", true },
        { "*.px", "TVX2-Medien.PXY", false },
        // "*." only names without an extension
        { "*.", "README", true },
        { "*.", "a.txt", false },
        // "?" is one character but not a dot, and may be none before a dot or the end
        { "a?.txt", "ab.txt", true },
        { "a?.txt", "a.txt", true },
        { "a?.txt", "abc.txt", false },
        { "a?c", "abc", true },
        { "a?c", "a.c", false },
        { "a?c", "ac", false },
        { "???", "ab", true },
        { "???", "abcd", false },
        // a trailing ".*" also matches the end of the name
        { "a.*", "a", true },
        { "a.*", "a.b.c", true },
        { "a.*", "ab", false },
        // prefixes of table names, umlauts folded too
        { "TVX2-Stw_P*", "tvx2-stw_p0001.db", true },
        { "TVX2-Stw_P*", "TVX2-Stw_K0001.DB", false },
        { "Übersicht*.txt", "übersicht 2.TXT", true },
        // no wildcard: the whole name, without regard to case
        { "TVX2-Backup.txt", "tvx2-backup.TXT", true },
        { "TVX2-Backup.txt", "TVX2-Backup.txt.1", false },
        { "", "", true },
        { "", "a", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(matchesWildcard(c.name, c.mask), c.matches) << c.mask << " vs " << c.name;
}

} // namespace
