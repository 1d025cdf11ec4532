// The start-label dialog "Etikettendruck" has a dialog border: it keeps the
// size its sheet and texts need.
#include "PrintWindowFixture.h"

#include "TFrmEtikettenStart.h"

namespace {

class StartLabelDialogTest : public PrintWindowFixture
{
};

TEST_F(StartLabelDialogTest, TheDialogCannotBeResized)
{
    start();
    LabelLayout(QStringLiteral("Rücken 10"), 0, 10, 1);
    TFrmEtikettenStart dialog;
    dialog.show();
    QCoreApplication::processEvents();
    const QSize shown = dialog.size();
    EXPECT_EQ(dialog.minimumSize(), shown);
    EXPECT_EQ(dialog.maximumSize(), shown);
    dialog.resize(shown + QSize(150, 100));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.size(), shown);
    dialog.resize(shown - QSize(100, 100));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.size(), shown);
    // The whole sheet picture fits.
    auto *sheet = dialog.findChild<QWidget *>(QStringLiteral("PnSeite"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(dialog.rect().contains(QRect(sheet->mapTo(&dialog, QPoint(0, 0)), sheet->size())));
}

} // namespace
