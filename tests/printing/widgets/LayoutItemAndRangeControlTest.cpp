/*
 * These tests drive two composite input controls through their setters, their child widgets and
 * simulated clicks, then read the result back through getters, public child widgets and callbacks.
 * TQDLLayoutItem is checked for the conversion between stored and shown values, its painted
 * caption and its enabling rules. TQDLKassVonBis is checked for the order of its events, for the
 * second end that its check box switches on, for digit limits, narrow layouts and button pictures.
 * Each test builds its own control, so no state passes from one test to the next.
 */
#include "TDataComboBox.h"
#include "TImgSpeedBtn.h"
#include "TIntInput.h"
#include "TMediumInfo.h"
#include "TMyCheckBox.h"
#include "TMyImageList.h"
#include "TQDLKassVonBis.h"
#include "TQDLLayoutItem.h"
#include "TUpDownBase.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

TEST(TQDLLayoutItemTest, ItemsAreStoredDoubledAndInHundredthsOfAMillimetre)
{
    TQDLLayoutItem control;
    control.SetCaption("Titel");
    int changes = 0;
    control.OnChange = [&](QObject *) { ++changes; };
    // Position 6 is stored doubled and shows as 3; width 1200 is in hundredths of a millimetre and
    // shows as 12. One step up makes the width 13, which goes back as 1300, while the untouched
    // position returns as 6.
    control.LoadFromItem(NewLayoutItem(0, 6, 1200, true));
    EXPECT_EQ(changes, 0) << "loading reports nothing";
    EXPECT_EQ(control.Position(), 3);
    EXPECT_EQ(control.WidthValue(), 12);
    TLayoutLineItem item;
    control.WidthInput()->UpDown()->StepUp(Qt::NoModifier); // the user's Up key
    control.StoreToItem(item);
    EXPECT_EQ(item.Position, 6);
    EXPECT_EQ(item.Width, 1300);
    EXPECT_TRUE(item.Checked);
    EXPECT_GT(changes, 0);
}

