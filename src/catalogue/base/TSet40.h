#pragma once

#include <QList>
#include <QtGlobal>

#include <array>

// A set of the numbers 0 to 39 in 5 bytes, as the settings files store
// the state of the controls that stand for a set (search filters and the
// like): element e is bit e mod 8 of byte e div 8. Numbers outside 0 to 39
// are never elements.
class TSet40
{
public:
    static constexpr int ByteCount = 5;
    static constexpr int MaxElement = 39;

    TSet40() = default;
    TSet40(std::initializer_list<int> elements);

    bool Contains(int element) const;
    void Include(int element);
    void Exclude(int element);
    void Clear() { FBytes.fill(0); }
    bool IsEmpty() const;
    QList<int> Elements() const;

    const quint8 *Bytes() const { return FBytes.data(); }
    quint8 *Bytes() { return FBytes.data(); }

    bool operator==(const TSet40 &) const = default;

private:
    std::array<quint8, ByteCount> FBytes {};
};

inline TSet40::TSet40(std::initializer_list<int> elements)
{
    for (int element : elements)
        Include(element);
}

inline bool TSet40::Contains(int element) const
{
    return element >= 0 && element <= MaxElement && (FBytes[element / 8] >> (element % 8)) & 1;
}

inline void TSet40::Include(int element)
{
    if (element >= 0 && element <= MaxElement)
        FBytes[element / 8] |= quint8(1u << (element % 8));
}

inline void TSet40::Exclude(int element)
{
    if (element >= 0 && element <= MaxElement)
        FBytes[element / 8] &= quint8(~(1u << (element % 8)));
}

inline bool TSet40::IsEmpty() const
{
    for (quint8 byte : FBytes)
        if (byte)
            return false;
    return true;
}

inline QList<int> TSet40::Elements() const
{
    QList<int> elements;
    for (int e = 0; e <= MaxElement; ++e)
        if (Contains(e))
            elements.append(e);
    return elements;
}
