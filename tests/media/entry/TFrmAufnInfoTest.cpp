// The information view: what it shows, moving along the medium (free
// LongPlay areas skipped), changing and closing with their result codes.

#include "EntryFixture.h"

#include "DatabaseSettings.h"
#include "TImgButton.h"
#include "TabChainWalk.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

class TFrmAufnInfoTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        InstallMediaEntry();
        cassette = MediumOfKind(MediumKindCassette);
        cassette->Kassette()->Laenge = 240 * 60;
        // The cassette: A at 0, B at 1200, a free area, C behind it.
        a = cassette->AufnListe.Item<TAufnInfo>(0);
        b = cassette->AufnListe.Item<TAufnInfo>(1);
        a->Titel = "A";
        b->Titel = "B";
        area = AddStored(cassette, 0, 3000, 600, FreeLongPlayAreaTitle());
        c = AddStored(cassette, 1, 3600, 600, "C");
        ASSERT_EQ(RecordingsOf(cassette), std::vector<TAufnInfo *>({ a, b, area, c }));
    }

    // Shows the recording, runs the body inside the view, answers the code.
    quint8 Show(TAufnInfo *&recording, std::function<void(TFrmAufnInfo *)> body)
    {
        WhenShown<TFrmAufnInfo>(std::move(body));
        return FrmAufnInfo()->ShowRecording(recording);
    }

    static void Click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    TMediumInfo *cassette = nullptr;
    TAufnInfo *a = nullptr;
    TAufnInfo *b = nullptr;
    TAufnInfo *area = nullptr;
    TAufnInfo *c = nullptr;
};

