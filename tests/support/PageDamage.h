#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>

// Overwrites up to 200 bytes inside the cells of a page of a b-tree, as a failing
// disk would: the first page of the kind ("leaf" or "internal", as SQLite's
// page statistics call them) of the tree named, a table ("TVX2-Szenen") or an
// index by its SQL name ("TVX2-Szenen.IdxAufnTime"). The catalogue is closed.
inline void damageTreePage(const QString &catalogue, const QString &tree, const char *pageType = "leaf")
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(catalogue).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    sqlite3_stmt *query = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                  "SELECT pageno, pgsize FROM dbstat WHERE name = ? AND pagetype = ? ORDER BY pageno LIMIT 1",
                  -1, &query, nullptr),
        SQLITE_OK)
        << sqlite3_errmsg(db);
    const QByteArray name = tree.toUtf8();
    sqlite3_bind_text(query, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(query, 2, pageType, -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW) << "no " << pageType << " page of " << name.constData();
    const qint64 page = sqlite3_column_int64(query, 0);
    const qint64 size = sqlite3_column_int64(query, 1);
    sqlite3_finalize(query);
    sqlite3_close(db);
    QFile file(catalogue);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The cells fill the page from its end up to where the page's header
    // says their area begins (bytes 5 and 6 of it).
    ASSERT_TRUE(file.seek((page - 1) * size));
    const QByteArray bytes = file.read(size);
    const qint64 cells = (quint8(bytes[5]) << 8) | quint8(bytes[6]);
    ASSERT_GT(cells, 0);
    // An interior page may hold fewer.
    const qint64 length = std::min<qint64>(200, size - cells);
    ASSERT_GE(length, 8) << "cells to overwrite";
    ASSERT_TRUE(file.seek((page - 1) * size + cells));
    ASSERT_EQ(file.write(QByteArray(length, '\xA5')), length);
}

// The table's own first leaf page.
inline void damageLeafPage(const QString &catalogue, const QString &table)
{
    damageTreePage(catalogue, table, "leaf");
}
