// The organizing window over an arranged sample: its trees and lists, its
// load states, drag and drop with the mouse, and the location commands,
// each result read back from a fresh open of the database.
#include "OrganizingFixture.h"

#include "ChangeHub.h"
#include "ImageButtonKinds.h"
#include "RecordingTitles.h"
#include "TDlgStandort.h"
#include "TImgButton.h"
#include "TSLVHeader.h"
#include "TSortListView.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

#include <sqlite3.h>

#include <vector>

namespace {

// Adds the expected tree lines to the fixture, so the tests can compare whole trees as text.
class TFrmOrganisierenTest : public OrganizingFixture
{
protected:
    // Gives the lines of the media and their recordings as a tree shows them, indented by two
    // spaces per level: with depth 1 a medium starts after two spaces and its recordings after
    // four.
    static QStringList MediumLines(std::initializer_list<int> numbers, int depth)
    {
        QStringList lines;
        for (int number : numbers) {
            TMediumInfo *medium = Medium(number);
            lines.append(QString(depth * 2, QLatin1Char(' ')) + MediumSummaryText(medium));
            for (int i = 0; i < medium->AufnListe.Count(); ++i) {
                const TAufnInfo *recording = medium->AufnListe.Item<TAufnInfo>(i);
                // Category number 0 marks the free area of a LongPlay medium, which is not shown
                // as a recording.
                if (recording->Kategorie && recording->Kategorie->LfdNr == 0)
                    continue;
                // The number is the position on the medium, counted before anything is skipped and
                // padded to two places, as in " 1: ...".
                lines.append(QString(depth * 2 + 2, QLatin1Char(' '))
                    + QStringLiteral("%1: %2").arg(i + 1, 2).arg(RecordingListText(recording)));
            }
        }
        return lines;
    }
};

TEST_F(TFrmOrganisierenTest, EachTreeShowsItsPlacesWithTheirMediaAndRecordings)
{
    ASSERT_EQ(Medium(6)->AufnListe.Count(), 3); // two recordings and the free area
    ShowWindow(TFrmOrganisieren::PageStandorte);
    // The default location comes first, then the others by name. Both trees must show the same.
    const QStringList locations = QStringList { "<keine Zuordnung>" } + MediumLines({ 1, 4, 6 }, 1)
        + QStringList { "Keller" } + MediumLines({ 2, 5 }, 1) + QStringList { "Regal" }
        + MediumLines({ 3 }, 1);
    EXPECT_EQ(TreeTexts(window->StandorteL), locations);
    EXPECT_EQ(TreeTexts(window->StandorteR), locations);
    QStringList combo;
    for (int i = 0; i < window->CBKassettenL->count(); ++i)
        combo.append(window->CBKassettenL->itemText(i));
    EXPECT_EQ(combo, QStringList({ "001", "002", "003", "004", "005", "006" }));

    window->SelectPageWith(TFrmOrganisieren::PageProjekte, nullptr, nullptr);
    // Projects by rank, "(Ohne Projekt)" first; their media by text.
    std::vector<std::pair<QString, int>> urlaub;
    // Medium texts need not sort in number order, so the expected order is worked out from the
    // texts; the number comes along to find the medium again.
    for (int number : { 3, 5, 6 })
        urlaub.emplace_back(MediumSummaryText(Medium(number)), number);
    std::sort(urlaub.begin(), urlaub.end());
    QStringList projects
        = QStringList { "(Ohne Projekt)" } + MediumLines({ 1, 2 }, 1) + QStringList { "Urlaub" };
    for (const auto &entry : urlaub)
        projects += MediumLines({ entry.second }, 1);
    // "Archiv" stands after "Urlaub", which shows that the rank decides and not the alphabet.
    projects += QStringList { "Archiv" } + MediumLines({ 4 }, 1);
    EXPECT_EQ(TreeTexts(window->TVProjekte), projects);

    // The title list holds no free LongPlay area, not even one just added.
    window->SelectPageWith(TFrmOrganisieren::PageAufnahmen, nullptr, nullptr);
    // Six media with two recordings each give 12; the free area on medium 6 would be the
    // thirteenth.
    EXPECT_EQ(window->LVAufnahmen->GetItemCount(), 12);
    TAufnInfo *area = RecordingOn(6, 2);
    // The notification adds recordings to an open list, so it needs the same filter as the first
    // build.
    NotifyRecordingAdded(area);
    EXPECT_EQ(window->LVAufnahmen->GetItemCount(), 12);
    window->SelectPageWith(TFrmOrganisieren::PageMedien, nullptr, nullptr);
    EXPECT_EQ(window->LVKassetten->GetItemCount(), 6);
}

TEST_F(TFrmOrganisierenTest, PlaceTreeNodesAndPageTabsShowThePictureOfWhatTheyList)
{
    ShowWindow(TFrmOrganisieren::PageStandorte);
    window->SelectPageWith(TFrmOrganisieren::PageProjekte, nullptr, nullptr);
    TPlaceTreeView *projects = window->TVProjekte;
    const TAufnInfo *onCassette = RecordingOn(5, 1);
    const TAufnInfo *onDvd = RecordingOn(3, 0);
    // If both categories had the same picture, the rows below could not tell a right one from a
    // wrong one.
    ASSERT_NE(CategoryPicture(onCassette), CategoryPicture(onDvd));
    // Each row names a tree, a node in it and the picture it must show. A node is a level and a
    // number, so { 0, 1 } is the top-level place with number 1, the default location.
    const struct
    {
        const char *what;
        TPlaceTreeView *tree;
        TOrgNode node;
        int picture;
    } rows[] = {
        { "location", window->StandorteL, Node(Location("Keller")), PicStandort },
        { "the default location", window->StandorteR, { 0, 1 }, PicStandort },
        { "medium at a location", window->StandorteL, Node(Medium(5)), PicKassette },
        { "internal medium at a location", window->StandorteR, Node(Medium(1)), PicKassette },
        { "recording at a location", window->StandorteL, Node(onCassette), CategoryPicture(onCassette) },
        { "other recording at a location", window->StandorteR, Node(onDvd), CategoryPicture(onDvd) },
        { "project", projects, Node(Medium(3)->Projekt), PicProjekt },
        { "(Ohne Projekt)", projects, Node(OhneProjekt()), PicProjekt },
        { "medium of a project", projects, Node(Medium(4)), PicKassette },
        { "recording of a project", projects, Node(onDvd), CategoryPicture(onDvd) },
    };
    for (const auto &row : rows) {
        QTreeWidgetItem *item = Item(row.tree, row.node);
        ASSERT_NE(item, nullptr) << row.what;
        EXPECT_EQ(PictureOf(item), row.picture) << row.what;
    }

    // In page order, as the index is used as the page number below.
    const int tabs[] = { PicKassette, PicThema, PicProjekt, PicStandort, PicStichwort, PicPerson, PicKlasse };
    for (int page = 0; page < TFrmOrganisieren::PageCount; ++page) {
        const QImage shown = window->PageControl1->tabIcon(page).pixmap(QSize(20, 20)).toImage();
        // QImage treats images of different formats as unequal, so the tab's picture is brought to
        // one format before the comparison.
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
            DMPiktogramme->ILPiktogramme.Image(tabs[page]))
            << "tab " << page;
    }
}

