// The keyword and person pages: their trees over a small fixture, the drop
// table driven with the mouse, the commands of their menus and keys, and
// what they leave in the database.
#include "OrganizingFixture.h"

#include "ImageButtonKinds.h"
#include "LinkEditing.h"
#include "LookupCaches.h"
#include "NodePictures.h"
#include "OrganizingCalls.h"
#include "PoolHooks.h"
#include "TDMPiktogramme.h"
#include "TDlgStichworte.h"
#include "TExtDlgForm.h"
#include "TFilterBox.h"
#include "TFrmPersonenSuchen.h"
#include "TImgButton.h"
#include "TLinkTreeView.h"
#include "TLookupClass.h"
#include "TMyListBox.h"
#include "TPersPool.h"
#include "TStwPool.h"
#include "TabChainWalk.h"
#include "XMLExport.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// These numbers are the function (`fkt`) of a person's link, passed to LinkPerson and compared
// with `fkt` of the tree nodes. Regie and Darsteller are used with person category 1, Musik with
// category 2, so a lookup needs both the right category and the right function.
constexpr int Regie = 1;
constexpr int Darsteller = 2;
constexpr int Musik = 3;

// SetUp calls the virtual Arrange once the database is open and before any window exists, so the
// trees are built over finished data. A test then shows a page, acts on its trees, and checks the
// stored links through KeywordsOf and PersonsOf. Reopen destroys the window and builds a new one
// on the locations page: tree and item pointers taken earlier dangle from then on, while recording
// numbers and TPoolRef values can still be used.
class OrganizingLinksTest : public OrganizingFixture
{
protected:
    // "Spielfilm" names the keyword groups "Themen" and "Orte", "Serie"
    // only "Orte"; the film has "Krimi" and "Berlin", Hitchcock as director
    // and actor and Kelly as actor; the series has "Berlin".
    void Arrange() override
    {
        // The base arrangement has to be called by name, since this override replaces it. It
        // brings the locations and projects, and also a free LongPlay area filed under category 0,
        // which is one more recording in the lists the helpers search.
        OrganizingFixture::Arrange();
        TStwInfo *themen = AddStwCategory(QStringLiteral("Themen"));
        TStwInfo *orte = AddStwCategory(QStringLiteral("Orte"));
        TKategorie *spielfilm = CategoryByNumber(1);
        spielfilm->StwGrp(0) = themen;
        spielfilm->StwGrp(1) = orte;
        SaveCategory(spielfilm);
        TKategorie *serie = CategoryByNumber(2);
        serie->StwGrp(0) = orte;
        SaveCategory(serie);
        // The entries must be in their pools before the links below are made: Krimi(), Liebe() and
        // Berlin() look the text up with FindText, which yields -1 for an unknown text, and the
        // reference would then point at no entry. "Liebe" gets no link here, which gives the tests
        // an unused keyword.
        themen->pool->FindOrAdd(QStringLiteral("Krimi"));
        themen->pool->FindOrAdd(QStringLiteral("Liebe"));
        orte->pool->FindOrAdd(QStringLiteral("Berlin"));
        TPersInfo *actors = PersCategoryByNumber(1);
        actors->pool->FindOrAdd(QStringLiteral("Alfred"), QStringLiteral("Hitchcock"));
        actors->pool->FindOrAdd(QStringLiteral("Grace"), QStringLiteral("Kelly"));
        // Herrmann goes into the second person category and gets no link. He serves as the person
        // without recordings and as the one whose category offers a different function.
        PersCategoryByNumber(2)->pool->FindOrAdd(QStringLiteral("Bernard"), QStringLiteral("Herrmann"));
        // The use counts the tests start from follow from these six calls: Krimi 1, Berlin 2,
        // Hitchcock 2 (both on the film), Kelly 1. Their order counts too: the actors of the film
        // read Hitchcock, Kelly until a test moves them, so adding or swapping a call here changes
        // expected lists and the numbers in the expected questions.
        LinkKeyword(Krimi(), Film(), -2);
        LinkKeyword(Berlin(), Film(), -2);
        LinkKeyword(Berlin(), Serie(), -2);
        LinkPerson(Hitchcock(), Film(), Regie, -2);
        LinkPerson(Hitchcock(), Film(), Darsteller, -2);
        LinkPerson(Kelly(), Film(), Darsteller, -2);
    }

    // Walks the recordings in title order and returns the number of the first one in the category,
    // or 0 if there is none. Recordings without a category are passed over before their number is
    // read. A number is returned, not the pointer, because it can be looked up again after Reopen.
    static int RecordingOf(int category)
    {
        const TSortList &list = RecordingsByTitle();
        for (int i = 0; i < list.Count(); ++i)
            if (list.Item<TAufnInfo>(i)->Kategorie && list.Item<TAufnInfo>(i)->Kategorie->LfdNr == category)
                return list.Item<TAufnInfo>(i)->LfdNr;
        return 0;
    }
    static int Film() { return RecordingOf(1); }
    static int Serie() { return RecordingOf(2); }
    static int Reportage() { return RecordingOf(3); }
    // Packs the number of the group and that of the entry into one reference. The group must
    // exist, as its pointer is used unchecked. A text not in the pool gives a reference with entry
    // -1, so a test that deletes a keyword has to take its reference beforehand.
    static TPoolRef Keyword(const char *group, const char *text)
    {
        TStwInfo *category = StwCategoryByName(QString::fromUtf8(group));
        return MakePoolRef(category->number, category->pool->FindText(QString::fromUtf8(text)));
    }
    static TPoolRef Krimi() { return Keyword("Themen", "Krimi"); }
    static TPoolRef Liebe() { return Keyword("Themen", "Liebe"); }
    static TPoolRef Berlin() { return Keyword("Orte", "Berlin"); }
    // Unlike Keyword, this goes through FindOrAdd: naming a person who is no longer in the pool
    // enters that person again, with a reference of its own. A test that merges or deletes
    // somebody therefore keeps the old reference in a variable.
    static TPoolRef Person(int group, const char *first, const char *last)
    {
        return MakePoolRef(group, PersCategoryByNumber(group)->pool->FindOrAdd(first, last));
    }
    static TPoolRef Hitchcock() { return Person(1, "Alfred", "Hitchcock"); }
    static TPoolRef Kelly() { return Person(1, "Grace", "Kelly"); }
    static TPoolRef Herrmann() { return Person(2, "Bernard", "Herrmann"); }

    // The expected texts are put together with RecordingListText, so that the tests hold whatever
    // titles the sample recordings have.
    static QString Title(int recording) { return RecordingListText(FindRecordingByLfdNr(recording)); }

