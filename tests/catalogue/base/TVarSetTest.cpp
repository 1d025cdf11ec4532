/*
 * Checks the VarSet routines, which keep a set of numbers in a block whose first entry counts the
 * data bytes behind it. Tests build a set with Set, run a routine on it and read the outcome back
 * through Elements, Saved or ErrorOf, to compare it with a list, a hex text or a message. Many use
 * capacity 208, whose highest element is 215, so 216 is the first value out of range. Messages are
 * compared in full, so a new wording in the routines must be repeated here.
 */
#include "TVarSet.h"
#include "Typen.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

const QString NilMessage = QStringLiteral("Der Verweis auf eine \"VarSet\"-Menge ist \"nil\"!");

// The second number is the highest element the set can hold, not the capacity asked for: a set
// created for 208 reports 215.
QString RangeMessage(int element, int high)
{
    return QStringLiteral("Element mit dem Wert \"%1\" liegt außerhalb des zulässigen Bereichs (<= %2)")
        .arg(element)
        .arg(high);
}

// A set that frees itself at the end of a test.
class Set
{
public:
    // The elements have to fit the rounded-up capacity, not the number passed in: 215 is accepted
    // in a set created for 208.
    explicit Set(int capacity, const QList<quint16> &elements = {})
        : m_set(VarSetCreate(capacity))
    {
        VarSetIncludeArray(m_set, elements);
    }
    ~Set() { VarSetFree(m_set); }
    // A copy would free the same m_set a second time.
    Set(const Set &) = delete;
    Set &operator=(const Set &) = delete;
    // Only lends the set, so the result must not be used after the Set is gone.
    operator TVarSet() const { return m_set; }

private:
    TVarSet m_set;
};

QList<quint16> Elements(TVarSet set)
{
    QList<quint16> elements;
    // Walking upwards makes the list ascending, whatever order the elements went in. The highest
    // element is a member like the others, hence the <=.
    for (int e = 0; e <= VarSetHigh(set); ++e) {
        if (VarSetContains(quint16(e), set))
            elements.append(quint16(e));
    }
    return elements;
}

QByteArray Saved(TVarSet set)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    VarSetSaveToStream(set, buffer);
    // Two upper-case digits per byte with blanks between them, the form in which the expected
    // bytes are written.
    return buffer.data().toHex(' ').toUpper();
}

// The message of the EDynSetError the call raises; nullopt when it raises none.
std::optional<QString> ErrorOf(const std::function<void()> &call)
{
    // Exceptions of other types pass through and fail the test, so nullopt really means that the
    // call ran to its end.
    try {
        call();
    } catch (const EDynSetError &error) {
        return error.message();
    }
    return std::nullopt;
}

TEST(TVarSet, CreateClampsTheCapacity)
{
    struct Case
    {
        int capacity;
        int dataBytes;
        int high;
    };
    // The data bytes are capacity / 8 + 1, held between 1 and 255, and the highest element is
    // bytes * 8 - 1. For 208 that is 26 + 1 = 27 bytes and 27 * 8 - 1 = 215. Capacity 8 already
    // takes a second byte, because 8 itself must fit.
    const Case cases[] = {
        { -3, 1, 7 },
        { 0, 1, 7 },
        { 7, 1, 7 },
        { 8, 2, 15 },
        { 208, 27, 215 },
        { 2039, 255, 2039 },
        { 5000, 255, 2039 },
    };
    for (const Case &c : cases) {
        Set set(c.capacity);
        EXPECT_EQ(TVarSet(set)[0], c.dataBytes) << c.capacity;
        EXPECT_EQ(VarSetHigh(set), c.high) << c.capacity;
        EXPECT_TRUE(VarSetIsEmpty(set));
        EXPECT_NO_THROW(VarSetInclude(set, quint16(c.high)));
        // Together with the line above this pins the limit from both sides: for capacity 0, 7 goes
        // in and 8 raises.
        EXPECT_EQ(
            ErrorOf([&] { VarSetInclude(set, quint16(c.high + 1)); }), RangeMessage(c.high + 1, c.high));
    }
    EXPECT_EQ(VarSetByteCount(208), 27);
    EXPECT_EQ(VarSetHigh(nullptr), 0);
}

