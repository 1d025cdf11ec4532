/*
 * Writes a small version 1 catalogue as real Paradox files through pxlib, so that tests can import
 * from it. WriteVersion1Catalogue holds the sample rows and passes each table as a spec to
 * WriteVersion1Table, which creates the file, encodes row after row into one record buffer and
 * appends it. Rows are positional: a value belongs to the field at the same index, so field lists
 * and rows must change together. Tables refer to each other by the numbers in their rows, not by
 * row order. A spoil callback can alter a field's bytes before its record is written.
 */
#include "Version1Fixtures.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

// pxlib's header declares its C functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <iconv.h>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace {

// Converts to the table's code page, because the bytes go into the record as they are. The buffer
// has the UTF-8 size plus one, enough for a single-byte code page: "Müller" takes 7 bytes in
// UTF-8, so 8 are reserved, 6 get used, and the 2 left over are cut off at the end.
QByteArray Encode(const QString &text, int codePage)
{
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open(("CP" + QByteArray::number(codePage)).constData(), "UTF-8");
    // iconv_open reports failure as -1 cast to the handle type, not as a null pointer.
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv");
    QByteArray out(utf8.size() + 1, '\0');
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = static_cast<size_t>(utf8.size());
    char *outPtr = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    out.truncate(out.size() - static_cast<qsizetype>(outLeft));
    return out;
}

// An explicit length wins; otherwise the type decides. A memo or blob without a length gets 10
// bytes, just the room for the leader that PutLeader describes, with none left for data inside the
// record.
int SizeOf(const V1Field &field)
{
    if (field.length > 0)
        return field.length;
    switch (field.type) {
    case pxfShort:
        return 2;
    case pxfLong:
    case pxfAutoInc:
    case pxfDate:
        return 4;
    case pxfNumber:
        return 8;
    case pxfLogical:
        return 1;
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb:
    case pxfGraphic:
    case pxfBLOb:
        return 10;
    default:
        return 20;
    }
}

// Field names are taken from the document's own allocator, like the field array, and nothing here
// frees them after they are handed to PX_create_file.
char *Copy(pxdoc_t *doc, const char *text)
{
    char *copy = static_cast<char *>(doc->malloc(doc, std::strlen(text) + 1, "field name"));
    std::strcpy(copy, text);
    return copy;
}

} // namespace

// Overwrites the last 10 bytes of a blob field, little-endian: place (4), length (4), modification
// (2). With len 120 the leader starts at byte 110, the length at 114 and the modification at 118.
// The field must be at least 10 bytes long.
void PutLeader(char *field, int len, quint32 place, quint32 length, quint16 modification)
{
    char *leader = field + len - 10;
    qToLittleEndian(place, leader);
    qToLittleEndian(length, leader + 4);
    qToLittleEndian(modification, leader + 8);
}