// Follows the load states of the pages: a page that must be built, one that is built, and one
// whose expand flags alone need another look.
TEST_F(TFrmOrganisierenTest, PagesAreBuiltOnActivationAndOnlyRecheckedAfterTheViewCameBack)
{
    ShowWindow(TFrmOrganisieren::PageStandorte);
    using S = TFrmOrganisieren::LoadState;
    // Reads the state of each page into a vector; in the lists below index 0 is "Medien", 2
    // "Projekte" and 3 "Standorte".
    const auto states = [&] {
        std::vector<int> all;
        for (int page = 0; page < TFrmOrganisieren::PageCount; ++page)
            all.push_back(window->PageState(page));
        return all;
    };
    // The stored page (none: "Medien") was built with the database, then
    // the page the view was shown with.
    EXPECT_EQ(states(),
        std::vector<int>(
            { S::Built, S::MustBuild, S::MustBuild, S::Built, S::MustBuild, S::MustBuild, S::MustBuild }));
    window->SelectPageWith(TFrmOrganisieren::PageProjekte, nullptr, nullptr);
    window->SelectPageWith(TFrmOrganisieren::PageMedien, nullptr, nullptr);
    // Back to the view: built tree pages only recheck their flags.
    window->ShowView(-1);
    EXPECT_EQ(states(),
        std::vector<int>({ S::Built, S::MustBuild, S::FlagsStale, S::FlagsStale, S::MustBuild, S::MustBuild,
            S::MustBuild }));

    // A location emptied while its page waits loses its flag on activation,
    // without a rebuild: its other nodes stay as they were.
    QTreeWidgetItem *regal = window->StandorteL->FindNode(Node(Location("Regal")));
    // The item pointer is kept on purpose: finding the same one later shows that the tree was not
    // rebuilt.
    ASSERT_NE(regal, nullptr);
    EXPECT_EQ(regal->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    {
        const QSignalBlocker quiet(window->PageControl1);
        // Takes the medium out of the location's list directly and sends no notification, so the
        // page has to notice the change by itself when it is activated.
        Medium(3)->Standort->Medien.Extract(Medium(3));
    }
    window->SelectPageWith(TFrmOrganisieren::PageStandorte, nullptr, nullptr);
    EXPECT_EQ(window->PageState(TFrmOrganisieren::PageStandorte), S::Built);
    EXPECT_EQ(window->StandorteL->FindNode(Node(Location("Regal"))), regal);
    EXPECT_NE(regal->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    // Puts the medium back, so that the location's list and the medium's own Standort agree again.
    Location("Regal")->Medien.Add(Medium(3));

    // Every change hook sends "Projekte" back to be built.
    NotifyMediumChanged(Medium(4));
    EXPECT_EQ(window->PageState(TFrmOrganisieren::PageProjekte), S::MustBuild);
    window->InvalidatePages();
    // The page in view is built again at once and reads Built; the others wait until they are
    // opened.
    EXPECT_EQ(states(),
        std::vector<int>({ S::MustBuild, S::MustBuild, S::MustBuild, S::Built, S::MustBuild, S::MustBuild,
            S::MustBuild }));
}

// The drop table as the user meets it: the cursor over the target, and what
// a release there does.
TEST_F(TFrmOrganisierenTest, DropsWithTheMouseFollowTheTable)
{
    ShowWindow(TFrmOrganisieren::PageStandorte);
    TPlaceTreeView *left = window->StandorteL;
    TPlaceTreeView *right = window->StandorteR;
    // One drag: the node taken from one tree and the node in the same or the other tree that it is
    // dropped on.
    struct Case
    {
        const char *name;
        TPlaceTreeView *from;
        TOrgNode dragged;
        TPlaceTreeView *to;
        TOrgNode onto;
        bool accepted;
    };
    // These include drops that would change nothing, such as a medium on its own location, and
    // drops of kinds that do not go together, such as a recording on a location.
    const Case refused[] = {
        { "medium on its own location", left, Node(Medium(3)), right, Node(Location("Regal")), false },
        { "medium on a medium", left, Node(Medium(3)), left, Node(Medium(2)), false },
        { "recording on its own medium", left, Node(RecordingOn(5, 0)), right, Node(Medium(5)), false },
        { "recording on one of its medium", left, Node(RecordingOn(5, 0)), left, Node(RecordingOn(5, 1)),
            false },
        { "recording on a location", right, Node(RecordingOn(5, 0)), left, Node(Location("Regal")), false },
        { "location on itself", left, Node(Location("Keller")), left, Node(Location("Keller")), false },
        { "location on a medium", left, Node(Location("Keller")), right, Node(Medium(3)), false },
        { "internal medium on a location", left, Node(Medium(1)), right, Node(Location("Regal")), false },
    };
    DialogAnswers answers;
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        c.from->SelectNode(c.dragged, false);
        // The callback gets the cursor's shape over the target.
        Drag(c.from, c.dragged, c.to, c.onto,
            [](Qt::CursorShape shape) { EXPECT_EQ(shape, Qt::ForbiddenCursor); });
        // A refused drop must not even raise a question.
        EXPECT_TRUE(answers.Asked().isEmpty());
    }
    // The counts are those of the sample, media 2 and 5 in "Keller" and medium 3 in "Regal", so
    // none of the refused drops changed them.
    EXPECT_EQ(MediaCount("Keller"), 2);
    EXPECT_EQ(MediaCount("Regal"), 1);
    EXPECT_EQ(Medium(5)->AufnListe.Count(), 2);

    // A medium onto another location moves it at once; both trees follow.
    Drag(left, Node(Medium(2)), right, Node(Location("Regal")),
        [](Qt::CursorShape shape) { EXPECT_EQ(shape, Qt::DragMoveCursor); });
    // Moving one medium needs no confirmation, unlike merging whole locations.
    EXPECT_TRUE(answers.Asked().isEmpty());
    EXPECT_EQ(Medium(2)->Standort, Location("Regal"));
    // The node holds the medium's number and not an item, so it can be looked up in either tree
    // after the move.
    const TOrgNode moved = Node(Medium(2));
    for (TPlaceTreeView *tree : { left, right }) {
        QTreeWidgetItem *item = tree->FindNode(moved);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->parent()->text(0), "Regal");
    }
    // The tree that received the drop selects the moved medium.
    EXPECT_EQ(right->SelectedNode(), moved);
    Reopen();
    EXPECT_EQ(MediaCount("Keller"), 1);
    EXPECT_EQ(MediaCount("Regal"), 2);
    EXPECT_EQ(Medium(2)->Standort->Name, "Regal");
}

