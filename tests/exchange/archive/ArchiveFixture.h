/*
 * Gives the archive tests their files: it reads the prepared archives, writes and dates inputs,
 * and lists what an extraction left behind. goldenNames holds the entry order that tests index
 * into, so its sequence must match the golden archives.
 */
#pragma once

#include "ArchiveFormat.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

inline QString archiveData(const QString &name)
{
    return QStringLiteral(TVX_ARCHIVE_DATA "/") + name;
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives this text, so it does not pass for an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

inline void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // ASSERT_TRUE leaves this helper alone; the calling test runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(data), data.size());
}

inline void setDate(const QString &path, const QDateTime &when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// Every file below a folder, relative to it, sorted.
inline QStringList filesBelow(const QString &folder)
{
    QStringList result;
    QDir dir(folder);
    const auto entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &info : entries) {
        // A linked folder is listed by name and not entered, so a link cannot lead the walk
        // outside.
        if (info.isDir() && !info.isSymLink()) {
            for (const QString &f : filesBelow(info.filePath()))
                result << info.fileName() + QLatin1Char('/') + f;
        } else {
            result << info.fileName();
        }
    }
    result.sort();
    return result;
}

// The golden entries in their order, with their source files.
inline const QStringList &goldenNames()
{
    static const QStringList names { "TVX2-Backup.txt", QString::fromUtf8("Bücher.txt"), "leer.bin",
        "DB/Katalog.DB" };
    return names;
}
constexpr double GoldenDate = 46000.5;
