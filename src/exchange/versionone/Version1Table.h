#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

struct px_field;

// One table of a version-1 catalogue: a Paradox file "TVX_<name>.db" (with
// its memo file "TVX_<name>.mb") in the version-1 folder. pxlib reads the
// table, ParadoxMemoFile the values its memo file keeps. Texts are decoded
// from the table's code page with iconv.
//
// Opening fails as a catalogue table does (ETabError): kind 0 when the
// file is missing, kind 2 when it is damaged or a keyed table has lost its
// primary index file. A record that cannot be read whole (a table cut
// short) is a damaged table too, kind 2; the messages are German and name
// the table, never a text of pxlib.
class TVersion1Table
{
public:
    TVersion1Table(const QString &folder, const QString &tableName);
    ~TVersion1Table();
    TVersion1Table(const TVersion1Table &) = delete;
    TVersion1Table &operator=(const TVersion1Table &) = delete;

    // The file of a table in a folder, found without regard to case; empty
    // when there is none.
    static QString TableFile(const QString &folder, const QString &fileName);
    static bool Exists(const QString &folder, const QString &tableName);

    QString TableName() const { return m_tableName; }
    int FieldCount() const;
    QString FieldName(int i) const;
    // -1 when absent; with mustExist an ETabError of kind 3.
    int FieldIndex(const QString &name, bool mustExist = true) const;
    bool IsAutoIncrement(int i) const;

    int RecordCount() const;
    // Loads the record (0-based); ETabError of kind 2 when it cannot be
    // read whole.
    void Read(int recno);

    bool IsNull(int i) const;
    // Texts and memos as QString, numbers as qint64 or double, logical as
    // bool, dates as QDate, pictures and binary data as QByteArray; an
    // empty field (of any type) as a null QVariant. A memo that cannot be
    // read gives the note of a damaged value, a picture or binary value
    // that cannot be read the note's text as its bytes.
    QVariant Value(int i) const;
    QVariant Value(const QString &name) const { return Value(FieldIndex(name)); }
    qint64 Integer(const QString &name) const { return Value(name).toLongLong(); }
    double Float(const QString &name) const { return Value(name).toDouble(); }
    QString Text(const QString &name) const { return Value(name).toString(); }

    // The text that stands for a memo that cannot be read.
    static QString DamagedMemoText();

private:
    [[noreturn]] void Damaged() const;
    void CheckComplaints() const;
    QVariant Decode(const px_field &field, char *data) const;

    struct Private;
    std::unique_ptr<Private> d;
    QString m_tableName;
};
