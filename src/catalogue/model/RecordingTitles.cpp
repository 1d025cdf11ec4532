#include "RecordingTitles.h"

#include "Collation.h"
#include "DatabaseSettings.h"
#include "LookupCaches.h"
#include "StringHelpers.h"
#include "TAufnInfo.h"
#include "TLookupClass.h"
#include "TSortList.h"

#include <algorithm>
#include <vector>

namespace {

// The length of the first entry with which the text begins, its blank
// included; 0 when none. The text is lowered (locale) for the comparison,
// only as far as the entries reach; the entries are compared as stored.
template<class Entries, class NameOf>
qsizetype ArticleLengthOf(const Entries &entries, int count, NameOf nameOf, QStringView text)
{
    if (text.isEmpty() || count == 0)
        return 0;
    constexpr qsizetype prefixSize = 32;
    QChar prefix[prefixSize];
    // Lowered only as far as the longest entry reaches.
    qsizetype longest = 0;
    for (int i = 0; i < count; ++i)
        longest = std::max(longest, nameOf(entries, i).size());
    const qsizetype lowered = std::min({ text.size(), prefixSize, longest });
    for (qsizetype i = 0; i < lowered; ++i)
        prefix[i] = text[i].toLower();
    const QStringView start(prefix, lowered);
    for (int i = 0; i < count; ++i) {
        const QString &entry = nameOf(entries, i);
        const qsizetype length = entry.size();
        if (length == 0 || length > text.size())
            continue;
        if (length <= lowered ? start.startsWith(entry) : text.toString().toLower().startsWith(entry))
            return length;
    }
    return 0;
}

qsizetype ArticleLength(const QString &text)
{
    if (!ArtikelLookup)
        return 0;
    return ArticleLengthOf(
        ArtikelLookup, ArtikelLookup->Count(),
        [](TLookupClass *cache, int i) -> const QString & { return cache->Items(i)->Name; }, text);
}

// Texts of the title list's order without building them when the title
// shows as it is stored.
// engine::compareGerman, skipping the beginning both texts share exactly:
// equal characters weigh the same in both of its passes, so the rest
// decides alone. Titles of series share long beginnings, and the load sorts
// a hundred thousand of them.
int CompareTitleKeys(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t *x = a.utf16();
    const char16_t *y = b.utf16();
    qsizetype same = 0;
    while (same < n && x[same] == y[same])
        ++same;
    // Never split a surrogate pair.
    if (same > 0 && QChar::isHighSurrogate(x[same - 1]))
        --same;
    return engine::compareGerman(a.sliced(same), b.sliced(same));
}

bool HasLineBreaks(const QString &text)
{
    const ushort *c = text.utf16();
    const ushort *end = c + text.size();
    for (; c != end; ++c) {
        if (*c == u'|' || *c == u'\r')
            return true;
    }
    return false;
}

QStringView TitleKey(const TAufnInfo *r, QString &buffer)
{
    const bool breaks = HasLineBreaks(r->Titel) || HasLineBreaks(r->Artikel);
    if (r->Artikel.isEmpty() && !breaks)
        return r->Titel;
    if (breaks) {
        buffer = RecordingListText(r);
        return buffer;
    }
    // JoinTitle into one buffer.
    buffer.clear();
    buffer.reserve(r->Artikel.size() + r->Titel.size() + 2);
    if (DatabaseSettings.TitleSort)
        buffer.append(r->Titel).append(QStringLiteral(", ")).append(r->Artikel);
    else
        buffer.append(r->Artikel).append(QLatin1Char(' ')).append(r->Titel);
    return buffer;
}

} // namespace

qsizetype ArticleLength(const QStringList &paddedArticles, QStringView text)
{
    return ArticleLengthOf(
        paddedArticles, int(paddedArticles.size()),
        [](const QStringList &list, int i) -> const QString & { return list[i]; }, text);
}

namespace {

// The lower case of one UTF-16 unit, as QChar gives it, without a table
// look-up for ASCII.
char16_t LowerUnit(char16_t c)
{
    if (c < 128)
        return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    return QChar(c).toLower().unicode();
}

// Beyond this the general routine lowers the whole text: the two lowerings
// can differ for a few letters.
constexpr qsizetype unitLoweredArticle = 32;

} // namespace

TitleArticles::TitleArticles(const QStringList &paddedArticles)
    : m_articles(paddedArticles)
{
    for (const QString &article : paddedArticles) {
        m_longest = std::max(m_longest, article.size());
        if (!article.isEmpty() && article[0].unicode() < 128)
            m_asciiStarts.set(article[0].unicode());
    }
}

