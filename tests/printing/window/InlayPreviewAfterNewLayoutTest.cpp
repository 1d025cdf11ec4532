// The inlay preview after "Layout definieren" made a new layout: it shows
// the new layout's area at once, as it does once the layout is chosen again.

#include "PrintWindowFixture.h"

#include "InputEvents.h"
#include "TAdvComboBox.h"
#include "TFrmLayoutDefDlg.h"
#include "TPreview.h"
#include "TQDLKassVonBis.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

namespace {

class InlayPreviewAfterNewLayoutTest : public PrintWindowFixture
{
protected:
    void TearDown() override
    {
        TFrmLayoutDefDlg::SetExecHook({});
        PrintWindowFixture::TearDown();
    }
};

TEST_F(InlayPreviewAfterNewLayoutTest, TheNewLayoutsAreaShowsAtOnce)
{
    start();
    // The new database's own layouts, as it comes.
    Cassettes(1);
    form->resize(1024, 740);
    form->show();
    TFrmDrucken *w = Open(TFrmDrucken::TabEinleger);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(CurrentInlayLayout, NoLayout);
    const int inlays = CurrentInlayLayout->LfdNr;

    DialogAnswers answers;
    answers.Answer(2).Answer(mrOk); // "Kopie des angez. Layouts", then the queued medium
    TFrmLayoutDefDlg::SetExecHook([&](TFrmLayoutDefDlg &d) {
        QApplication::setActiveWindow(&d);
        inputevents::click(d.BtnNeu);
        ASSERT_TRUE(d.Editing);
        QLineEdit *name = d.ACBEinlegerName->lineEdit();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Groß"));
        d.IISpalten->setValue(1);
        d.IIReihen->setValue(1);
        d.BereichA.Hoehe->setValue(160);
        d.BereichA.Breite->setValue(120);
        d.BereichB.Hoehe->setValue(160);
        d.BereichB.Breite->setValue(20);
        inputevents::click(d.BtnOK);
        ASSERT_FALSE(d.Editing);
        inputevents::click(d.BtnClose);
    });
    inputevents::click(w->BtnEinDefinieren);
    ASSERT_NE(CurrentInlayLayout, NoLayout);
    ASSERT_EQ(CurrentInlayLayout->Name, QStringLiteral("Groß"));
    ASSERT_EQ(w->CBEinlegerName->currentText(), QStringLiteral("Groß"));
    inputevents::click(w->BtnEtiVormerken);
    ASSERT_EQ(w->PCEinleger->currentIndex(), 0);
    TPreview *preview = w->Previews[pdInlayA];
    // What the preview shows with nothing drawn on it.
    const auto paint = preview->OnPaint;
    preview->OnPaint = {};
    const QImage blank = preview->grab().toImage();
    preview->OnPaint = paint;

    for (bool design : { false, true }) {
        SCOPED_TRACE(design ? "Entwurfsansicht" : "the range's medium");
        if (w->Entwurf[pdInlayA]->isChecked() != design)
            w->Entwurf[pdInlayA]->click();
        const QImage shown = preview->grab().toImage();
        EXPECT_NE(shown, blank) << "the preview of area A is blank";
        // Chosen again, the layout shows as it should have at once.
        Choose(w->CBEinlegerName, inlays);
        const int big = w->CBEinlegerName->findText(QStringLiteral("Groß"));
        Choose(w->CBEinlegerName, w->CBEinlegerName->itemData(big).toInt());
        EXPECT_EQ(preview->grab().toImage(), shown);
    }
}

} // namespace
