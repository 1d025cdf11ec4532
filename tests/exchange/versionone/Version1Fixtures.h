#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// Version-1 tables for the tests, written with pxlib's writing functions:
// Paradox files "TVX_<name>.db" (and ".mb" for memos and pictures) in a
// folder. Texts are stored in the table's code page (windows-1252 unless
// the table says otherwise).
struct V1Field
{
    const char *name;
    char type; // pxfAlpha, pxfShort, ...
    int length = 0; // alpha size; 0 takes the type's size
};

struct V1TableSpec
{
    QString name; // without "TVX_"
    QList<V1Field> fields;
    QList<QVariantList> rows;
    QByteArray password; // encrypts the table when given
    bool keyed = false; // a primary key (its .PX file is not written)
    int codePage = 1252; // the texts' code page, named in the header
};

void WriteVersion1Table(const QString &folder, const V1TableSpec &table);

// A whole version-1 catalogue with every table the import reads:
// - categories 1 (Film) and 17 (a user category), row 0 with a password flag;
// - cassettes 1 (lent to "Hans Peter Müller"), 2 (lent to him too), 3;
// - recordings 5 (category 17, LongPlay, erasable, memos; its "Inhalt" is
//   too long for the record and lives in the memo file), 9 (category 1);
// - keyword group 1 with pool and links, group 2 without tables;
// - person group 1 with pool and links, person functions 1 and 3;
// - scenes and music titles of recording 5.
// With recordings, that many more recordings on cassette 3.
void WriteVersion1Catalogue(const QString &folder, int extraRecordings = 0);
