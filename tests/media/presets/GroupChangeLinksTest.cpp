// A category's keyword and person groups changed on the "Kategorien" page
// while its recordings keep their links in the groups it named before; then
// recordings of it deleted, moved and copied as the windows do it. A fresh
// open finds no link, scene or music row of a recording that is gone, and
// the links of the recordings that stay are all there.
#include "PresetsFixture.h"

#include "CassetteOccupancy.h"
#include "ChangeHub.h"
#include "Kopie.h"
#include "MediaEntry.h"
#include "MediumDeletion.h"
#include "RecordingEntry.h"
#include "RecordingsModel.h"
#include "Sqlite.h"
#include "TAufnInfo.h"
#include "TDataComboBox.h"
#include "TFrmEingabe.h"
#include "TImgButton.h"
#include "TImgSpeedBtn.h"
#include "TKategorie.h"
#include "TMediumInfo.h"
#include "TMusikInfo.h"
#include "TMyComboBox.h"
#include "TPersPool.h"
#include "TSortList.h"
#include "TStwPool.h"
#include "TSzeneInfo.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <map>

namespace {

class GroupChangeLinksTest : public PresetsFixture
{
protected:
    void SetUp() override
    {
        PresetsFixture::SetUp();
        Show(TFrmVorgaben::PgKategorien);
    }

    // The category's row of the page's list, clicked.
    void SelectCategory(const TKategorie *category)
    {
        const QList<QListWidgetItem *> items
            = window->LVKategorien->findItems(category->Name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        const QRect rect = window->LVKategorien->visualItemRect(items.first());
        QTest::mouseClick(window->LVKategorien->viewport(), Qt::LeftButton, {}, rect.center());
        ASSERT_EQ(window->ShownCategory(), category);
    }

    // "Ändern", a new keyword group and a new person group made in the
    // first slots with their new-entry buttons, then "Übernehmen".
    void GiveNewGroups(const TKategorie *category, const QString &keywords, const QString &persons)
    {
        SelectCategory(category);
        QTest::mouseClick(window->BtnKatAendern, Qt::LeftButton);
        DialogAnswers answers;
        answers.AnswerInput(keywords).AnswerInput(persons);
        QTest::mouseClick(window->BtnStwPoolNeu[0], Qt::LeftButton);
        QTest::mouseClick(window->BtnKatPersNeu[0], Qt::LeftButton);
        EXPECT_EQ(window->ECBStwPool[0]->currentText(), keywords);
        EXPECT_EQ(window->ECBKatPers[0]->currentText(), persons);
        QTest::mouseClick(window->BtnKatOK, Qt::LeftButton);
        EXPECT_EQ(answers.Pending(), 0);
    }

    // What a user gives a recording in the entry window: a keyword, a
    // person, a scene and a music title.
    static void Fill(TAufnInfo *recording, TStwInfo *keywords, TPersInfo *persons)
    {
        AddStwToRecording(keywords, keywords->pool->FindOrAdd(QStringLiteral("Krimi")), recording->LfdNr);
        AddPersToRecording(persons, persons->pool->FindOrAdd(QStringLiteral("Fritz"), QStringLiteral("Lang")),
            recording->LfdNr, 1);
        LoadSzenenList(recording);
        TSzeneInfo *scene = NewSzeneInfo(recording);
        scene->TimeCode = 0;
        scene->Laenge = 60;
        scene->Beschreibung = QStringLiteral("Anfang");
        AddSzeneInfo(scene);
        SaveSzenenList();
        LoadMusikList(recording);
        TMusikInfo *music = NewMusikInfo(recording);
        music->Titel = QStringLiteral("Thema");
        music->Laenge = 30;
        AddMusikInfo(music);
        SaveMusikList();
    }

    // A keyword and a person in every group of the pools but the given
    // ones, which hold the recording's links already: the deletions must
    // reach the pools' first groups as well as their last.
    static void FillEveryOtherGroup(TAufnInfo *recording, const TStwInfo *keywords, const TPersInfo *persons)
    {
        for (int i = 0; i < StwCategoryCount(); ++i) {
            TStwInfo *group = StwCategoryAt(i);
            if (group != keywords && group->pool)
                AddStwToRecording(group, group->pool->FindOrAdd(QStringLiteral("Krimi")), recording->LfdNr);
        }
        for (int i = 0; i < PersCategoryCount(); ++i) {
            TPersInfo *group = PersCategoryAt(i);
            if (group != persons && group->pool)
                AddPersToRecording(group,
                    group->pool->FindOrAdd(QStringLiteral("Fritz"), QStringLiteral("Lang")), recording->LfdNr,
                    1);
        }
    }

    QStringList LinkTables()
    {
        QStringList tables;
        engine::sqlite::Statement names(Db().connection(),
            QStringLiteral(
                "SELECT name FROM sqlite_master WHERE type = 'table' AND (name LIKE 'TVX2-Stw!_L%' "
                "ESCAPE '!' OR name LIKE 'TVX2-Pers!_L%' ESCAPE '!') ORDER BY name"));
        while (names.step())
            tables.append(
                QString::fromUtf8(names.columnBytes(0).data(), qsizetype(names.columnBytes(0).size())));
        return tables;
    }

    // Per table, the rows that name a recording no longer stored; tables
    // without such rows are left out.
    std::map<std::string, qint64> Dangling()
    {
        std::map<std::string, qint64> found;
        for (const QString &table : LinkTables() + QStringList { "TVX2-Szenen", "TVX2-Musik" }) {
            const qint64 rows = Count(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"AufnNr\" NOT IN "
                                                     "(SELECT \"LfdNr\" FROM \"TVX2-Aufnahmen\")")
                                          .arg(table));
            if (rows != 0)
                found[table.toStdString()] = rows;
        }
        return found;
    }

