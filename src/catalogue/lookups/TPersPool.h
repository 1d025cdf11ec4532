#pragma once

#include "CatalogueSchema.h"
#include "ListViewItems.h"
#include "ObjectStrings.h"
#include "PoolTables.h"
#include "StringHelpers.h"
#include "TDynSet.h"
#include "TreeNode.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

struct TLookupInfo;

// Person categories and their pools, built like the keyword categories
// (TStwPool.h): "TVX2-Pers_Infos" lists the categories, each with a pool of
// persons ("TVX2-Pers_P" + number) and a link table ("TVX2-Pers_L" +
// number). A link carries the person's function in the recording (an entry
// of "TVX2-Pers_Fkts"), so one person can be linked to a recording in
// several functions. Category 1 is the default person category.

// A person's display name: with lastFirst "Nachname,<NBSP>Vorname", else
// "Vorname<NBSP>Nachname"; the last name alone without a first name.
QString PersDisplayName(const QString &lastName, const QString &firstName, bool lastFirst);

// The person pool of one category (`LfdNr`, `Nachname`, `Vorname`; index
// "IdxName"). The table's current row and index change with these calls.
class TPersPool : public TPoolTable
{
public:
    static std::unique_ptr<TPersPool> Create(int category);
    static std::unique_ptr<TPersPool> CreateNew(int category);

    // Empty when no row has the number; 0 or less reads the current row.
    QString NameOf(int number, bool lastFirst);
    bool NameParts(int number, QString &firstName, QString &lastName);
    // The person's number, added when new.
    int FindOrAdd(const QString &firstName, const QString &lastName);
    // "Nachname, Vorname" with the person number as object: the persons
    // whose last names begin with the text, or all when it holds a comma.
    void FillByPrefix(ObjectStrings &strings, const QString &text);

private:
    TPersPool(int category, TMyTable *table);
    bool ReadRow(int number);
    int m_fieldNachname;
    int m_fieldVorname;
};

// The person links of one category (`AufnNr`, `Szene`, `Fkt`, `Position`,
// `ID`; index "IdxIDFkt").
class TPersLink : public TPoolLinkTable
{
public:
    static std::unique_ptr<TPersLink> Create(int category);
    static std::unique_ptr<TPersLink> CreateNew(int category);

    // Nothing when a whole-recording link of that function carries the
    // person; else one after the last of those (position 0 for the first).
    void Add(int recording, int person, int fkt);
    void CopyLinks(int fromRecording, int toRecording, int fkt);
    void CollectRecordings(int person, const TDynSet &fkts, TDynSet &recordings);
    // The person's links as (function, recording) in the order of index
    // "IdxIDFkt", each pair once.
    std::vector<std::pair<int, int>> FunctionLinksOf(int person);

    // The recording's links of that function in order: of the whole
    // recording (scene 0), or of all scenes.
    std::vector<PoolLinkEntry> LinksOf(int recording, int fkt, bool wholeRecordingOnly = true);
    // The highest position of the whole-recording links of that function; -1 when none.
    int LastPosition(int recording, int fkt);
    void Insert(int recording, int scene, int fkt, int position, int person);
    bool RemoveFirst(int recording, int fkt, int person);
    // Replaces the whole-recording links of that function by these, at
    // positions 0, 1, 2 ..., in one transaction.
    void Rewrite(int recording, int fkt, const std::vector<PoolLinkEntry> &links);
    // Gives every link of the old person the new number, in one
    // transaction; answers the recording of each changed link.
    QList<int> ReplaceEntry(int oldPerson, int newPerson);
    // Gives every link of the old function the new one, after the new
    // function's last link of its recording and scene (a person the new
    // function holds there already keeps one link); a new function of 0 or
    // less deletes them. One transaction; answers the recording and person
    // of each link of the old function.
    QList<std::pair<int, int>> ReplaceFkt(int oldFkt, int newFkt);

private:
    TPersLink(int category, TMyTable *table);
    int m_fieldFkt;
};