TEST_F(TFrmAufnInfoTest, ShowsTheRecordingAndItsPlace)
{
    b->Inhalt = "Worum es geht";
    SetOptionBit(b->AufnOpts, AufnOptErasable, true);
    TAufnInfo *shown = b;
    const quint8 code = Show(shown, [&](TFrmAufnInfo *v) {
        EXPECT_EQ(v->windowTitle(), "Informationen zum Titel / zur Aufnahme:");
        EXPECT_EQ(v->LbKassInfos->text(), "Kassette:");
        EXPECT_EQ(v->TxtKassInfos->text(), MediumNumberText(cassette) + "/" + QString::number(b->LaufNr));
        EXPECT_EQ(v->TxtTitel->text(), "B");
        EXPECT_EQ(v->LbTitel->text(), b->Kategorie->LbTitel + ":");
        EXPECT_EQ(v->LbKategorie->text(), " " + b->Kategorie->Name + " ");
        EXPECT_FALSE(v->TxtGeloescht->isHidden()) << "the erase option is shown";
        EXPECT_EQ(v->MmInhalt->toPlainText(), "Worum es geht");
        EXPECT_EQ(v->LbTimeCode->text(), "Zeitindex" + TimeFormatSuffix(4) + ":");
        EXPECT_EQ(v->LbExtra[0]->text(), "(Extra A):");
        EXPECT_FALSE(v->LbExtra[0]->isEnabled());
        EXPECT_TRUE(v->BtnPosDec->isEnabled());
        EXPECT_TRUE(v->BtnPosInc->isEnabled());
        Click(v->BtnClose);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(shown, b);
}

// Tab and Shift+Tab reach every button and tab once, in screen order, with
// the arrows beside "Kopieren" and "Schließen" last.
TEST_F(TFrmAufnInfoTest, TabFollowsTheScreenBothWays)
{
    TAufnInfo *shown = b;
    Show(shown, [&](TFrmAufnInfo *v) {
        const auto expected = tabchain::checkBothWays(v).expected;
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(tabchain::names(expected).mid(0, 4),
            QStringList({ "BtnAendern", "BtnKopieren", "BtnPosDec", "BtnPosInc" }));
        EXPECT_EQ(tabchain::names(expected).last(), "BtnClose");
        EXPECT_TRUE(std::find(expected.begin(), expected.end(), v->PageControl1->tabBar()) != expected.end())
            << "the tab row stays a stop";
        Click(v->BtnClose);
    });
}

// Moving skips the free area both ways; at either end the recording stays.
TEST_F(TFrmAufnInfoTest, MovingSkipsFreeLongPlayAreas)
{
    TAufnInfo *shown = b;
    quint8 code = Show(shown, [&](TFrmAufnInfo *v) {
        Click(v->BtnPosInc);
        EXPECT_EQ(v->Current(), c) << "the free area is passed over";
        EXPECT_EQ(v->TxtTitel->text(), "C");
        EXPECT_FALSE(v->BtnPosInc->isEnabled()) << "C is the last";
        Click(v->BtnPosInc);
        EXPECT_EQ(v->Current(), c);
        Click(v->BtnPosDec);
        EXPECT_EQ(v->Current(), b) << "backwards the free area is passed over too";
        Click(v->BtnPosDec);
        EXPECT_EQ(v->Current(), a);
        EXPECT_FALSE(v->BtnPosDec->isEnabled()) << "A is the first";
        Click(v->BtnPosInc);
        Click(v->BtnClose);
    });
    EXPECT_EQ(code, 2);
    EXPECT_EQ(shown, b);
}

// A free area at the end: moving there keeps the recording on screen while
// the current recording becomes the area.
TEST_F(TFrmAufnInfoTest, FreeAreaAtTheEndIsNeverShown)
{
    TAufnInfo *last = AddStored(cassette, 0, 5000, 600, FreeLongPlayAreaTitle());
    TAufnInfo *shown = c;
    Show(shown, [&](TFrmAufnInfo *v) {
        EXPECT_TRUE(v->BtnPosInc->isEnabled());
        Click(v->BtnPosInc);
        EXPECT_EQ(v->Current(), last);
        EXPECT_EQ(v->Shown(), c);
        EXPECT_EQ(v->TxtTitel->text(), "C");
        Click(v->BtnPosDec);
        EXPECT_EQ(v->Current(), c) << "the next move starts from the area";
        Click(v->BtnClose);
    });
}

// "Ändern" through the entry window: code 1, or 2 after a move; the caller
// hears of the change once more.
TEST_F(TFrmAufnInfoTest, ChangingGivesCodeOneUnlessMoved)
{
    TRecordingEntryWindows windows;
    windows.changeRecording = [](TAufnInfo *r, bool copy) {
        EXPECT_FALSE(copy);
        r->Titel += " (geändert)";
        return true;
    };
    SetRecordingEntryWindows(windows);
    TAufnInfo *shown = a;
    EXPECT_EQ(Show(shown,
                  [&](TFrmAufnInfo *v) {
                      Click(v->BtnAendern);
                      EXPECT_EQ(v->TxtTitel->text(), "A (geändert)");
                      Click(v->BtnClose);
                  }),
        1);
    shown = a;
    EXPECT_EQ(Show(shown,
                  [&](TFrmAufnInfo *v) {
                      Click(v->BtnPosInc);
                      Click(v->BtnAendern);
                      Click(v->BtnClose);
                  }),
        2);
    EXPECT_EQ(shown, b);

    // Through the entry point the view's change reaches the views again.
    TRecordingEntryWindows host;
    host.runRecordingInfo = [this](TAufnInfo *&r) {
        return Show(r, [](TFrmAufnInfo *v) {
            Click(v->BtnAendern);
            Click(v->BtnClose);
        });
    };
    SetRecordingEntryWindows(host);
    log.clear();
    shown = c;
    EXPECT_EQ(ShowRecordingInfo(shown), 1);
    EXPECT_EQ(log.count("media changed C (geändert)"), 2) << "by the edit and by ShowRecordingInfo";
}

// A free area shown: no pages, no title, no copy.
TEST_F(TFrmAufnInfoTest, FreeAreaShowsOnlyItsPlace)
{
    TAufnInfo *shown = area;
    Show(shown, [&](TFrmAufnInfo *v) {
        EXPECT_TRUE(v->PageControl1->isHidden());
        EXPECT_EQ(v->LbTitel->text(), "");
        EXPECT_FALSE(v->BtnKopieren->isEnabled());
        Click(v->BtnClose);
    });
}

} // namespace

namespace {

// Copying: the view closes with code 3, the variable on the copy, and the
// copy's medium is the current medium.
TEST_F(TFrmAufnInfoTest, CopyingClosesWithTheCopy)
{
    TMediumInfo *dvd = MediumOfKind(MediumKindDvd);
    TAufnInfo *copy = nullptr;
    SetRecordingCopyDialog([&](QWidget *, TAufnInfo *&r) {
        copy = CopyRecordingToMedium(r, dvd);
        r = copy;
        return true;
    });
    TAufnInfo *shown = b;
    const quint8 code = Show(shown, [&](TFrmAufnInfo *v) {
        EXPECT_TRUE(v->BtnKopieren->isEnabled());
        Click(v->BtnKopieren);
        EXPECT_FALSE(v->isVisible()) << "the view closes";
    });
    SetRecordingCopyDialog({});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(shown, copy);
    EXPECT_EQ(CurrentMedium, dvd);
}

} // namespace