// The ASSERT macros return from this function only, so a caller carries on after a failure here,
// with the test already marked as failed.
void WriteVersion1Table(const QString &folder, const V1TableSpec &table, const V1Spoil &spoil)
{
    QDir().mkpath(folder);
    // The table and its blob file share this base name: "Aufnahme" becomes TVX_Aufnahme.db and
    // TVX_Aufnahme.mb.
    const QString base = QDir(folder).filePath(QStringLiteral("TVX_") + table.name);
    pxdoc_t *doc = PX_new();
    ASSERT_NE(doc, nullptr);
    const int n = static_cast<int>(table.fields.size());
    auto *fields
        = static_cast<pxfield_t *>(doc->malloc(doc, sizeof(pxfield_t) * static_cast<size_t>(n), "fields"));
    bool blobs = false;
    for (int i = 0; i < n; ++i) {
        fields[i].px_fname = Copy(doc, table.fields[i].name);
        fields[i].px_ftype = table.fields[i].type;
        fields[i].px_flen = SizeOf(table.fields[i]);
        fields[i].px_fdc = 0;
        // Decides whether a .mb file is attached below. A further blob type has to be added here
        // as well as in SizeOf.
        blobs = blobs || table.fields[i].type == pxfMemoBLOb || table.fields[i].type == pxfGraphic
            || table.fields[i].type == pxfBLOb || table.fields[i].type == pxfFmtMemoBLOb;
    }
    ASSERT_EQ(PX_create_file(doc, fields, n, QFile::encodeName(base + QStringLiteral(".db")).constData(),
                  table.keyed ? pxfFileTypIndexDB : pxfFileTypNonIndexDB),
        0);
    // The key is the first field alone, so a keyed table needs its unique number in first place.
    if (table.keyed)
        PX_set_value(doc, "numprimkeys", 1);
    // Has to name the same code page that Encode uses for the rows, or a reader would decode the
    // umlauts wrongly.
    PX_set_value(doc, "codepage", static_cast<float>(table.codePage));
    PX_set_parameter(doc, "tablename", ("TVX_" + table.name.toLatin1()).constData());
    if (!table.password.isEmpty())
        PX_set_parameter(doc, "password", table.password.constData());
    if (blobs) {
        ASSERT_GE(PX_set_blob_file(doc, QFile::encodeName(base + QStringLiteral(".mb")).constData()), 0);
    }
    const int size = PX_get_recordsize(doc);
    std::vector<char> record(static_cast<size_t>(size));
    for (const QVariantList &row : table.rows) {
        // The buffer is reused for each row, so it is cleared first. A field left at zero bytes
        // reads as null in Paradox, which is different from a stored number 0.
        std::fill(record.begin(), record.end(), '\0');
        int offset = 0;
        for (int i = 0; i < n; ++i) {
            char *data = record.data() + offset;
            const int len = fields[i].px_flen;
            // Advances before the check for an empty value, so that a skipped field still takes up
            // its width and the next one lands in its place.
            offset += len;
            // A row may be shorter than the field list; the fields at its end then stay null, as
            // does one given as {}.
            const QVariant value = i < row.size() ? row[i] : QVariant();
            if (!value.isValid())
                continue;
            switch (fields[i].px_ftype) {
            case pxfAlpha: {
                QByteArray bytes = Encode(value.toString(), table.codePage);
                PX_put_data_alpha(doc, data, len, bytes.data());
                break;
            }
            case pxfShort:
                PX_put_data_short(doc, data, len, static_cast<short>(value.toInt()));
                break;
            case pxfLong:
            case pxfAutoInc:
                PX_put_data_long(doc, data, len, value.toInt());
                break;
            case pxfNumber:
                PX_put_data_double(doc, data, len, value.toDouble());
                break;
            case pxfLogical:
                PX_put_data_byte(doc, data, len, value.toBool() ? 1 : 0);
                break;
            case pxfMemoBLOb:
            case pxfFmtMemoBLOb: {
                QByteArray bytes = Encode(value.toString(), table.codePage);
                PX_put_data_blob(doc, data, len, bytes.data(), static_cast<int>(bytes.size()));
                break;
            }
            // Graphics get an 8-byte prefix, four zero bytes and then the data size in
            // little-endian: 7 bytes of picture data are stored as 15. Plain blobs, in the default
            // branch, get no prefix.
            case pxfGraphic: {
                QByteArray bytes = value.toByteArray();
                QByteArray prefix(8, '\0');
                qToLittleEndian(quint32(bytes.size()), prefix.data() + 4);
                bytes.prepend(prefix);
                PX_put_data_blob(doc, data, len, bytes.data(), static_cast<int>(bytes.size()));
                break;
            }
            default: {
                QByteArray bytes = value.toByteArray();
                PX_put_data_blob(doc, data, len, bytes.data(), static_cast<int>(bytes.size()));
                break;
            }
            }
            // Runs after the value is encoded and before the record is written, so its changes
            // reach the file. It gets the row index, the field index and the field's bytes. Null
            // fields have left the loop by then and are not offered to it.
            if (spoil)
                spoil(static_cast<int>(&row - table.rows.constData()), i, data, len);
        }
        ASSERT_GE(PX_put_record(doc, record.data()), 0);
    }
    PX_close(doc);
    PX_delete(doc);
}

// The order matches the values in Version1Recording and in the Aufnahme rows of
// WriteVersion1Catalogue; a field inserted here shifts all of them.
QList<V1Field> Version1RecordingFields()
{
    return { { "LfdNr", pxfAutoInc }, { "KassNr", pxfLong }, { "Position", pxfLong }, { "TimeCode", pxfLong },
        { "Laenge", pxfLong }, { "VonDatum", pxfLong }, { "BisDatum", pxfLong }, { "Titel", pxfAlpha, 80 },
        { "Kategorie", pxfShort }, { "Klasse", pxfShort }, { "AufnGeraet", pxfShort },
        { "TonInfo", pxfShort }, { "BildQualitaet", pxfShort }, { "TonQualitaet", pxfShort },
        { "Generation", pxfShort }, { "Loeschen", pxfLogical }, { "Longplay", pxfLogical },
        { "TechInfos", pxfMemoBLOb, 120 }, { "Inhalt", pxfMemoBLOb, 120 },
        { "Kommentar", pxfMemoBLOb, 120 } };
}

// The number serves as both LfdNr and Position, so recordings with different numbers get different
// positions on cassette 3, which the two fixed recordings do not use.
QVariantList Version1Recording(int number, const QString &title, const QVariant &techInfos,
    const QVariant &content, const QVariant &comment)
{
    return { number, 3, number, 0, 60, 0, 0, title, 1, 1, 1, 1, 1, 1, 1, false, false, techInfos, content,
        comment };
}

