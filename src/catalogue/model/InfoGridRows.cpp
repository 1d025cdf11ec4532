/*
 * Builds the caption and value rows that describe a medium or a recording in an info grid. Most
 * values come from the numbered display columns, and each row carries its column number along.
 * Rows stand in the order of the Add calls, and RowList drops blank values in one place, so the
 * builders add rows without testing the text first. The medium's kind and the recording's category
 * decide which further rows are tried, while DatabaseSettings supplies the optional fields and the
 * time formats.
 */
#include "InfoGridRows.h"

#include "DatabaseSettings.h"
#include "DisplayTexts.h"
#include "TAufnInfo.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TPersPool.h"
#include "TStwPool.h"
#include "TTimeIndexFormat.h"

#include <initializer_list>

namespace {

class RowList
{
public:
    void Add(const QString &caption, const QString &value, int column)
    {
        // Trimming serves the test alone; the stored value keeps its surrounding spaces.
        if (!value.trimmed().isEmpty())
            rows.append({ caption, value, column });
    }
    QList<InfoGridRow> rows;
};

struct MediumRow
{
    const char *caption;
    int column;
};

void AddMediumRows(RowList &list, const TMediumInfo *medium, std::initializer_list<MediumRow> rows)
{
    // The captions are UTF-8 bytes, so they need fromUtf8 for the umlauts to come out right.
    for (const MediumRow &row : rows)
        list.Add(QString::fromUtf8(row.caption), MediumColumnText(row.column, medium), row.column);
}

// The detail flag is set for column 108 alone, so the columns 127 to 129 come in their short form.
// The article stays in front of the title.
QString RecordingText(const TAufnInfo *recording, int column)
{
    return RecordingColumnText(column, recording, false, column == 108);
}

// An empty text still gains the suffix, so Add drops such a row only when the suffix is blank as
// well.
QString WithSuffix(const QString &text, TTimeIndexFormat format)
{
    return text + QLatin1Char(' ') + TimeFormatSuffix(format);
}

} // namespace

QList<InfoGridRow> MediumInfoRows(const TMediumInfo *medium)
{
    RowList list;
    if (!medium)
        return {};
    AddMediumRows(list, medium,
        { { "Nummer", 1 }, { "Titel", 3 }, { "Medien-Art", 16 }, { "Standort", 7 }, { "Projekt", 5 },
            { "Anz. Titel", 18 }, { "Aufnahmen", 17 }, { "Art", 6 }, { "Schreibschutz", 4 } });
    // A kind without a case gets just the common rows above and below the switch.
    switch (medium->MedienArt) {
    case MediumKindInternal:
        AddMediumRows(list, medium, { { "Datei-Ordner", 30 } });
        break;
    case MediumKindCassette:
        AddMediumRows(list, medium,
            { { "Länge", 60 }, { "Kapazität", 71 }, { "Verfügbar", 72 }, { "Maximal frei", 73 },
                { "Ton-Spur 1", 65 }, { "Ton-Spur 2", 66 }, { "Ton-Spur 3", 67 }, { "Ton-Spur 4", 68 },
                { "System", 61 }, { "Videonorm", 64 }, { "Hersteller", 62 }, { "Kassetten-Typ", 63 },
                { "LongPlay-Faktor", 69 } });
        break;
    case MediumKindDvd:
        AddMediumRows(list, medium,
            { { "Bezeichnung", 50 }, { "System", 51 }, { "Hersteller", 52 }, { "Medien-Typ", 53 } });
        break;
    case MediumKindExternal:
        AddMediumRows(list, medium,
            { { "Bezeichnung", 40 }, { "Verzeichnis", 46 }, { "System", 41 }, { "Hersteller", 42 },
                { "Medien-Typ", 43 }, { "Kapazität", 44 }, { "Verfuegbar", 45 } });
        break;
    default:
        break;
    }
    // Field i belongs to column 10 + i, so index 2 reads and reports column 12. The captions come
    // from the settings, and a field not in use is left out even if the medium has a text for it.
    for (int i = 0; i < 6; ++i) {
        if (DatabaseSettings.MediumInfoInUse[size_t(i)])
            list.Add(DatabaseSettings.MediumInfoName[size_t(i)], MediumColumnText(10 + i, medium), 10 + i);
    }
    AddMediumRows(list, medium,
        { { "Kommentare", 8 }, { "Ausgeliehen an", 20 }, { "Ausgeliehen seit", 21 },
            { "Ausgeliehen bis", 22 }, { "1. Mahnung", 23 }, { "verlängert bis", 24 }, { "2. Mahnung", 25 },
            { "verlängert bis", 26 } });
    return list.rows;
}

