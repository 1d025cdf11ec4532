/*
 * Works the layout dialog the way a user does, opened from the print window's buttons, and checks
 * what it shows, refuses, saves and prints. Define puts a test's steps into the dialog's exec hook
 * and clicks the button, so the steps run during that click and the print window can be checked
 * right after it. One test leaves the hook out and reaches the dialog from a timer in its own
 * event loop. What was really stored is read after Reopen, which starts anew from the database;
 * layout numbers stay usable across it, pointers do not.
 */
#include "PrintWindowFixture.h"

#include "InputEvents.h"
#include "MainUnit.h"
#include "TAdvComboBox.h"
#include "TFrmLayoutDefDlg.h"
#include "TMyRadioGroup.h"
#include "TMyTable.h"
#include "TPreview.h"
#include "TSortList.h"
#include "TZorGroupBox.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// On the radio button's mark, which answers a click wherever the box is wide.
void clickRadio(QRadioButton *radio)
{
    inputevents::click(radio, QPoint(6, radio->height() / 2));
}

// Where the dialog's Tab chain is broken: a link whose way back leads
// elsewhere, or a control of the dialog that the chain does not pass.
// Qt unlinks a control from the chain by its neighbours as it is deleted;
// through a broken link the dialog's deletion reached a control deleted
// before.
QString BrokenChainLink(QWidget *window)
{
    // Follows the chain from the window and asks at each link whether the next control points
    // back. That check also keeps the walk from getting caught in a ring without the window: the
    // control where it entered would need two predecessors and be reported. The limit is a last
    // stop. An empty result means the chain is whole.
    QSet<QWidget *> passed;
    QWidget *w = window;
    do {
        QWidget *next = w->nextInFocusChain();
        if (next->previousInFocusChain() != w)
            return QStringLiteral("%1 -> %2 <- %3")
                .arg(w->objectName(), next->objectName(), next->previousInFocusChain()->objectName());
        passed.insert(w);
        w = next;
    } while (w != window && passed.size() < 10000);
    // Children that are windows of their own, or lie in one, are left out, since the Tab key of
    // this dialog does not have to reach them.
    for (QWidget *child : window->findChildren<QWidget *>())
        if (child->window() == window && !passed.contains(child))
            return QStringLiteral("not passed: %1 (%2 in %3)")
                .arg(child->objectName(), QString::fromLatin1(child->metaObject()->className()),
                    child->parentWidget()->objectName());
    return QString();
}

class LayoutDefDlgTest : public PrintWindowFixture
{
protected:
    void TearDown() override
    {
        // The hook set by Define refers to its local variable and to the steps passed in, both of
        // which end with Define. It must not still be there when another test opens the dialog.
        TFrmLayoutDefDlg::SetExecHook({});
        PrintWindowFixture::TearDown();
    }

    // Opens the dialog with the print window's button and acts on it as the
    // user would; a dialog left in "Anzeige" is closed with its button.
    void Define(TFrmDrucken *w, bool labels, const std::function<void(TFrmLayoutDefDlg &)> &act)
    {
        // Stays false if the button opens no dialog. Without the check at the end such a test
        // would pass with none of its steps run.
        bool ran = false;
        TFrmLayoutDefDlg::SetExecHook([&](TFrmLayoutDefDlg &dialog) {
            ran = true;
            // Made active by hand, because the steps depend on the dialog having the focus.
            QApplication::setActiveWindow(&dialog);
            act(dialog);
            // During an edit BtnClose is disabled, so a click could not close the dialog. Steps
            // that begin an edit have to end it themselves with BtnOK, BtnCancel or Escape.
            if (!dialog.Editing)
                inputevents::click(dialog.BtnClose);
        });
        inputevents::click(labels ? w->BtnEtiDefinieren : w->BtnEinDefinieren);
        EXPECT_TRUE(ran);
    }

    static void Type(QWidget *target, const QString &text)
    {
        // Key codes of letters are those of the capital, while the text keeps the case as given:
        // 'a' goes out as Key_A with the text "a". Digits and the comma have no capital and pass
        // unchanged.
        for (const QChar c : text)
            inputevents::typeKey(target, c.toUpper().unicode(), QString(c));
    }

