#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <bitset>
#include <cstdint>
#include <vector>

class TSortList;
struct TAufnInfo;

// A recording's title and article: splitting a title at the articles of the
// articles cache, the title texts the lists show, and the title list's
// order. Loading and searching the recordings (RecordingsModel.h) use them.

// Trims every article of the cache and gives it one trailing blank, so that
// only whole words match.
void PadArticles();
// The article with which the title begins (its case kept, without the
// blank) and the rest; no article when none of the cache's entries matches.
void SplitArticle(const QString &text, QString &article, QString &title);

QString RecordingTitleText(const TAufnInfo *recording, bool articleLast);
// The title as the recording lists show it: articles last when the
// "TitelSort" option is on (ResplitArticles sorts again after a change), on
// one line.
QString RecordingListText(const TAufnInfo *recording);
// The title list's order.
int CompareRecordingTitles(const void *a, const void *b, intptr_t);
// SplitArticle for a text the caller gives up: the title keeps its buffer.
void SplitArticle(QString &&text, QString &article, QString &title);
// Enters the recordings into the title list in its order, sorting them
// once. Equal titles keep their order in the vector.
void FillInTitleOrder(TSortList &titles, const std::vector<TAufnInfo *> &recordings);

// The same for a reader that works apart from the articles cache: the
// cache's (padded) entries, copied, and the article's length with its blank
// in the text (0 when none).
QStringList PaddedArticles();
qsizetype ArticleLength(const QStringList &paddedArticles, QStringView text);
// ArticleLength for the many titles of one load: it lowers no more of a
// title than the longest article reaches, and answers at once for a title
// whose first letter begins no article, as most do.
class TitleArticles
{
public:
    TitleArticles() = default;
    explicit TitleArticles(const QStringList &paddedArticles);
    qsizetype Length(QStringView text) const;

private:
    QStringList m_articles;
    qsizetype m_longest = 0;
    std::bitset<128> m_asciiStarts;
};
// The text the title list sorts a recording by, and that order.
QString TitleOrderKey(const QString &article, const QString &title, bool titleSort);
int CompareTitleOrderKeys(QStringView a, QStringView b);
// Whether the text holds a line break of the stored kinds ("|", "\r").
bool HasTitleLineBreaks(const QString &text);
