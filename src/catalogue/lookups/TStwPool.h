#pragma once

#include "CatalogueSchema.h"
#include "ListViewItems.h"
#include "ObjectStrings.h"
#include "PoolTables.h"
#include "StringHelpers.h"
#include "TDynSet.h"
#include "TreeNode.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Keyword categories and their pools. Each keyword category (a row of
// "TVX2-Stw_Infos") has a pool of keywords ("TVX2-Stw_P" + number) and a
// link table that ties keywords to recordings ("TVX2-Stw_L" + number); both
// are made when the category is added and removed with it. A keyword is
// named everywhere by a TPoolRef (category and entry number).

// The keyword pool of one category (`LfdNr`, `Text`; index "IdxText").
// The table's current row and index change with these calls.
class TStwPool : public TPoolTable
{
public:
    // Opens the existing pool table (ETabError kind 0 when it is missing).
    static std::unique_ptr<TStwPool> Create(int category);
    // Opens the pool table, making it when it is missing.
    static std::unique_ptr<TStwPool> CreateNew(int category);

    // Empty when no row has the number; a negative number reads the current row.
    QString TextOf(int number);
    // -1 when no keyword has the text (compared without case).
    int FindText(const QString &text);
    // -1 for an empty text; else the keyword's number, added when new.
    int FindOrAdd(const QString &text);
    // Adds every text, in number order, that the strings do not hold yet.
    void AddTextsTo(QStringList &strings);

private:
    TStwPool(int category, TMyTable *table);
    int m_fieldText;
};

// The keyword links of one category (`AufnNr`, `Szene`, `Position`, `ID`;
// index "IdxIDPos").
class TStwLink : public TPoolLinkTable
{
public:
    static std::unique_ptr<TStwLink> Create(int category);
    static std::unique_ptr<TStwLink> CreateNew(int category);

    // Nothing when the recording has the keyword already; else a link of
    // the whole recording after its last one (position 0 for the first).
    void Add(int recording, int keyword);
    void CopyLinks(int fromRecording, int toRecording);
    void CollectRecordings(int keyword, TDynSet &recordings);
    // The recordings of the keyword's links in the link table's order
    // (index "IdxIDPos"), once each.
    std::vector<int> RecordingsOf(int keyword);

    // The recording's links, all scenes, in order.
    std::vector<PoolLinkEntry> LinksOf(int recording);
    // The highest position of the recording's links; -1 when it has none.
    int LastPosition(int recording);
    void Insert(int recording, int scene, int position, int keyword);
    // Deletes the recording's first link (scene and position order) of the
    // keyword; false when it has none.
    bool RemoveFirst(int recording, int keyword);
    // Replaces the recording's links by these, at positions 0, 1, 2 ..., in
    // one transaction.
    void Rewrite(int recording, const std::vector<PoolLinkEntry> &links);

private:
    TStwLink(int category, TMyTable *table);
};

// One keyword category in memory. Pool and links exist for numbers above 0.
struct TStwInfo : TPoolInfo
{
    std::unique_ptr<TStwPool> pool;
    std::unique_ptr<TStwLink> links;

    TPoolTable *PoolTable() const override { return pool.get(); }
    TPoolLinkTable *LinkTable() const override { return links.get(); }
    void OpenTables(bool createMissing) override;
    void CloseTables() override;
};

// Installed by the organizing window; empty until then.
extern TPoolLinkHook StwLinkHook;

TMyTable *OpenStwPoolTable(const QString &tableName);
TMyTable *OpenStwLinkTable(const QString &tableName);

// Categories. Look-ups that find nothing return the none category
// "<nicht verwendet>" (number -1). Names are held with at most 20 characters.
void OpenStwCategories(bool reopen, const QString &tablePrefix = CatalogueTablePrefix);
void LoadStwCategories();
void ClearStwCategories();
TStwInfo *AddStwCategory(const QString &name);
// nullptr when a category of that name exists.
TStwInfo *AddStwCategoryIfNew(const QString &name);
TStwInfo *FindOrAddStwCategory(const QString &name);
// Raises EDBEngineError (RecordDeleted) and changes nothing when the
// category's row has gone.
void RenameStwCategory(TStwInfo *category, const QString &name);
void DeleteStwCategory(TStwInfo *category);
TStwInfo *StwNoneCategory();
TStwInfo *StwCategoryByNumber(int number);
TStwInfo *StwCategoryByNumberCounted(int number, int &counter);
TStwInfo *StwCategoryByName(const QString &name);
void FillStwCategoryStrings(ObjectStrings &strings, const TStwInfo *excluded);
int StwTotalCount();
// In number order, the none category first.
int StwCategoryCount();
TStwInfo *StwCategoryAt(int index);

// References and recordings. A reference of the none category gives false,
// 0, empty or "???" and changes nothing.
QString StwRefText(TPoolRef ref, bool withCategory);
int StwRefUseCount(TPoolRef ref);
void DeleteStwRef(TPoolRef ref);
bool RecordingHasStwRef(int recording, TPoolRef ref);
bool RecordingHasStw(int recording);
// Raises EPoolRefError, before anything is written, for a keyword no
// reference can name.
void AddStwToRecording(TStwInfo *category, int keyword, int recording);
void RemoveStwFromRecording(TPoolRef ref, int recording);
// Moves the keyword behind the link of the target keyword (first for a
// negative target), as one change: a failure leaves every link as it was.
void MoveStwInRecording(TPoolRef ref, int recording, int target, bool isNew);
void DeleteStwLinksOfRecording(TStwInfo *category, int recording);
// The recording's links in every keyword category, also in those its
// category no longer names: a recording that goes leaves none behind.
void DeleteStwLinksOfRecordingEverywhere(int recording);
QString StwTextsOfRecording(TStwInfo *category, int recording);
QString StwTextsLimited(TStwInfo *category, int recording, int maximum);
void AddRecordingStwNodes(
    TStwInfo *category, int recording, TreeNode *parent, int categoryImage, int keywordImage);
void FillStwChoice(ObjectStrings &strings, const TDynSet &categories, ListViewItems *listView);
void CollectRecordingsByStwTexts(const ListViewItems &listView, const TDynSet &categories, TDynSet &result);