qsizetype TitleArticles::Length(QStringView text) const
{
    if (text.isEmpty() || m_articles.isEmpty())
        return 0;
    if (m_longest > unitLoweredArticle)
        return ArticleLength(m_articles, text);
    // A lowered ASCII letter is the first unit of every lowering of the text.
    const char16_t first = LowerUnit(text[0].unicode());
    if (first < 128 && !m_asciiStarts.test(first))
        return 0;
    char16_t prefix[unitLoweredArticle];
    const qsizetype lowered = std::min(text.size(), m_longest);
    for (qsizetype i = 0; i < lowered; ++i)
        prefix[i] = LowerUnit(text[i].unicode());
    const QStringView start(prefix, lowered);
    for (const QString &article : m_articles) {
        if (!article.isEmpty() && article.size() <= lowered && start.startsWith(article))
            return article.size();
    }
    return 0;
}

QStringList PaddedArticles()
{
    QStringList names;
    if (!ArtikelLookup)
        return names;
    const int count = ArtikelLookup->Count();
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names << ArtikelLookup->Items(i)->Name;
    return names;
}

QString TitleOrderKey(const QString &article, const QString &title, bool titleSort)
{
    QString key = JoinTitle(article, title, titleSort);
    return HasLineBreaks(key) ? ToSingleLine(key) : key;
}

bool HasTitleLineBreaks(const QString &text)
{
    return HasLineBreaks(text);
}

int CompareTitleOrderKeys(QStringView a, QStringView b)
{
    return CompareTitleKeys(a, b);
}

void SplitArticle(QString &&text, QString &article, QString &title)
{
    const qsizetype length = ArticleLength(text);
    if (length > 0) {
        article = text.left(length - 1);
        text.remove(0, length);
    } else {
        article.clear();
    }
    title = std::move(text);
}

// Enters the recordings into the title list in its order, sorting them
// once: each display title is made once instead of twice per comparison.
// Equal titles keep their order of loading (by number).
void FillInTitleOrder(TSortList &titles, const std::vector<TAufnInfo *> &recordings)
{
    // The keys lie side by side in one block while they are sorted: the
    // sort compares far more often than it moves, and scattered keys would
    // cost a cache miss on nearly every comparison.
    struct Keyed
    {
        qsizetype offset;
        qsizetype length;
        TAufnInfo *recording;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(recordings.size());
    std::vector<char16_t> keys;
    qsizetype total = 0;
    QString buffer;
    for (TAufnInfo *r : recordings)
        total += TitleKey(r, buffer).size();
    keys.reserve(size_t(total));
    for (TAufnInfo *r : recordings) {
        const QStringView key = TitleKey(r, buffer);
        keyed.push_back({ qsizetype(keys.size()), key.size(), r });
        keys.insert(keys.end(), key.utf16(), key.utf16() + key.size());
    }
    const char16_t *base = keys.data();
    std::stable_sort(keyed.begin(), keyed.end(), [base](const Keyed &a, const Keyed &b) {
        return CompareTitleKeys(
                   QStringView(base + a.offset, a.length), QStringView(base + b.offset, b.length))
            < 0;
    });
    const bool empty = titles.Count() == 0;
    for (const Keyed &k : keyed) {
        if (empty)
            titles.Insert(titles.Count(), k.recording);
        else
            titles.Add(k.recording);
    }
}

void PadArticles()
{
    if (!ArtikelLookup)
        return;
    const int count = ArtikelLookup->Count();
    for (int i = 0; i < count; ++i) {
        TLookupInfo *entry = ArtikelLookup->Items(i);
        entry->Name = entry->Name.trimmed() + QLatin1Char(' ');
    }
}

void SplitArticle(const QString &text, QString &article, QString &title)
{
    const qsizetype length = ArticleLength(text);
    if (length > 0) {
        article = text.left(length - 1);
        title = text.mid(length);
    } else {
        article.clear();
        title = text;
    }
}

QString RecordingTitleText(const TAufnInfo *recording, bool articleLast)
{
    return JoinTitle(recording->Artikel, recording->Titel, articleLast);
}

QString RecordingListText(const TAufnInfo *recording)
{
    return ToSingleLine(RecordingTitleText(recording, DatabaseSettings.TitleSort));
}

int CompareRecordingTitles(const void *a, const void *b, intptr_t)
{
    QString bufferA;
    QString bufferB;
    return CompareTitleKeys(TitleKey(static_cast<const TAufnInfo *>(a), bufferA),
        TitleKey(static_cast<const TAufnInfo *>(b), bufferB));
}