    // The keywords of the film's group, in link order.
    static QStringList KeywordsOf(int recording, const char *group)
    {
        TStwInfo *category = StwCategoryByName(QString::fromUtf8(group));
        QStringList texts;
        // Entries come in the order the links hold, not sorted, which is what lets the drop tests
        // check positions. A recording without links in the group gives an empty list.
        for (const PoolLinkEntry &link : category->links->LinksOf(recording))
            texts.append(category->pool->TextOf(link.entry));
        return texts;
    }
    // `group` is the person category whose links are read and has to fit the function: Musik is
    // found with 2, not with the default 1. The names come first name first, joined by a no-break
    // space, as in "Alfred Hitchcock"; a comparison with an ordinary space fails.
    static QStringList PersonsOf(int recording, int fkt, int group = 1)
    {
        TPersInfo *category = PersCategoryByNumber(group);
        QStringList names;
        for (const PoolLinkEntry &link : category->links->LinksOf(recording, fkt))
            names.append(category->pool->NameOf(link.entry, false));
        return names;
    }

    // The node of the tree the test accepts, its ancestors expanded.
    static QTreeWidgetItem *Find(TLinkTreeView *tree, const std::function<bool(const TLinkNode &)> &test)
    {
        // A node may take up its children only when it is expanded, so the top level is opened
        // before the search; otherwise a recording below a keyword could be overlooked.
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            tree->topLevelItem(i)->setExpanded(true);
        const QList<QTreeWidgetItem *> found = tree->NodesWhere(test);
        // Lets the view deal with the expansions before a caller asks where the item lies.
        QApplication::processEvents();
        // Several nodes can pass the test, and the first one is taken: in the left keyword tree
        // the film stands below both "Berlin" and "Krimi". Null means no such node, which some
        // tests expect and the others must check before use.
        return found.isEmpty() ? nullptr : found.first();
    }
    // An entry is a top node in the left trees and lies below a recording's group in the right
    // ones; the same test finds both. With the default `fkt` of -1 the function is ignored.
    // Hitchcock stands twice below the film, as director and as actor, so a test that means one of
    // the two has to pass the function.
    static QTreeWidgetItem *EntryIn(TLinkTreeView *tree, TPoolRef ref, int fkt = -1)
    {
        return Find(tree, [=](const TLinkNode &n) {
            return n.kind == TLinkKind::Entry && n.ref == ref && (fkt < 0 || n.fkt == fkt);
        });
    }
    static QTreeWidgetItem *RecordingIn(TLinkTreeView *tree, int recording)
    {
        return Find(tree,
            [=](const TLinkNode &n) { return n.kind == TLinkKind::Recording && n.recording == recording; });
    }
    // The default `fkt` of 0 is compared like any other value and fits the keyword groups, whose
    // nodes carry 0. It is no wildcard here, as it is in GroupNodeIn; for a person group the
    // function has to be given.
    static QTreeWidgetItem *GroupIn(TLinkTreeView *tree, int recording, int category, int fkt = 0)
    {
        return Find(tree, [=](const TLinkNode &n) {
            return n.kind == TLinkKind::Group && n.recording == recording && n.category == category
                && n.fkt == fkt;
        });
    }

    // Drags with the mouse from one node to another (of the page's trees);
    // `during` sees the cursor over the target.
    static void DragItem(TLinkTreeView *from, QTreeWidgetItem *source, TLinkTreeView *to,
        QTreeWidgetItem *target, const std::function<void(Qt::CursorShape)> &during = {})
    {
        // A failed ASSERT in a helper leaves the helper and not the test that called it, so the
        // test goes on to its next check after a drag that did not take place. The target is
        // checked in DragItems.
        ASSERT_NE(source, nullptr);
        from->setCurrentItem(source);
        DragItems(from, source, to, target, during);
    }

    // Right click on the node and the command (by its caption path) of the
    // menu that opens.
    void Command(TLinkTreeView *tree, QTreeWidgetItem *item, const QStringList &path)
    {
        ASSERT_NE(item, nullptr);
        // The node has to be scrolled into view first, because the menu is requested for a point
        // of the viewport and the centre of a row outside it would not meet the row.
        tree->scrollToItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        emit tree->customContextMenuRequested(at);
        // The menu is fetched after the request, when it has been set up for this node.
        QMenu *menu = window->PMLinks;
        QAction *chosen = nullptr;
        // Each caption is looked for in the current menu, and a submenu found becomes the menu for
        // the next one: { "Person &auch in Funktion", "als Regie" } takes two rounds. Captions
        // have to match with their ampersand, hidden actions do not count, and of two equal
        // captions the later wins. The path needs at least one caption, or nothing is chosen to be
        // triggered below.
        for (const QString &caption : path) {
            chosen = nullptr;
            for (QAction *action : menu->actions())
                if (action->text() == caption && action->isVisible())
                    chosen = action;
            ASSERT_NE(chosen, nullptr) << caption.toStdString();
            if (chosen->menu())
                menu = chosen->menu();
        }
        // The popup is closed before its command runs, as with a real click, so that it is not
        // still open over a dialog the command may show.
        window->PMLinks->hide();
        chosen->trigger();
        QApplication::processEvents();
    }

    void ShowPage(int page) { ShowWindow(page, 1200, 800); }
    // Both pages built, the persons' shown, and their four trees.
    void ShowBothPages()
    {
        ShowPage(TFrmOrganisieren::PageStichworte);
        // Switching the tab builds the second page as well, so the tree pointers of both are read
        // after this line.
        window->PageControl1->setCurrentIndex(TFrmOrganisieren::PagePersonen);
        stwLeft = window->Stw.left;
        stwRight = window->Stw.right;
        persLeft = window->Pers.left;
        persRight = window->Pers.right;
    }
    // A group or function node; fkt 0: any.
    static QTreeWidgetItem *GroupNodeIn(TLinkTreeView *tree, int fkt = 0)
    {
        return Find(tree,
            [=](const TLinkNode &n) { return n.kind == TLinkKind::Group && (fkt == 0 || n.fkt == fkt); });
    }

    // Set by ShowBothPages and null in tests that do not call it. The trees belong to the window,
    // so these pointers are good until it is replaced or closed.
    TLinkTreeView *stwLeft = nullptr;
    TLinkTreeView *stwRight = nullptr;
    TLinkTreeView *persLeft = nullptr;
    TLinkTreeView *persRight = nullptr;
};

