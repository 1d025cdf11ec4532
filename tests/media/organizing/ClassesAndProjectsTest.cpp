// The classification page and the project editor of the organizing window:
// their questions for bad input, which change nothing, and what they store,
// read back from a fresh open of the database.
#include "OrganizingFixture.h"

#include "LookupCaches.h"
#include "MediumDeletion.h"
#include "ProjectEditing.h"
#include "RecordingEntry.h"
#include "TClassTreeView.h"
#include "TDlgLookupDelete.h"
#include "TImgButton.h"
#include "TLookupClass.h"
#include "TMyComboBox.h"
#include "TMyRadioButton.h"
#include "TPartialDate.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

// Drives the class page and the project editor through their widgets, menus and dialogs, and
// checks three things: what the tree and fields show, which questions were asked, and what the
// lists hold. Arrange seeds the classes before a test shows its page; the tests then prepare the
// dialog answers, act, and compare. Many end with Reopen and read the lists again, so objects
// fetched earlier are looked up anew by name or number. The project tests derive from the class
// fixture and share its data and its window.
class ClassesAndProjectsTest : public OrganizingFixture
{
protected:
    // Three classes in the order "Spielfilm", "Doku", "Serie"; two
    // recordings are "Spielfilm", one is "Serie".
    void Arrange() override
    {
        // The base data comes first because the recordings looked up below belong to it.
        OrganizingFixture::Arrange();
        // The order of the Add calls is the rank order the tests expect. It is deliberately not
        // alphabetical, so a list sorted by rank can be told from one sorted by name.
        TLookupInfo *film = KlassenLookup->Add(QStringLiteral("Spielfilm"));
        KlassenLookup->Add(QStringLiteral("Doku"));
        TLookupInfo *serie = KlassenLookup->Add(QStringLiteral("Serie"));
        // "Doku" gets no recording. The tests rely on it as the class without children, and later
        // as the replacement that gains some.
        for (auto [recording, entry] : { std::pair { RecordingOn(5, 1), film },
                 std::pair { RecordingOn(3, 0), film }, std::pair { RecordingOn(4, 0), serie } }) {
            recording->Klasse = entry;
            SaveRecording(recording, false);
        }
    }

    // Turns the none entry into nullptr, so a name that finds no class cannot pass for one.
    // SelectClass and OpenClassMenu use the result at once and therefore need the name of an
    // existing class.
    static TLookupInfo *Class(const QString &name)
    {
        TLookupInfo *entry = KlassenLookup->ByName(name);
        return entry == KlassenLookup->NoneEntry() ? nullptr : entry;
    }

    // Reads the lookup's rank list and not the tree, so it also works right after Reopen, when no
    // page has been shown again. Nothing is filtered out here, unlike in ProjectRows.
    static QStringList ClassNames()
    {
        QStringList names;
        const TSortList &ranks = KlassenLookup->RankList();
        for (int i = 0; i < ranks.Count(); ++i)
            names << ranks.Item<TLookupInfo>(i)->Name;
        return names;
    }

    // The counterpart of ClassNames on the side of the view: only top-level nodes count, so
    // expanded recordings do not disturb the comparison.
    QStringList TopNodes() const
    {
        QStringList texts;
        for (int i = 0; i < window->TVKlasse->topLevelItemCount(); ++i)
            texts << window->TVKlasse->topLevelItem(i)->text(0);
        return texts;
    }

    void SelectClass(const QString &name)
    {
        QTreeWidgetItem *item = window->TVKlasse->ClassNode(Class(name)->LfdNr);
        // A failed ASSERT leaves only this helper; the calling test goes on with the selection it
        // had before.
        ASSERT_NE(item, nullptr);
        window->TVKlasse->setCurrentItem(item);
    }

    // The class menu as the user opens it over the node.
    QMenu *OpenClassMenu(const QString &name)
    {
        QTreeWidgetItem *item = window->TVKlasse->ClassNode(Class(name)->LfdNr);
        // The rectangle is in viewport coordinates, which is also what the signal carries for a
        // scroll area. The node must be visible, since a hidden one has no usable rectangle.
        const QPoint pos = window->TVKlasse->visualItemRect(item).center();
        emit window->TVKlasse->customContextMenuRequested(pos);
        // The popup is closed again so that it does not stay open over the tree during the next
        // steps. Its actions keep their enabled state and can still be triggered from the returned
        // menu.
        window->PMKlasse->hide();
        return window->PMKlasse;
    }