TEST(TVarSet, StreamFormByteForByte)
{
    struct Case
    {
        int capacity;
        QList<quint16> elements;
        QByteArray bytes;
    };
    // Each element is written as two bytes, low byte first, in ascending order, and FF FF ends the
    // list. So 215 is D7 00, 256 is 00 01 and 2039 is F7 07, and the last case comes out as 8,
    // 256, 2039 although it was filled the other way round.
    const Case cases[] = {
        { 208, { 0, 7, 215 }, "00 00 07 00 D7 00 FF FF" },
        { 208, {}, "FF FF" },
        { 0, { 1, 2, 3 }, "01 00 02 00 03 00 FF FF" },
        { 2039, { 2039, 256, 8 }, "08 00 00 01 F7 07 FF FF" },
    };
    for (const Case &c : cases) {
        Set set(c.capacity, c.elements);
        EXPECT_EQ(Saved(set), c.bytes);

        Set loaded(c.capacity, { 1 }); // loading clears first
        QBuffer buffer;
        buffer.setData(QByteArray::fromHex(c.bytes));
        buffer.open(QIODevice::ReadOnly);
        VarSetLoadFromStream(loaded, buffer);
        EXPECT_EQ(Elements(loaded), Elements(set));
    }
}

TEST(TVarSet, LoadingStopsAtTheTerminatorOrTheEndAndRaisesForElementsOutOfRange)
{
    struct Case
    {
        const char *bytes;
        QList<quint16> loaded; // what the set holds afterwards
        std::optional<QString> error;
    };
    // The words are low byte first: D8 00 is 216, one above the limit of 215. FF FE is 0xFEFF =
    // 65279 and not the terminator, so it counts as an element and raises.
    const Case cases[] = {
        { "0300 0500 FFFF 0700", { 3, 5 }, std::nullopt }, // data behind the terminator is not read
        { "0300 0500", { 3, 5 }, std::nullopt }, // no terminator: the end of the stream
        { "0300 05", { 3 }, std::nullopt }, // a short read ends it too
        { "", {}, std::nullopt },
        { "0300 D800 0400 FFFF", { 3 }, RangeMessage(216, 215) }, // the ones read before stay
        { "FFFE FFFF", {}, RangeMessage(0xFEFF, 215) },
    };
    for (const Case &c : cases) {
        // 100 is missing from every expected list, which shows that the old content goes even when
        // the stream is empty or the load raises.
        Set set(208, { 100 });
        QBuffer buffer;
        buffer.setData(QByteArray::fromHex(QByteArray(c.bytes).replace(' ', "")));
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(ErrorOf([&] { VarSetLoadFromStream(set, buffer); }), c.error) << c.bytes;
        EXPECT_EQ(Elements(set), c.loaded) << c.bytes;
    }
}

TEST(TVarSet, ChangingRoutinesRaiseForAMissingSet)
{
    Set some(8, { 1 });
    QBuffer buffer;
    // Open for both directions, so the missing set is the only thing the two stream calls can
    // complain about.
    buffer.open(QIODevice::ReadWrite);
    const std::function<void()> calls[] = {
        [] { VarSetClear(nullptr); },
        [] { VarSetInclude(nullptr, 0); },
        [] { VarSetIncludeArray(nullptr, { 0 }); },
        [] { VarSetAssign(nullptr, {}); },
        [] { VarSetExclude(nullptr, 0); },
        [&] { VarSetIntersection(nullptr, some, some); },
        [&] { VarSetIntersection(some, nullptr, some); },
        [&] { VarSetIntersection(some, some, nullptr); },
        [&] { VarSetDisjoint(some, nullptr); },
        [&] { VarSetSaveToStream(nullptr, buffer); },
        [&] { VarSetLoadFromStream(nullptr, buffer); },
    };
    for (const auto &call : calls)
        EXPECT_EQ(ErrorOf(call), NilMessage);

    // The read-only routines take a missing set as "no set".
    EXPECT_FALSE(VarSetContains(0, nullptr));
    EXPECT_TRUE(VarSetIsEmpty(nullptr));
    EXPECT_FALSE(VarSetContainsAny(nullptr, { 0, 1 }));
}