// Dropping a location on another moves its media after one question; a second one asks about the
// emptied source.
TEST_F(TFrmOrganisierenTest, MergingLocationsMovesEveryMediumAndAsksWhetherToDeleteTheSource)
{
    ShowWindow(TFrmOrganisieren::PageStandorte);
    DialogAnswers answers;
    // Cancel leaves both.
    answers.Answer(mrCancel);
    Drag(window->StandorteL, Node(Location("Keller")), window->StandorteR, Node(Location("Regal")));
    EXPECT_EQ(answers.Last().text,
        "Es werden alle Medien des Standortes \"Keller\"\nzum Standort \"Regal\" verschoben.");
    EXPECT_EQ(MediaCount("Keller"), 2);

    // The first answer confirms the move, the second the deletion.
    answers.Answer(mrOk).Answer(mrYes);
    Drag(window->StandorteL, Node(Location("Keller")), window->StandorteR, Node(Location("Regal")));
    // One question from the cancelled try and two from this one.
    ASSERT_EQ(answers.Asked().size(), 3);
    EXPECT_EQ(answers.Asked()[2].title, "Löschen eines Standortes");
    EXPECT_EQ(answers.Asked()[2].text, "Soll der Standort \"Keller\" auch gelöscht werden?");
    // Three locations less "Keller", in both trees.
    EXPECT_EQ(window->StandorteL->topLevelItemCount(), 2);
    EXPECT_EQ(window->StandorteR->topLevelItemCount(), 2);

    // The default location merges too, and stays without a question; its
    // internal medium goes to "(internes Medium)".
    answers.ClearAsked();
    answers.Answer(mrOk);
    Drag(window->StandorteR, Node(StandortByLfdNr(1)), window->StandorteL, Node(Location("Regal")));
    EXPECT_EQ(answers.Asked().size(), 1);
    // Nothing is left in the queue, so the one question asked took the answer meant for it.
    EXPECT_EQ(answers.Pending(), 0);

    Reopen();
    EXPECT_EQ(StandorteByNr.Count(), 2);
    // "Regal" has its own medium 3, then 2 and 5 from "Keller", then 4 and 6 from the default
    // location: five. Medium 1 is internal and does not come along.
    EXPECT_EQ(MediaCount("Regal"), 5);
    EXPECT_EQ(StandortByLfdNr(1)->Medien.Count(), 0);
    EXPECT_EQ(Medium(1)->Standort, StandortInternesMedium());
}

// The same merge for projects. "(Ohne Projekt)" can be merged into another project but is never
// offered for deletion.
TEST_F(TFrmOrganisierenTest, MergingProjectsAsksAfterARealProjectOnly)
{
    ShowWindow(TFrmOrganisieren::PageProjekte);
    TPlaceTreeView *tree = window->TVProjekte;
    TProjektInfo *urlaub = FindProjektByName(QStringLiteral("Urlaub"));
    TProjektInfo *archiv = FindProjektByName(QStringLiteral("Archiv"));
    DialogAnswers answers;
    // Confirms the move and declines the deletion, so "Archiv" has to stay, without media.
    answers.Answer(mrOk).Answer(mrNo);
    Drag(tree, Node(archiv), tree, Node(urlaub));
    ASSERT_EQ(answers.Asked().size(), 2);
    EXPECT_EQ(answers.Asked()[0].title, "Projekte zusammenlegen?");
    EXPECT_EQ(answers.Asked()[1].text, "Soll das Projekt \"Archiv\" auch gelöscht werden?");
    // Media 3, 5 and 6 were there already; medium 4 comes from "Archiv".
    EXPECT_EQ(urlaub->Medien.Count(), 4);
    EXPECT_EQ(archiv->Medien.Count(), 0);

    answers.ClearAsked();
    answers.Answer(mrOk);
    Drag(tree, Node(OhneProjekt()), tree, Node(urlaub));
    // The one question is the confirmation; none about deleting follows.
    EXPECT_EQ(answers.Asked().size(), 1);
    Reopen();
    // Media 1 and 2 bring the four to six. The internal medium 1 moves with its project, unlike
    // with locations.
    EXPECT_EQ(FindProjektByName(QStringLiteral("Urlaub"))->Medien.Count(), 6);
    EXPECT_EQ(FindProjektByName(QStringLiteral("Archiv"))->Medien.Count(), 0);
}

