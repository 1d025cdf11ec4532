#include "Collation.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>

namespace engine {

namespace {

// Weights of one character: the primary weight decides first over the whole
// text, the secondary one (accents) only breaks ties. Case never counts.
struct Weight
{
    std::uint32_t primary;
    std::uint32_t secondary;
};

constexpr std::uint32_t tildeWeight = 0xFFFFFFFFu;
constexpr char32_t tableSize = 0x250; // Latin-1 and Latin Extended-A/B

std::array<Weight, tableSize> buildTable()
{
    std::array<Weight, tableSize> table {};
    for (char32_t cp = 0; cp < tableSize; ++cp) {
        const char32_t lower = QChar::toLower(cp);
        Weight w { lower, 0 };
        if (lower >= 0x80) {
            const QString decomposed = QChar::decomposition(lower);
            if (QChar::decompositionTag(lower) == QChar::Canonical && !decomposed.isEmpty()
                && decomposed.at(0).unicode() < 0x80 && decomposed.at(0).isLetter()) {
                w = { decomposed.at(0).toLower().unicode(), lower };
            }
        }
        table[cp] = w;
    }
    // Letters without a canonical decomposition that a German reader files
    // under a base letter.
    table[0xDF] = { 's', 0xDF }; // ß
    table[0xE6] = table[0xC6] = { 'a', 0xE6 }; // æ
    table[0xF8] = table[0xD8] = { 'o', 0xF8 }; // ø
    table[0x153] = table[0x152] = { 'o', 0x153 }; // œ
    table['~'] = { tildeWeight, 0 };
    return table;
}

const std::array<Weight, tableSize> &weightTable()
{
    static const std::array<Weight, tableSize> table = buildTable();
    return table;
}

inline Weight weightOf(char32_t cp)
{
    if (cp < tableSize)
        return weightTable()[cp];
    return { static_cast<std::uint32_t>(QChar::toLower(cp)), 0 };
}

// The secondary weights in one byte each for the sort keys: 0 ends the
// accents of a key, 1 stands for "no accent", and the accented letters
// follow in the order of their weights (the table holds about 120 of them).
std::array<unsigned char, tableSize> buildAccentRanks()
{
    std::array<bool, tableSize> used {};
    for (const Weight &w : weightTable())
        if (w.secondary != 0)
            used[w.secondary] = true;
    std::array<unsigned char, tableSize> ranks {};
    unsigned rank = 1;
    ranks[0] = 1;
    for (char32_t s = 1; s < tableSize; ++s)
        if (used[s])
            ranks[s] = static_cast<unsigned char>(++rank);
    Q_ASSERT(rank <= 0xFF);
    return ranks;
}

const std::array<unsigned char, tableSize> &accentRanks()
{
    static const std::array<unsigned char, tableSize> ranks = buildAccentRanks();
    return ranks;
}

// A primary weight as bytes whose memcmp order is the weights' order and
// that never begin with 0 (the end of the primary part): the common
// weights (every letter of a German text folds to an ASCII one) take one
// byte, the rest of the BMP three, everything above four; "~" takes 0xFF,
// above all of them. Returns the end of the bytes written.
inline char *putPrimary(std::uint32_t primary, char *out)
{
    if (primary == tildeWeight) {
        *out++ = char(0xFF);
        return out;
    }
    const std::uint32_t v = primary + 1;
    if (v < 0xE0) {
        *out++ = char(v);
    } else if (v <= 0xFFFF) {
        *out++ = char(0xE0);
        *out++ = char(v >> 8);
        *out++ = char(v);
    } else {
        *out++ = char(0xE1);
        *out++ = char(v >> 16);
        *out++ = char(v >> 8);
        *out++ = char(v);
    }
    return out;
}

// Decodes one character of UTF-8; malformed bytes stand for themselves.
inline char32_t nextUtf8(std::string_view s, std::size_t &i)
{
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80)
        return b0;
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return 0xDC00 + b0;
    }
    if (i + extra > s.size())
        return 0xDC00 + b0;
    for (int k = 0; k < extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0xDC00 + b0;
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra;
    return cp;
}

inline char32_t nextUtf16(QStringView s, qsizetype &i)
{
    const QChar c = s[i++];
    if (c.isHighSurrogate() && i < s.size() && s[i].isLowSurrogate())
        return QChar::surrogateToUcs4(c, s[i++]);
    return c.unicode();
}

inline bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Titles often share long beginnings ("Tatort: ..."); identical characters
// weigh the same in both passes, so the comparison may start after them, at
// a character boundary of both texts.
std::size_t commonStart(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t k = 0;
    while (k < n && a[k] == b[k])
        ++k;
    while (
        k > 0 && ((k < a.size() && isContinuationByte(a[k])) || (k < b.size() && isContinuationByte(b[k]))))
        --k;
    return k;
}

qsizetype commonStart(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype k = 0;
    while (k < n && a[k] == b[k])
        ++k;
    if (k > 0 && a[k - 1].isHighSurrogate())
        --k;
    return k;
}

inline std::string_view suffix(std::string_view text, std::size_t start)
{
    return text.substr(start);
}

inline QStringView suffix(QStringView text, qsizetype start)
{
    return text.sliced(start);
}

template<typename Text, typename Index, typename Next>
int compareWith(const Text &fullA, const Text &fullB, Next next)
{
    const auto start = commonStart(fullA, fullB);
    const Text a = suffix(fullA, start);
    const Text b = suffix(fullB, start);
    for (int pass = 0; pass < 2; ++pass) {
        Index i = 0, j = 0;
        const auto na = static_cast<Index>(a.size());
        const auto nb = static_cast<Index>(b.size());
        while (i < na && j < nb) {
            const Weight wa = weightOf(next(a, i));
            const Weight wb = weightOf(next(b, j));
            const std::uint32_t x = pass == 0 ? wa.primary : wa.secondary;
            const std::uint32_t y = pass == 0 ? wb.primary : wb.secondary;
            if (x != y)
                return x < y ? -1 : 1;
        }
        if (i < na)
            return 1;
        if (j < nb)
            return -1;
    }
    return 0;
}

} // namespace