    // Finds the action by its object name. ASSERT macros need a void function, so a miss is
    // recorded with ADD_FAILURE, which puts the name into the test output.
    static QAction *Action(QMenu *menu, const char *name)
    {
        auto *action = menu->findChild<QAction *>(QString::fromLatin1(name));
        if (!action)
            ADD_FAILURE() << "no action " << name;
        return action;
    }

    void Drag(QTreeWidgetItem *from, QTreeWidgetItem *onto)
    {
        QWidget *viewport = window->TVKlasse->viewport();
        const QPoint start = window->TVKlasse->visualItemRect(from).center();
        const QPoint end = window->TVKlasse->visualItemRect(onto).center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        // A press becomes a drag only after the pointer has moved by the start distance, so the
        // first move exceeds it: with a distance of 10 it goes 12 pixels down. Jumping straight to
        // the target would leave the start of the drag to a single event.
        QTest::mouseMove(viewport, start + QPoint(0, QApplication::startDragDistance() + 2));
        QTest::mouseMove(viewport, end);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
        // Lets work posted by the drop run before the caller reads the tree.
        QApplication::processEvents();
    }
};

TEST_F(ClassesAndProjectsTest, TheClassPageListsTheClassesByRankWithTheirRecordings)
{
    ShowWindow(TFrmOrganisieren::PageKlasse);
    EXPECT_EQ(TopNodes(), QStringList({ "Spielfilm", "Doku", "Serie" }));
    // Has-children from the recordings, before any node was expanded.
    QTreeWidgetItem *film = window->TVKlasse->topLevelItem(0);
    QTreeWidgetItem *doku = window->TVKlasse->topLevelItem(1);
    EXPECT_EQ(film->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(doku->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    film->setExpanded(true);
    QStringList titles { KlasseRecordingText(RecordingOn(5, 1)), KlasseRecordingText(RecordingOn(3, 0)) };
    // The children are expected in the order of their texts, not in the order in which the
    // recordings are named above, so the expected titles are sorted too.
    std::sort(titles.begin(), titles.end());
    ASSERT_EQ(film->childCount(), 2);
    EXPECT_EQ(QStringList({ film->child(0)->text(0), film->child(1)->text(0) }), titles);
    // The combo: the none entry, then the names.
    QStringList combo;
    // The entries are the none entry at 0, "Doku" at 1, "Serie" at 2 and "Spielfilm" at 3. This
    // alphabetical order differs from the ranks in the tree, so an index in the combo is not an
    // index of a top-level node.
    for (int i = 0; i < window->CBKlasse->count(); ++i)
        combo << window->CBKlasse->itemText(i);
    EXPECT_EQ(combo.mid(1), QStringList({ "Doku", "Serie", "Spielfilm" }));
    EXPECT_EQ(combo.first(), ToSingleLine(KlassenLookup->NoneEntry()->Name));
    // Choosing a class in the combo selects and expands its node; a
    // recording node names its parent's class there.
    window->CBKlasse->setCurrentIndex(2);
    // Setting the index from code does not emit activated, which Qt sends only for a choice by the
    // user, so the test emits it itself. Index 2 is "Serie".
    emit window->CBKlasse->activated(2);
    QTreeWidgetItem *serie = window->TVKlasse->currentItem();
    ASSERT_NE(serie, nullptr);
    EXPECT_EQ(serie->text(0), "Serie");
    EXPECT_TRUE(serie->isExpanded());
    window->TVKlasse->setCurrentItem(film->child(0));
    EXPECT_EQ(window->CBKlasse->currentText(), "Spielfilm");
    // Built on every activation.
    EXPECT_EQ(window->PageState(TFrmOrganisieren::PageKlasse), TFrmOrganisieren::MustBuild);
}

TEST_F(ClassesAndProjectsTest, ClassNodesShowTheClassImageAndRecordingsAnEditedPictogramWhenListedAgain)
{
    ShowWindow(TFrmOrganisieren::PageKlasse);
    // Finds the node afresh on each call, expanding the class first so that its children exist.
    // Node pointers are not kept across a new listing of the page, which may replace them.
    const auto recordingNode = [this](const TAufnInfo *recording) -> QTreeWidgetItem * {
        QTreeWidgetItem *film = window->TVKlasse->ClassNode(Class("Spielfilm")->LfdNr);
        film->setExpanded(true);
        for (int i = 0; i < film->childCount(); ++i)
            if (TClassTreeView::NumberOf(film->child(i)) == recording->LfdNr)
                return film->child(i);
        return nullptr;
    };
    // With or without recordings.
    EXPECT_EQ(PictureOf(window->TVKlasse->ClassNode(Class("Spielfilm")->LfdNr)), PicKlasse);
    EXPECT_EQ(PictureOf(window->TVKlasse->ClassNode(Class("Doku")->LfdNr)), PicKlasse);
    const TAufnInfo *onCassette = RecordingOn(5, 1);
    const TAufnInfo *onDvd = RecordingOn(3, 0);
    for (const TAufnInfo *recording : { onCassette, onDvd }) {
        QTreeWidgetItem *node = recordingNode(recording);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(PictureOf(node), CategoryPicture(recording));
    }

    // The user redraws the category's pictogram: the next listing shows it.
    const int index = CategoryPicture(onCassette);
    QImage drawn(PictogramSize, PictogramSize, QImage::Format_RGB32);
    drawn.fill(Qt::red);
    // Stands in for the user's drawing: the callback overwrites the bitmap in place and returns
    // true to accept it. It holds a reference to the local image, so it must be removed before
    // that image goes out of scope.
    SetPictogramEditor([&drawn](QImage &bitmap) {
        bitmap = drawn;
        return true;
    });
    ASSERT_TRUE(DMPiktogramme->EditPictogram(index));
    SetPictogramEditor({});
    // The page is built on every activation, so going to the media page and back is what lists the
    // recordings again.
    window->SelectPageWith(TFrmOrganisieren::PageMedien, nullptr, nullptr);
    window->SelectPageWith(TFrmOrganisieren::PageKlasse, nullptr, nullptr);
    QTreeWidgetItem *node = recordingNode(onCassette);
    ASSERT_NE(node, nullptr);
    const QImage shown = node->icon(0).pixmap(PictogramSize, PictogramSize).toImage();
    EXPECT_EQ(shown.pixel(10, 10), QColor(Qt::red).rgb());
    // The edit changes the picture behind the index, not the index: the recording still refers to
    // the same pictogram.
    EXPECT_EQ(PictureOf(node), index);
}

TEST_F(ClassesAndProjectsTest, ANewClassIsRefusedWhenEmptyOrTakenInAnyLetterCase)
{
    ShowWindow(TFrmOrganisieren::PageKlasse);
    DialogAnswers answers;
    // The taken name in other letters, then a new one. (The input box
    // accepts no blank text.)
    answers.AnswerInput(QStringLiteral("DOKU")).Answer(mrOk);
    answers.AnswerInput(QStringLiteral("  Krimi ")).Answer(mrOk);
    QTest::mouseClick(window->BtnKlasseNeu, Qt::LeftButton);
    // One click leads to three questions: the input, the refusal of "DOKU", and the input again.
    // The size is asserted because the checks below index up to 2.
    ASSERT_EQ(answers.Asked().size(), 3);
    EXPECT_EQ(answers.Asked()[0].title, "Neue Klassifizierung");
    EXPECT_EQ(answers.Asked()[0].text, "Geben Sie eine neue Bezeichnung an:");
    EXPECT_EQ(answers.Asked()[0].inputText, "");
    EXPECT_EQ(answers.Asked()[1].name, "DlgDoppelteBezNeu");
    EXPECT_EQ(answers.Asked()[1].title, "Doppelte Bezeichnung!");
    EXPECT_EQ(answers.Asked()[1].text,
        "Bei Klassifizierung gibt es die Bezeichnung\n\"DOKU\" bereits!\n\nDie Bezeichnungen müssen sich "
        "unterscheiden.\nBitte ändern Sie die Eingabe.");
    // Each question starts from the last input.
    EXPECT_EQ(answers.Asked()[2].inputText, "DOKU");
    // The blanks around the typed name are trimmed. The new class becomes the current node and
    // takes the last rank.
    EXPECT_EQ(window->TVKlasse->currentItem()->text(0), "Krimi");
    EXPECT_EQ(TopNodes().last(), "Krimi");

    // Cancel at a refusal ends it without a class.
    answers.AnswerInput(QStringLiteral("serie")).Answer(mrCancel);
    QTest::mouseClick(window->BtnKlasseNeu, Qt::LeftButton);
    // No prepared answer may be left over, which shows that "serie" was refused as a duplicate of
    // "Serie" and that the cancel was used up.
    EXPECT_EQ(answers.Pending(), 0);
    Reopen();
    EXPECT_EQ(ClassNames(), QStringList({ "Spielfilm", "Doku", "Serie", "Krimi" }));
}

TEST_F(ClassesAndProjectsTest, RenamingToItsOwnNameChangesNothingAndToAnotherIsRefused)
{
    ShowWindow(TFrmOrganisieren::PageKlasse);
    DialogAnswers answers;
    SelectClass(QStringLiteral("Doku"));
    struct Case
    {
        QString typed;
        QString asked; // the message that follows, if any
        QStringList names;
    };
    // The cases run one after another on the same selected class, so the successful rename has to
    // be last; the three before it expect the name still to be "Doku". The class's own name is no
    // duplicate, with or without blanks around it.
    const Case cases[] = {
        { QStringLiteral("Doku"), {}, { "Spielfilm", "Doku", "Serie" } },
        { QStringLiteral(" Doku "), {}, { "Spielfilm", "Doku", "Serie" } },
        { QStringLiteral("sERIE"), QStringLiteral("DlgDoppelteBezAlt"), { "Spielfilm", "Doku", "Serie" } },
        { QStringLiteral("Dokumentation"), {}, { "Spielfilm", "Dokumentation", "Serie" } },
    };
    for (const Case &c : cases) {
        // Drops the questions of the previous case, so that the first entry and the count below
        // belong to this one.
        answers.ClearAsked();
        answers.AnswerInput(c.typed);
        if (!c.asked.isEmpty())
            answers.Answer(mrOk);
        window->MIKlasseUmbenennenClick();
        EXPECT_EQ(answers.Asked().first().title, "Klassifizierung");
        EXPECT_EQ(answers.Asked().first().text, "Bitte ändern Sie die Bezeichnung");
        // A refused rename asks twice, the input and the message, and then ends. Unlike for a new
        // class, the input does not come back.
        EXPECT_EQ(answers.Asked().size(), c.asked.isEmpty() ? 1 : 2) << c.typed.toStdString();
        if (!c.asked.isEmpty()) {
            EXPECT_EQ(answers.Last().name, c.asked);
            EXPECT_EQ(answers.Last().text,
                "Bei Klassifizierung gibt es die Bezeichnung\n\"sERIE\" bereits!\n\nDie Bezeichnungen müssen "
                "sich unterscheiden.\n\nDie Änderung wird nicht akzeptiert.");
        }
        EXPECT_EQ(ClassNames(), c.names) << c.typed.toStdString();
    }
    Reopen();
    EXPECT_EQ(ClassNames(), QStringList({ "Spielfilm", "Dokumentation", "Serie" }));
}

TEST_F(ClassesAndProjectsTest, TheOrderCommandsAndDraggingMoveAClassAmongTheOthers)
{
    ShowWindow(TFrmOrganisieren::PageKlasse);
    struct State
    {
        const char *klass;
        bool up, down;
    };
    // The first class cannot go up and the last cannot go down; the single step and the jump to
    // the end in one direction are enabled together.
    for (const State &s : { State { "Spielfilm", false, true }, State { "Doku", true, true },
             State { "Serie", true, false } }) {
        QMenu *menu = OpenClassMenu(QString::fromUtf8(s.klass));
        EXPECT_EQ(Action(menu, "MIKlasseOben")->isEnabled(), s.up) << s.klass;
        EXPECT_EQ(Action(menu, "MIKlasseAnfang")->isEnabled(), s.up) << s.klass;
        EXPECT_EQ(Action(menu, "MIKlasseUnten")->isEnabled(), s.down) << s.klass;
        EXPECT_EQ(Action(menu, "MIKlasseEnde")->isEnabled(), s.down) << s.klass;
    }
    // The first onto the third: it takes the third's rank, the others move up.
    Drag(window->TVKlasse->topLevelItem(0), window->TVKlasse->topLevelItem(2));
    EXPECT_EQ(TopNodes(), QStringList({ "Doku", "Serie", "Spielfilm" }));
    // One step up from rank three swaps "Spielfilm" with "Serie" only.
    Action(OpenClassMenu(QStringLiteral("Spielfilm")), "MIKlasseOben")->trigger();
    EXPECT_EQ(TopNodes(), QStringList({ "Doku", "Spielfilm", "Serie" }));
    Action(OpenClassMenu(QStringLiteral("Doku")), "MIKlasseEnde")->trigger();
    EXPECT_EQ(TopNodes(), QStringList({ "Spielfilm", "Serie", "Doku" }));
    // A drop onto a recording node is no drop.
    QTreeWidgetItem *film = window->TVKlasse->topLevelItem(0);
    // The recording node needs a visible rectangle to serve as a drop target, so its class is
    // expanded before the drag.
    film->setExpanded(true);
    Drag(window->TVKlasse->topLevelItem(2), film->child(0));
    EXPECT_EQ(TopNodes(), QStringList({ "Spielfilm", "Serie", "Doku" }));
    Reopen();
    EXPECT_EQ(ClassNames(), QStringList({ "Spielfilm", "Serie", "Doku" }));
}

TEST_F(ClassesAndProjectsTest, DeletingAClassGivesItsRecordingsTheChosenReplacement)
{
    ShowWindow(TFrmOrganisieren::PageKlasse);
    // The numbers are kept instead of the pointers because the recordings are looked up again
    // after Reopen.
    const qint32 first = RecordingOn(5, 1)->LfdNr;
    const qint32 second = RecordingOn(3, 0)->LfdNr;
    // Cancel leaves the class and its recordings.
    SelectClass(QStringLiteral("Spielfilm"));
    // The handler is registered before the command is triggered, since it has to work the dialog
    // while that is shown.
    WhenShown<TDlgLookupDelete>([](TDlgLookupDelete &d) { d.BtnCancel->click(); });
    Action(OpenClassMenu(QStringLiteral("Spielfilm")), "MIKlasseLoeschen")->trigger();
    EXPECT_EQ(TopNodes(), QStringList({ "Spielfilm", "Doku", "Serie" }));

    WhenShown<TDlgLookupDelete>([](TDlgLookupDelete &d) {
        EXPECT_EQ(d.LbWarnung->text(), "Das Löschen einer Klassifizierung ist nicht zu empfehlen!");
        d.RBAndereInfo->click();
        // The entry is found through the object attached to it, so the test does not depend on
        // where "Doku" stands in the combo.
        for (int i = 0; i < d.CBAuswahl->Items().Count(); ++i)
            if (static_cast<TLookupInfo *>(d.CBAuswahl->Items().GetObject(i))->Name == QLatin1String("Doku"))
                d.CBAuswahl->SetItemIndex(i);
        d.BtnOK->click();
    });
    Action(OpenClassMenu(QStringLiteral("Spielfilm")), "MIKlasseLoeschen")->trigger();
    EXPECT_EQ(TopNodes(), QStringList({ "Doku", "Serie" }));
    // "Doku" had no recordings before and now shows the expand indicator, because it took over the
    // two of "Spielfilm".
    EXPECT_EQ(window->TVKlasse->topLevelItem(0)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    Reopen();
    EXPECT_EQ(ClassNames(), QStringList({ "Doku", "Serie" }));
    for (qint32 number : { first, second })
        EXPECT_EQ(RecordingByLfdNr(number)->Klasse, Class(QStringLiteral("Doku")));
}

// The project editor -------------------------------------------------------

class ProjectEditorTest : public ClassesAndProjectsTest
{
protected:
    // "Urlaub" gets a short name so that another project can collide with it. It is saved before
    // the page is shown, so both the editor and a later Reopen find it.
    void SetUp() override
    {
        ClassesAndProjectsTest::SetUp();
        TProjektInfo *urlaub = FindProjektByName(QStringLiteral("Urlaub"));
        urlaub->Kuerzel = QStringLiteral("url");
        SaveProjekt(urlaub);
        ShowWindow(TFrmOrganisieren::PageProjekte);
    }

    // Replaces the content of a field. Line edits are emptied and then typed into key by key, so
    // their length limit applies as for a user; an empty text just leaves them cleared.
    void Type(QWidget *field, const QString &text)
    {
        if (auto *line = qobject_cast<QLineEdit *>(field)) {
            line->selectAll();
            QTest::keyClick(line, Qt::Key_Delete);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
            // Typed keys know no line break.
            memo->setFocus();
            memo->setPlainText(text);
            return;
        }
        field->setFocus();
        QTest::keyClicks(field, text);
    }

    // FindProjektByName answers with the "(Ohne Projekt)" entry for a name it does not find, so a
    // misspelled name would select that entry without a failure here.
    void SelectProject(const QString &name)
    {
        window->TVProjekte->SelectNode(Node(FindProjektByName(name)), false);
        QApplication::processEvents();
    }

    // Gives one row per project in rank order as name, short name, begin, end and comment, leaving
    // out the "(Ohne Projekt)" entry. An empty date appears as 0, so the project prepared in SetUp
    // reads "Urlaub|url|0|0|".
    static QStringList ProjectRows()
    {
        QStringList rows;
        for (int i = 0; i < ProjekteByRang.Count(); ++i) {
            const TProjektInfo *p = ProjekteByRang.Item<TProjektInfo>(i);
            if (p != OhneProjekt())
                rows << QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(p->Bezeichnung, p->Kuerzel)
                            .arg(p->Beginn)
                            .arg(p->Ende)
                            .arg(p->Kommentar);
        }
        return rows;
    }
};

TEST_F(ProjectEditorTest, BadFieldsAreRefusedWithTheirMessageAndNothingIsStored)
{
    struct Case
    {
        const char *title;
        QString name, kuerzel, beginn, ende;
        const char *dialog;
        QString text;
        // A pointer to a member of the window, not to a widget; it is resolved against the current
        // window when the focus is compared.
        QLineEdit *TFrmOrganisieren::*focus;
    };
    const QString notUnique = QStringLiteral("Es gibt bereits ein anderes Projekt mit \n%1!\n\nDie %2 müssen "
                                             "sich unterscheiden.\nBitte ändern Sie die "
                                             "Eingabe.");
    const Case cases[] = {
        { "empty name", QStringLiteral("   "), {}, {}, {}, "DlgLeereEingabe",
            QStringLiteral(
                "Ein Eintrag ohne Bezeichnung ist nicht zulässig!\n\nBitte geben Sie eine Bezeichnung ein."),
            (&TFrmOrganisieren::EdtPrjBez) },
        { "name of another in other letters", QStringLiteral("URLAUB"), {}, {}, {}, "DlgDoppelterWert",
            notUnique.arg("der gleichen Bezeichnung", "Bezeichnungen"), (&TFrmOrganisieren::EdtPrjBez) },
        { "short name of another", QStringLiteral("Neu"), QStringLiteral("URL"), {}, {}, "DlgDoppelterWert",
            notUnique.arg("dem gleichen Kürzel", "Kürzel"), (&TFrmOrganisieren::EdtPrjKuerzel) },
        { "begin after end", QStringLiteral("Neu"), {}, QStringLiteral("2001"), QStringLiteral("1998"),
            "DlgZeitraum",
            QStringLiteral(
                "Der Beginn des Projektes muss\nvor dem Ende des Projektes liegen.\n\nÄndern Sie die "
                "Angaben bei \"Beginn\" und/oder \"Ende\"!\n\n(Falls das Ende noch nicht bekannt ist, \n"
                "so lassen Sie das Feld einfach leer.)"),
            (&TFrmOrganisieren::EdtPrjBeginn) },
    };
    const QStringList before = ProjectRows();
    for (const Case &c : cases) {
        // Each case runs for a new project and for a change of "Archiv". The name and short name
        // that collide belong to "Urlaub", so in both modes they are those of another project.
        for (bool change : { false, true }) {
            SCOPED_TRACE(std::string(c.title) + (change ? " (change)" : " (new)"));
            if (change) {
                SelectProject(QStringLiteral("Archiv"));
                QTest::mouseClick(window->BtnPrjAendern, Qt::LeftButton);
            } else {
                QTest::mouseClick(window->BtnPrjNeu, Qt::LeftButton);
            }
            ASSERT_TRUE(window->ProjectEditing());
            // All four fields are filled in each round, empty ones included, because a change
            // starts with the values of "Archiv" in them.
            Type(window->EdtPrjBez, c.name);
            Type(window->EdtPrjKuerzel, c.kuerzel);
            Type(window->EdtPrjBeginn, c.beginn);
            Type(window->EdtPrjEnde, c.ende);
            DialogAnswers answers;
            answers.Answer(mrOk);
            QTest::mouseClick(window->BtnPrjUebernehmen, Qt::LeftButton);
            EXPECT_EQ(answers.Last().name, c.dialog);
            EXPECT_EQ(answers.Last().text, c.text);
            EXPECT_EQ(QApplication::focusWidget(), (*window).*(c.focus));
            // The input stays for correction.
            EXPECT_TRUE(window->ProjectEditing());
            EXPECT_EQ(window->EdtPrjBez->text(), c.name);
            EXPECT_EQ(ProjectRows(), before);
            // Discarding ends the editing state, which the next round needs in order to press the
            // new or change button again.
            QTest::mouseClick(window->BtnPrjVerwerfen, Qt::LeftButton);
            EXPECT_FALSE(window->ProjectEditing());
        }
    }
    Reopen();
    EXPECT_EQ(ProjectRows(), before);
}

TEST_F(ProjectEditorTest, ANewProjectIsStoredWithItsFieldsAndTheEditorLocksTheTree)
{
    QTest::mouseClick(window->BtnPrjNeu, Qt::LeftButton);
    EXPECT_FALSE(window->TVProjekte->isEnabled());
    EXPECT_FALSE(window->BtnPrjNeu->isEnabled());
    EXPECT_TRUE(window->PnProjekt->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), window->EdtPrjBez);
    EXPECT_EQ(window->EdtPrjBez->text(), "");
    // Thirty characters are kept whole, more are not accepted.
    Type(window->EdtPrjBez, QStringLiteral("Hochzeit von Anna und Bernd 20XX"));
    // The typed name has 32 characters; the field takes the first 30 and drops the final "XX".
    EXPECT_EQ(window->EdtPrjBez->text(), "Hochzeit von Anna und Bernd 20");
    // Several projects may have no short name; an empty end takes any begin.
    Type(window->EdtPrjBeginn, QStringLiteral("2001"));
    QTest::keyClick(window->EdtPrjBeginn, Qt::Key_Tab);
    Type(window->MmPrjKommentar, QStringLiteral("Zwei\nZeilen"));
    QTest::mouseClick(window->BtnPrjUebernehmen, Qt::LeftButton);
    EXPECT_FALSE(window->ProjectEditing());
    EXPECT_TRUE(window->TVProjekte->isEnabled());
    TProjektInfo *created = window->CurrentProject();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(window->TVProjekte->SelectedNode(), Node(created));
    EXPECT_TRUE(window->BtnPrjAendern->isEnabled());

    // A second one with the short name of "Urlaub" freed: "Urlaub" changes
    // first.
    SelectProject(QStringLiteral("Urlaub"));
    EXPECT_EQ(window->EdtPrjKuerzel->text(), "url");
    QTest::mouseClick(window->BtnPrjAendern, Qt::LeftButton);
    // A change starts in the end field, whereas a new project starts in the name field.
    EXPECT_EQ(QApplication::focusWidget(), window->EdtPrjEnde);
    Type(window->EdtPrjKuerzel, QStringLiteral(""));
    Type(window->EdtPrjEnde, QStringLiteral("12.3.2005"));
    // Return in a field takes the input over just as the button does.
    QTest::keyClick(window->EdtPrjEnde, Qt::Key_Return);
    EXPECT_FALSE(window->ProjectEditing());
    Reopen();
    // The new project comes last because the rows follow the ranks. "12.3.2005" is read as day,
    // month, year, so it equals the partial date of 2005, 3, 12, while a lone year is kept as a
    // partial date of its own.
    EXPECT_EQ(ProjectRows(),
        QStringList({ QStringLiteral("Urlaub||0|%1|").arg(MakePartialDate(2005, 3, 12)), "Archiv||0|0|",
            QStringLiteral("Hochzeit von Anna und Bernd 20||%1|0|Zwei\nZeilen")
                .arg(ParsePartialDate("2001")) }));
}

TEST_F(ProjectEditorTest, TabLeavesTheCommentForTheTakeOverButtonAndStoresNoTab)
{
    // A keyboard user walks the editor from the name to "Übernehmen".
    QTest::mouseClick(window->BtnPrjNeu, Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Per Tastatur"));
    // Three stops lie between the name and the comment, so the fourth Tab arrives there.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), window->MmPrjKommentar);
    QTest::keyClicks(window->MmPrjKommentar, QStringLiteral("Notiz"));
    // A plain text edit by default inserts a tab character on this key. Here it has to move the
    // focus on, and the stored row at the end would show any tab left in "Notiz".
    QTest::keyClick(window->MmPrjKommentar, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->BtnPrjUebernehmen);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(window->ProjectEditing());
    Reopen();
    EXPECT_TRUE(ProjectRows().contains(QStringLiteral("Per Tastatur||0|0|Notiz")))
        << ProjectRows().join('\n').toStdString();
}

TEST_F(ProjectEditorTest, DiscardingANewProjectShowsTheSelectedOneAgain)
{
    // "(Ohne Projekt)" is neither changed nor deleted.
    SelectProject(QStringLiteral("(Ohne Projekt)"));
    EXPECT_FALSE(window->BtnPrjAendern->isEnabled());
    EXPECT_FALSE(window->BtnPrjLoeschen->isEnabled());
    QTest::mouseClick(window->BtnPrjNeu, Qt::LeftButton);
    Type(window->EdtPrjBez, QStringLiteral("Verworfen"));
    // Escape inside a field discards the input, as the discard button does.
    QTest::keyClick(window->EdtPrjBez, Qt::Key_Escape);
    EXPECT_FALSE(window->ProjectEditing());
    EXPECT_EQ(window->EdtPrjBez->text(), "(Ohne Projekt)");
    EXPECT_FALSE(window->BtnPrjAendern->isEnabled());
    EXPECT_FALSE(window->BtnPrjLoeschen->isEnabled());
    // Getting the "(Ohne Projekt)" entry back means that no project of this name exists.
    EXPECT_EQ(FindProjektByName(QStringLiteral("Verworfen")), OhneProjekt());
}

TEST_F(ProjectEditorTest, AProjectIsDeletedOnlyWhenTheModelListsNoMediumOfIt)
{
    DialogAnswers answers;
    // Never expanded, "Archiv" still holds its medium.
    SelectProject(QStringLiteral("Archiv"));
    // The node has no children although the project holds a medium, so a refusal cannot come from
    // counting nodes in the tree.
    ASSERT_EQ(
        window->TVProjekte->FindNode(Node(FindProjektByName(QStringLiteral("Archiv"))))->childCount(), 0);
    answers.Answer(mrOk);
    QTest::mouseClick(window->BtnPrjLoeschen, Qt::LeftButton);
    EXPECT_EQ(answers.Last().name, "MsgProjektNichtLeer");
    EXPECT_EQ(answers.Last().text,
        "Sie möchten das Projekt \"Archiv\" löschen.\n\nDiesem Projekt ist aber ein Medium zugeordnet.\n"
        "Ein Löschen ist daher nicht möglich!\nVerschieben Sie zunächst die diesem Projekt\n"
        "zugeordneten Medien zu einem anderen Projekt.");
    // Its medium deleted, it goes.
    TMediumInfo *dvd = Medium(4);
    // The recordings go before the medium that carries them.
    DeleteRecordingsOfMedium(dvd);
    DeleteMedium(dvd);
    SelectProject(QStringLiteral("Archiv"));
    answers.Answer(mrYes);
    QTest::mouseClick(window->BtnPrjLoeschen, Qt::LeftButton);
    EXPECT_EQ(answers.Last().text, "Soll das Projekt \"Archiv\" wirklich gelöscht werden?");
    // Of the three nodes, "(Ohne Projekt)" and "Urlaub" remain.
    EXPECT_EQ(window->TVProjekte->topLevelItemCount(), 2);
    Reopen();
    EXPECT_EQ(FindProjektByName(QStringLiteral("Archiv")), OhneProjekt());
}

} // namespace