TEST(TQDLLayoutItemTest, TheCaptionStandsOnceBesideTheCheckBox)
{
    TQDLLayoutItem control;
    control.resize(400, 28);
    control.SetCaption("Aufn.-Zeitraum");
    const QImage picture = control.grab().toImage();
    // Columns with text pixels: from the caption's place on, and nowhere
    // past it (a centred copy would lie there).
    const int start = control.CheckBox()->geometry().right() + 1;
    // The window for the caption is its measured text width plus 24 pixels of slack: a text 90
    // pixels wide may have dark pixels up to 114 past the start.
    const int end = start + QFontMetrics(control.font()).horizontalAdvance(control.Caption()) + 24;
    int inside = 0, beyond = 0;
    // The scan stops where the width input begins, so the digits and frame of that input are not
    // counted as caption text.
    for (int x = start; x < control.WidthInput()->x(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (qGray(picture.pixel(x, y)) < 100)
                (x < end ? inside : beyond) += 1;
    EXPECT_GT(inside, 20);
    EXPECT_EQ(beyond, 0);
}

TEST(TQDLLayoutItemTest, CheckingAndTheAlwaysCheckedTitle)
{
    TQDLLayoutItem control;
    control.show();
    QList<int> positions;
    control.OnPosChange = [&](QObject *, int position) { positions << position; };
    // A new control starts checked, so this single click unchecks it, and both inputs are disabled
    // with it.
    QTest::mouseClick(control.CheckBox(), Qt::LeftButton);
    EXPECT_FALSE(control.Checked());
    EXPECT_FALSE(control.PositionInput()->isEnabled());
    EXPECT_FALSE(control.WidthInput()->isEnabled());
    // Making the item permanently checked also checks it again after the click above, and locks
    // the box.
    control.SetAllwaysChecked(true);
    EXPECT_TRUE(control.Checked());
    EXPECT_FALSE(control.CheckBox()->isEnabled());
    control.SetChecked(false);
    EXPECT_TRUE(control.Checked()) << "the title cannot be unchecked";
    EXPECT_TRUE(control.PositionInput()->isEnabled());
    // Setting the position in code is silent. Only the step from 3 to 4 reaches OnPosChange, which
    // is why the list holds the single value 4.
    control.SetPosition(3);
    control.PositionInput()->UpDown()->StepUp(Qt::NoModifier);
    EXPECT_EQ(positions, QList<int> { 4 });
    control.SetEnabled(false);
    EXPECT_FALSE(control.PositionInput()->isEnabled());
    control.SetEnabled(true);
    EXPECT_TRUE(control.WidthInput()->isEnabled());
}

TEST(TQDLKassVonBisTest, TheRangeSwitchAndTheEndsEvents)
{
    TQDLKassVonBis range;
    range.show();
    // The callbacks append to one shared list, so the comparisons below check the order of the
    // events as well as their presence.
    QStringList events;
    range.OnChange = [&](QObject *) { events << "Change"; };
    range.OnFromChange = [&](QObject *) { events << "From"; };
    range.OnToChange = [&](QObject *) { events << "To"; };
    range.OnCheckChange = [&](QObject *) { events << "Check"; };
    range.OnFromClick
        = [&](QObject *, int direction) { events << QStringLiteral("FromClick%1").arg(direction); };
    range.OnFirstChClick = [&](QObject *) { events << "FirstCh"; };
    range.OnFirstNrClick = [&](QObject *) { events << "FirstNr"; };
    range.OnLastNrClick = [&](QObject *) { events << "LastNr"; };

    // The setter reports nothing; the list compared below holds only what the step from 11 to 12
    // caused. The specific event comes first and the general "Change" follows it.
    range.SetFromNumber(11);
    range.EdtVonNummer->UpDown()->StepUp(Qt::NoModifier);
    EXPECT_EQ(range.FromNumber(), 12);
    EXPECT_EQ(range.ToNumber(), 0) << "a single medium: the to-end stays";
    EXPECT_EQ(events, (QStringList { "From", "Change" }));
    EXPECT_FALSE(range.EdtBisNummer->isEnabled());
    TMediumInfo medium;
    medium.Nummer = 12;
    range.SetRangeFrom(&medium);
    // Cleared so that the checks below see only what the click on the check box reports.
    events.clear();
    // Switching the range on fills the second end from the first: its number goes from 0 to 12,
    // and ToMedium becomes the very pointer given to SetRangeFrom, not a copy.
    QTest::mouseClick(range.CBBis, Qt::LeftButton);
    EXPECT_TRUE(range.Checked());
    EXPECT_EQ(range.ToNumber(), 12);
    EXPECT_EQ(range.ToMedium, &medium);
    EXPECT_TRUE(range.EdtBisNummer->isEnabled());
    EXPECT_FALSE(range.CBBisPraefix->isEnabled()) << "no prefixes";
    EXPECT_TRUE(events.contains("Check"));
    EXPECT_EQ(events.last(), "Change");
    range.SetPraefix(true);
    EXPECT_TRUE(range.CBBisPraefix->isEnabled());
    EXPECT_TRUE(range.CBVonPraefix->isEnabled());

    struct Key
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *event;
    };
    // Plain keys give a direction in the event's argument, 0 for Up and 1 for PageDown. With Down
    // the modifier picks the event: Control gives "FirstCh", Shift gives "FirstNr".
    for (const Key k : { Key { Qt::Key_Up, {}, "FromClick0" }, Key { Qt::Key_PageDown, {}, "FromClick1" },
             Key { Qt::Key_Down, Qt::ControlModifier, "FirstCh" },
             Key { Qt::Key_Down, Qt::ShiftModifier, "FirstNr" } }) {
        events.clear();
        int key = k.key;
        // The input's handler is called directly, without a real key event, so the number is not
        // stepped and no "From" enters the list.
        range.EdtVonNummer->OnKeyUp(range.EdtVonNummer, key, k.modifiers);
        EXPECT_EQ(events, (QStringList { k.event, "Change" })) << k.event;
    }
    events.clear();
    int key = Qt::Key_Up;
    range.EdtBisNummer->OnKeyUp(range.EdtBisNummer, key, Qt::ShiftModifier);
    EXPECT_EQ(events, (QStringList { "LastNr", "Change" }));
}

TEST(TQDLKassVonBisTest, DigitsPrefixesAndSeparators)
{
    TQDLKassVonBis range;
    // The length sets the largest number the inputs accept: 6 digits give 999999, 3 digits give
    // 999. A length of 9 is not kept and reads back as 0.
    range.SetMaxLength(6);
    EXPECT_EQ(range.MaxLength(), 6);
    EXPECT_EQ(range.EdtVonNummer->Max(), 999999);
    range.SetMaxLength(3);
    EXPECT_EQ(range.EdtBisNummer->Max(), 999);
    range.SetMaxLength(9);
    EXPECT_EQ(range.MaxLength(), 0);
    range.SetTrenner("/");
    EXPECT_EQ(range.LblVonTrenner->text(), "/");
    EXPECT_EQ(range.LblBisTrenner->text(), "/");
    range.SetPrefixItems({ "A", "B", "K" });
    range.SetFromPrefix("K");
    EXPECT_EQ(range.FromPrefix(), "K");
    // "X" is not among the three items, so the prefix reads back as empty, whereas "K" is found
    // and kept.
    range.SetToPrefix("X");
    EXPECT_EQ(range.ToPrefix(), QString());
}

// A host may lay the control out narrower than it asks for: the prefix
// boxes give up their room, and a four-digit number stays whole.
TEST(TQDLKassVonBisTest, LaidOutNarrowerThanItsHintFourDigitsStayWhole)
{
    QWidget host;
    auto *range = new TQDLKassVonBis(&host);
    range->SetMaxLength(4);
    range->SetLeadingZeros(4);
    range->SetFromNumber(1);
    range->SetToNumber(1);
    host.show();
    const int hint = range->sizeHint().width();
    // The hint itself is tried first, then 60 and 120 pixels less.
    for (int width : { hint, hint - 60, hint - 120 }) {
        SCOPED_TRACE(width);
        range->resize(width, range->sizeHint().height());
        // Without this check a minimum width that held the control wider would let the narrow
        // cases pass untested.
        ASSERT_EQ(range->width(), width);
        for (TIntInput *input : { range->EdtVonNummer, range->EdtBisNummer }) {
            QLineEdit *edit = input->NumEdit();
            ASSERT_EQ(edit->text(), QStringLiteral("0001"));
            // What the frame, the margins and Qt's 2 pixels each side leave.
            const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
            const QMargins margins = edit->textMargins() + edit->contentsMargins();
            // The room for text is what remains inside the edit: one 60 pixels wide with a frame
            // of 2 and no margins leaves 60 - 4 - 4 = 52. The text "0001" has to fit into that.
            const int room = edit->width() - 2 * frame - margins.left() - margins.right() - 4;
            EXPECT_GE(room, edit->fontMetrics().horizontalAdvance(edit->text()));
        }
    }
}

TEST(TQDLKassVonBisTest, TheNavigationButtonsShowTheirArrowsEnabledAndDisabled)
{
    TQDLKassVonBis range;
    range.show();
    for (TImgSpeedBtn *button :
        { range.BtnNrFirst, range.BtnPraeFirst, range.BtnPraeLast, range.BtnNrLast }) {
        SCOPED_TRACE(button->objectName().toStdString());
        for (bool enabled : { true, false }) {
            button->setEnabled(enabled);
            const ButtonPicture picture = button->CurrentPicture();
            // Both assertions come before the image is fetched, because the next check
            // dereferences the alpha list.
            ASSERT_TRUE(picture.list.isSet());
            ASSERT_TRUE(picture.list.alpha);
            EXPECT_FALSE(picture.list.alpha->Image(picture.index).isNull()) << enabled;
            EXPECT_EQ(picture.enabled, enabled); // greyed when disabled
        }
    }
}