// "Ersetzen" deletes the target only with the move or copy that follows;
// "Abbrechen" at either question leaves both.
TEST_F(TFrmOrganisierenTest, ARecordingDroppedOnAnotherReplacesItOnlyWhenMovedOrCopied)
{
    ShowWindow(TFrmOrganisieren::PageStandorte);
    TPlaceTreeView *left = window->StandorteL;
    // Numbers are kept instead of pointers, because the target is deleted and Reopen loads the
    // records anew.
    const int dragged = RecordingOn(5, 0)->LfdNr;
    const int target = RecordingOn(3, 1)->LfdNr;
    // Level 2 is a recording; places are at level 0 and media at level 1.
    const TOrgNode draggedNode { 2, dragged };
    const TOrgNode targetNode { 2, target };
    std::vector<int> edited;
    TRecordingEntryWindows entry;
    // The entry window that follows a move, cancelled.
    entry.changeRecording = [&](TAufnInfo *recording, bool) {
        // Records which recording the window was opened for; returning false then stands for a
        // cancel there.
        edited.push_back(recording->LfdNr);
        return false;
    };
    SetRecordingEntryWindows(entry);

    DialogAnswers answers;
    // Answers are button positions counted from 1. The first round cancels at the replace question
    // with 3; the second chooses "Ersetzen" with 1 and cancels at the copy-or-move question with
    // 3.
    for (const std::vector<int> &cancelling : { std::vector<int> { 3 }, std::vector<int> { 1, 3 } }) {
        for (int answer : cancelling)
            answers.Answer(answer);
        Drag(left, draggedNode, window->StandorteR, targetNode);
        EXPECT_EQ(answers.Pending(), 0);
        // Even after "Ersetzen" the target must still exist, since nothing has taken its place
        // yet.
        EXPECT_NE(FindRecordingByLfdNr(target), nullptr);
        EXPECT_EQ(FindRecordingByLfdNr(dragged)->Medium, Medium(5));
    }
    const AskedDialog &replace = answers.Asked()[0];
    EXPECT_EQ(replace.title, "Aufnahme verschieben");
    EXPECT_EQ(replace.buttons, QStringList({ "&Ersetzen", "&Kopieren", "&Abbrechen" }));
    // Index 0 is the first round's replace question, index 1 the second round's, and index 2 the
    // copy-or-move question that followed it.
    const AskedDialog &copy = answers.Asked()[2];
    EXPECT_EQ(copy.text,
        QStringLiteral(
            "Soll die Aufnahme \n\"%1\"\nzur Kassette \"003\" \nkopiert (die Aufnahme auf \"005\" bleibt "
            "erhalten) oder\nverschoben (die Aufnahme auf \"005\" wird gelöscht) werden?")
            .arg(JoinTitle(RecordingOn(5, 0)->Artikel, RecordingOn(5, 0)->Titel, false)));
    // No entry window opens when the drop was given up.
    EXPECT_TRUE(edited.empty());

    // "Ersetzen", then the second button of the next question, which moves the recording.
    answers.Answer(1).Answer(2);
    Drag(left, draggedNode, window->StandorteR, targetNode);
    // The entry window opened once, for the moved recording. It was cancelled, yet the move
    // stands, as the reopened database shows.
    EXPECT_EQ(edited, std::vector<int>({ dragged }));
    EXPECT_EQ(FindRecordingByLfdNr(target), nullptr);
    // A move keeps the recording's number, so the old node is found again in the target tree.
    EXPECT_EQ(window->StandorteR->SelectedNode(), draggedNode);
    EXPECT_EQ(window->StandorteR->FindNode(targetNode), nullptr);
    EXPECT_EQ(window->StandorteL->FindNode(targetNode), nullptr);

    Reopen();
    EXPECT_EQ(FindRecordingByLfdNr(target), nullptr);
    TAufnInfo *moved = FindRecordingByLfdNr(dragged);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->Medium, Medium(3));
    // Still two: one recording was deleted and one came in.
    EXPECT_EQ(Medium(3)->AufnListe.Count(), 2);
    EXPECT_EQ(Medium(5)->AufnListe.Count(), 1);
    const TAufnInfo *before = Medium(3)->AufnListe.Item<TAufnInfo>(0);
    // The moved recording starts where the one before it ends, so its time code is that one's
    // start plus its length.
    EXPECT_EQ(moved->TimeCode, before->TimeCode + before->Laenge);
}

// On a medium there is nothing to replace, so a single question decides between copying and
// moving.
TEST_F(TFrmOrganisierenTest, ARecordingDroppedOnAMediumIsCopiedThere)
{
    ShowWindow(TFrmOrganisieren::PageStandorte);
    const int source = RecordingOn(4, 0)->LfdNr;
    DialogAnswers answers;
    // The first button copies.
    answers.Answer(1);
    Drag(window->StandorteL, { 2, source }, window->StandorteR, Node(Medium(2)));
    ASSERT_EQ(Medium(2)->AufnListe.Count(), 3);
    // The drop selects the copy, which is how the test learns its number.
    const TOrgNode copy = window->StandorteR->SelectedNode();
    EXPECT_EQ(copy.level, 2);
    // A copy is a recording of its own with a new number; a move would have kept the old one.
    EXPECT_NE(copy.number, source);
    Reopen();
    EXPECT_EQ(Medium(2)->AufnListe.Count(), 3);
    // The source medium keeps both of its recordings.
    EXPECT_EQ(Medium(4)->AufnListe.Count(), 2);
    EXPECT_EQ(FindRecordingByLfdNr(copy.number)->Titel, FindRecordingByLfdNr(source)->Titel);
}

