/*
 * Drives the quick search of the real main window with key and mouse events and checks what comes
 * back. Text typed into the search field changes the global hit list and the counter label. Enter
 * or the search button fills the popup list from those hits, and the arrow keys step through them.
 * Each hit shown reaches a logging view, so the fixture's log tells which view was asked for what.
 * The expected numbers rest on the titles that SetUp() puts on one cassette.
 */
#include "ShellFixture.h"

#include "ItemStrings.h"
#include "QuickInfoGrids.h"
#include "TImgButton.h"
#include "TImgSpeedBtn.h"
#include "TInfoLabel.h"
#include "TMyListBox.h"
#include "TPopupListBox.h"
#include "TPopupListBoxWindow.h"
#include "TSortList.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace {

class QuickSearchTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        // The base class registers the sample database and the logging views. start() then opens
        // both, and only after that can recordings be entered.
        ShellFixture::SetUp();
        start();
        tape = Cassette(1);
        // The titles are chosen to fall away one after another: "pa" is in all four, "pat" in the
        // first three, and "paten" in "Patente" alone.
        Recording(tape, QStringLiteral("Der Pate"), 0, 600);
        Recording(tape, QStringLiteral("Der Pate|Teil 2"), 600, 600);
        Recording(tape, QStringLiteral("Patente"), 1200, 600);
        Recording(tape, QStringLiteral("Ärger im Paradies"), 1800, 600);
        // The free area is here to prove that it never turns up among the hits. It ends at 3000,
        // where a test may add another recording.
        Area(tape, 2400, 600);
        // Opening the window and entering the data may have logged calls. Without this the exact
        // log comparisons would see them too.
        log.clear();
    }

    // Adds to what the field already holds, so a second call continues the same search. A test
    // that wants a new search clears the field first.
    void type(const QString &text)
    {
        form->EdtSchnellSuche->setFocus();
        // Key by key with the typed character, umlauts included (QTest
        // knows only ASCII keys).
        for (const QChar c : text) {
            // Qt's key codes for these letters are the code points of their capitals, so "ä"
            // (U+00E4) goes out as U+00C4. The event's text still carries the character as typed,
            // in its own case.
            const int key = c.isLetter() ? int(c.toUpper().unicode()) : int(c.unicode());
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            // sendEvent() returns only after the field has handled the key, so hits and counter
            // can be checked straight after type(). It takes no ownership, which is why the events
            // may live on the stack.
            QApplication::sendEvent(form->EdtSchnellSuche, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(form->EdtSchnellSuche, &release);
        }
    }

    // The texts contain the markup that highlights the match, not the bare titles.
    QStringList popupItems() const { return form->PLBSchnellSuche->GetItems().Texts(); }

    // Reads "current/total", counted from 1, and is empty when there is no hit.
    QString counter() const { return form->TxtSchnellSuche->Caption(); }

    TMediumInfo *tape = nullptr;
};

TEST_F(QuickSearchTest, HitsFollowTheKeysAsTheUserTypes)
{
    struct Step
    {
        const char *typed; // added to what stands in the field
        int hits;
        const char *counter;
    };
    // "A" checks that case does not matter. "t" drops "Paradies", "n" leaves only "Patente", and
    // "x" leaves nothing, which empties the counter instead of showing "0/0".
    const Step steps[] = {
        { "p", 4, "1/4" },
        { "A", 4, "1/4" },
        { "t", 3, "1/3" },
        { "e", 3, "1/3" },
        { "n", 1, "1/1" },
        { "x", 0, "" },
    };
    // The field is not cleared between steps, so the third step searches for "pAt" and the last
    // for "pAtenx".
    for (const Step &step : steps) {
        type(QString::fromUtf8(step.typed));
        EXPECT_EQ(QuickSearchHits().Count(), step.hits) << form->EdtSchnellSuche->text().toStdString();
        EXPECT_EQ(counter(), QString::fromUtf8(step.counter)) << form->EdtSchnellSuche->text().toStdString();
    }
    // The field kept the focus all along.
    EXPECT_TRUE(form->EdtSchnellSuche->hasFocus() || QApplication::focusWidget() == nullptr);
    // With no hits there is nothing to step to in either direction.
    EXPECT_FALSE(form->BtnSchnellDec->isEnabled());
    EXPECT_FALSE(form->BtnSchnellInc->isEnabled());
}