    // Into a number field, as if tabbed into and out of.
    static void Enter(QAbstractSpinBox *input, const QString &text)
    {
        // The focus events are sent by hand, so the field acts as if focused whatever really has
        // the focus. Selecting the whole text first makes the typing replace the old value, and
        // the focus-out at the end makes the spin box take over what was typed.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(input, &in);
        input->selectAll();
        Type(input, text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(input, &out);
    }

    static void Name(TFrmLayoutDefDlg &d, const QString &name)
    {
        QLineEdit *edit = (d.ForLabels ? d.ACBEtikettName : d.ACBEinlegerName)->lineEdit();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        // Deleting first matters for an empty name: Type then sends no key at all, and the old
        // text would stay in the field.
        inputevents::typeKey(edit, Qt::Key_Delete);
        Type(edit, name);
    }

    void Reopen()
    {
        // The database is closed before the window goes, then start() builds both again, so that
        // what follows is read from storage and not from lists in memory. Print windows and layout
        // pointers from before must not be used after this.
        form->CloseDatabase(false);
        form.reset();
        start();
    }

    static QStringList Names(TSortList &list)
    {
        // Keeps the order of the list, so an expected result for the list by name has to be
        // written in name order.
        QStringList names;
        for (int i = 0; i < list.Count(); ++i)
            names << list.Item<TLayoutInfo>(i)->Name;
        return names;
    }

    static int Number(TSortList &list, const QString &name)
    {
        // The comparison is exact, upper and lower case included. -1 stands for "not there", which
        // callers catch with an ASSERT_GE before they load by the number.
        for (int i = 0; i < list.Count(); ++i)
            if (list.Item<TLayoutInfo>(i)->Name == name)
                return list.Item<TLayoutInfo>(i)->LfdNr;
        return -1;
    }

    // Removes every layout the new database brought, so a test starts from its own.
    void OnlyOwnLayouts()
    {
        for (bool inlays : { false, true }) {
            TSortList &list = inlays ? InlayLayoutsByNumber() : LabelLayoutsByNumber();
            // Takes the first entry until none is left. The loop ends because deleting a layout
            // also removes it from this list, so no index may be kept across a deletion.
            while (list.Count() > 0)
                inlays ? DeleteInlayLayout(list.Item<TLayoutInfo>(0))
                       : DeleteLabelLayout(list.Item<TLayoutInfo>(0));
        }
    }

    TFrmDrucken *OpenWith(int &labels, int &inlays)
    {
        // Leaves one layout of each kind: "Rücken" with 5 rows in one column and "Video8" with an
        // area C. Both are made current before the window opens, and their numbers go back through
        // the references because the tests load by them after a Reopen.
        start();
        OnlyOwnLayouts();
        labels = LabelLayout(QStringLiteral("Rücken"), 0, 5, 1);
        inlays = InlayLayout(QStringLiteral("Video8"), 1400);
        CurrentLabelLayout = LabelLayoutByNumber(labels);
        CurrentInlayLayout = InlayLayoutByNumber(inlays);
        return Open(0, labels, inlays);
    }
};

TEST_F(LayoutDefDlgTest, ANewLayoutIsSavedWithTheValuesTypedAndComesBackWithTheDatabase)
{
    int labels = 0, inlays = 0;
    TFrmDrucken *w = OpenWith(labels, inlays);
    DialogAnswers answers;
    answers.Answer(1); // "Neues Layout"
    Define(w, true, [&](TFrmLayoutDefDlg &d) {
        EXPECT_EQ(d.windowTitle(), ApplicationTitle() + QStringLiteral(" - Etiketten-Layout definieren"));
        EXPECT_EQ(d.ACBEtikettName->currentText(), QStringLiteral("Rücken"));
        EXPECT_FALSE(d.Ruecken.Box->isEnabled());
        EXPECT_FALSE(d.Oberseite.Box->isVisibleTo(&d));
        inputevents::click(d.BtnNeu);
        // An ASSERT inside these steps leaves just the lambda. Define still closes the dialog if
        // no edit is open, and the checks after Define still run.
        ASSERT_TRUE(d.Editing);
        EXPECT_FALSE(d.BtnClose->isEnabled());
        EXPECT_EQ(d.ACBEtikettName->lineEdit()->text(), QStringLiteral("<Bitte Bezeichnung eingeben!>"));
        // The defaults of a new layout: A4, both kinds, one 20 x 10 mm label.
        EXPECT_EQ(d.RGSeitenFormat->ItemIndex(), 2);
        // Choice 2 stands for both kinds, so the box for the top labels becomes visible. Further
        // down choice 1 hides the one for the back labels.
        EXPECT_EQ(d.RGTyp->ItemIndex(), 2);
        EXPECT_TRUE(d.Oberseite.Box->isVisibleTo(&d));
        EXPECT_DOUBLE_EQ(d.Ruecken.Breite->value(), 20);
        EXPECT_EQ(d.Preview->UserWidth(), 210);
        EXPECT_EQ(d.Preview->UserHeight(), 297);
        Name(d, QStringLiteral("Zweckform 3x8"));
        clickRadio(d.RGTyp->Buttons(1));
        EXPECT_FALSE(d.Ruecken.Box->isVisibleTo(&d));
        // The values just fit an A4 page: 3 x 70 mm with no left margin take the full 210 mm, and
        // 4.5 + 8 x 36.5 = 296.5 mm stay under 297. One more row or a wider column would be
        // refused on saving.
        Enter(d.Oberseite.Spalten, QStringLiteral("3"));
        Enter(d.Oberseite.Reihen, QStringLiteral("8"));
        Enter(d.Oberseite.Breite, QStringLiteral("70"));
        Enter(d.Oberseite.Hoehe, QStringLiteral("36,5"));
        Enter(d.Oberseite.RandOben, QStringLiteral("4,5"));
        Enter(d.Oberseite.RandLinks, QStringLiteral("0"));
        inputevents::click(d.BtnOK);
        EXPECT_FALSE(d.Editing);
        EXPECT_TRUE(d.LayoutsChanged);
        EXPECT_EQ(d.ACBEtikettName->currentText(), QStringLiteral("Zweckform 3x8"));
    });
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].name, QStringLiteral("DlgKlonen"));
    EXPECT_EQ(answers.Asked()[0].title, QStringLiteral("Neues Etiketten-Layout"));
    EXPECT_EQ(answers.Asked()[0].text,
        QStringLiteral("Möchten Sie ein komplett neues Etiketten-Layout erstellen\n"
                       "oder soll das angezeigte Layout als Vorlage genommen werden?"));
    EXPECT_EQ(
        answers.Asked()[0].buttons, QStringList({ "Neues Layout", "Kopie des angez. Layouts", "Abbrechen" }));
    // The print window shows the new layout with its sheet of 24.
    EXPECT_EQ(w->CBEtikettName->currentText(), QStringLiteral("Zweckform 3x8"));
    // 3 columns x 8 rows. The window took over the new layout while the click in Define was still
    // running.
    EXPECT_EQ(w->LabelsPerSheet, 24);
    EXPECT_EQ(w->CBEtikettName->count(), 2);

    Reopen();
    const int number = Number(LabelLayoutsByName(), QStringLiteral("Zweckform 3x8"));
    ASSERT_GE(number, 0);
    ASSERT_TRUE(LoadLabelLayout(number));
    EXPECT_EQ(PageFormat.Typ, 1);
    EXPECT_EQ(PageFormat.SeitenFormat, 2);
    EXPECT_EQ(PageFormat.SeitenHoehe, 29700);
    EXPECT_EQ(TopLabelFormat.Spalten, 3);
    EXPECT_EQ(TopLabelFormat.Reihen, 8);
    // The inputs are in millimetres and the storage in hundredths: 70 becomes 7000, "36,5" becomes
    // 3650 and "4,5" becomes 450.
    EXPECT_EQ(TopLabelFormat.Breite, 7000);
    EXPECT_EQ(TopLabelFormat.Hoehe, 3650);
    EXPECT_EQ(TopLabelFormat.RandOben, 450);
    EXPECT_EQ(TopLabelFormat.RandLinks, 0);
    EXPECT_EQ(TopLabelFormat.HGruppe, 1);
    // The layout shown before is as it was.
    ASSERT_TRUE(LoadLabelLayout(labels));
    EXPECT_EQ(LabelLayoutName, QStringLiteral("Rücken"));
    EXPECT_EQ(BackLabelFormat.Reihen, 5);
}

