/*
 * Implements bit sets in a heap block whose first byte tells the number of data bytes, so that the
 * bare pointer carries its own size. VarSetCreate makes a zeroed block and VarSetFree must release
 * it. Before a bit is set, the pointer and then the element are checked against that size. Saving
 * walks the elements upward and ends with a terminator; loading puts each number through
 * VarSetInclude and so through the same checks.
 */
#include "TVarSet.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace {

// Cannot be mistaken for an element, since elements end at 2039.
constexpr quint16 StreamTerminator = 0xFFFF;

[[noreturn]] void RaiseNilSet()
{
    throw EDynSetError(QStringLiteral("Der Verweis auf eine \"VarSet\"-Menge ist \"nil\"!"));
}

[[noreturn]] void RaiseOutOfRange(quint16 element, int high)
{
    throw EDynSetError(
        QStringLiteral("Element mit dem Wert \"%1\" liegt außerhalb des zulässigen Bereichs (<= %2)")
            .arg(element)
            .arg(high));
}

void CheckSet(TVarSet set)
{
    if (!set)
        RaiseNilSet();
}

// Needs CheckSet before it: for nullptr the highest element is given as 0, and element 0 would
// pass.
void CheckElement(TVarSet set, quint16 element)
{
    const int high = VarSetHigh(set);
    if (int(element) > high)
        RaiseOutOfRange(element, high);
}

int DataBytes(TVarSet set)
{
    return set ? set[0] : 0;
}

TVarSet AllocateBytes(int dataBytes)
{
    // One byte more than the data, for the length. The count must not exceed 255, or the length
    // byte would wrap.
    TVarSet set = new quint8[size_t(dataBytes) + 1];
    std::memset(set, 0, size_t(dataBytes) + 1);
    set[0] = quint8(dataBytes);
    return set;
}

} // namespace

int VarSetByteCount(int capacity)
{
    // The added byte makes room for the capacity itself as an element: 208 gives 27 bytes,
    // elements 0 to 215. The greatest capacity, 2039, gives exactly 255.
    return capacity / 8 + 1;
}

TVarSet VarSetCreate(int capacity)
{
    return AllocateBytes(VarSetByteCount(std::clamp(capacity, 0, VarSetMaxElement)));
}

void VarSetFree(TVarSet &set)
{
    // Deleting nullptr does nothing, so freeing the same variable twice is harmless.
    delete[] set;
    set = nullptr;
}

int VarSetHigh(TVarSet set)
{
    return set ? DataBytes(set) * 8 - 1 : 0;
}

void VarSetClear(TVarSet set)
{
    CheckSet(set);
    std::memset(set + 1, 0, size_t(DataBytes(set)));
}

void VarSetInclude(TVarSet set, quint16 element)
{
    CheckSet(set);
    CheckElement(set, element);
    // Element 10 is bit 2 of the second data byte, set[2].
    set[1 + element / 8] |= quint8(1u << (element % 8));
}

void VarSetIncludeArray(TVarSet set, const QList<quint16> &elements)
{
    CheckSet(set);
    for (quint16 element : elements)
        CheckElement(set, element);
    for (quint16 element : elements)
        set[1 + element / 8] |= quint8(1u << (element % 8));
}

void VarSetAssign(TVarSet set, const QList<quint16> &elements)
{
    // Clearing comes before the elements are checked, so a list with one out of range leaves the
    // set empty.
    VarSetClear(set);
    VarSetIncludeArray(set, elements);
}

void VarSetExclude(TVarSet set, quint16 element)
{
    CheckSet(set);
    if (element / 8 < DataBytes(set))
        set[1 + element / 8] &= quint8(~(1u << (element % 8)));
}

bool VarSetContains(quint16 element, TVarSet set)
{
    if (!set || element / 8 >= DataBytes(set))
        return false;
    return (set[1 + element / 8] >> (element % 8)) & 1;
}

bool VarSetContainsAny(TVarSet set, const QList<quint16> &elements)
{
    return std::any_of(
        elements.begin(), elements.end(), [set](quint16 element) { return VarSetContains(element, set); });
}

void VarSetIntersection(TVarSet target, TVarSet a, TVarSet b)
{
    CheckSet(target);
    CheckSet(a);
    CheckSet(b);
    // The target may be a or b itself: each byte is read before it is written, and the length byte
    // is not touched.
    const int common = std::min({ DataBytes(target), DataBytes(a), DataBytes(b) });
    for (int i = 1; i <= common; ++i)
        target[i] = a[i] & b[i];
    for (int i = common + 1; i <= DataBytes(target); ++i)
        target[i] = 0;
}

bool VarSetIsEmpty(TVarSet set)
{
    if (!set)
        return true;
    for (int i = 1; i <= DataBytes(set); ++i) {
        if (set[i])
            return false;
    }
    return true;
}

bool VarSetDisjoint(TVarSet a, TVarSet b)
{
    CheckSet(a);
    CheckSet(b);
    TVarSet common = AllocateBytes(std::min(DataBytes(a), DataBytes(b)));
    try {
        VarSetIntersection(common, a, b);
    } catch (...) {
        VarSetFree(common);
        throw;
    }
    const bool disjoint = VarSetIsEmpty(common);
    VarSetFree(common);
    return disjoint;
}

void VarSetSaveToStream(TVarSet set, QIODevice &stream)
{
    CheckSet(set);
    QByteArray bytes;
    for (int element = 0; element <= VarSetHigh(set); ++element) {
        if (VarSetContains(quint16(element), set)) {
            bytes.append(char(element & 0xFF));
            bytes.append(char(element >> 8));
        }
    }
    bytes.append(char(StreamTerminator & 0xFF));
    bytes.append(char(StreamTerminator >> 8));
    stream.write(bytes);
}

void VarSetLoadFromStream(TVarSet set, QIODevice &stream)
{
    VarSetClear(set);
    for (;;) {
        char bytes[2];
        if (stream.read(bytes, 2) != 2)
            return;
        // The casts to quint8 keep a byte such as D7 from being extended as a negative number. A
        // single byte left at the end of the stream is dropped.
        const quint16 element = quint16(quint8(bytes[0]) | (quint8(bytes[1]) << 8));
        if (element == StreamTerminator)
            return;
        VarSetInclude(set, element);
    }
}