TEST_F(QuickSearchTest, CaseUmlautsAndSeveralWordsButNoFreeArea)
{
    struct Case
    {
        const char *typed;
        QStringList popup;
    };
    // The tags enclose the title's own spelling, not the typed one: "PATE" marks "Pate". Several
    // words match as one run, blank included, so "der pat" leaves out "Patente". The bar in "Der
    // Pate|Teil 2" appears as a blank in the list.
    const Case cases[] = {
        { "PATE",
            { "Der <B><C#$0000FF>Pate</C></B>", "Der <B><C#$0000FF>Pate</C></B> Teil 2",
                "<B><C#$0000FF>Pate</C></B>nte" } },
        { "ärger", { "<B><C#$0000FF>Ärger</C></B> im Paradies" } },
        { "der pat", { "<B><C#$0000FF>Der Pat</C></B>e", "<B><C#$0000FF>Der Pat</C></B>e Teil 2" } },
        { "im para", { "Ärger <B><C#$0000FF>im Para</C></B>dies" } },
        { "freier", {} },
    };
    for (const Case &c : cases) {
        // type() only appends, so without this each case would search for all the earlier texts as
        // well.
        form->EdtSchnellSuche->clear();
        type(QString::fromUtf8(c.typed));
        EXPECT_EQ(QuickSearchHits().Count(), c.popup.size()) << c.typed;
        // Enter fills the popup list.
        QTest::keyClick(form->EdtSchnellSuche, Qt::Key_Return);
        EXPECT_EQ(popupItems(), c.popup) << c.typed;
    }
}

TEST_F(QuickSearchTest, BlanksOnlyKeepTheButtonOffAndBlanksAroundCount)
{
    type(QStringLiteral("   "));
    EXPECT_FALSE(form->BtnSchnellSuche->isEnabled());
    EXPECT_EQ(QuickSearchHits().Count(), 0);
    form->EdtSchnellSuche->clear();
    // The leading blank is part of the search text: it stands before "Pate" in two titles, while
    // "Patente" starts the title and has none.
    type(QStringLiteral(" pate"));
    EXPECT_TRUE(form->BtnSchnellSuche->isEnabled());
    EXPECT_EQ(QuickSearchHits().Count(), 2);
}

TEST_F(QuickSearchTest, SteppingThroughTheHitsShowsEachInTheView)
{
    // The media window is the start view: the hits go there.
    ASSERT_EQ(form->ShownView, int(ViewMedienVerw));
    type(QStringLiteral("pate"));
    ASSERT_EQ(counter(), QStringLiteral("1/3"));
    // Only the last two entries belong to the last key; the earlier keys may have shown hits of
    // their own. The second entry reads: view 1, page -1, medium 1, title.
    EXPECT_EQ(log.mid(log.size() - 2), QStringList({ "1 select -1", "1 item -1 1 Der Pate" }))
        << log.join("; ").toStdString();

    // Any other view: the organizing window shows the hit on its page.
    form->ShowOrganisieren(3, nullptr, nullptr);
    // Forgets the calls made by changing the view, so that the list below holds the stepping
    // alone.
    log.clear();
    QTest::keyClick(form->EdtSchnellSuche, Qt::Key_Down);
    QTest::keyClick(form->EdtSchnellSuche, Qt::Key_Down);
    EXPECT_EQ(counter(), QStringLiteral("3/3"));
    EXPECT_FALSE(form->BtnSchnellInc->isEnabled());
    QTest::keyClick(form->EdtSchnellSuche, Qt::Key_Down); // the next button is off: nothing
    EXPECT_EQ(counter(), QStringLiteral("3/3"));
    QTest::keyClick(form->EdtSchnellSuche, Qt::Key_Up);
    EXPECT_EQ(counter(), QStringLiteral("2/3"));
    // Three steps took effect, two down and one up, each with a page and an item entry. The Down
    // pressed at the last hit adds nothing, so there are six entries and not eight.
    EXPECT_EQ(log,
        QStringList({ "2 select -1", "2 item -1 1 Der Pate|Teil 2", "2 select -1", "2 item -1 1 Patente",
            "2 select -1", "2 item -1 1 Der Pate|Teil 2" }))
        << log.join("; ").toStdString();

    // A click on the counter shows the current hit again.
    log.clear();
    QTest::mouseClick(form->TxtSchnellSuche, Qt::LeftButton);
    EXPECT_EQ(log, QStringList({ "2 select -1", "2 item -1 1 Der Pate|Teil 2" }))
        << log.join("; ").toStdString();
}