TEST_F(LayoutDefDlgTest, ACopyTakesTheShownValuesButNotTheDesign)
{
    int labels = 0, inlays = 0;
    TFrmDrucken *w = OpenWith(labels, inlays);
    DialogAnswers answers;
    // The first click on BtnNeu gets "Abbrechen" and must leave the dialog out of editing with its
    // first page of buttons; the second gets the copy.
    answers.Answer(3).Answer(2); // "Abbrechen", then "Kopie des angez. Layouts"
    Define(w, true, [&](TFrmLayoutDefDlg &d) {
        inputevents::click(d.BtnNeu);
        EXPECT_FALSE(d.Editing);
        EXPECT_EQ(d.Buttons->currentIndex(), 0);
        inputevents::click(d.BtnNeu);
        ASSERT_TRUE(d.Editing);
        EXPECT_EQ(d.Ruecken.Reihen->value(), 5);
        Name(d, QStringLiteral("Rücken Kopie"));
        inputevents::click(d.BtnOK);
    });
    EXPECT_EQ(answers.Asked().size(), 2u);
    // Before the print window writes its designs into the layout it shows.
    const int copy = Number(LabelLayoutsByName(), QStringLiteral("Rücken Kopie"));
    ASSERT_GE(copy, 0);
    // findKey moves the table to the row with this number, and the next line reads the field from
    // that row. The result has to be checked, or the bytes could be those of another layout.
    ASSERT_TRUE(LabelLayoutTable->findKey({ copy }));
    EXPECT_TRUE(LabelLayoutTable->asBytes(LabelOptionsField).isEmpty());
    // The shown layout got its designs when the dialog opened.
    ASSERT_TRUE(LabelLayoutTable->findKey({ labels }));
    // The counterpart of the check on the copy: this field does get filled for a layout that was
    // shown, so the empty one above means that the design was really left behind.
    EXPECT_FALSE(LabelLayoutTable->asBytes(LabelOptionsField).isEmpty());
    Reopen();
    ASSERT_TRUE(LoadLabelLayout(copy));
    EXPECT_EQ(BackLabelFormat.Reihen, 5);
    EXPECT_EQ(BackLabelFormat.Breite, 14700);
}