TEST_F(OrganizingLinksTest, TreesListKeywordsAndPersonsFromBothSides)
{
    ShowPage(TFrmOrganisieren::PageStichworte);
    // The click narrows the right tree to recordings that have links. The left tree is not
    // affected: "Liebe", which has none, is still listed there with no children.
    window->Stw.nurLinked->click();
    EXPECT_EQ(TreeTexts(window->Stw.left),
        (QStringList { "Berlin [aus Orte]", "  " + Title(Film()), "  " + Title(Serie()), "Krimi [aus Themen]",
            "  " + Title(Film()), "Liebe [aus Themen]" }));
    // The right tree in title order: the film before the series.
    QStringList right = TreeTexts(window->Stw.right);
    EXPECT_EQ(right,
        (QStringList { Title(Film()), "  Themen", "    Krimi", "  Orte", "    Berlin", Title(Serie()),
            "  Orte", "    Berlin" }));

    window->PageControl1->setCurrentIndex(TFrmOrganisieren::PagePersonen);
    // Of the persons in the pools, Herrmann has no recording, and with these boxes clicked he is
    // missing from the left tree. The right tree is cut down to the film, the one recording with
    // persons.
    window->Pers.nurAufn->click();
    window->Pers.nurLinked->click();
    const QString nbsp = QString(QChar(0xA0));
    EXPECT_EQ(TreeTexts(window->Pers.left),
        (QStringList { "Hitchcock," + nbsp + "Alfred", "  Regie", "    " + Title(Film()), "  Darsteller",
            "    " + Title(Film()), "Kelly," + nbsp + "Grace", "  Darsteller", "    " + Title(Film()) }));
    EXPECT_EQ(TreeTexts(window->Pers.right),
        (QStringList { Title(Film()), "  Regie", "    Alfred" + nbsp + "Hitchcock", "  Darsteller",
            "    Alfred" + nbsp + "Hitchcock", "    Grace" + nbsp + "Kelly" }));

    // A function filter leaves out the other functions on both sides.
    window->Pers.gruppen->click();
    // Selecting by code is followed by a hand-made click signal, which makes the page take up the
    // new selection. The rows are told apart by the function number they carry, not by their
    // position; the item sent with the signal is merely the first.
    for (int i = 0; i < window->Pers.fbGruppen->count(); ++i)
        window->Pers.fbGruppen->SetSelected(i, window->Pers.fbGruppen->ItemNumber(i) == Regie);
    emit window->Pers.fbGruppen->itemClicked(window->Pers.fbGruppen->item(0));
    // The filter works differently on the two sides. On the left it picks the persons: Kelly, who
    // never directs, goes, while Hitchcock stays with both of his functions. On the right it cuts
    // the function nodes themselves, so that "Darsteller" disappears below the film.
    EXPECT_EQ(TreeTexts(window->Pers.left),
        (QStringList { "Hitchcock," + nbsp + "Alfred", "  Regie", "    " + Title(Film()), "  Darsteller",
            "    " + Title(Film()) }));
    EXPECT_EQ(TreeTexts(window->Pers.right),
        (QStringList { Title(Film()), "  Regie", "    Alfred" + nbsp + "Hitchcock" }));
}

TEST_F(OrganizingLinksTest, NodesShowTheirPicturesAndUsedKeywordsAMarkThatFollowsTheLinks)
{
    ShowBothPages();
    const int film = CategoryPicture(FindRecordingByLfdNr(Film()));
    // A function's Data counts the user pictograms from 0: "Regie" shows
    // "PersRegie", the picture after "KatSchule".
    ASSERT_EQ(PersFktsLookup->ByNumber(Regie)->Data, 16);
    // ImageIndexOf takes pictogram numbers that count from 1, while Data counts from 0, hence 16 +
    // 1 = 17. The filter box check at the end of this test adds the same 1.
    const int regie = TDMPiktogramme::ImageIndexOf(17);
    const int themen = StwCategoryByName("Themen")->number;
    // PictureOf answers -2 for an icon that equals no image of the list. A marked keyword is such
    // a picture, being the keyword image with something drawn over it; -1 would mean that there is
    // no icon at all.
    constexpr int Marked = -2;
    const struct
    {
        const char *what;
        QTreeWidgetItem *item;
        int picture;
    } rows[] = {
        { "used keyword", stwLeft->TopOfEntry(Krimi()), Marked },
        { "unused keyword", stwLeft->TopOfEntry(Liebe()), PicStichwort },
        { "recording of a keyword", RecordingIn(stwLeft, Film()), film },
        { "recording with keywords", RecordingIn(stwRight, Film()), film },
        { "keyword group", GroupIn(stwRight, Film(), themen), PicStwGrp },
        { "keyword of a recording", EntryIn(stwRight, Krimi()), PicStichwort },
        { "person", persLeft->TopOfEntry(Hitchcock()), PicPerson },
        { "function of a person", GroupNodeIn(persLeft, Regie), regie },
        { "recording of a person", RecordingIn(persLeft, Film()), film },
        { "recording with persons", RecordingIn(persRight, Film()), film },
        { "function of a recording", GroupNodeIn(persRight, Regie), regie },
        { "person of a recording", EntryIn(persRight, Kelly()), PicPerson },
    };
    for (const auto &row : rows) {
        ASSERT_NE(row.item, nullptr) << row.what;
        EXPECT_EQ(PictureOf(row.item), row.picture) << row.what;
    }
    // The mark leaves the keyword image as it is but for its lower right.
    const auto upperLeft = [](const QImage &image) {
        // Both images are brought into one format first, because QImage also compares the format,
        // and equal pixels in different formats would count as different.
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied).copy(0, 0, 10, 10);
    };
    const QImage keyword = DMPiktogramme->ILPiktogramme.Image(PicStichwort);
    QTreeWidgetItem *krimi = stwLeft->TopOfEntry(Krimi());
    EXPECT_EQ(upperLeft(krimi->icon(0).pixmap(20, 20).toImage()), upperLeft(keyword));

    // The mark follows the links, whichever way they change.
    UnlinkKeyword(Krimi(), Film());
    // Krimi loses its one link and Liebe gets its first, so the two swap their pictures. The
    // changes are made directly in the links and not through the trees, and the nodes are fetched
    // again afterwards.
    LinkKeyword(Liebe(), Serie(), -2);
    EXPECT_EQ(PictureOf(stwLeft->TopOfEntry(Krimi())), PicStichwort);
    EXPECT_EQ(PictureOf(stwLeft->TopOfEntry(Liebe())), Marked);

    // The filter boxes draw the category and function pictograms; keyword
    // groups have none.
    TFilterBox *categories = window->Stw.fbKategorien;
    TFilterBox *functions = window->Pers.fbGruppen;
    EXPECT_EQ(categories->Images(), &DMPiktogramme->ILPiktogramme);
    EXPECT_EQ(window->Stw.fbGruppen->Images(), nullptr);
    // Without this the loop below could run over an empty box and prove nothing.
    ASSERT_GT(categories->count(), 1);
    for (int i = 0; i < categories->count(); ++i) {
        // The callback hands its result back through this variable. It is made anew for each row,
        // so that the image of the row before cannot pass for an answer.
        int image = -1;
        categories->OnGetImageIndex(categories, categories->ItemObject(i), image);
        EXPECT_EQ(image, TDMPiktogramme::ImageIndexOf(CategoryByNumber(categories->ItemNumber(i))->PicNr))
            << categories->DisplayText(i).toStdString();
    }
    ASSERT_EQ(functions->Images(), &DMPiktogramme->ILPiktogramme);
    for (int i = 0; i < functions->count(); ++i) {
        int image = -1;
        functions->OnGetImageIndex(functions, functions->ItemObject(i), image);
        EXPECT_EQ(
            image, TDMPiktogramme::ImageIndexOf(PersFktsLookup->ByNumber(functions->ItemNumber(i))->Data + 1))
            << functions->DisplayText(i).toStdString();
    }
}