TEST(TVarSet, IncludeArrayChecksEveryElementBeforeChangingAnything)
{
    Set set(208, { 5 });
    // The first offender in list order is named, 300 and not 216. Set keeps just its 5, as 1 and 2
    // were not added before the check failed.
    EXPECT_EQ(ErrorOf([&] { VarSetIncludeArray(set, { 1, 2, 300, 216 }); }), RangeMessage(300, 215));
    EXPECT_EQ(Elements(set), (QList<quint16> { 5 }));
    EXPECT_EQ(ErrorOf([&] { VarSetAssign(set, { 1, 999 }); }), RangeMessage(999, 215));
    EXPECT_TRUE(VarSetIsEmpty(set)); // Assign clears before it checks
    VarSetAssign(set, { 9, 3 });
    EXPECT_EQ(Elements(set), (QList<quint16> { 3, 9 }));
}

TEST(TVarSet, ExcludeContainsAndContainsAny)
{
    // Capacity 15 gives two data bytes, so 15 is the highest element and 16 would need a third
    // byte. Unlike VarSetInclude, the routines below do not raise for such values.
    Set set(15, { 0, 8, 15 });
    VarSetExclude(set, 8);
    VarSetExclude(set, 16); // beyond the data bytes: ignored
    VarSetExclude(set, 2000); // likewise
    EXPECT_EQ(Elements(set), (QList<quint16> { 0, 15 }));
    EXPECT_FALSE(VarSetContains(16, set));
    EXPECT_FALSE(VarSetContains(65535, set));
    EXPECT_TRUE(VarSetContainsAny(set, { 3, 15 }));
    EXPECT_FALSE(VarSetContainsAny(set, { 3, 900 }));
    EXPECT_FALSE(VarSetContainsAny(set, {}));
    VarSetClear(set);
    EXPECT_TRUE(VarSetIsEmpty(set));
}

TEST(TVarSet, IntersectionAndDisjointUseOnlyTheCommonBytes)
{
    Set small(7, { 1, 3 }); // one data byte
    Set large(215, { 1, 3, 9, 200 }); // 27 data bytes
    Set other(215, { 9, 200 });
    EXPECT_FALSE(VarSetDisjoint(small, large));
    EXPECT_TRUE(VarSetDisjoint(small, other)); // 9 and 200 lie beyond the small set's byte
    EXPECT_TRUE(VarSetDisjoint(other, small));
    EXPECT_FALSE(VarSetDisjoint(large, other));

    // 50 and 100 lie in bytes that small does not have. They must still vanish, since a target
    // longer than its operands may not keep old elements there.
    Set target(215, { 50, 100 });
    VarSetIntersection(target, small, large);
    EXPECT_EQ(Elements(target), (QList<quint16> { 1, 3 })); // the rest of the target is cleared
    Set tiny(7, { 1 });
    // The common elements 9 and 200 do not fit the single byte of tiny. They are dropped without
    // an error, and the old 1 goes as well.
    VarSetIntersection(tiny, large, other);
    EXPECT_TRUE(VarSetIsEmpty(tiny));
}

TEST(TVarSet, PrintFieldSetsOfTheListPrints)
{
    EXPECT_EQ(VarSetHigh(RecordingDataFieldSet), 215);
    EXPECT_EQ(Elements(RecordingDataFieldSet), (QList<quint16> { 102, 103, 106, 130 }));
    EXPECT_EQ(
        Elements(TechnicalDataFieldSet), (QList<quint16> { 110, 111, 112, 113, 114, 115, 116, 117, 131 }));

    // CreateFieldSetPair accepts these local types, so it relies only on the member names Suche1,
    // Suche2 and Felder.
    struct Term
    {
        TVarSet Felder = nullptr;
    };
    struct Search
    {
        Term Suche1, Suche2;
    } info;
    CreateFieldSetPair(info);
    EXPECT_EQ(VarSetHigh(info.Suche1.Felder), 215);
    EXPECT_EQ(VarSetHigh(info.Suche2.Felder), 215);
    VarSetInclude(info.Suche1.Felder, 215);
    EXPECT_EQ(ErrorOf([&] { VarSetInclude(info.Suche2.Felder, 216); }), RangeMessage(216, 215));
    // The 215 included above is the common element that keeps the set from being disjoint with
    // itself.
    EXPECT_FALSE(VarSetDisjoint(info.Suche1.Felder, info.Suche1.Felder));
    FreeFieldSetPair(info);
    // Freeing also resets both pointers, so the struct is not left pointing at released sets.
    EXPECT_EQ(info.Suche1.Felder, nullptr);
    EXPECT_EQ(info.Suche2.Felder, nullptr);
}

} // namespace