// The dialog in its own event loop, as the program runs it, closed after
// an edit by each of its ways out: the print window goes on and shows the
// layout the dialog left chosen.
TEST_F(LayoutDefDlgTest, TheDialogClosesAfterEveryEditByEveryWayOut)
{
    // Three edits by three ways out for both kinds make 18 rounds on the same print window, so a
    // round also shows that the dialog before it left the window usable.
    enum Edit { Changed, Discarded, Copied };
    enum Way { CloseButton, Escape, WindowClose };
    int labels = 0, inlays = 0;
    TFrmDrucken *w = OpenWith(labels, inlays);
    int round = 0;
    for (const bool forLabels : { true, false })
        for (const Edit edit : { Changed, Discarded, Copied })
            for (const Way way : { CloseButton, Escape, WindowClose }) {
                SCOPED_TRACE(testing::Message()
                    << (forLabels ? "labels" : "inlays") << ", edit " << edit << ", way out " << way);
                // A new name in each round, because the dialog refuses one that another layout
                // already has.
                const QString name = QStringLiteral("Layout %1").arg(++round);
                DialogAnswers answers;
                if (edit == Copied)
                    answers.Answer(2); // "Kopie des angez. Layouts"
                bool acted = false;
                bool closed = false;
                std::function<void(TFrmLayoutDefDlg &)> act;
                QTimer timer;
                // No exec hook here: the click below does not return until the dialog is closed,
                // so the steps have to come from a timer that fires in the dialog's own loop. A
                // tick that finds no such dialog yet does nothing and the next one tries again.
                QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
                    auto *d = qobject_cast<TFrmLayoutDefDlg *>(QApplication::activeModalWidget());
                    if (!d)
                        return;
                    // Stopped before the steps run, so that no later tick starts them a second
                    // time.
                    timer.stop();
                    acted = true;
                    QApplication::setActiveWindow(d);
                    act(*d);
                    // A failed step leaves no dialog open behind it.
                    if (d->isVisible())
                        d->done(0);
                });
                // Assigned after the connection was made, which works because the timer's lambda
                // holds act by reference and the timer is not started until further down.
                act = [&](TFrmLayoutDefDlg &dd) {
                    TFrmLayoutDefDlg *d = &dd;
                    TAdvComboBox *chooser = forLabels ? d->ACBEtikettName : d->ACBEinlegerName;
                    EXPECT_EQ(BrokenChainLink(d), QString()) << "shown";
                    inputevents::click(edit == Copied ? d->BtnNeu : d->BtnAendern);
                    ASSERT_TRUE(d->Editing);
                    // The name is typed where the focus is, as the user does.
                    ASSERT_NE(chooser->lineEdit(), nullptr);
                    // Either the box or the line edit inside it may hold the focus. The keys go to
                    // the one that has it, so a name field left without focus after BtnNeu or
                    // BtnAendern fails the test.
                    QWidget *typing = QApplication::focusWidget();
                    ASSERT_TRUE(typing == chooser || typing == chooser->lineEdit())
                        << (typing ? typing->objectName().toStdString() : "no focus");
                    chooser->lineEdit()->selectAll();
                    Type(typing, name);
                    EXPECT_EQ(BrokenChainLink(d), QString()) << "editing";
                    inputevents::click(edit == Discarded ? d->BtnCancel : d->BtnOK);
                    ASSERT_FALSE(d->Editing);
                    EXPECT_EQ(BrokenChainLink(d), QString()) << "after the edit";
                    switch (way) {
                    case CloseButton:
                        inputevents::click(d->BtnClose);
                        break;
                    case Escape:
                        // Out of an edit Escape closes the dialog. While editing it would just
                        // throw the edit away, which is why the edit must have ended before this
                        // point.
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                        break;
                    case WindowClose:
                        d->close();
                        break;
                    }
                    // Noted before the timer's fallback closes a dialog that is still open. It
                    // therefore tells whether the chosen way out worked and not whether the
                    // fallback did.
                    closed = !d->isVisible();
                };
                timer.start(5);
                // Read before the dialog opens. After a discarded edit the window must show this
                // name again; after a change or a copy it shows the new one.
                const QString before = (forLabels ? w->CBEtikettName : w->CBEinlegerName)->currentText();
                inputevents::click(forLabels ? w->BtnEtiDefinieren : w->BtnEinDefinieren);
                ASSERT_TRUE(acted);
                EXPECT_TRUE(closed);
                EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
                QComboBox *shown = forLabels ? w->CBEtikettName : w->CBEinlegerName;
                EXPECT_EQ(shown->currentText(), edit == Discarded ? before : name);
                TLayoutInfo *current = forLabels ? CurrentLabelLayout : CurrentInlayLayout;
                ASSERT_NE(current, NoLayout);
                EXPECT_EQ(current->Name, shown->currentText());
            }
    Reopen();
    // One layout of each kind to begin with and one more for each of the three copies. Changed
    // edits rename the layout and discarded ones add none, so 1 + 3 = 4.
    EXPECT_EQ(Names(LabelLayoutsByName()).size(), 4);
    EXPECT_EQ(Names(InlayLayoutsByName()).size(), 4);
}

TEST_F(LayoutDefDlgTest, ANameMustBeGivenAndDifferFromTheOtherLayouts)
{
    int labels = 0, inlays = 0;
    TFrmDrucken *w = OpenWith(labels, inlays);
    LabelLayout(QStringLiteral("Oben breit"), 1, 1, 4);
    w->ShowTab(0);
    const struct
    {
        bool rename;
        const char *name;
        const char *asked; // the warning's name, "" none
        const char *text;
    } cases[] = {
        { false, "", "MsgKeinName",
            "Sie müssen eine eindeutige Bezeichnung\nfür das neue Etiketten-Layout eingeben!" },
        { false, "   ", "MsgKeinName",
            "Sie müssen eine eindeutige Bezeichnung\nfür das neue Etiketten-Layout eingeben!" },
        { false, "OBEN BREIT", "MsgDoppelt",
            "Die Bezeichnung für das Etiketten-Layout muss eindeutig sein!\nDie Bezeichnung \"OBEN "
            "BREIT\"gibt es "
            "schon.\n\nBitte die Angabe ändern." },
        { true, "oben breit", "MsgDoppelt",
            "Die Bezeichnung für das Etiketten-Layout muss eindeutig sein!\nDie Bezeichnung \"oben "
            "breit\"gibt es "
            "schon.\n\nBitte die Angabe ändern." },
        // Its own name in other letters is its name.
        { true, "RÜCKEN", "", "" },
    };
    // The refused rounds are cancelled and leave nothing behind, so "Rücken" stays the shown
    // layout up to the last case, which renames it.
    for (const auto &c : cases) {
        DialogAnswers answers;
        // For a new layout the 1 answers the question about the template and mrOk the warning. A
        // rename asks no such question, so there the first answer goes to the warning, if one
        // comes.
        answers.Answer(1).Answer(mrOk);
        Define(w, true, [&](TFrmLayoutDefDlg &d) {
            inputevents::click(c.rename ? d.BtnAendern : d.BtnNeu);
            Name(d, QString::fromUtf8(c.name));
            inputevents::click(d.BtnOK);
            // A warning keeps the edit open for another try and an accepted name ends it, so an
            // edit still going on and an expected warning have to match.
            EXPECT_EQ(d.Editing, *c.asked != 0) << c.name;
            if (d.Editing)
                inputevents::click(d.BtnCancel);
        });
        // A new layout always brings the question about the template first. It is taken off, so
        // that asked counts the warnings alone in both kinds of round.
        const int asked = int(answers.Asked().size()) - (c.rename ? 0 : 1);
        if (*c.asked) {
            ASSERT_EQ(asked, 1) << c.name;
            EXPECT_EQ(answers.Asked().last().name, QString::fromLatin1(c.asked));
            EXPECT_EQ(answers.Asked().last().text, QString::fromUtf8(c.text));
        } else {
            EXPECT_EQ(asked, 0) << c.name;
        }
    }
    Reopen();
    // Nothing but the last case was saved: two layouts, as at the start, one of them in its new
    // spelling.
    EXPECT_EQ(Names(LabelLayoutsByName()), QStringList({ "Oben breit", "RÜCKEN" }));
}