    qint64 RowsOf(const QString &table, int recording)
    {
        return Count(
            QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"AufnNr\" = %2").arg(table).arg(recording));
    }

    // The table's name in the catalogue file, without the ".DB" the table
    // layer names it with.
    static QString SqlName(QString table)
    {
        if (table.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive))
            table.chop(3);
        return table;
    }

    static TAufnInfo *RecordingOf(TMediumInfo *medium, int n) { return medium->AufnListe.Item<TAufnInfo>(n); }
};

} // namespace

TEST_F(GroupChangeLinksTest, RecordingsThatGoAfterAGroupChangeTakeEveryLinkSceneAndMusicRowWithThem)
{
    TKategorie *category = CategoryByNumber(1);
    ASSERT_NE(category, UnknownCategory());
    GiveNewGroups(category, QStringLiteral("Themen"), QStringLiteral("Mitwirkende"));
    TStwInfo *oldKeywords = StwCategoryByName(QStringLiteral("Themen"));
    TPersInfo *oldPersons = PersCategoryByName(QStringLiteral("Mitwirkende"));
    ASSERT_EQ(category->StwGrp1, oldKeywords);
    ASSERT_EQ(category->PersGrp1, oldPersons);
    std::vector<TMediumInfo *> media;
    for (int i = 0; i < MediaInNumberOrder().Count(); ++i)
        media.push_back(MediaInNumberOrder().Item<TMediumInfo>(i));
    ASSERT_GE(media.size(), 6u);
    for (TMediumInfo *medium : media) {
        ASSERT_EQ(medium->AufnListe.Count(), 2);
        for (int n = 0; n < 2; ++n) {
            TAufnInfo *recording = RecordingOf(medium, n);
            recording->Kategorie = category;
            SaveRecording(recording, false);
            Fill(recording, oldKeywords, oldPersons);
        }
    }
    const QString oldKeywordLinks = SqlName(oldKeywords->links->Table()->tableName());
    const QString oldPersonLinks = SqlName(oldPersons->links->Table()->tableName());
    ASSERT_EQ(RowsOf(oldKeywordLinks, RecordingOf(media[0], 0)->LfdNr), 1);

    // The category now names other groups; its recordings' links stay
    // where they are.
    GiveNewGroups(category, QStringLiteral("Orte"), QStringLiteral("Team"));
    ASSERT_NE(category->StwGrp1, oldKeywords);
    ASSERT_NE(category->PersGrp1, oldPersons);
    ASSERT_EQ(RowsOf(oldKeywordLinks, RecordingOf(media[0], 0)->LfdNr), 1);
    // The user gives them links in the new groups too, and every other
    // group of the pools holds some.
    for (TMediumInfo *medium : media) {
        for (int n = 0; n < 2; ++n)
            FillEveryOtherGroup(RecordingOf(medium, n), oldKeywords, oldPersons);
    }
    ASSERT_GE(StwCategoryCount(), 2);
    ASSERT_GE(PersCategoryCount(), 2);
    for (const QString &table : LinkTables())
        ASSERT_GT(RowsOf(table, RecordingOf(media[0], 0)->LfdNr), 0) << table.toStdString();

    const int kept = RecordingOf(media[0], 1)->LfdNr;
    TAufnInfo *moved = RecordingOf(media[2], 0);
    const int movedNumber = moved->LfdNr;
    const int copiedFrom = RecordingOf(media[2], 1)->LfdNr;
    const int target = media[3]->Nummer;

    // "Titel löschen" in the media window.
    DeleteRecordingOnMedium(RecordingOf(media[0], 0));
    // "Medium löschen" with its recordings.
    TMediumInfo *gone = media[1];
    DeleteRecordingsOfMedium(gone);
    NotifyMediumDeleted(gone);
    DeleteMedium(gone);
    // A recording dropped on another medium's recording, which it replaces,
    // moved and copied.
    VerschiebeAufnahme(moved, media[3], RecordingOf(media[3], 1));
    ASSERT_NE(KopiereAufnahme(RecordingOf(media[2], 0), media[4], RecordingOf(media[4], 1)), nullptr);
    // "Alle Titel kopieren" onto a medium whose titles the user lets delete.
    DeleteRecordingsOfMedium(media[5]);
    CopyAllRecordings(media[0], media[5]);

    ReopenWithWindow();
    EXPECT_EQ(Dangling(), (std::map<std::string, qint64> {}));
    // What stays keeps its links, in the groups its category named before.
    EXPECT_EQ(RowsOf(oldKeywordLinks, kept), 1);
    EXPECT_EQ(RowsOf(oldPersonLinks, kept), 1);
    for (const QString &table : LinkTables())
        EXPECT_EQ(RowsOf(table, kept), 1) << table.toStdString();
    EXPECT_EQ(RowsOf("TVX2-Szenen", kept), 1);
    EXPECT_EQ(RowsOf("TVX2-Musik", kept), 1);
    EXPECT_EQ(RowsOf(oldKeywordLinks, movedNumber), 1);
    EXPECT_EQ(RowsOf(oldPersonLinks, copiedFrom), 1);
    ASSERT_NE(RecordingByLfdNr(movedNumber), nullptr);
    EXPECT_EQ(RecordingByLfdNr(movedNumber)->Medium->Nummer, target);
}