namespace {

QVariantList Lookup(int number, const char *name)
{
    return { number, 1, QString::fromUtf8(name) };
}

// Packs the year into the upper 16 bits, then a byte each for month and day; 14 March 1999 gives
// 0x07CF030E. A month or day of 0 leaves that part open, and values still compare in order of
// time.
qint32 PartialDate(int year, int month, int day)
{
    return qint32((quint32(year) << 16) | (quint32(month) << 8) | quint32(day));
}

} // namespace

// Keys in extraRows are table names without "TVX_"; their rows follow the fixed ones.
// ConvertCommandTest expects three media, K1 to K3, and two recordings from the fixed rows, so
// changing those affects its checks.
void WriteVersion1Catalogue(const QString &folder, int extraRecordings, const V1Rows &extraRows)
{
    const QList<V1Field> lookup = { { "LfdNr", pxfAutoInc }, { "Rang", pxfLong }, { "Name", pxfAlpha, 20 } };
    // Tables written this way have no password and no key, so the rows stay in the order given,
    // even where their numbers run backwards as in Piktogramme.
    const auto write
        = [&](const QString &name, const QList<V1Field> &fields, const QList<QVariantList> &rows) {
              WriteVersion1Table(folder, { name, fields, rows + extraRows.value(name), {}, false });
          };
    write("Piktogramme", { { "LfdNr", pxfAutoInc }, { "Bitmap", pxfBLOb, 40 } },
        { { 3, QByteArray("BM-drei") }, { 1, QByteArray("BM-eins") } });
    const QList<V1Field> layout
        = { { "LfdNr", pxfAutoInc }, { "Name", pxfAlpha, 60 }, { "SeitenFormat", pxfShort } };
    write("EinLayouts", layout, { { 1, "Standard-Einleger", 9 } });
    write("EtiLayouts", layout, { { 2, "Rückenetikett", 9 } });

    const QList<V1Field> groups
        = { { "LfdNr", pxfAutoInc }, { "Bez", pxfAlpha, 24 }, { "System", pxfLogical } };
    write("Stw_Infos", groups, { { 1, "Themen", false }, { 2, "Orte", false } });
    write("Stw_P0001", { { "LfdNr", pxfAutoInc }, { "Text", pxfAlpha, 40 } },
        { { 2, "Städte" }, { 1, "Natur" } });
    // Links go by number: recording 5 points to ID 2, "Städte", although that is the first row of
    // Stw_P0001.
    write("Stw_L0001", { { "AufnNr", pxfLong }, { "Position", pxfShort }, { "ID", pxfLong } },
        { { 5, 1, 2 }, { 9, 1, 1 } });
    write("Pers_Infos", groups, { { 1, "Darsteller", true } });
    write("Pers_P0001",
        { { "LfdNr", pxfAutoInc }, { "Nachname", pxfAlpha, 30 }, { "Vorname", pxfAlpha, 30 } },
        { { 1, "Bogart", "Humphrey" } });
    // Ties recording 5 to person 1 in function 3, which is "Kamera" in Pers_Fkts. The function
    // numbers there have a gap at 2.
    write("Pers_L0001",
        { { "AufnNr", pxfLong }, { "Fkt", pxfShort }, { "Position", pxfShort }, { "ID", pxfLong } },
        { { 5, 3, 1, 1 } });
    write("Pers_Fkts", { { "LfdNr", pxfLong }, { "Data", pxfLong }, { "Name", pxfAlpha, 20 } },
        { { 1, 0, "Regie" }, { 3, 1, "Kamera" } });

    write("AufnGeraet", lookup, { Lookup(1, "Videorekorder") });
    write("Hersteller", lookup, { Lookup(4, "BASF") });
    write("KasTypen", lookup, { Lookup(2, "E-240") });
    write("Klassifizierung", lookup, { Lookup(1, "Spielfilm") });
    write("QualitaetBild", lookup, { Lookup(1, "Gut") });
    write("QualitaetTon", lookup, { Lookup(1, "Rauschfrei") });
    write("Standorte",
        { { "LfdNr", pxfAutoInc }, { "Rang", pxfLong }, { "Name", pxfAlpha, 37 }, { "Data", pxfLong } },
        { { 1, 1, "Wohnzimmer", 0 } });
    write("Videonorm", lookup, { Lookup(1, "PAL") });

    QList<V1Field> categories = { { "LfdNr", pxfLong }, { "Rang", pxfShort }, { "System", pxfLong },
        { "Name", pxfAlpha, 20 }, { "Kurz", pxfAlpha, 7 }, { "LbTitel", pxfAlpha, 20 },
        { "LbKlasse", pxfAlpha, 20 }, { "PicNr", pxfShort }, { "StwArt1", pxfShort }, { "StwArt2", pxfShort },
        { "StwArt3", pxfShort }, { "StwArt4", pxfShort }, { "PersInfo1", pxfShort },
        { "PersInfo2", pxfShort }, { "PersInfo3", pxfShort }, { "PersInfo4", pxfShort },
        { "PersInfo5", pxfShort }, { "PersInfo6", pxfShort }, { "PersFkt1", pxfShort },
        { "PersFkt2", pxfShort }, { "PersFkt3", pxfShort }, { "PersFkt4", pxfShort },
        { "PersFkt5", pxfShort }, { "PersFkt6", pxfShort } };
    // The categories table is protected in version 1.
    const QList<QVariantList> categoryRows = { { 0, 0, 0, "", "", "", "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                   0, 0, 0, 0, 0 },
        { 1, 1, 1, "Film", "F", "Titel", "Genre", 2, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0 },
        { 17, 17, 0, "Konzerte", "K", "Werk", "Stil", 1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0 } };
    // Calls WriteVersion1Table directly because of the password, so the extra rows have to be
    // appended here by hand.
    WriteVersion1Table(
        folder, { "Kategorien", categories, categoryRows + extraRows.value("Kategorien"), "geheim", false });

    // Number 0 is a real borrower here, and cassettes 1 and 2 refer to it. Cassette 3 has -1,
    // which matches no row.
    write("Ausleiher", { { "LfdNr", pxfLong }, { "Rang", pxfShort }, { "Name", pxfAlpha, 40 } },
        { { 0, 0, "Hans Peter Müller" }, { 1, 0, "Cher" } });
    const QList<V1Field> cassette = { { "LfdNr", pxfAutoInc }, { "Nummer", pxfShort },
        { "Praefix", pxfAlpha, 3 }, { "Titel", pxfAlpha, 50 }, { "Standort", pxfLong },
        { "VerliehenAn", pxfLong }, { "VerliehenAb", pxfLong }, { "Laenge", pxfLong },
        { "Hersteller", pxfLong }, { "Typ", pxfLong }, { "Videonorm", pxfLong }, { "EtikettNr", pxfLong },
        { "EinlegerNr", pxfLong } };
    // Cassette 1 comes after 2: a number below the one made before it.
    write("Kassetten", cassette,
        { { 2, 2, "K", "Musik", 1, 0, PartialDate(2001, 5, 0), 180, 4, 2, 1, 2, 1 },
            { 1, 1, "K", "Filme", 1, 0, PartialDate(1999, 3, 14), 240, 4, 2, 1, 2, 1 },
            { 3, 3, "K", "Ärger", 1, -1, 0, 240, 4, 2, 1, 0, 0 } });

    const QList<V1Field> recording = Version1RecordingFields();
    // Number 9 comes before 5, so row order and number order differ. The long Inhalt has 322
    // characters, more than its 120-byte field can hold, so the blob file is really used.
    QList<QVariantList> recordings = {
        { 9, 1, 1, 0, 5400, PartialDate(1998, 0, 0), 0, "Casablanca", 1, 1, 1, 1, 1, 1, 1, false, false, {},
            "Rick's Café in Marokko", {} },
        { 5, 2, 1, 0, 3600, PartialDate(2000, 7, 1), PartialDate(2000, 7, 2), "Bolero live", 17, 1, 1, 1, 1,
            1, 2, true, true, "Stereo",
            QString("Ein langer Inhalt über Ravels Boléro, ").repeated(8) + "mit Umlauten: äöüß", "Grüße" },
    };
    // Numbers start at 100 to keep clear of 5 and 9. For i = 2 this gives recording 102 at
    // position 3 with time code 120, titled "Folge 3".
    for (int i = 0; i < extraRecordings; ++i)
        recordings.append({ 100 + i, 3, i + 1, i * 60, 60, 0, 0, QString("Folge %1").arg(i + 1), 1, 1, 1, 1,
            1, 1, 1, false, false, {}, {}, {} });
    write("Aufnahme", recording, recordings);
    write("Motive",
        { { "AufnNr", pxfLong }, { "TimeCode", pxfLong }, { "Laenge", pxfLong },
            { "Beschreibung", pxfAlpha, 60 } },
        { { 5, 10, 20, "Anfang" }, { 5, 40, 5, "Schluss" } });
    // At least one row is needed here: the failed import test puts an aborting insert trigger on
    // TVX2-Musik, and it fires only when a music row is taken over.
    write("Musik",
        { { "AufnNr", pxfLong }, { "TimeCode", pxfLong }, { "Laenge", pxfLong }, { "Titel", pxfAlpha, 60 },
            { "Interpret", pxfAlpha, 60 }, { "Quelle", pxfAlpha, 60 }, { "Gema", pxfLogical } },
        { { 5, 100, 180, "Boléro", "Ravel", "LP", true } });
}