// One person category in memory (the name is kept whole). Pool and links
// exist for numbers from 1.
struct TPersInfo : TPoolInfo
{
    std::unique_ptr<TPersPool> pool;
    std::unique_ptr<TPersLink> links;

    TPoolTable *PoolTable() const override { return pool.get(); }
    TPoolLinkTable *LinkTable() const override { return links.get(); }
    void OpenTables(bool createMissing) override;
    void CloseTables() override;
};

// Called after a person link of a recording was added or removed.
extern TPoolLinkHook PersLinkHook;
// Called once per changed link with the link's recording.
using TPersReplaceCallback = std::function<void(int recording)>;

TMyTable *OpenPersPoolTable(const QString &tableName);
TMyTable *OpenPersLinkTable(const QString &tableName);

// Categories; look-ups that find nothing return the none category.
void OpenPersCategories(bool reopen, const QString &tablePrefix = CatalogueTablePrefix);
void LoadPersCategories();
void ClearPersCategories();
TPersInfo *AddPersCategory(const QString &name);
TPersInfo *AddPersCategoryIfNew(const QString &name);
TPersInfo *FindOrAddPersCategory(const QString &name);
// Raises EDBEngineError (RecordDeleted) and changes nothing when the
// category's row has gone.
void RenamePersCategory(TPersInfo *category, const QString &name);
void DeletePersCategory(TPersInfo *category);
TPersInfo *PersNoneCategory();
// Category 1, or the none category when there is none.
TPersInfo *DefaultPersCategory();
TPersInfo *PersCategoryByNumber(int number);
TPersInfo *PersCategoryByNumberCounted(int number, int &counter);
TPersInfo *PersCategoryByName(const QString &name);
void FillPersCategoryStrings(ObjectStrings &strings, const TPersInfo *excluded);
int PersTotalCount();
int PersCategoryCount();
TPersInfo *PersCategoryAt(int index);

// References and recordings; fkt is the number of a person function.
QString PersRefText(TPoolRef ref, bool lastFirst);
bool PersRefNameParts(TPoolRef ref, QString &firstName, QString &lastName);
int PersRefUseCount(TPoolRef ref);
void DeletePersRef(TPoolRef ref);
bool RecordingHasPersRef(int recording, int fkt, TPoolRef ref);
bool RecordingHasPers(int recording);
// Raises EPoolRefError, before anything is written, for a person no
// reference can name.
void AddPersToRecording(TPersInfo *category, int person, int recording, int fkt);
void RemovePersFromRecording(TPoolRef ref, int recording, int fkt);
void MovePersInRecording(TPoolRef ref, int recording, int fkt, int target, bool isNew);
void ReplacePersInLinks(
    TPersInfo *category, int oldPerson, int newPerson, const TPersReplaceCallback &callback);
// Merges the old person into the kept one as one transaction: the links
// move to the kept person (a recording that links both in one scene and
// function keeps one link) and the old person leaves the pool. The
// callback hears of each recording whose links changed, after the commit.
void MergePersons(TPersInfo *category, int oldPerson, int keptPerson, const TPersReplaceCallback &callback);
void DeletePersLinksOfRecording(TPersInfo *category, int recording);
// The recording's links in every person category, also in those its
// category no longer names.
void DeletePersLinksOfRecordingEverywhere(int recording);
QString PersTextsOfRecording(
    TPersInfo *category, int recording, const TLookupInfo *fkt, bool lastFirst, bool lineBreaks);
QString PersTextsLimited(TPersInfo *category, int recording, const TLookupInfo *fkt, int maximum);
void AddRecordingPersNodes(TPersInfo *category, int recording, const TLookupInfo *fkt, TreeNode *parent,
    int functionImageBase, int personImage, bool lastFirst);
// List view items carry person numbers as data.
void CollectRecordingsByPersons(
    const ListViewItems &listView, TPersInfo *category, const TDynSet &fkts, TDynSet &result);