// Two kinds of problem are tried on both labels and inlays: a count of 0, which leaves no place at
// all, and a grid that is larger than its page. Each must be reported on BtnOK while the edit
// stays open.
TEST_F(LayoutDefDlgTest, ALayoutWithoutLabelsOrPastItsPageIsRefusedAndNotSaved)
{
    int labels = 0, inlays = 0;
    TFrmDrucken *w = OpenWith(labels, inlays);
    const struct
    {
        bool labels;
        std::function<void(TFrmLayoutDefDlg &)> change;
        const char *problem;
    } cases[] = {
        { true, [](TFrmLayoutDefDlg &d) { Enter(d.Ruecken.Spalten, QStringLiteral("0")); },
            "Das Layout \"Rücken\" enthält keine Etiketten: Höhe, Breite, Spalten, Reihen und Gruppen müssen "
            "größer als 0 sein." },
        { true, [](TFrmLayoutDefDlg &d) { Enter(d.Ruecken.VGruppe, QStringLiteral("0")); },
            "Das Layout \"Rücken\" enthält keine Etiketten: Höhe, Breite, Spalten, Reihen und Gruppen müssen "
            "größer als 0 sein." },
        { true, [](TFrmLayoutDefDlg &d) { Enter(d.Ruecken.Reihen, QStringLiteral("15")); },
            "Die Etiketten des Layouts \"Rücken\" reichen über das Blatt hinaus." },
        // 12 spine labels fit down the page, not down the turned page.
        { true,
            [](TFrmLayoutDefDlg &d) {
                // The row count alone would be accepted. It is the click on the second
                // orientation, with the page turned, that makes the same rows too many.
                Enter(d.Ruecken.Reihen, QStringLiteral("12"));
                clickRadio(d.RGOrientierung->Buttons(1));
            },
            "Die Etiketten des Layouts \"Rücken\" reichen über das Blatt hinaus." },
        { false, [](TFrmLayoutDefDlg &d) { Enter(d.IIReihen, QStringLiteral("0")); },
            "Das Layout \"Video8\" enthält keine Einleger: Höhe, Breite A, Spalten und Reihen müssen größer "
            "als 0 "
            "sein." },
        { false, [](TFrmLayoutDefDlg &d) { Enter(d.IISpalten, QStringLiteral("3")); },
            "Die Einleger des Layouts \"Video8\" reichen über das Blatt hinaus." },
    };
    for (const auto &c : cases) {
        DialogAnswers answers;
        answers.Answer(mrOk);
        // The button that opens the dialog for this kind has to be on the tab that shows.
        w->ShowTab(c.labels ? 0 : 1);
        Define(w, c.labels, [&](TFrmLayoutDefDlg &d) {
            inputevents::click(d.BtnAendern);
            c.change(d);
            inputevents::click(d.BtnOK);
            EXPECT_TRUE(d.Editing);
            EXPECT_FALSE(d.LayoutsChanged);
            // Throws the bad value away, so the next case starts again from the stored layout and
            // its message has one cause only.
            inputevents::click(d.BtnCancel);
        });
        ASSERT_EQ(answers.Asked().size(), 1u) << c.problem;
        EXPECT_EQ(answers.Asked()[0].name, QStringLiteral("MsgLayout"));
        EXPECT_EQ(answers.Asked()[0].text,
            QString::fromUtf8(c.problem) + QStringLiteral("\n\nDas Layout wurde nicht gespeichert."));
    }
    Reopen();
    // Still the values from before the cases, the orientation among them, so neither the refused
    // numbers nor the turned page reached the database.
    ASSERT_TRUE(LoadLabelLayout(labels));
    EXPECT_EQ(BackLabelFormat.Spalten, 1);
    EXPECT_EQ(BackLabelFormat.Reihen, 5);
    EXPECT_EQ(PageFormat.Orientierung, 0);
    ASSERT_TRUE(LoadInlayLayout(inlays));
    EXPECT_EQ(InlayFormat.Reihen, 3);
    EXPECT_EQ(InlayFormat.Spalten, 2);
}