TEST_F(QuickSearchTest, ThePopupListFollowsTheCounterLabel)
{
    type(QStringLiteral("pat"));
    EXPECT_FALSE(form->PLBSchnellSuche->Visible());
    form->BtnSchnellSuche->click();
    EXPECT_TRUE(form->PLBSchnellSuche->Visible());
    EXPECT_EQ(popupItems().size(), 3);
    // Typing on closes the list of that search.
    type(QStringLiteral("e"));
    EXPECT_FALSE(form->PLBSchnellSuche->Visible());
    EXPECT_TRUE(popupItems().isEmpty());
    form->BtnSchnellSuche->click();
    // Stepping moves the list's selection along.
    QTest::keyClick(form->EdtSchnellSuche, Qt::Key_Down);
    // The list counts from 0 and the counter from 1, so index 1 goes with "2/3".
    EXPECT_EQ(form->PLBSchnellSuche->GetItemIndex(), 1);
    // Choosing an item in the list shows that hit.
    form->PLBSchnellSuche->SetItemIndex(2);
    // Setting the index in code is not the user's choice, so the handler is called by hand, as the
    // list would do on a selection.
    form->PLBSchnellSuche->OnSelected(nullptr);
    EXPECT_EQ(counter(), QStringLiteral("3/3"));
    // A right click on the counter hides the list, another shows it.
    const auto rightClick = [this] {
        // Only the release is sent, without a press before it: the label has to react to the
        // release of the right button.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::RightButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form->TxtSchnellSuche, &release);
    };
    rightClick();
    EXPECT_FALSE(form->PLBSchnellSuche->Visible());
    rightClick();
    EXPECT_TRUE(form->PLBSchnellSuche->Visible());
    // The timer closes it.
    form->Timer2->setInterval(1);
    form->RestartPopupTimer();
    for (int i = 0; i < 50 && form->PLBSchnellSuche->Visible(); ++i)
        QTest::qWait(5);
    EXPECT_FALSE(form->PLBSchnellSuche->Visible());
}

// The list closes 3 seconds after a hit is shown, unless the pointer comes
// onto it: a user who moves onto a hit in small steps and clicks it gets
// that hit, and the list closes again once the pointer leaves it.
TEST_F(QuickSearchTest, ThePointerOnTheListKeepsItOpenAndAClickedHitIsShown)
{
    // The list stands in its place at once, not sliding down.
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
    type(QStringLiteral("pat"));
    form->BtnSchnellSuche->click();
    ASSERT_TRUE(form->PLBSchnellSuche->Visible());
    ASSERT_TRUE(form->Timer2->isActive()) << "the first hit shown starts the closing time";
    TMyListBox *list = form->PLBSchnellSuche->GetListHandle();
    // The rows are drawn in the viewport, so item rectangles and clicks are in its coordinates,
    // not in those of the list widget.
    QWidget *viewport = list->viewport();
    // The pointer comes from the search field down onto the second hit, as
    // the window system moves it: window by window, without a button.
    const QPoint field = form->EdtSchnellSuche->mapTo(form.get(), form->EdtSchnellSuche->rect().center());
    QTest::mouseMove(form->windowHandle(), field);
    // The list stands in a window of its own. Its handle can be relied on only once the window has
    // been shown, which the assertion on Visible() above makes sure of.
    QWindow *popup = form->PLBSchnellSuche->Window()->windowHandle();
    const QPoint target = list->visualItemRect(list->item(1)).center();
    // Goes down in steps of two pixels from the top edge to the middle of the second row, crossing
    // the first row on the way.
    for (int y = 0; y <= target.y(); y += 2)
        QTest::mouseMove(popup, viewport->mapTo(viewport->window(), QPoint(target.x(), y)));
    EXPECT_FALSE(form->Timer2->isActive()) << "the pointer on the list stops the closing time";
    QTest::mouseClick(viewport, Qt::LeftButton, {}, target);
    EXPECT_EQ(counter(), QStringLiteral("2/3"));
    EXPECT_EQ(form->PLBSchnellSuche->GetItemIndex(), 1);
    EXPECT_TRUE(form->PLBSchnellSuche->Visible());
    // Leaving the list starts the closing time again.
    form->Timer2->stop();
    QTest::mouseMove(form->windowHandle(), field);
    EXPECT_TRUE(form->Timer2->isActive()) << "leaving the list starts the closing time";
}