TEST_F(OrganizingLinksTest, EachLinkMenuCarriesTheHelpContextOfItsTreeAndNode)
{
    ShowBothPages();
    constexpr int None = -1;
    // In an order where each menu follows one with another context.
    const struct
    {
        const char *what;
        TLinkTreeView *tree;
        QTreeWidgetItem *item;
        const char *menu;
        int help;
    } rows[] = {
        { "left keyword", stwLeft, stwLeft->TopOfEntry(Krimi()), "PMStwStichworte", 472 },
        { "left keyword's recording", stwLeft, RecordingIn(stwLeft, Film()), "PMStwAufnahmen", 478 },
        { "right recording", stwRight, RecordingIn(stwRight, Film()), "PMStwAufnahmen", 486 },
        { "right keyword", stwRight, EntryIn(stwRight, Krimi()), "PMStwStichworte", 485 },
        { "right keyword group", stwRight, GroupNodeIn(stwRight), "PMStwGruppe", None },
        { "left person", persLeft, persLeft->TopOfEntry(Hitchcock()), "PMPersPersonen", 472 },
        { "left person's recording", persLeft, RecordingIn(persLeft, Film()), "PMPersAufnahmen", 478 },
        { "left function, for its person", persLeft, GroupNodeIn(persLeft), "PMPersPersonen", 472 },
        { "right person", persRight, EntryIn(persRight, Kelly()), "PMPersPersonen", 485 },
        { "right function", persRight, GroupNodeIn(persRight), "PMPersFunktion", None },
        { "right recording with persons", persRight, RecordingIn(persRight, Film()), "PMPersAufnahmen", 486 },
    };
    for (const auto &row : rows) {
        // The items were looked up while the table was built, so a node that was not found shows
        // up here, under the name of its row.
        ASSERT_NE(row.item, nullptr) << row.what;
        row.tree->scrollToItem(row.item);
        emit row.tree->customContextMenuRequested(row.tree->visualItemRect(row.item).center());
        QMenu *menu = window->PMLinks;
        EXPECT_TRUE(menu->isVisible()) << row.what;
        EXPECT_EQ(menu->objectName(), row.menu) << row.what;
        const QVariant help = menu->property("HelpContext");
        // A menu without the property counts as None. The row for the right keyword group comes
        // straight after one with 485 and expects None, so a context left over from the menu
        // before would be noticed.
        EXPECT_EQ(help.isValid() ? help.toInt() : None, row.help) << row.what;
        menu->hide();
    }
}

// Each recording menu of the four trees exports its title, as the title
// list's menu does: the file name proposed, the file written.
TEST_F(OrganizingLinksTest, EveryRecordingMenuOfTheTreesExportsItsTitle)
{
    QList<int> exported;
    TOrganizingCalls calls;
    // The replacement notes which recording was exported and then calls the real export, so the
    // test can check both the call and the file.
    calls.exportRecordingXml = [&exported](TAufnInfo *recording, const QString &file) {
        exported.append(recording->LfdNr);
        ExportAufnahmeXML(recording, file);
    };
    SetOrganizingCalls(calls);
    QStringList proposals;
    // The file question captures this variable by reference and returns what it holds at that
    // moment; the loop sets it to a new file before each command.
    QString answer;
    SetOrganizingFileQuestion([&](bool save, const QString &title, const QString &proposed, const QString &) {
        EXPECT_TRUE(save);
        EXPECT_EQ(title, "Daten des ausgewählten Titels exportieren ...");
        proposals.append(QFileInfo(proposed).fileName());
        return answer;
    });
    // The hooks are global and refer to local variables of this test. The destructor takes them
    // out on every way out of the test, a failed ASSERT included, and since the object is declared
    // after those variables it is destroyed before them.
    struct Uninstall
    {
        ~Uninstall()
        {
            SetOrganizingFileQuestion(nullptr);
            ClearOrganizingCalls();
        }
    } uninstall;
    ShowBothPages();
    const struct
    {
        const char *what;
        TLinkTreeView *tree;
    } rows[] = { { "left keyword tree", stwLeft }, { "right keyword tree", stwRight },
        { "left person tree", persLeft }, { "right person tree", persRight } };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        answer = temp.file(QStringLiteral("%1.xml").arg(QString::fromUtf8(row.what)));
        exported.clear();
        Command(row.tree, RecordingIn(row.tree, Film()), { QStringLiteral("E&xportieren des Titels") });
        EXPECT_EQ(exported, QList<int>({ Film() }));
        // Opening the file that was given as the answer shows that the export went there and not
        // to the proposed name.
        QFile file(answer);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith("<?xml"));
    }
    ASSERT_EQ(proposals.size(), 4);
    const TAufnInfo *film = FindRecordingByLfdNr(Film());
    EXPECT_EQ(proposals.first(),
        QStringLiteral("Titel-%1-%2.xml").arg(MediumNumberText(film->Medium)).arg(film->LaufNr));
    // All four menus have to propose the same name, made of the medium's number and the title's
    // number on it: the count of the first proposal among the four is 4.
    EXPECT_EQ(proposals.count(proposals.first()), 4);
}