// Where there is a base category, its number decides and not that of the recording's own category.
// A missing recording or category gives false, which lets RecordingInfoRows use both pointers
// without a further check.
bool RecordingHasInfoGrid(const TAufnInfo *recording)
{
    if (!recording || !recording->Kategorie)
        return false;
    const TKategorie *base = recording->Kategorie->Basis ? recording->Kategorie->Basis : recording->Kategorie;
    return base->LfdNr > 0;
}

QList<InfoGridRow> RecordingInfoRows(const TAufnInfo *recording)
{
    if (!RecordingHasInfoGrid(recording))
        return {};
    const TKategorie *c = recording->Kategorie;
    RowList list;
    auto add = [&](const QString &caption, int column) {
        list.Add(caption, RecordingText(recording, column), column);
    };
    auto addFixed = [&](const char *caption, int column) { add(QString::fromUtf8(caption), column); };

    addFixed("Medium/Pos.", 100);
    // The format also picks the caption: 0 stands for a counter reading, other values for a time
    // index.
    const TTimeIndexFormat position = DatabaseSettings.RecordingPositionFormat;
    list.Add(position != 0 ? QStringLiteral("Zeitindex") : QStringLiteral("Zählerstand"),
        WithSuffix(RecordingText(recording, 102), position), 102);
    list.Add(QStringLiteral("Aufn.-Länge"),
        WithSuffix(RecordingText(recording, 103), DatabaseSettings.RecordingLengthFormat), 103);
    // The caption comes from the category, so the same column can bear another name in another
    // category.
    add(c->LbTitel, 107);
    addFixed("Kategorie", 108);
    if (c->ZeigeKlasse)
        add(c->LbKlasse, 109);
    addFixed("Aufn.-Datum", 106);
    addFixed("Aufn.-Gerät", 110);
    addFixed("Generation", 117);
    addFixed("Bild-Infos", 127);
    addFixed("Bild-Info", 112);
    addFixed("Bild-Qualität", 113);
    addFixed("Ton-Infos", 128);
    addFixed("Ton-Info", 111);
    addFixed("Ton-Kanal A", 115);
    addFixed("Ton-Kanal B", 116);
    addFixed("Extra-Infos", 129);
    // The columns 118 and 119 are switched on and named by the database settings, 120 and 121
    // below by the category.
    for (int i = 0; i < 2; ++i) {
        if (DatabaseSettings.ExtraInUse[size_t(i)])
            add(DatabaseSettings.ExtraCaption[size_t(i)], 118 + i);
    }
    if (c->ZeigeExtraC)
        add(c->LbExtraC, 120);
    if (c->ZeigeExtraD)
        add(c->LbExtraD, 121);
    // The column follows the slot and not the number of rows added: slot 3 gives 174 even when the
    // slots 0 to 2 are skipped. A slot without a group can be null or hold the none category, so
    // both are tested.
    for (int slot = 0; slot < TKategorie::PersGrpSlots; ++slot) {
        TPersInfo *persons = c->PersGrp(slot);
        if (!persons || persons == PersNoneCategory())
            continue;
        const TLookupInfo *fkt = c->PersFkt(slot);
        // A slot without a function keeps its row, with an empty caption.
        list.Add(fkt ? fkt->Name : QString(),
            PersTextsOfRecording(persons, recording->LfdNr, fkt, false, true), 171 + slot);
    }
    for (int slot = 0; slot < TKategorie::StwGrpSlots; ++slot) {
        TStwInfo *keywords = c->StwGrp(slot);
        if (!keywords || keywords == StwNoneCategory())
            continue;
        // Keywords have no function entry, so the group's own name is the caption.
        list.Add(keywords->name, StwTextsOfRecording(keywords, recording->LfdNr), 181 + slot);
    }
    addFixed("Techn. Infos", 122);
    addFixed("Inhalt", 123);
    addFixed("Kommentar", 124);
    const TMediumInfo *medium = recording->Medium;
    // The medium can be missing, so it is tested before its kind; cassettes and DVDs get no file
    // rows.
    if (medium && (medium->MedienArt == MediumKindInternal || medium->MedienArt == MediumKindExternal)) {
        addFixed("Dateiname", 185);
        addFixed("Dateigröße", 186);
    }
    return list.rows;
}
