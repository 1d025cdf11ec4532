/*
 * Connects the music titles of a recording to the shared RecordingItemList template, which holds
 * the lists and does the loading and saving. MusikTraits gives the template what is particular to
 * this table: its name, its extra fields and how they are copied to and from a TMusikInfo. The
 * free functions forward to the one list behind Module(), so they all work on the same loaded
 * recording.
 */
#include "TMusikInfo.h"

#include "CatalogueSchema.h"
#include "RecordingItemList.h"
#include "RecordingsModel.h"

namespace {

struct MusikTraits
{
    static QString TableName() { return TableNames::Musik; }
    // The order here is a contract: ReadTexts and WriteTexts take the column indexes by position,
    // so fields[2] must be "Quelle". A new field goes into all three functions at the same place.
    static QStringList TextFieldNames()
    {
        return { QStringLiteral("Titel"), QStringLiteral("Interpret"), QStringLiteral("Quelle"),
            QStringLiteral("Gema") };
    }
    static const QString &DisplayText(const TMusikInfo &music) { return music.Titel; }
    static void ReadTexts(TMusikInfo &music, const TMyTable &table, const std::vector<int> &fields)
    {
        music.Titel = table.asString(fields[0]);
        music.Interpret = table.asString(fields[1]);
        music.Quelle = table.asString(fields[2]);
        // Gema is a boolean among the text fields, hence asBoolean.
        music.Gema = table.asBoolean(fields[3]);
    }
    static void WriteTexts(const TMusikInfo &music, TMyTable &table, const std::vector<int> &fields)
    {
        table.setValue(fields[0], music.Titel);
        table.setValue(fields[1], music.Interpret);
        table.setValue(fields[2], music.Quelle);
        table.setValue(fields[3], music.Gema);
    }
    static QString UnsavedRecordingMessage()
    {
        return QStringLiteral(
            "Die Musiktitel einer noch nicht gespeicherten Aufnahme können nicht gespeichert "
            "werden!");
    }
};

using MusikList = RecordingItemList<TMusikInfo, MusikTraits>;

// A function-local static is built on the first call, so callers do not depend on initialization
// order.
MusikList &Module()
{
    static MusikList list;
    return list;
}

} // namespace

TMusikInfo *NewMusikInfo(TAufnInfo *recording)
{
    return MusikList::New(recording);
}

void AddMusikInfo(TMusikInfo *music)
{
    Module().Add(music);
}

void ClearMusikList()
{
    Module().Clear();
}

void LoadMusikList(TAufnInfo *recording)
{
    Module().Load(recording);
}

void SaveMusikList()
{
    Module().Save();
}

void LoadAllMusik()
{
    Module().LoadAll(FindRecordingByLfdNr);
}

TMusikInfo *MusikInfoByLfdNr(int number)
{
    return Module().ByLfdNr(number);
}

TSortList &MusikByNumber()
{
    return Module().ByNumber();
}

TSortList &MusikByPosition()
{
    return Module().ByPosition();
}

TSortList &MusikByTitle()
{
    return Module().ByText();
}

TSortList *AllMusik()
{
    return Module().AllRows();
}
