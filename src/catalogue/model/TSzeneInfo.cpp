/*
 * Connects the scenes of a recording to the shared RecordingItemList template, which keeps the
 * lists and does the loading and saving. SzenenTraits supplies the table name, the single text
 * field and the copying between row and TSzeneInfo. The free functions pass their calls to the one
 * list behind Module().
 */
#include "TSzeneInfo.h"

#include "CatalogueSchema.h"
#include "RecordingItemList.h"
#include "RecordingsModel.h"

namespace {

struct SzenenTraits
{
    static QString TableName() { return TableNames::Szenen; }
    // The indexes handed to ReadTexts and WriteTexts follow this order, so fields[0] is
    // "Beschreibung". A further field must be added in all three functions.
    static QStringList TextFieldNames() { return { QStringLiteral("Beschreibung") }; }
    static const QString &DisplayText(const TSzeneInfo &scene) { return scene.Beschreibung; }
    static void ReadTexts(TSzeneInfo &scene, const TMyTable &table, const std::vector<int> &fields)
    {
        scene.Beschreibung = table.asString(fields[0]);
    }
    static void WriteTexts(const TSzeneInfo &scene, TMyTable &table, const std::vector<int> &fields)
    {
        table.setValue(fields[0], scene.Beschreibung);
    }
    static QString UnsavedRecordingMessage()
    {
        return QStringLiteral("Die Szenen einer noch nicht gespeicherten Aufnahme können nicht gespeichert "
                              "werden!");
    }
};

using SzenenList = RecordingItemList<TSzeneInfo, SzenenTraits>;

// Built on first use and shared by the functions below, so loading another recording affects what
// each of them returns.
SzenenList &Module()
{
    static SzenenList list;
    return list;
}

} // namespace

TSzeneInfo *NewSzeneInfo(TAufnInfo *recording)
{
    // A static call: the new scene is in no list until AddSzeneInfo enters it.
    return SzenenList::New(recording);
}

void AddSzeneInfo(TSzeneInfo *scene)
{
    Module().Add(scene);
}

void ClearSzenenList()
{
    Module().Clear();
}

void LoadSzenenList(TAufnInfo *recording)
{
    Module().Load(recording);
}

void SaveSzenenList()
{
    Module().Save();
}

void LoadAllSzenen()
{
    Module().LoadAll(FindRecordingByLfdNr);
}

TSzeneInfo *SzeneInfoByLfdNr(int number)
{
    return Module().ByLfdNr(number);
}

TSortList &SzenenByNumber()
{
    return Module().ByNumber();
}

TSortList &SzenenByPosition()
{
    return Module().ByPosition();
}

TSortList &SzenenByDescription()
{
    return Module().ByText();
}

TSortList *AllSzenen()
{
    return Module().AllRows();
}