TEST_F(OrganizingLinksTest, KeywordDropsFollowTheTable)
{
    ShowPage(TFrmOrganisieren::PageStichworte);
    TLinkTreeView *left = window->Stw.left;
    TLinkTreeView *right = window->Stw.right;
    const int themen = StwCategoryByName("Themen")->number;
    const int orte = StwCategoryByName("Orte")->number;
    DialogAnswers answers;
    // These run while the button is still down over the target and read the cursor of the source
    // tree. The button is released afterwards in either case, so a refused drag is carried through
    // to the end and the links checked later show that it changed nothing.
    const auto refused = [](Qt::CursorShape shape) { EXPECT_EQ(shape, Qt::ForbiddenCursor); };
    const auto accepted = [](Qt::CursorShape shape) { EXPECT_EQ(shape, Qt::DragMoveCursor); };

    // A series has no "Themen": refused either way.
    DragItem(right, RecordingIn(right, Serie()), left, EntryIn(left, Liebe()), refused);
    DragItem(left, EntryIn(left, Liebe()), right, RecordingIn(right, Serie()), refused);
    // Never onto a recording of the left tree; a keyword of one group never
    // onto the other group.
    DragItem(right, RecordingIn(right, Film()), left, RecordingIn(left, Film()), refused);
    DragItem(right, EntryIn(right, Krimi()), right, GroupIn(right, Film(), orte), refused);
    DragItem(left, EntryIn(left, Liebe()), right, GroupIn(right, Film(), orte), refused);
    // Five refused drops lie behind: both recordings have to be as Arrange left them.
    EXPECT_EQ(KeywordsOf(Film(), "Themen"), (QStringList { "Krimi" }));
    EXPECT_EQ(KeywordsOf(Serie(), "Themen"), QStringList());

    // Onto the group: at its front; onto a keyword: after it.
    DragItem(left, EntryIn(left, Liebe()), right, GroupIn(right, Film(), themen), accepted);
    // "Krimi" was alone in the group, and the drop on the group node puts "Liebe" before it.
    // Dropping "Liebe" on "Krimi" next turns the two round again.
    EXPECT_EQ(KeywordsOf(Film(), "Themen"), (QStringList { "Liebe", "Krimi" }));
    // Within the recording: onto another keyword of the group.
    DragItem(right, EntryIn(right, Liebe()), right, EntryIn(right, Krimi()), accepted);
    EXPECT_EQ(KeywordsOf(Film(), "Themen"), (QStringList { "Krimi", "Liebe" }));
    // The recording already has it: nothing happens.
    DragItem(left, EntryIn(left, Berlin()), right, RecordingIn(right, Serie()), accepted);
    EXPECT_EQ(KeywordsOf(Serie(), "Orte"), (QStringList { "Berlin" }));
    // A recording onto a keyword links it at the end; its node shows it.
    UnlinkKeyword(Liebe(), Film());
    DragItem(right, RecordingIn(right, Film()), left, EntryIn(left, Liebe()), accepted);
    EXPECT_EQ(KeywordsOf(Film(), "Themen"), (QStringList { "Krimi", "Liebe" }));
    EXPECT_NE(EntryIn(right, Liebe()), nullptr);
    // Keyword drops ask nothing, since a keyword has no function to choose. The next test shows
    // the contrast with persons.
    EXPECT_TRUE(answers.Asked().isEmpty());

    // From here on `left` and `right` point into a window that is gone, so the checks read the
    // links.
    Reopen();
    EXPECT_EQ(KeywordsOf(Film(), "Themen"), (QStringList { "Krimi", "Liebe" }));
    EXPECT_EQ(KeywordsOf(Serie(), "Orte"), (QStringList { "Berlin" }));
}

TEST_F(OrganizingLinksTest, PersonDropsAskTheFunctionOfTheCategorysGroups)
{
    ShowPage(TFrmOrganisieren::PagePersonen);
    TLinkTreeView *left = window->Pers.left;
    TLinkTreeView *right = window->Pers.right;
    DialogAnswers answers;
    // A report's only person group is another one: refused.
    DragItem(right, RecordingIn(right, Reportage()), left, EntryIn(left, Kelly()),
        [](Qt::CursorShape shape) { EXPECT_EQ(shape, Qt::ForbiddenCursor); });
    EXPECT_TRUE(answers.Asked().isEmpty());

    // Two groups of the person's category: two functions offered; Cancel links nothing.
    answers.Answer(3);
    DragItem(left, EntryIn(left, Kelly()), right, RecordingIn(right, Film()));
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "DlgPersonEinfuegen");
    EXPECT_EQ(answers.Last().buttons, (QStringList { "Regie", "Darsteller", "&Abbruch" }));
    EXPECT_EQ(answers.Last().text,
        "In welcher Funktion soll \ndie Person \"Grace" + QString(QChar(0xA0))
            + "Kelly\" bei der Aufnahme \n\"" + Title(Film()) + "\"\nhinzugefügt werden?");
    EXPECT_EQ(PersonsOf(Film(), Regie), (QStringList { "Alfred" + QString(QChar(0xA0)) + "Hitchcock" }));
    answers.Answer(1);
    DragItem(left, EntryIn(left, Kelly()), right, RecordingIn(right, Film()));
    // Hitchcock was the one director, so Kelly makes two. She is still an actor of the film: a
    // person may have several functions in one recording.
    EXPECT_EQ(PersonsOf(Film(), Regie).size(), 2);

    // A recording onto a person of the other group: its one function.
    answers.Answer(1);
    DragItem(right, RecordingIn(right, Film()), left, EntryIn(left, Herrmann()));
    EXPECT_EQ(answers.Last().name, "DlgAufnEinfuegen");
    EXPECT_EQ(answers.Last().buttons, (QStringList { "Musik", "&Abbruch" }));
    EXPECT_EQ(PersonsOf(Film(), Musik, 2).size(), 1);

    // Onto a function the person has there already: nothing, no question.
    const qsizetype asked = answers.Asked().size();
    QTreeWidgetItem *hitchcock = EntryIn(left, Hitchcock());
    hitchcock->setExpanded(true);
    // The function node in the left tree is picked by function and person together. GroupNodeIn
    // compares the function alone and could return the node of somebody else.
    QTreeWidgetItem *actorNode = Find(left, [](const TLinkNode &n) {
        return n.kind == TLinkKind::Group && n.fkt == Darsteller && n.ref == Hitchcock();
    });
    DragItem(right, RecordingIn(right, Film()), left, actorNode);
    EXPECT_EQ(answers.Asked().size(), asked);
    EXPECT_EQ(PersonsOf(Film(), Darsteller).count("Alfred" + QString(QChar(0xA0)) + "Hitchcock"), 1);

    // Reordering within a function: Kelly to the front of the actors.
    DragItem(right, EntryIn(right, Kelly(), Darsteller), right, GroupIn(right, Film(), 1, Darsteller));
    const QString nbsp = QString(QChar(0xA0));
    EXPECT_EQ(PersonsOf(Film(), Darsteller),
        (QStringList { "Grace" + nbsp + "Kelly", "Alfred" + nbsp + "Hitchcock" }));
    Reopen();
    EXPECT_EQ(PersonsOf(Film(), Darsteller),
        (QStringList { "Grace" + nbsp + "Kelly", "Alfred" + nbsp + "Hitchcock" }));
    // The directors were not touched by the reordering: Kelly, added through the question, stands
    // after Hitchcock.
    EXPECT_EQ(
        PersonsOf(Film(), Regie), (QStringList { "Alfred" + nbsp + "Hitchcock", "Grace" + nbsp + "Kelly" }));
    EXPECT_EQ(PersonsOf(Film(), Musik, 2), (QStringList { "Bernard" + nbsp + "Herrmann" }));
}

