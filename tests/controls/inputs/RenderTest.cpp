/*
 * Builds a form with one labelled row per kind of input, gives them typical values and grabs the
 * form as an image. The only fixed demands are that the image is not null and, if a folder is
 * given, that it can be saved. How the inputs look is not compared with anything; that is left to
 * the person who opens the picture.
 */
#include "InputFixture.h"
#include "TDateEdit.h"
#include "TFloatInput.h"
#include "TIntInput.h"
#include "TMyEdit.h"
#include "TNumUpDown.h"
#include "TPromptEdit.h"
#include "TUpDownFloat.h"
#include "TUpDownInt.h"

#include <QDir>
#include <QFormLayout>
#include <QLabel>

namespace {

// Every input on one form, drawn offscreen. With TVX_RENDER_DIR set the
// picture is kept there for a look.
TEST_F(InputFixture, InputsRender)
{
    // The layout sits on the form, and addRow makes the form the parent of each widget, so nothing
    // here needs deleting.
    auto *layout = new QFormLayout(form.get());
    auto *numEdit = new TNumEdit;
    // Limits are set before values here and below, so 123456 is measured against the new maximum.
    numEdit->SetMaxValue(1000000);
    numEdit->SetThousands(true);
    numEdit->SetValue(123456);
    layout->addRow(QStringLiteral("Ganzzahl:"), numEdit);
    auto *floatEdit = new TFloatEdit;
    floatEdit->SetValue(2.5);
    layout->addRow(QStringLiteral("Gleitkomma:"), floatEdit);

    auto *row = new QWidget;
    auto *spinEdit = new TNumEdit(row);
    spinEdit->setGeometry(0, 0, 60, 22);
    auto *upDown = new TUpDownInt(row);
    upDown->resize(16, 22);
    // The up/down is tied to the edit before it gets its position, so that the 42 can reach the
    // edit's text.
    upDown->SetAssociate(spinEdit);
    upDown->SetPosition(42);
    auto *floatSpinEdit = new TFloatEdit(row);
    floatSpinEdit->setGeometry(100, 0, 60, 22);
    auto *floatUpDown = new TUpDownFloat(row);
    floatUpDown->resize(16, 22);
    floatUpDown->SetAssociate(floatSpinEdit);
    floatUpDown->SetPosition(1.25);
    // The row has no layout and so no size of its own to offer. The second edit ends at 160, and
    // 180 leaves room for an up/down 16 wide.
    row->setMinimumSize(180, 22);
    layout->addRow(QStringLiteral("Auf/Ab:"), row);

    auto *numUpDown = new TNumUpDown;
    numUpDown->SetMax(100000);
    numUpDown->SetValue(12345);
    numUpDown->setFixedSize(90, 22);
    layout->addRow(QStringLiteral("Seiten:"), numUpDown);

    auto *intInput = new TIntInput;
    intInput->SetMax(99);
    intInput->SetValue(33);
    intInput->setFixedSize(90, 22);
    layout->addRow(QStringLiteral("Zeilen:"), intInput);
    auto *floatInput = new TFloatInput;
    floatInput->SetMin(1.0);
    floatInput->SetMax(5.0);
    floatInput->SetValue(4.0);
    floatInput->setFixedSize(90, 22);
    layout->addRow(QStringLiteral("LongPlay-Faktor:"), floatInput);
    // Disabled on purpose, so the picture also shows the greyed state.
    auto *disabledInput = new TIntInput;
    disabledInput->SetValue(70);
    disabledInput->setEnabled(false);
    disabledInput->setFixedSize(90, 22);
    layout->addRow(QStringLiteral("Gesperrt:"), disabledInput);

    auto *dateEdit = new TDateEdit;
    dateEdit->SetDate(QDate(1999, 12, 24));
    layout->addRow(QStringLiteral("Verliehen am:"), dateEdit);
    auto *partialDate = new TDateEdit;
    partialDate->SetUseMyDate(true);
    // Day 0 leaves the day open: the date consists of May 1998 only.
    partialDate->SetPartialDate(MakePartialDate(1998, 5, 0));
    layout->addRow(QStringLiteral("Aufnahmedatum:"), partialDate);
    auto *prompt = new TPromptEdit;
    prompt->SetPrompt(QStringLiteral("Suchbegriff"));
    layout->addRow(QStringLiteral("Schnellsuche:"), prompt);
    auto *myEdit = new TMyEdit;
    myEdit->setText(QStringLiteral("01.01.2000"));
    myEdit->setEnabled(false);
    layout->addRow(QStringLiteral("Datum ab:"), myEdit);

    // This widget comes from the fixture and is not one of the rows, so it is kept out of the
    // picture.
    other->hide();
    form->resize(320, 360);
    show();
    const QImage image = form->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // An unset variable reads as empty and skips the saving. A folder that does not exist fails
    // the test, because QImage::save does not create it.
    if (const QByteArray dir = qgetenv("TVX_RENDER_DIR"); !dir.isEmpty()) {
        EXPECT_TRUE(image.save(QDir(QString::fromLocal8Bit(dir)).filePath("inputs.png")));
    }
}

} // namespace