TEST_F(TFrmOrganisierenTest, ALocationWithMediaIsKeptAndAnEmptyOneDeleted)
{
    ShowWindow(TFrmOrganisieren::PageStandorte);
    TPlaceTreeView *tree = window->StandorteL;
    DialogAnswers answers;
    // Never expanded, its two media still count.
    QTreeWidgetItem *keller = tree->FindNode(Node(Location("Keller")));
    // Children are created when a node is expanded, so the count in the message cannot come from
    // the tree and has to come from the location itself.
    ASSERT_EQ(keller->childCount(), 0);
    tree->SelectNode(Node(Location("Keller")), false);
    answers.Answer(mrOk);
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_EQ(answers.Last().name, "MsgStandortNichtLeer");
    EXPECT_EQ(answers.Last().text,
        "Sie möchten den Standort \"Keller\" löschen.\n\nDiesem Standort sind aber 2 Medien zugeordnet.\n"
        "Ein Löschen ist daher nicht möglich!\nVerschieben Sie zunächst die diesem Standort\n"
        "zugeordneten Medien zu einem anderen Standort.");
    // The refusal opens the node, so the media that stand in the way can be seen.
    EXPECT_TRUE(keller->isExpanded());

    tree->SelectNode(Node(Location("Regal")), false);
    // Takes the last medium out of "Regal", which makes it ready for deletion.
    MoveMediaToStandort({ Medium(3) }, Location("Keller"));
    // The first press of Delete is declined and leaves the location, the second one removes it.
    answers.Answer(mrNo).Answer(mrYes);
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_EQ(answers.Last().text, "Soll der Standort \"Regal\" wirklich gelöscht werden?");
    EXPECT_NE(tree->FindNode(Node(Location("Regal"))), nullptr);
    QTest::keyClick(tree, Qt::Key_Delete);
    // The other tree has to drop the node too: the default location and "Keller" remain.
    EXPECT_EQ(window->StandorteR->topLevelItemCount(), 2);
    EXPECT_EQ(answers.Pending(), 0);

    // The default location offers no deletion at all.
    tree->SelectNode(Node(StandortByLfdNr(1)), false);
    answers.ClearAsked();
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_TRUE(answers.Asked().isEmpty());
    Reopen();
    EXPECT_EQ(StandorteByNr.Count(), 2);
    // Media 2 and 5 plus medium 3, which was moved in above.
    EXPECT_EQ(MediaCount("Keller"), 3);
}