int compareGerman(std::string_view a, std::string_view b)
{
    return compareWith<std::string_view, std::size_t>(a, b, nextUtf8);
}

int compareGerman(QStringView a, QStringView b)
{
    return compareWith<QStringView, qsizetype>(a, b, nextUtf16);
}

// The primary weights, a 0, the accents (trailing "no accent"s left out:
// between texts of equal primary weights, which have as many characters,
// the one whose accents run out first has only unaccented letters left
// and sorts first, as in compareGerman's second pass), a 0.
void appendGermanSortKey(QStringView text, std::string &key)
{
    const std::array<Weight, tableSize> &table = weightTable();
    const auto weight = [&table](char32_t cp) {
        return cp < tableSize ? table[cp] : Weight { static_cast<std::uint32_t>(QChar::toLower(cp)), 0 };
    };
    const std::size_t start = key.size();
    // At most four bytes a character and the two ends.
    key.resize(start + 4 * std::size_t(text.size()) + 2);
    char *const first = key.data() + start;
    char *out = first;
    bool accents = false;
    for (qsizetype i = 0; i < text.size();) {
        const Weight w = weight(nextUtf16(text, i));
        out = putPrimary(w.primary, out);
        accents = accents || w.secondary != 0;
    }
    *out++ = '\0';
    if (accents) {
        const std::array<unsigned char, tableSize> &ranks = accentRanks();
        char *lastAccent = out;
        for (qsizetype i = 0; i < text.size();) {
            const Weight w = weight(nextUtf16(text, i));
            *out++ = char(ranks[w.secondary]);
            if (w.secondary != 0)
                lastAccent = out;
        }
        out = lastAccent;
    }
    *out++ = '\0';
    key.resize(start + std::size_t(out - first));
}

// Big-endian with the sign bit flipped: the unsigned order of the bytes is
// then the signed order of the numbers.
void appendSortNumber(qint64 value, std::string &key)
{
    const auto bits = static_cast<std::uint64_t>(value) ^ (std::uint64_t(1) << 63);
    char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = char(bits >> (56 - 8 * i));
    key.append(bytes, sizeof bytes);
}

} // namespace engine