TEST_F(LayoutDefDlgTest, DiscardingShowsTheLayoutAsItWasAndTheDialogStaysOpenWhileEditing)
{
    int labels = 0, inlays = 0;
    start();
    OnlyOwnLayouts();
    labels = LabelLayout(QStringLiteral("Frei"), 0, 5, 1);
    LoadLabelLayout(labels);
    // A page of its own size, 150 mm wide and 200 mm high, under format choice 0. It differs from
    // the A4 page of a new layout, so the values shown after the discarded edit can come only from
    // this one.
    PageFormat = TPageFormat { 0, 0, 15000, 20000, 0 };
    SaveLabelLayout(false);
    inlays = InlayLayout(QStringLiteral("Video8"), 1400);
    TFrmDrucken *w = Open(0, labels, inlays);
    DialogAnswers answers;
    answers.Answer(1);
    Define(w, true, [&](TFrmLayoutDefDlg &d) {
        EXPECT_EQ(d.RGSeitenFormat->ItemIndex(), 0);
        EXPECT_TRUE(d.PnSeitenFormat->isEnabled() == false);
        // Outside an edit the page choices stay as loaded.
        clickRadio(d.RGSeitenFormat->Buttons(2));
        // Still choice 0: the click went to a group that takes no choice until an edit has begun.
        EXPECT_EQ(d.RGSeitenFormat->ItemIndex(), 0);
        inputevents::click(d.BtnNeu);
        EXPECT_EQ(d.RGSeitenFormat->ItemIndex(), 2);
        // Choice 1 is half an A4 page: 297 / 2 = 148.5 mm high and 210 mm wide. The program fills
        // in the size, and the inputs for it stay disabled although an edit is on.
        clickRadio(d.RGSeitenFormat->Buttons(1));
        EXPECT_DOUBLE_EQ(d.FISeitenhoehe->value(), 148.5);
        EXPECT_DOUBLE_EQ(d.FISeitenBreite->value(), 210);
        EXPECT_FALSE(d.PnSeitenFormat->isEnabled());
        // Closing is refused while editing; Escape throws the edit away.
        EXPECT_FALSE(d.close());
        EXPECT_TRUE(d.isVisible());
        inputevents::typeKey(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.Editing);
        // The new layout had not been added anywhere, so the list has its single entry again, and
        // the inputs and the preview return to the page of 150 x 200 mm.
        EXPECT_EQ(d.ACBEtikettName->count(), 1);
        EXPECT_EQ(d.ACBEtikettName->currentText(), QStringLiteral("Frei"));
        EXPECT_EQ(d.RGSeitenFormat->ItemIndex(), 0);
        EXPECT_DOUBLE_EQ(d.FISeitenhoehe->value(), 200);
        EXPECT_DOUBLE_EQ(d.FISeitenBreite->value(), 150);
        EXPECT_EQ(d.Preview->UserHeight(), 200);
        EXPECT_FALSE(d.LayoutsChanged);
    });
    Reopen();
    EXPECT_EQ(Names(LabelLayoutsByName()), QStringList({ "Frei" }));
}

TEST_F(LayoutDefDlgTest, DeletingAsksAndTheLastDeletionLeavesNoLayout)
{
    int labels = 0, inlays = 0;
    TFrmDrucken *w = OpenWith(labels, inlays);
    const int second = LabelLayout(QStringLiteral("Avery"), 0, 10, 1);
    const auto tapes = Cassettes(2);
    // Rows in both queues, so that the end of the test can tell the deletion of a label layout's
    // rows from an emptying of everything.
    QueueMediaForLayout(false, labels, Numbers(tapes));
    QueueMediaForLayout(true, inlays, Numbers(tapes));
    w->ShowTab(0);
    Choose(w->CBEtikettName, labels);
    DialogAnswers answers;
    // One answer for each click on BtnLoeschen: the first is refused and both layouts stay, the
    // second deletes "Rücken" and the third "Avery".
    answers.Answer(mrNo).Answer(mrYes).Answer(mrYes);
    Define(w, true, [&](TFrmLayoutDefDlg &d) {
        // Choosing shows a layout and makes it current; the shown one is deleted.
        const struct
        {
            const char *name;
            int rows;
            int number;
        } choices[] = { { "Avery", 10, second }, { "Rücken", 5, labels } };
        // The order counts: "Rücken" is chosen last and is therefore the layout that the following
        // clicks delete.
        for (const auto &c : choices) {
            const int index = d.ACBEtikettName->findText(QString::fromUtf8(c.name));
            d.ACBEtikettName->setCurrentIndex(index);
            // Setting the index from code does not make Qt emit activated, which it sends for a
            // user's choice. Without this line the dialog would not load the layout.
            emit d.ACBEtikettName->activated(index);
            EXPECT_EQ(d.Ruecken.Reihen->value(), c.rows);
            EXPECT_EQ(CurrentLabelLayout->LfdNr, c.number);
        }
        inputevents::click(d.BtnLoeschen);
        EXPECT_EQ(d.ACBEtikettName->count(), 2);
        inputevents::click(d.BtnLoeschen);
        // The first by name is shown next.
        EXPECT_EQ(d.ACBEtikettName->count(), 1);
        EXPECT_EQ(d.ACBEtikettName->currentText(), QStringLiteral("Avery"));
        EXPECT_EQ(d.Ruecken.Reihen->value(), 10);
        EXPECT_EQ(CurrentLabelLayout->LfdNr, second);
        inputevents::click(d.BtnLoeschen);
        EXPECT_EQ(d.ACBEtikettName->count(), 0);
        // With no layout left there is no current one either, and the buttons that need one are
        // disabled.
        EXPECT_EQ(CurrentLabelLayout, NoLayout);
        EXPECT_FALSE(d.BtnLoeschen->isEnabled());
        EXPECT_FALSE(d.BtnAendern->isEnabled());
    });
    ASSERT_EQ(answers.Asked().size(), 3u);
    EXPECT_EQ(answers.Asked()[0].title, QStringLiteral("Löschen bestätigen:"));
    EXPECT_EQ(answers.Asked()[0].text,
        QStringLiteral("Soll das angezeigte Etiketten-Layout\nwirklich gelöscht werden?"));
    EXPECT_EQ(w->CBEtikettName->count(), 0);
    // The value the window holds when no layout is chosen; a sheet that can be counted belongs to
    // a layout.
    EXPECT_EQ(w->LabelsPerSheet, 99);
    Reopen();
    EXPECT_EQ(LabelLayoutsByName().Count(), 0);
    EXPECT_EQ(CurrentLabelLayout, NoLayout);
    EXPECT_EQ(QueueRowCount(false, labels), 0);
    // The inlay queue is not the label layout's.
    EXPECT_EQ(QueueRowCount(true, inlays), 2);
}