// A recording of the category whose groups were changed, then changed in
// the entry window to a category that names none of the groups its links
// are in: neither those its category names now nor those it named before.
// A fresh open finds none of its links, where the keyword and person trees
// would list it with no window showing them.
TEST_F(GroupChangeLinksTest, ACategoryChangeInTheEntryWindowTakesTheLinksNoWindowShows)
{
    InstallMediaEntry();
    TKategorie *spielfilm = CategoryByNumber(1);
    TKategorie *reise = CategoryByNumber(9);
    ASSERT_EQ(reise->Name, "Reise");
    GiveNewGroups(spielfilm, QStringLiteral("Themen"), QStringLiteral("Mitwirkende"));
    TStwInfo *before = spielfilm->StwGrp1;
    TPersInfo *beforePersons = spielfilm->PersGrp1;
    TAufnInfo *recording = RecordingOf(MediumOfKind(MediumKindDvd), 0);
    const int number = recording->LfdNr;
    recording->Kategorie = spielfilm;
    SaveRecording(recording, false);
    Fill(recording, before, beforePersons);
    GiveNewGroups(spielfilm, QStringLiteral("Orte"), QStringLiteral("Team"));
    TStwInfo *now = spielfilm->StwGrp1;
    TPersInfo *nowPersons = spielfilm->PersGrp1;
    ASSERT_NE(now, before);
    AddStwToRecording(now, now->pool->FindOrAdd(QStringLiteral("Rom")), number);
    AddPersToRecording(nowPersons,
        nowPersons->pool->FindOrAdd(QStringLiteral("Anna"), QStringLiteral("Berg")), number,
        spielfilm->PersFkt1->LfdNr);
    std::map<std::string, qint64> linked;
    for (const QString &table : LinkTables()) {
        if (const qint64 rows = RowsOf(table, number); rows != 0)
            linked[table.toStdString()] = rows;
    }
    ASSERT_EQ(linked.size(), 4u) << "links in the groups of before and of now";

    DialogAnswers answers;
    answers.Answer(mrYes);
    bool saved = false;
    WhenShown<TFrmEingabe>([&](TFrmEingabe &entry) {
        entry.CBKategorie->setFocus();
        QTest::keyClicks(entry.CBKategorie, QStringLiteral("Reise"));
        EXPECT_EQ(entry.Category(), reise);
        QTest::mouseClick(entry.BtnOK, Qt::LeftButton);
        saved = !entry.isVisible();
    });
    EXPECT_TRUE(EditRecording(recording, false));
    EXPECT_TRUE(saved);
    ASSERT_FALSE(answers.Asked().isEmpty());
    EXPECT_EQ(answers.Asked().first().name, "DlgChangeExistsKat");
    CloseMediaEntryWindows();
    ClearRecordingEntryWindows();

    ReopenWithWindow();
    ASSERT_NE(RecordingByLfdNr(number), nullptr);
    EXPECT_EQ(RecordingByLfdNr(number)->Kategorie->LfdNr, 9);
    linked.clear();
    for (const QString &table : LinkTables()) {
        if (const qint64 rows = RowsOf(table, number); rows != 0)
            linked[table.toStdString()] = rows;
    }
    EXPECT_EQ(linked, (std::map<std::string, qint64> {}));
    // Its scenes and music titles are its own, whatever the category.
    EXPECT_EQ(RowsOf("TVX2-Szenen", number), 1);
    EXPECT_EQ(RowsOf("TVX2-Musik", number), 1);
}
