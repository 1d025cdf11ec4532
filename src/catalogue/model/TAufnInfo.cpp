/*
 * Puts an article back on its title: "Der" and "Pate" give "Pate, Der".
 */
#include "TAufnInfo.h"

QString JoinTitle(const QString &article, const QString &title, bool articleLast)
{
    if (article.isEmpty())
        return title;
    if (articleLast)
        return title + QStringLiteral(", ") + article;
    return article + QLatin1Char(' ') + title;
}