TEST_F(QuickSearchTest, ResizingPlacesTheOpenListAgainAndANarrowButtonLosesItsPicture)
{
    type(QStringLiteral("pate"));
    form->BtnSchnellSuche->click();
    ASSERT_TRUE(form->PLBSchnellSuche->Visible());
    form->resize(1400, 640);
    // Lets posted layout and resize events run before sizes are read.
    QApplication::processEvents();
    EXPECT_EQ(form->BtnSchnellSuche->Kind(), bkFolderFind);
    const int wide = form->PLBSchnellSuche->Width();
    form->resize(760, 640);
    QApplication::processEvents();
    EXPECT_LT(form->PLBSchnellSuche->Width(), wide);
    EXPECT_TRUE(form->PLBSchnellSuche->Visible());
    // Compares two truths, so it holds at whatever width the layout gives the button: the picture
    // is missing exactly when the button is narrower than 86 pixels.
    EXPECT_EQ(form->BtnSchnellSuche->width() < 86, form->BtnSchnellSuche->Kind() == bkCustom);
    EXPECT_EQ(form->BtnSchnellSuche->Caption(), QStringLiteral("Titelsuche:"));
}

TEST_F(QuickSearchTest, ThePopupListIsWideEnoughForLongTitlesWithinTheWindow)
{
    const QString longTitle
        = QStringLiteral("Der Pate - Die vollständige Saga in chronologischer Reihenfolge");
    // Starts at 3000, right behind the free area (2400 + 600), so the entries on the tape do not
    // overlap.
    Recording(tape, longTitle, 3000, 600);
    form->resize(1200, 640);
    QApplication::processEvents();
    // Width of the whole search bar, from the left edge of the search button to the right edge of
    // the next button, both taken in the form's coordinates.
    const int bar = form->BtnSchnellInc->mapTo(form.get(), QPoint(form->BtnSchnellInc->width(), 0)).x()
        - form->BtnSchnellSuche->mapTo(form.get(), QPoint(0, 0)).x();
    type(QStringLiteral("pate"));
    form->BtnSchnellSuche->click();
    ASSERT_TRUE(form->PLBSchnellSuche->Visible());
    // The matched part of a hit is set in bold, so the title is measured in bold throughout, which
    // leaves room for any length of match.
    QFont bold = form->PLBSchnellSuche->Font();
    bold.setBold(true);
    EXPECT_GT(form->PLBSchnellSuche->Width(), QFontMetrics(bold).horizontalAdvance(longTitle));
    EXPECT_GE(form->PLBSchnellSuche->Width(), bar);
    // The list starts at the left edge of the search button, so this edge plus its width must stay
    // inside the form.
    const int left = form->BtnSchnellSuche->mapTo(form.get(), QPoint(0, 0)).x();
    EXPECT_LE(left + form->PLBSchnellSuche->Width(), form->width());
}

TEST_F(QuickSearchTest, ADeletedRecordingLeavesTheHitsAndTheIndexIsClamped)
{
    type(QStringLiteral("pate"));
    form->BtnSchnellSuche->click();
    form->EdtSchnellSuche->setFocus();
    QTest::keyClick(form->EdtSchnellSuche, Qt::Key_Down);
    QTest::keyClick(form->EdtSchnellSuche, Qt::Key_Down);
    ASSERT_EQ(counter(), QStringLiteral("3/3"));
    // Index 2 is the hit the counter shows as "3/3". Deleting the last one while it is current
    // forces the position back to "2/2".
    auto *last = QuickSearchHits().Item<TAufnInfo>(2);
    // Makes the same recording the current one of the quick info, so that the deletion also has to
    // clear CurrentRecording.
    form->ShowRecordingQuickInfo(last, nullptr);
    DeleteRecording(last);
    EXPECT_EQ(QuickSearchHits().Count(), 2);
    EXPECT_EQ(counter(), QStringLiteral("2/2")) << counter().toStdString();
    EXPECT_EQ(popupItems().size(), 2);
    EXPECT_EQ(form->CurrentRecording, nullptr);
}