// A catalogue made while internal media could be put at a real location:
// that location still merges into another and is deleted, and its internal
// medium goes to "(internes Medium)", recordings and all.
class InternalMediumAtALocationTest : public TFrmOrganisierenTest
{
protected:
    // The medium's row names the location, as such a catalogue holds it.
    void StoreAt(int medium, const QString &location)
    {
        // Put together before the database is closed, while the location and the medium can still
        // be looked up for their numbers.
        const QByteArray statement
            = QStringLiteral("UPDATE \"TVX2-Medien\" SET \"Standort\" = %1 WHERE \"LfdNr\" = %2")
                  .arg(Location(location)->LfdNr)
                  .arg(Medium(medium)->LfdNr)
                  .toUtf8();
        // The window goes first, because it shows records that closing the database takes away.
        window.reset();
        CloseDatabaseFiles();
        sqlite3 *db = nullptr;
        const QByteArray path = QFile::encodeName(databaseFolder + QStringLiteral("DB/Katalog.DB"));
        // Writes the row with SQLite itself, past the program's own move commands, which send an
        // internal medium elsewhere.
        ASSERT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
        // A failure here does not end the function, so the handle is still closed.
        EXPECT_EQ(sqlite3_exec(db, statement.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed before the program opens the same file again.
        sqlite3_close(db);
        Open();
        // Confirms that loading keeps the stored location; the tests that follow depend on it.
        ASSERT_EQ(Medium(medium)->Standort, Location(location));
    }

    // A click on the node, as the user selects it.
    void Click(TPlaceTreeView *tree, const TOrgNode &node)
    {
        QTreeWidgetItem *item = Item(tree, node);
        ASSERT_NE(item, nullptr);
        // The item's rectangle is relative to the viewport, so the item must be scrolled into view
        // for the click to hit it.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        ASSERT_EQ(tree->SelectedNode(), node);
    }

    // Meant for use after Reopen: the medium must have survived the deletion of its location,
    // moved to the internal place with both recordings.
    void ExpectInternalMediumWhole()
    {
        // Six as before, so no medium was deleted along with its location.
        ASSERT_EQ(MediaByLfdNr().Count(), 6);
        TMediumInfo *folder = Medium(1);
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(folder->MedienArt, MediumKindInternal);
        EXPECT_EQ(folder->Standort, StandortInternesMedium());
        EXPECT_EQ(folder->AufnListe.Count(), 2);
    }
};

TEST_F(InternalMediumAtALocationTest, DraggedOntoAnotherLocationItsLocationEmptiesAndIsDeleted)
{
    StoreAt(1, QStringLiteral("Keller"));
    ShowWindow(TFrmOrganisieren::PageStandorte);
    DialogAnswers answers;
    // OK for moving the media, then yes for deleting the source.
    answers.Answer(mrOk).Answer(mrYes);
    Drag(window->StandorteL, Node(Location("Keller")), window->StandorteR, Node(Location("Regal")));
    ASSERT_EQ(answers.Asked().size(), 2);
    EXPECT_EQ(answers.Asked()[0].text,
        "Es werden alle Medien des Standortes \"Keller\"\nzum Standort \"Regal\" verschoben.");
    EXPECT_EQ(answers.Asked()[1].name, "DlgStandortLoeschen");
    EXPECT_EQ(answers.Asked()[1].text, "Soll der Standort \"Keller\" auch gelöscht werden?");
    EXPECT_EQ(answers.Pending(), 0);
    EXPECT_EQ(window->StandorteL->topLevelItemCount(), 2);

    Reopen();
    EXPECT_EQ(StandorteByNr.Count(), 2) << "the default location and Regal";
    // Medium 3 and the two cassettes from "Keller"; the internal medium would make it four.
    EXPECT_EQ(MediaCount("Regal"), 3);
    EXPECT_EQ(Medium(2)->Standort, Location("Regal"));
    EXPECT_EQ(Medium(5)->Standort, Location("Regal"));
    ExpectInternalMediumWhole();
    // It is listed under no location now.
    const QStringList texts = TreeTexts(window->StandorteL);
    // The two spaces are the indent of a medium below a location, as in MediumLines.
    EXPECT_FALSE(texts.contains("  " + MediumNodeText(Medium(1)))) << texts.join('\n').toStdString();
}

TEST_F(InternalMediumAtALocationTest, ALocationHoldingOnlyAnInternalMediumIsDeleted)
{
    // Kept as a node, since the location's record does not outlast StoreAt and the deletion, while
    // its number can still be searched for.
    const TOrgNode dachboden = Node(AddStandort(QStringLiteral("Dachboden")));
    StoreAt(1, QStringLiteral("Dachboden"));
    // An ordinary medium joins the internal one, so the location has one of each kind.
    MoveMediaToStandort({ Medium(6) }, Location("Dachboden"));
    ShowWindow(TFrmOrganisieren::PageStandorte);
    TPlaceTreeView *tree = window->StandorteL;
    DialogAnswers answers;
    // The cassette keeps it; the internal medium does not count.
    answers.Answer(mrOk);
    Click(tree, Node(Location("Dachboden")));
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_EQ(answers.Last().name, "MsgStandortNichtLeer");
    // Two media are stored there but the message speaks of one, so the internal medium is left out
    // of the count.
    EXPECT_TRUE(answers.Last().text.contains("Diesem Standort ist aber ein Medium zugeordnet."))
        << answers.Last().text.toStdString();
    // With medium 6 gone, the internal medium alone must not prevent the deletion.
    Drag(tree, Node(Medium(6)), window->StandorteR, Node(Location("Keller")));
    EXPECT_EQ(Medium(6)->Standort, Location("Keller"));

    answers.Answer(mrYes);
    Click(tree, Node(Location("Dachboden")));
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_EQ(answers.Last().name, "DlgStandortLoeschen");
    EXPECT_EQ(answers.Last().text, "Soll der Standort \"Dachboden\" wirklich gelöscht werden?");
    EXPECT_EQ(answers.Pending(), 0);
    EXPECT_EQ(tree->FindNode(dachboden), nullptr);
    EXPECT_EQ(window->StandorteR->FindNode(dachboden), nullptr);
    EXPECT_EQ(Medium(1)->Standort, StandortInternesMedium());

    Reopen();
    EXPECT_EQ(StandorteByNr.Count(), 3) << "the default location, Keller and Regal";
    // A name that is not found gives the default location, so this shows that "Dachboden" is gone.
    EXPECT_EQ(StandortByName(QStringLiteral("Dachboden")), DefaultStandort());
    // Media 2 and 5 plus medium 6, which was dragged there.
    EXPECT_EQ(MediaCount("Keller"), 3);
    ExpectInternalMediumWhole();
}

TEST_F(TFrmOrganisierenTest, ANewLocationIsNamedInPlaceAndKeepsTwentyCharacters)
{
    ShowWindow(TFrmOrganisieren::PageStandorte);
    TPlaceTreeView *tree = window->StandorteR;
    tree->setFocus();
    // Insert creates the location at once under a provisional name and opens the editor on its
    // node.
    QTest::keyClick(tree, Qt::Key_Insert);
    ASSERT_EQ(StandorteByNr.Count(), 4);
    EXPECT_EQ(tree->currentItem()->text(0), "Neuer Standort");
    // The other tree already shows the new node while its name is still being edited.
    EXPECT_EQ(window->StandorteL->topLevelItemCount(), 4);
    auto *editor = qobject_cast<QLineEdit *>(tree->indexWidget(tree->currentIndex()));
    ASSERT_NE(editor, nullptr);
    // 22 characters, two more than a name may have; the last two are cut off.
    editor->setText(QStringLiteral("Dachboden links hinten"));
    // The editor hands its text over once the events are through.
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    const QString kept = QStringLiteral("Dachboden links hint");
    ASSERT_EQ(kept.size(), 20);
    // The node holds the location's number, which the renaming does not change, so it serves for
    // both trees and for the database.
    const TOrgNode node = tree->SelectedNode();
    EXPECT_EQ(tree->FindNode(node)->text(0), kept);
    EXPECT_EQ(window->StandorteL->FindNode(node)->text(0), kept);

    // An empty name or one another location has (in any case) is refused.
    DialogAnswers answers;
    struct Case
    {
        const char *typed;
        const char *message;
    };
    // Spaces alone count as no name, and "KELLER" clashes with "Keller" because case is ignored.
    const Case refused[] = {
        { "   ", "Ein Standort braucht einen Namen!" },
        { "KELLER", "Den Standort \"KELLER\" gibt es bereits!" },
    };
    for (const Case &c : refused) {
        answers.Answer(mrOk);
        tree->editItem(tree->FindNode(node));
        // Each round opens a new editor, so it is fetched again instead of using the earlier
        // pointer.
        auto *again = qobject_cast<QLineEdit *>(tree->indexWidget(tree->currentIndex()));
        ASSERT_NE(again, nullptr);
        again->setText(QString::fromUtf8(c.typed));
        QTest::keyClick(again, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(answers.Last().text, QString::fromUtf8(c.message));
        // After a refusal the node goes back to the name it had.
        EXPECT_EQ(tree->FindNode(node)->text(0), kept);
    }
    Reopen();
    // The refused names did not reach the database either.
    EXPECT_EQ(StandortByLfdNr(node.number)->Name, kept);
}

TEST_F(TFrmOrganisierenTest, AnotherLocationForTheSelectedMediaLeavesInternalMediaOut)
{
    ShowWindow(TFrmOrganisieren::PageMedien);
    TSortListView *list = window->LVKassetten;
    // Selects the media and checks that the list took over exactly as many.
    const auto select = [&](std::initializer_list<int> numbers) {
        SelectMedia(list, numbers);
        ASSERT_EQ(list->GetSelCount(), int(numbers.size()));
    };
    struct Case
    {
        std::initializer_list<int> selected;
        const char *question;
    };
    // In the second case two media are selected but the question is in the singular: medium 1 is
    // internal and is left out.
    const Case cases[] = {
        { { 2, 3, 4, 5 }, "Zu welchem Standort sollen die 4 ausgewählten Medien verschoben werden?" },
        { { 1, 6 }, "Zu welchem Standort soll das ausgewählte Medium verschoben werden?" },
    };
    for (const Case &c : cases) {
        select(c.selected);
        // Registered before the command, which shows the dialog and goes on once it is closed.
        WhenShown<TDlgStandort>([&](TDlgStandort &dialog) {
            EXPECT_EQ(dialog.LbText->text(), QString::fromUtf8(c.question));
            QStringList offered;
            for (int i = 0; i < dialog.CBStandorte->count(); ++i)
                offered.append(dialog.CBStandorte->itemText(i));
            // The default location is not offered as a target, so index 1 below is "Regal".
            EXPECT_EQ(offered, QStringList({ "Keller", "Regal" }));
            dialog.CBStandorte->setCurrentIndex(1);
            QTest::mouseClick(dialog.BtnOK, Qt::LeftButton);
        });
        window->MI_KLAndererStandortClick();
    }
    // Cancelling moves nothing.
    select({ 2 });
    WhenShown<TDlgStandort>(
        [](TDlgStandort &dialog) { QTest::mouseClick(dialog.BtnCancel, Qt::LeftButton); });
    window->MI_KLAndererStandortClick();
    Reopen();
    // Medium 3 was there, the first case adds 2, 4 and 5, and the second adds 6.
    EXPECT_EQ(MediaCount("Regal"), 5);
    // The internal medium stays at the default location although it was selected.
    EXPECT_EQ(Medium(1)->Standort, StandortByLfdNr(1));
}

class TitleListKeysTest : public TFrmOrganisierenTest
{
protected:
    // More recordings than usual, so that the list reaches past row 31 and scrolling has something
    // to do.
    int SampleRecordings() const override { return 10; }
};

TEST_F(TitleListKeysTest, PageUpAndDownMoveByHalfThePage)
{
    ShowWindow(TFrmOrganisieren::PageAufnahmen);
    TSortListView *list = window->LVAufnahmen;
    // A height at which 21 rows fit.
    for (int height = 200; height < 1400 && list->RowsPerPage() != 21; ++height) {
        window->resize(1000, height);
        QApplication::processEvents();
    }
    ASSERT_EQ(list->RowsPerPage(), 21);
    list->setFocus();
    // Half of 21 rows, rounded down, is 10: Page Up goes from 30 to 20, Page Down back to 30, and
    // the Down key on to 31.
    list->SetSelectedIndex(30);
    QTest::keyClick(list, Qt::Key_PageUp);
    EXPECT_EQ(list->ItemIndex, 20);
    QTest::keyClick(list, Qt::Key_PageDown);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->ItemIndex, 31);
    list->SetSelectedIndex(3);
    QTest::keyClick(list, Qt::Key_PageUp);
    // Ten rows up from row 3 would be before the start, so the first row is taken.
    EXPECT_EQ(list->ItemIndex, 0);
}

// A click on a column header sorts, a second one reverses; keys made once
// per title give the order the comparison gives.
TEST_F(TitleListKeysTest, ColumnClicksSortBothWaysByKeysAsByTheComparison)
{
    ShowWindow(TFrmOrganisieren::PageAufnahmen);
    TSortListView *list = window->LVAufnahmen;
    ASSERT_GT(list->GetItemCount(), 20);
    // Kept to be put back, because the loop removes the key function for each comparison.
    const auto keys = list->OnGetSortKey;
    ASSERT_TRUE(keys);
    // Takes down the items by address, so two orders are equal just when each row holds the same
    // record.
    auto order = [&] {
        std::vector<const void *> items;
        for (int i = 0; i < list->GetItemCount(); ++i)
            items.push_back(list->GetItem(i));
        return items;
    };
    for (int column = 0; column < list->Columns().Count(); ++column) {
        // Setting the column that is already sorted turns the direction round, so a second call
        // brings a descending column back to ascending.
        list->SetSortColumn(column);
        if (list->SortDescending)
            list->SetSortColumn(column);
        for (const bool descending : { false, true }) {
            ASSERT_EQ(list->SortDescending, descending);
            const auto byKeys = order();
            // Without a key function Resort has to use the comparison. The whole order must agree,
            // rows that compare as equal included.
            list->OnGetSortKey = nullptr;
            list->Resort();
            EXPECT_EQ(byKeys, order()) << list->Columns()[column]->Tag << (descending ? " down" : " up");
            list->OnGetSortKey = keys;
            // Turns the direction round for the second pass; after the descending pass the next
            // column follows.
            if (!descending)
                list->SetSortColumn(column);
        }
    }
    // The title column: the second click gives the reverse order.
    for (int column = 0; column < list->Columns().Count(); ++column) {
        // The title column is found by its kind, 107, since its position is not fixed.
        if (list->Columns()[column]->Tag == 107)
            list->SetSortColumn(column);
    }
    if (list->SortDescending)
        list->SetSortColumn(list->SortColumn);
    const auto up = order();
    list->SetSortColumn(list->SortColumn);
    auto down = order();
    EXPECT_NE(up, down);
    // Titles are compared and not records: with equal titles at an end, either record may stand
    // there.
    EXPECT_EQ(static_cast<const TAufnInfo *>(down.front())->Titel,
        static_cast<const TAufnInfo *>(up.back())->Titel);
}

} // namespace

namespace {

// The window outlives the database: after a reopen, or an import that loads
// the catalogue anew, nothing it shows is a record of the old one.
TEST_F(TFrmOrganisierenTest, ANewlyLoadedCatalogueLeavesNoOldRecordInThePages)
{
    ShowWindow(TFrmOrganisieren::PageStandorte);
    // Each of these pages is visited so that it is built and refers to records of the catalogue
    // that is about to go.
    for (int page : { TFrmOrganisieren::PageMedien, TFrmOrganisieren::PageAufnahmen,
             TFrmOrganisieren::PageProjekte, TFrmOrganisieren::PageStandorte })
        window->SelectPageWith(page, nullptr, nullptr);
    TreeTexts(window->StandorteL);
    // The window is told before the files are closed, while the records it refers to still exist.
    window->DatabaseClosed();
    CloseDatabaseFiles();
    Open();
    window->DatabaseOpened();
    window->CatalogueReloaded();
    for (int page : { TFrmOrganisieren::PageMedien, TFrmOrganisieren::PageAufnahmen,
             TFrmOrganisieren::PageProjekte, TFrmOrganisieren::PageStandorte }) {
        window->SelectPageWith(page, nullptr, nullptr);
        // Painting makes the page read its rows and nodes, so a record of the old catalogue would
        // be used here.
        window->grab();
    }
    NotifyMediumChanged(Medium(2));
    EXPECT_EQ(window->LVKassetten->GetItemCount(), 6);
    EXPECT_EQ(window->LVAufnahmen->GetItemCount(), 12);
    // Three locations, six media and twelve recordings; the free area has no line.
    EXPECT_EQ(TreeTexts(window->StandorteR).size(), 3 + 6 + 12);
}

} // namespace

namespace {

// The recording commands reach the entry points: a double click on a
// recording node opens its info, "&Ändern" of the title list's menu the
// entry window; a recording without a medium offers only to assign or
// delete it.
TEST_F(TFrmOrganisierenTest, RecordingCommandsOpenTheInfoAndTheEntryWindow)
{
    // Log of the calls with the recording's title, so that the kind of call and its order can be
    // compared.
    std::vector<std::string> opened;
    TRecordingEntryWindows entry;
    entry.runRecordingInfo = [&](TAufnInfo *&recording) -> quint8 {
        opened.push_back("info " + recording->Titel.toStdString());
        return 0;
    };
    entry.changeRecording = [&](TAufnInfo *recording, bool copy) {
        opened.push_back((copy ? "copy " : "change ") + recording->Titel.toStdString());
        return false;
    };
    SetRecordingEntryWindows(entry);
    ShowWindow(TFrmOrganisieren::PageStandorte);
    TAufnInfo *recording = RecordingOn(3, 1);
    TPlaceTreeView *tree = window->StandorteL;
    // Selected first: selecting it shows the occupancy bar below the tree.
    QTreeWidgetItem *item = tree->SelectNode(Node(recording), false);
    ASSERT_NE(item, nullptr);
    // The bar that appears takes space from the tree; the layout has to settle before the item is
    // scrolled to and its rectangle is read.
    QApplication::processEvents();
    tree->scrollToItem(item);
    // The click a double click begins with, then the double click.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    // Exactly one entry: the single click that comes first must not open anything.
    ASSERT_EQ(opened, std::vector<std::string>({ "info " + recording->Titel.toStdString() }));

    // Passing the recording selects it on the title page, so the menu's commands apply to it.
    window->SelectPageWith(TFrmOrganisieren::PageAufnahmen, nullptr, recording);
    TSortListView *list = window->LVAufnahmen;
    ASSERT_EQ(list->GetSelectedItem(), recording);
    const QPoint at = RowPoint(list, list->ItemIndex);
    // A real menu event is sent to the viewport here, so the list's own handling decides whether
    // the menu opens.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &event);
    ASSERT_TRUE(window->PMAufnListe->isVisible());
    auto *change = window->PMAufnListe->findChild<QAction *>(QStringLiteral("MI_AufnAendern"));
    ASSERT_NE(change, nullptr);
    // Assigning is for recordings without a medium, so it is hidden for this one.
    EXPECT_FALSE(window->PMAufnListe->findChild<QAction *>(QStringLiteral("MI_AufnZuordnen"))->isVisible());
    window->PMAufnListe->hide();
    // The action still works after its menu was closed.
    change->trigger();
    EXPECT_EQ(opened.back(), "change " + recording->Titel.toStdString());

    // A recording that lost its medium.
    TAufnInfo orphan;
    orphan.Titel = QStringLiteral("Verwaist");
    // PseudoMedium stands for no medium. The recording lives on the stack and is never saved.
    orphan.Medium = PseudoMedium();
    DialogAnswers answers;
    // The third button cancels, so the recording is neither assigned nor deleted.
    answers.Answer(3);
    window->RecordingInfos(&orphan);
    EXPECT_EQ(answers.Last().title, "Aufnahme ohne Kassette");
    EXPECT_EQ(answers.Last().buttons, QStringList({ "&Zuordnen", "&Löschen", "&Abbrechen" }));
    // Still the two calls from above: the question took the place of the info window.
    EXPECT_EQ(opened.size(), 2u);
}

} // namespace

namespace {

// The header menus offer the user-info and extra-text columns only while
// the database uses them, under the captions it gives them.
TEST_F(TFrmOrganisierenTest, ColumnMenusOfferTheUserInfoColumnsOnlyWhileInUse)
{
    // The first of six info fields is in use. This is set before the window is shown, so that its
    // menus are made with it.
    DatabaseSettings.MediumInfoInUse = { true, false, false, false, false, false };
    DatabaseSettings.MediumInfoName[0] = QStringLiteral("Regal-Nr.");
    ShowWindow(TFrmOrganisieren::PageMedien);
    QMenu *menu = window->LVKassetten->HeaderMenu;
    ASSERT_NE(menu, nullptr);
    // popup returns at once, unlike exec, so the test can look at the entries while the menu is
    // open.
    menu->popup(QPoint(0, 0));
    // Searches by caption, because the caption the database gives is part of what is checked.
    const auto item = [&](const QString &caption) -> QAction * {
        for (QAction *action : menu->actions())
            if (action->text() == caption)
                return action;
        return nullptr;
    };
    ASSERT_NE(item("Regal-Nr."), nullptr);
    EXPECT_TRUE(item("Regal-Nr.")->isEnabled());
    EXPECT_FALSE(item("Regal-Nr.")->isChecked());
    ASSERT_NE(item("Zus. Info B"), nullptr);
    // A field not in use keeps its general caption and stays in the menu, but cannot be chosen.
    EXPECT_FALSE(item("Zus. Info B")->isEnabled());
    item("Regal-Nr.")->trigger();
    menu->hide();
    bool shown = false;
    // Kind 10 is the column of the first info field; choosing it in the menu gives it a width of
    // 30.
    for (int i = 0; i < window->LVKassetten->Columns().Count(); ++i)
        if (window->LVKassetten->Columns()[i]->Tag == 10)
            shown = window->LVKassetten->Columns()[i]->Width() == 30;
    EXPECT_TRUE(shown);
    // The settings are global, so they are cleared for the tests that follow.
    DatabaseSettings.MediumInfoInUse = {};
}

} // namespace