// The function choices show each function with its pictogram: the buttons
// of the question a person drop asks, and the items of "&Neue Person
// einfügen ...".
TEST_F(OrganizingLinksTest, FunctionChoicesShowTheFunctionsPictograms)
{
    ShowPage(TFrmOrganisieren::PagePersonen);
    TLinkTreeView *left = window->Pers.left;
    TLinkTreeView *right = window->Pers.right;
    // The comparisons below mean something only if the functions have pictograms and these differ;
    // otherwise swapped pictures would pass.
    ASSERT_GE(NodePictures::FunctionImage(Regie), 0);
    ASSERT_NE(NodePictures::FunctionImage(Regie), NodePictures::FunctionImage(Darsteller));
    QMap<QString, int> shown;
    DialogAnswers answers;
    // The answerer runs while the question is open, the one moment at which its buttons can be
    // looked at. It goes through all widgets of the program and keeps the image buttons that sit
    // in such a dialog.
    answers.SetAnswerer([&shown](const AskedDialog &) {
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *button = dynamic_cast<TImgButton *>(widget);
            if (!button || !qobject_cast<TExtDlgForm *>(button->window()))
                continue;
            const TImgButton::Picture picture = button->CurrentPicture();
            // An index says nothing without its list, so it is noted only if the button draws from
            // the pictogram list. Other buttons are noted as -1.
            const bool pictogram = DMPiktogramme && picture.list.masked == &DMPiktogramme->ILPiktogramme;
            shown[button->Caption()] = pictogram ? picture.index : -1;
        }
        return DialogAnswer::Result(3);
    });
    DragItem(left, EntryIn(left, Kelly()), right, RecordingIn(right, Film()));
    ASSERT_EQ(answers.Last().name, "DlgPersonEinfuegen");
    // The fallback -2 stands for a button that was not seen at all, to tell it from -1, a button
    // without a pictogram, which is what "&Abbruch" has to be.
    EXPECT_EQ(shown.value(QStringLiteral("Regie"), -2), NodePictures::FunctionImage(Regie));
    EXPECT_EQ(shown.value(QStringLiteral("Darsteller"), -2), NodePictures::FunctionImage(Darsteller));
    EXPECT_EQ(shown.value(QStringLiteral("&Abbruch"), -2), -1);

    QTreeWidgetItem *film = RecordingIn(right, Film());
    ASSERT_NE(film, nullptr);
    right->scrollToItem(film);
    emit right->customContextMenuRequested(right->visualItemRect(film).center());
    QMenu *functions = nullptr;
    for (QAction *action : window->PMLinks->actions())
        if (action->text() == "&Neue Person einfügen ...")
            functions = action->menu();
    ASSERT_NE(functions, nullptr);
    QMap<QString, qint64> icons;
    // Equal cache keys mean that the menu uses the very icon NodePictures hands out, not one that
    // merely looks like it. An item without an icon is noted as 0, the value a caption that is not
    // in the menu gives as well.
    for (QAction *action : functions->actions())
        icons[action->text()] = action->icon().isNull() ? 0 : action->icon().cacheKey();
    window->PMLinks->hide();
    EXPECT_EQ(icons.value(QStringLiteral("als Regie")),
        NodePictures::Icon(NodePictures::FunctionImage(Regie)).cacheKey());
    EXPECT_EQ(icons.value(QStringLiteral("als Darsteller")),
        NodePictures::Icon(NodePictures::FunctionImage(Darsteller)).cacheKey());
}

TEST_F(OrganizingLinksTest, ChangingAFunctionNeverLeavesAPersonTwiceInOne)
{
    ShowPage(TFrmOrganisieren::PagePersonen);
    TLinkTreeView *right = window->Pers.right;
    const QString hitchcock = "Alfred" + QString(QChar(0xA0)) + "Hitchcock";
    // "Person auch in Funktion" offers only the functions he lacks there.
    Command(right, EntryIn(right, Kelly(), Darsteller), { "Person &auch in Funktion", "als Regie" });
    EXPECT_EQ(PersonsOf(Film(), Regie).size(), 2);
    EXPECT_EQ(PersonsOf(Film(), Darsteller).size(), 2);
    // Hitchcock directs and acts: changing his direction to acting keeps one link.
    Command(right, EntryIn(right, Hitchcock(), Regie), { "&Funktion der Person ändern", "zu Darsteller" });
    Reopen();
    EXPECT_EQ(PersonsOf(Film(), Darsteller).count(hitchcock), 1);
    EXPECT_EQ(PersonsOf(Film(), Regie).count(hitchcock), 0);
    EXPECT_EQ(PersRefUseCount(Hitchcock()), 1);
}