TEST_F(QuickSearchTest, TheQuickInfoPanelShowsTheSelection)
{
    form->ToolButton(QStringLiteral("TBQuickInfo"))->setChecked(true);
    form->ShowMedienVerw(nullptr);
    EXPECT_TRUE(form->PnLeft->isVisible());
    EXPECT_TRUE(form->LbQuickInfo->isVisible());
    EXPECT_FALSE(form->PCQuickInfo->isVisible());

    form->ShowMediumQuickInfo(tape);
    EXPECT_TRUE(form->PCQuickInfo->isVisible());
    // Tab 1 is the page for a recording. A medium alone has nothing to show there, so the tab is
    // hidden and the delete action is off.
    EXPECT_FALSE(form->PCQuickInfo->isTabVisible(1));
    EXPECT_FALSE(form->SGMedien->Rows().isEmpty());
    EXPECT_EQ(form->CurrentRecording, nullptr);
    EXPECT_FALSE(form->Action(QStringLiteral("TBTitelLoeschen"))->isEnabled());

    TAufnInfo *pate = tape->AufnListe.Item<TAufnInfo>(0);
    form->ShowRecordingQuickInfo(pate, nullptr);
    EXPECT_TRUE(form->PCQuickInfo->isTabVisible(1));
    EXPECT_EQ(form->PCQuickInfo->currentWidget(), form->TSTitel);
    EXPECT_EQ(form->CurrentRecording, pate);
    EXPECT_TRUE(form->Action(QStringLiteral("TBTitelLoeschen"))->isEnabled());
    // The value is looked for in all rows, so the test does not depend on where the title stands
    // in the grid.
    bool titled = false;
    for (const QuickInfoRow &row : form->SGTitel->Rows())
        titled = titled || row.Value.contains(QStringLiteral("Pate"));
    EXPECT_TRUE(titled);
    // The page the user picks stays when the next recording comes.
    form->PCQuickInfo->setCurrentWidget(form->TSMedien);
    form->ShowRecordingQuickInfo(tape->AufnListe.Item<TAufnInfo>(1), nullptr);
    EXPECT_EQ(form->PCQuickInfo->currentWidget(), form->TSMedien);
    // A grid keeps at least 200 pixels.
    form->PnLeft->resize(120, 400);
    form->LayoutQuickInfoGrid(form->SGTitel);
    EXPECT_GE(form->SGTitel->width(), 200);

    // Closing the database clears both pages and the search.
    type(QStringLiteral("pate"));
    form->CloseDatabase(false);
    EXPECT_EQ(form->CurrentRecording, nullptr);
    EXPECT_EQ(QuickSearchHits().Count(), 0);
    EXPECT_EQ(counter(), QString());
    EXPECT_TRUE(form->EdtSchnellSuche->text().isEmpty());
}

TEST_F(QuickSearchTest, HighlightingTagsTheFirstMatchAndEscapesTheRest)
{
    struct Case
    {
        const char *title, *lower, *expected;
    };
    // The second argument is given in lower case already. Only the first match is tagged, a "<" in
    // the title is doubled so that it cannot be read as a tag, and a title without a match comes
    // back unchanged.
    const Case cases[] = {
        { "Der Pate", "pate", "Der <B><C#$0000FF>Pate</C></B>" },
        { "Pate Pate", "pate", "<B><C#$0000FF>Pate</C></B> Pate" },
        { "a<b Pate", "pate", "a<<b <B><C#$0000FF>Pate</C></B>" },
        { "Der Pate", "xyz", "Der Pate" },
        { "Straße", "straße", "<B><C#$0000FF>Straße</C></B>" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(HighlightQuickSearchMatch(QString::fromUtf8(c.title), QString::fromUtf8(c.lower)),
            QString::fromUtf8(c.expected))
            << c.title;
}

} // namespace