TEST_F(LayoutDefDlgTest, AnInlayEditKeepsTheSpinesAsMuchLowerAsTheyWere)
{
    int labels = 0, inlays = 0;
    TFrmDrucken *w = OpenWith(labels, inlays);
    LoadInlayLayout(inlays);
    // The spines are stored as how much lower they are than area A, in 0.01 mm. The dialog shows
    // the resulting height instead: 88 mm for B with a reduction of 4 mm means that A is 92 mm
    // high.
    InlayFormat.MinderungB = 400;
    InlayFormat.MinderungC = 1000;
    SaveInlayLayout(false);
    w->ShowTab(1);
    Define(w, false, [&](TFrmLayoutDefDlg &d) {
        EXPECT_EQ(d.NBLayout->currentIndex(), 1);
        EXPECT_DOUBLE_EQ(d.BereichB.Hoehe->value(), 88);
        inputevents::click(d.BtnAendern);
        // The spines' texts run along them only.
        for (const char *name : { "RBBDrehung1", "RBBDrehung3", "RBCDrehung1", "RBCDrehung3" })
            EXPECT_FALSE(d.findChild<QRadioButton *>(QString::fromLatin1(name))->isEnabled()) << name;
        for (const char *name : { "RBADrehung1", "RBADrehung3", "RBBDrehung2", "RBCDrehung4" })
            EXPECT_TRUE(d.findChild<QRadioButton *>(QString::fromLatin1(name))->isEnabled()) << name;
        Enter(d.BereichA.Hoehe, QStringLiteral("95"));
        // A grows to 95 mm, the reductions stay, and so B shows 95 - 4 = 91 and C 95 - 10 = 85.
        EXPECT_DOUBLE_EQ(d.BereichB.Hoehe->value(), 91);
        EXPECT_DOUBLE_EQ(d.BereichC.Hoehe->value(), 85);
        Enter(d.BereichC.Breite, QStringLiteral("0"));
        clickRadio(d.BereichA.Box->findChild<QRadioButton *>(QStringLiteral("RBADrehung3")));
        inputevents::click(d.CBKnickLinien);
        inputevents::click(d.BtnOK);
        EXPECT_FALSE(d.Editing);
    });
    // Without area C the print window hides its page.
    EXPECT_FALSE(w->PCEinleger->isTabVisible(2));
    Reopen();
    ASSERT_TRUE(LoadInlayLayout(inlays));
    EXPECT_EQ(InlayFormat.Hoehe, 9500);
    EXPECT_EQ(InlayFormat.MinderungB, 400);
    // The reduction of C is kept although its width is now 0. The width alone says whether an
    // inlay has an area C.
    EXPECT_EQ(InlayFormat.MinderungC, 1000);
    EXPECT_EQ(InlayFormat.BreiteC, 0);
    EXPECT_EQ(InlayFormat.TextDrehungA, 3);
    EXPECT_FALSE(InlayFormat.KnickLinien);
}

TEST_F(LayoutDefDlgTest, TheTestPageNumbersEachLabelWithItsGroupColumnAndRow)
{
    // Both cases use the same 2 x 2 grid with margins of 10 mm. Upright labels are 30 mm wide and
    // 20 high, so label 3 starts at x = 1000, y = 1000 + 2000. Turned ones stand 20 wide and 30
    // high and are counted downwards, so label 3 starts at x = 1000 + 2000, y = 1000. The text
    // gives the column before the row.
    const struct
    {
        bool turned;
        const char *third; // what label 3 says
        QPoint at; // the label's corner, 0.01 mm
    } cases[] = {
        // Row by row: label 3 opens the second row.
        { false, "[1.2]", QPoint(1000, 3000) },
        // Column by column: label 3 opens the second column.
        { true, "[2.1]", QPoint(3000, 1000) },
    };
    for (const auto &c : cases) {
        start();
        OnlyOwnLayouts();
        LabelLayoutName = QStringLiteral("Gitter");
        PageFormat = TPageFormat { 0, 2, 21000, 29700, 0 };
        BackLabelFormat = TLabelFormat { 2000, 3000, 2, 2, 1000, 1000, 0, 0, 1, 1, c.turned };
        TopLabelFormat = BackLabelFormat;
        // With true the values are stored as a new layout, and its number comes back. The lists in
        // memory do not know it yet, so the next line adds it before the window opens.
        const int layout = SaveLabelLayout(true);
        AddLabelLayoutInfo(layout, LabelLayoutName);
        TFrmDrucken *w = Open(0, layout);
        const QString pdf = PdfTarget(QStringLiteral("test-%1").arg(c.turned));
        Define(w, true, [&](TFrmLayoutDefDlg &d) {
            inputevents::click(d.BtnTestdruck);
            EXPECT_TRUE(d.isEnabled());
        });
        EXPECT_EQ(testsupport::pdfPageCount(pdf), 1);
        const auto words = testsupport::pdfWords(pdf);
        int labelsSeen = 0;
        for (const auto &word : words)
            labelsSeen += word.text == QStringLiteral("Rücken");
        // Two by two labels, each with the name of its kind once.
        EXPECT_EQ(labelsSeen, 4);
        const testsupport::PdfWord *number = testsupport::findWord(words, QStringLiteral("#3"));
        ASSERT_NE(number, nullptr);
        const testsupport::PdfWord *place = testsupport::findWord(words, QString::fromLatin1(c.third));
        ASSERT_NE(place, nullptr);
        const QSize size = c.turned ? QSize(2000, 3000) : QSize(3000, 2000);
        EXPECT_TRUE(QRect(c.at, size).contains(Box(*number).center().toPoint())) << c.turned;
        // A turned label reads downwards.
        const testsupport::PdfWord *kind = testsupport::findWord(words, QStringLiteral("Rücken"));
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->yMax - kind->yMin > kind->xMax - kind->xMin, c.turned);
        // Each round calls start() again, so the window and then the database files are closed
        // here first.
        form.reset();
        CloseDatabaseFiles();
    }
}