TEST_F(OrganizingLinksTest, DeleteKeyRemovesLinksAndDeletesEntriesAfterTheQuestion)
{
    ShowPage(TFrmOrganisieren::PageStichworte);
    TLinkTreeView *left = window->Stw.left;
    TLinkTreeView *right = window->Stw.right;
    DialogAnswers answers;
    // A keyword of the right tree: removed from its recording.
    right->setCurrentItem(EntryIn(right, Krimi()));
    answers.Answer(mrNo);
    QTest::keyClick(right, Qt::Key_Delete);
    EXPECT_EQ(answers.Last().text,
        "Soll das Stichwort \"Krimi\"\naus der Gruppe \"Themen\" \nbei der Aufnahme \"" + Title(Film())
            + "\"\nwirklich entfernt werden?");
    EXPECT_EQ(StwRefUseCount(Krimi()), 1);
    answers.Answer(mrYes);
    QTest::keyClick(right, Qt::Key_Delete);
    EXPECT_EQ(StwRefUseCount(Krimi()), 0);
    EXPECT_EQ(EntryIn(right, Krimi()), nullptr);

    // A used keyword of the left tree: deleted after the warning.
    const TPoolRef berlin = Berlin();
    left->setCurrentItem(EntryIn(left, berlin));
    answers.Answer(mrNo);
    QTest::keyClick(left, Qt::Key_Delete);
    // The number in the warning is the keyword's use count, here one link each from the film and
    // the series.
    EXPECT_EQ(answers.Last().text,
        "Soll das Stichwort \"Berlin\"\nwirklich gelöscht werden?\n\nAchtung!\nDas "
        "Stichwort wird 2 Mal verwendet!\nDennoch löschen?");
    EXPECT_NE(EntryIn(left, berlin), nullptr);
    answers.Answer(mrYes);
    left->setCurrentItem(EntryIn(left, berlin));
    QTest::keyClick(left, Qt::Key_Delete);
    EXPECT_EQ(EntryIn(left, berlin), nullptr);
    // The series loses its one keyword and with it the group node, but stays in the tree as a
    // recording without children.
    EXPECT_EQ(RecordingIn(right, Serie())->childCount(), 0);

    Reopen();
    EXPECT_EQ(StwCategoryByName("Orte")->pool->FindText("Berlin"), -1);
    EXPECT_EQ(StwCategoryByName("Orte")->links->CountOfRecording(Serie()), 0);
    EXPECT_EQ(KeywordsOf(Film(), "Themen"), QStringList());
}

TEST_F(OrganizingLinksTest, InsertKeyPicksKeywordsOfTheGroupForTheRecording)
{
    ShowPage(TFrmOrganisieren::PageStichworte);
    TLinkTreeView *right = window->Stw.right;
    right->setCurrentItem(EntryIn(right, Krimi()));
    // The action has to be queued before the key is pressed, because keyClick does not return
    // until the modal dialog is closed. If a check in the action fails, WhenShown rejects the
    // dialog, so the test cannot hang.
    WhenShown<TDlgStichworte>([](TDlgStichworte &dialog) {
        TMyListBox *list = dialog.LBStichworte;
        // The dialog opened from "Krimi" offers its group alone, that is "Krimi" and "Liebe"
        // without "Berlin". Row 1 is therefore "Liebe".
        ASSERT_EQ(list->count(), 2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QTest::mouseClick(dialog.BtnUebernehmen, Qt::LeftButton);
    });
    QTest::keyClick(right, Qt::Key_Insert);
    EXPECT_EQ(KeywordsOf(Film(), "Themen"), (QStringList { "Krimi", "Liebe" }));
    EXPECT_NE(EntryIn(right, Liebe()), nullptr);
    Reopen();
    EXPECT_EQ(KeywordsOf(Film(), "Themen"), (QStringList { "Krimi", "Liebe" }));
}

TEST_F(OrganizingLinksTest, PersonsAreDeletedWithTheirLinksAndMergedWithCounts)
{
    // With the actor link from Arrange this gives Kelly three links: actor and director of the
    // film, actor of the series.
    LinkPerson(Kelly(), Film(), Regie, -2);
    LinkPerson(Kelly(), Serie(), Darsteller, -2);
    ShowPage(TFrmOrganisieren::PagePersonen);
    DialogAnswers answers;
    answers.Answer(mrNo);
    EXPECT_FALSE(window->AskDeletePerson(Kelly(), "Kelly, Grace"));
    EXPECT_EQ(answers.Last().text,
        "Soll die Person mit dem Namen\nKelly, Grace\nwirklich gelöscht werden?\n\n"
        "Achtung!\nDer Name wird 3 Mal verwendet!\nDennoch löschen?");
    EXPECT_EQ(PersRefUseCount(Kelly()), 3);

    // Merging Kelly into Hitchcock: his links grow by hers, the film keeps
    // one actor link of his.
    EXPECT_EQ(PersRefUseCount(Hitchcock()), 2);
    // Kept for the checks after the merge, because calling Kelly() again would enter her in the
    // pool anew.
    const TPoolRef kelly = Kelly();
    window->MergePerson(kelly, Hitchcock());
    EXPECT_EQ(window->Pers.left->TopOfEntry(kelly), nullptr);
    EXPECT_EQ(window->Pers.left->SelectedNode().ref, Hitchcock());
    Reopen();
    EXPECT_EQ(PersCategoryByNumber(1)->pool->NameOf(PoolRefEntry(kelly), false), QString());
    // Two links of his and three of hers make five, but both of her film links meet one he has
    // already in the same function. Just the series is new, which leaves 3.
    EXPECT_EQ(PersRefUseCount(Hitchcock()), 3);

    answers.Answer(mrYes);
    // Reopen comes back with the locations page, so the persons page has to be shown again before
    // its tree can be used.
    ShowPage(TFrmOrganisieren::PagePersonen);
    EXPECT_TRUE(window->AskDeletePerson(Hitchcock(), "Hitchcock, Alfred"));
    EXPECT_EQ(window->Pers.left->TopOfEntry(Hitchcock()), nullptr);
    Reopen();
    EXPECT_EQ(PersCategoryByNumber(1)->links->CountOfRecording(Film()), 0);
}

TEST_F(OrganizingLinksTest, HooksAndTheRefreshBoxKeepTheTreesCurrent)
{
    ShowPage(TFrmOrganisieren::PageStichworte);
    TStwInfo *themen = StwCategoryByName("Themen");
    const TPoolRef added = MakePoolRef(themen->number, themen->pool->FindOrAdd("Abenteuer"));
    // Adding to the pool does not by itself tell the window. The hook does, and the new keyword
    // takes the first place, as "Abenteuer" sorts before "Berlin".
    CallPoolHook(OnStwAdded, added);
    EXPECT_EQ(window->Stw.left->topLevelItem(0)->text(0), "Abenteuer [aus Themen]");
    // Renamed, it moves to its sorted place.
    ASSERT_TRUE(themen->pool->Locate(PoolRefEntry(added)));
    TMyTable *pool = themen->pool->Table();
    pool->edit();
    pool->setValue(pool->FieldIndex("Text", true), QStringLiteral("Zorro"));
    pool->post();
    CallPoolHook(OnStwRenamed, added);
    TLinkTreeView *left = window->Stw.left;
    EXPECT_EQ(left->topLevelItem(left->topLevelItemCount() - 1)->text(0), "Zorro [aus Themen]");
    // A link made elsewhere: the keyword's node lists it on its next expansion.
    LinkKeyword(added, Film(), -2);
    QTreeWidgetItem *zorro = left->TopOfEntry(added);
    zorro->setExpanded(true);
    ASSERT_EQ(zorro->childCount(), 1);
    EXPECT_EQ(zorro->child(0)->text(0), Title(Film()));
    EXPECT_NE(EntryIn(window->Stw.right, added), nullptr);

    // A recording shown on the page is selected in the right tree.
    window->SelectItem(-1, nullptr, FindRecordingByLfdNr(Serie()));
    EXPECT_EQ(window->ActivePage(), TFrmOrganisieren::PageStichworte);
    EXPECT_EQ(window->Stw.right->SelectedNode().recording, Serie());

    // With "sofort aktualisieren" off a filter waits for the button.
    window->Stw.akt->click();
    EXPECT_TRUE(window->Stw.btnAkt->isEnabled());
    const int before = window->Stw.right->topLevelItemCount();
    window->Stw.nurLinked->click();
    EXPECT_EQ(window->Stw.right->topLevelItemCount(), before);
    window->Stw.kategorien->click();
    // The filter's own controls do not wait: the category box can be used at once, though the tree
    // still shows the old state.
    EXPECT_TRUE(window->Stw.fbKategorien->isEnabled());
    window->Stw.btnAkt->click();
    // Both changed filters take effect together. The film and the series remain, as the two
    // recordings that have keywords.
    EXPECT_EQ(window->Stw.right->topLevelItemCount(), 2);
    EXPECT_FALSE(window->Stw.stale);
}

TEST_F(OrganizingLinksTest, PersonMenuMergesThroughThePersonSearch)
{
    LinkPerson(Kelly(), Serie(), Darsteller, -2);
    ShowPage(TFrmOrganisieren::PagePersonen);
    TLinkTreeView *left = window->Pers.left;
    EXPECT_EQ(PersRefUseCount(Kelly()), 2);
    EXPECT_EQ(PersRefUseCount(Hitchcock()), 2);
    const TPoolRef kelly = Kelly();
    DialogAnswers answers;
    answers.Answer(mrYes);
    // The runner stands in for showing the search window: it works on the form directly and
    // returns the result the window would have closed with.
    TFrmPersonenSuchen::SetRunner([](TFrmPersonenSuchen &search) {
        // Kelly comes marked to be merged; Hitchcock is found and kept.
        EXPECT_EQ(search.LVErgebnis->count(), 1);
        search.EdtNachname->setText("Hitchcock");
        search.RunSearch(true);
        QListWidgetItem *kept = search.LVErgebnis->findItems("Hitchcock", Qt::MatchContains).value(0);
        EXPECT_NE(kept, nullptr);
        search.SetFlag(kept, 2);
        search.Merge();
        // The item is looked up again after the merge and `kept` is not used further, since
        // merging may fill the list anew.
        search.LVErgebnis->setCurrentItem(
            search.LVErgebnis->findItems("Hitchcock", Qt::MatchContains).value(0));
        return int(QDialog::Accepted);
    });
    Command(left, EntryIn(left, kelly), { "Person wird &zusammengeführt ..." });
    // The runner is global and would otherwise answer for the search window in later tests too.
    TFrmPersonenSuchen::SetRunner({});
    ASSERT_EQ(answers.Asked().size(), 1);
    // The merged person's node went, the kept one is selected with her links.
    EXPECT_EQ(left->TopOfEntry(kelly), nullptr);
    EXPECT_EQ(left->SelectedNode().ref, Hitchcock());
    // Each of the two had two links. Both are actors in the film, so one of the four falls
    // together with another and three are left.
    EXPECT_EQ(PersRefUseCount(Hitchcock()), 3);
    Reopen();
    EXPECT_EQ(PersRefUseCount(Hitchcock()), 3);
    EXPECT_EQ(
        PersonsOf(Serie(), Darsteller), (QStringList { "Alfred" + QString(QChar(0xA0)) + "Hitchcock" }));
}

} // namespace

