#pragma once

#include <QString>
#include <QStringList>

// The medium numbers between the first and the last medium that no medium
// has. With prefixes that do not share one number range, each prefix is a
// run of its own that starts at its first number: no gap lies between runs.
struct TMediumNumberGaps
{
    QString first; // number text of the first medium; empty without media
    QString last;
    QStringList gaps; // number texts, in number order
};

TMediumNumberGaps FindMediumNumberGaps();