TEST_F(LayoutDefDlgTest, TheInlayTestPageNamesEachAreaAndLeavesOutAMissingC)
{
    start();
    OnlyOwnLayouts();
    const int inlays = InlayLayout(QStringLiteral("Video8"), 1400);
    const int noC = InlayLayout(QStringLiteral("Ohne C"), 0);
    // The spines' names run along them.
    for (int layout : { inlays, noC }) {
        LoadInlayLayout(layout);
        InlayFormat.TextDrehungB = InlayFormat.TextDrehungC = 4;
        SaveInlayLayout(false);
    }
    TFrmDrucken *w = Open(1, -1, inlays);
    for (int layout : { inlays, noC }) {
        // The dialog opens on the layout chosen in the print window, so the choice has to come
        // before Define.
        Choose(w->CBEinlegerName, layout);
        const QString pdf = PdfTarget(QStringLiteral("inlay-%1").arg(layout));
        Define(w, false, [&](TFrmLayoutDefDlg &d) { inputevents::click(d.BtnTestdruck); });
        EXPECT_EQ(testsupport::pdfPageCount(pdf), 1);
        QMap<QString, int> seen;
        for (const auto &word : testsupport::pdfWords(pdf))
            ++seen[word.text];
        // Six inlays to a page, 2 columns x 3 rows. With three areas each the word appears 18
        // times, without C 12 times, while A and B stay at 6.
        EXPECT_EQ(seen.value(QStringLiteral("Bereich")), layout == noC ? 12 : 18);
        EXPECT_EQ(seen.value(QStringLiteral("A")), 6);
        EXPECT_EQ(seen.value(QStringLiteral("B")), 6);
        EXPECT_EQ(seen.value(QStringLiteral("C")), layout == noC ? 0 : 6);
    }
}

// The test page prints what the preview shows: after the kind's last layout
// was deleted the inputs still hold it, and nothing is printed until a new
// one is being edited.
TEST_F(LayoutDefDlgTest, AfterTheLastLayoutWasDeletedTheTestPagePrintsNothing)
{
    int labels = 0, inlays = 0;
    TFrmDrucken *w = OpenWith(labels, inlays);
    w->ShowTab(1);
    DialogAnswers answers;
    answers.Answer(mrYes).Answer(1); // delete, then "Neues Layout"
    // The target is set before the click that must print nothing, so a job started by mistake
    // would leave its file exactly where the check looks.
    const QString deleted = PdfTarget(QStringLiteral("deleted"));
    Define(w, false, [&](TFrmLayoutDefDlg &d) {
        inputevents::click(d.BtnLoeschen);
        ASSERT_EQ(CurrentInlayLayout, NoLayout);
        EXPECT_FALSE(d.BtnTestdruck->isEnabled());
        inputevents::click(d.BtnTestdruck);
        EXPECT_FALSE(QFile::exists(deleted));

        inputevents::click(d.BtnNeu);
        ASSERT_TRUE(d.Editing);
        EXPECT_TRUE(d.BtnTestdruck->isEnabled());
        // A second target, since from here on a page is expected. The new layout is not saved yet,
        // so the page comes from the inputs.
        const QString edited = PdfTarget(QStringLiteral("edited"));
        inputevents::click(d.BtnTestdruck);
        EXPECT_EQ(testsupport::pdfPageCount(edited), 1);
        inputevents::click(d.BtnCancel);
        // Cancelling leads back to having no layout at all, and the button has to follow that
        // again and not stay as the edit left it.
        EXPECT_FALSE(d.BtnTestdruck->isEnabled());
    });
    EXPECT_EQ(answers.Asked().size(), 2u);
}

TEST_F(LayoutDefDlgTest, TheFocusedMeasureIsMarkedOnTheSheet)
{
    int labels = 0, inlays = 0;
    TFrmDrucken *w = OpenWith(labels, inlays);
    Define(w, true, [&](TFrmLayoutDefDlg &d) {
        // Draws the preview and counts its clearly red pixels. The limits leave room for softened
        // edges; the 0 expected before any field has the focus shows that nothing else on the
        // sheet is red.
        auto reds = [&d] {
            const QImage &picture = d.Preview->Render();
            int n = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    n += c.red() > 200 && c.green() < 80 && c.blue() < 80;
                }
            return n;
        };
        EXPECT_EQ(reds(), 0);
        // The focus is announced by event alone, without an edit: the mark depends on which
        // measure has the focus. Leaving the field must set MeasureTag back to 0 and take the mark
        // off the picture.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(d.Ruecken.Breite, &in);
        EXPECT_EQ(d.MeasureTag, 4);
        EXPECT_GT(reds(), 20);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(d.Ruecken.Breite, &out);
        EXPECT_EQ(d.MeasureTag, 0);
        EXPECT_EQ(reds(), 0);
    });
}

TEST_F(LayoutDefDlgTest, TheDialogFitsAScreenOf1024By768)
{
    int labels = 0, inlays = 0;
    TFrmDrucken *w = OpenWith(labels, inlays);
    for (bool forLabels : { true, false }) {
        w->ShowTab(forLabels ? 0 : 1);
        Define(w, forLabels, [&](TFrmLayoutDefDlg &d) {
            // The size the contents need at least, below which the controls no longer fit. The
            // limits of 1000 and 700 leave 24 and 68 pixels of a 1024 x 768 screen.
            const QSize least = d.minimumSizeHint();
            // The window manager's frame takes its share of the screen.
            EXPECT_LE(least.width(), 1000) << forLabels;
            EXPECT_LE(least.height(), 700) << forLabels;
        });
    }
}

} // namespace