namespace {

// Tab and Shift+Tab reach every control of the keyword and person pages
// once, in screen order: the filter boxes above the trees before the trees
// (they went after them), "Personen suchen" beside the trees before the
// filters below it.
class LinkPagesKeyboardTest : public OrganizingFixture
{
};

TEST_F(LinkPagesKeyboardTest, TabFollowsTheScreenBothWays)
{
    for (const int page : { TFrmOrganisieren::PageStichworte, TFrmOrganisieren::PagePersonen }) {
        SCOPED_TRACE(page);
        ShowWindow(page, 1000, 700);
        window->activateWindow();
        // Keyboard focus moves within the active window, so the test waits until the window system
        // has made this one active and stops if that does not happen.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QWidget *scope = window->Pages[page];
        // The least number of stops keeps the check from passing on a page where next to nothing
        // can be reached.
        EXPECT_GE(tabchain::checkBothWays(scope).expected.size(), 6U);
    }
}

// A tree with nothing in it (no keyword, no person yet) is a stop all the
// same: Tab onto it shows where the focus is.
TEST_F(LinkPagesKeyboardTest, AnEmptyTreeShowsTheFocusTabGivesIt)
{
    for (const int page : { TFrmOrganisieren::PageStichworte, TFrmOrganisieren::PagePersonen }) {
        SCOPED_TRACE(page);
        ShowWindow(page, 1000, 700);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        const auto chain = tabchain::screenOrder(window->Pages[page]);
        // The faults come back as texts, one for a stop, and are searched below for the
        // description of the tree followed by the words for this fault. Those words have to be the
        // same as the ones tabchain writes.
        const QStringList faults = tabchain::stopsShowingNoFocus(chain);
        int empty = 0;
        // This fixture keeps the base arrangement, which adds neither keywords nor persons, so
        // there are trees without top nodes among the stops. Other controls with faults are not
        // judged here.
        for (QWidget *stop : chain)
            if (auto *tree = qobject_cast<QTreeWidget *>(stop); tree && tree->topLevelItemCount() == 0) {
                ++empty;
                EXPECT_FALSE(faults.contains(tabchain::describe(tree) + QStringLiteral(" shows no focus")))
                    << tabchain::describe(tree).toStdString();
            }
        // If no tree were empty, for instance because the sample gained a keyword, the loop would
        // have checked nothing; the count turns that into a failure.
        EXPECT_GT(empty, 0) << "no empty tree to look at";
    }
}

} // namespace
