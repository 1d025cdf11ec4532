#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>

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

// Called for every value put into a record, before the record is written:
// a test spoils a leader here (data is the field's bytes).
using V1Spoil = std::function<void(int row, int field, char *data, int len)>;

// Memo, binary and graphic values longer than what the record keeps go to
// the memo file (".mb"), which pxlib's writer fills with blocks of their
// own (values above 2048 bytes) and sub-allocated blocks (the smaller ones).
// A graphic value gets the eight bytes of its own that Paradox puts before
// the picture.

// The leader a record keeps at the end of a memo, binary or graphic field.
void PutLeader(char *field, int len, quint32 place, quint32 length, quint16 modification);

void WriteVersion1Table(const QString &folder, const V1TableSpec &table, const V1Spoil &spoil = {});

// The recordings table's fields ("TVX_Aufnahme"): its memos "TechInfos",
// "Inhalt" and "Kommentar" keep 110 bytes in the record.
QList<V1Field> Version1RecordingFields();
// A recording on cassette 3 in category 1, with these memos.
QVariantList Version1Recording(int number, const QString &title, const QVariant &techInfos = {},
    const QVariant &content = {}, const QVariant &comment = {});

// A whole version-1 catalogue with every table the import reads:
// - categories 1 (Film) and 17 (a user category), row 0 with a password flag;
// - cassettes 1 (lent to "Hans Peter Müller"), 2 (lent to him too), 3;
// - recordings 5 (category 17, LongPlay, erasable, memos; its "Inhalt" is
//   too long for the record and lives in the memo file), 9 (category 1);
// - keyword group 1 with pool and links, group 2 without tables;
// - person group 1 with pool and links, person functions 1 and 3;
// - scenes and music titles of recording 5.
// With recordings, that many more recordings on cassette 3; with rows, each
// table named there (without "TVX_") gets those rows after its own.
using V1Rows = QMap<QString, QList<QVariantList>>;
void WriteVersion1Catalogue(const QString &folder, int extraRecordings = 0, const V1Rows &extraRows = {});
