// Image lists, the standard button pictures and the image button's kinds.
#include "InputEvents.h"
#include "MaskedImageList.h"
#include "QStringPrinter.h"
#include "StandardButtonImages.h"
#include "TImgButton.h"
#include "TMyImageList.h"
#include "TObjPool.h"
#include "testsupport.h"

#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// One flat colour lets a single sampled pixel tell which picture was drawn, and a sample just
// outside the expected area tell how far the drawing reached.
QImage solid(int size, QColor colour)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// How many pixels of a picture are not fully transparent.
int visiblePixels(const QImage &image)
{
    // A pixel with any alpha above zero counts, so half transparent edge pixels are included in
    // the sum. Just the completely empty ones are left out.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

// One row of expectations for a kind. In the bkCustom row only the kind matters, because the test
// returns before it reads the other values.
struct KindCase
{
    TImgButtonKind kind;
    const char *caption;
    int modalResult;
    bool isDefault;
    bool isCancel;
};

// GoogleTest finds this overload by argument lookup, so it has to stay in the namespace of
// KindCase. A failing case then prints the kind's name instead of the raw bytes of the struct.
void PrintTo(const KindCase &c, std::ostream *os)
{
    *os << KindInfo(c.kind).name;
}

// Written out from the kinds' description, not copied from the code.
const KindCase Kinds[] = {
    { bkCustom, "", 0, false, false },
    { bkOK, "OK", 1, true, false },
    { bkCancel, "Abbrechen", 2, false, true },
    { bkHelp, "Hilfe", 11, false, false },
    { bkYes, "Ja", 6, true, false },
    { bkNo, "Nein", 7, false, true },
    { bkClose, "Schließen", 12, false, false },
    { bkAbort, "Abbrechen", 3, false, false },
    { bkRetry, "Wiederholen", 4, false, false },
    { bkIgnore, "Ignorieren", 5, false, false },
    { bkAll, "Alle", 8, false, false },
    { bkBack, "Zurück", 13, false, false },
    { bkExit, "Beenden", 14, false, false },
    { bkDelete, "Entfernen", 15, false, false },
    { bkErase, "Löschen", 15, false, false },
    { bkNew, "Neu", 16, false, false },
    { bkEdit, "Bearbeiten", 17, false, false },
    { bkInfo, "Infos", 18, false, false },
    { bkHelpNew, "Hilfe", 11, false, false },
    { bkColor, "Farbe", 19, false, false },
    { bkQuestion, "Infos", 20, false, false },
    { bkChkMarkGreen, "", 21, false, false },
    { bkChkMarkYellow, "", 22, false, false },
    { bkArrowUp, "", 23, false, false },
    { bkArrowDown, "", 24, false, false },
    { bkArrowLeft, "", 25, false, false },
    { bkArrowRight, "", 26, false, false },
    { bkPrinter, "Drucken", 27, false, false },
    { bkPrntChoise, "Drucker auswählen", 28, false, false },
    { bkPrntProp, "Drucker einrichten", 29, false, false },
    { bkStartPrint, "Druck starten", 30, false, false },
    { bkOptions, "Optionen", 31, false, false },
    { bkFont, "Schrift auswählen", 32, false, false },
    { bkArrowTop, "", 33, false, false },
    { bkArrowBottom, "", 34, false, false },
    { bkFileNew, "Neu", 35, false, false },
    { bkFileOpen, "Öffnen... ", 36, false, false },
    { bkFileSave, "Speichern", 37, false, false },
    { bkFileAs, "Speichern unter...", 38, false, false },
    { bkUndo, "Rückgängig", 39, false, false },
    { bkCut, "Ausschneiden", 40, false, false },
    { bkCopy, "Kopieren", 41, false, false },
    { bkPaste, "Einfügen", 42, false, false },
    { bkArrowStart, "", 43, false, false },
    { bkArrowEnd, "", 44, false, false },
    { bkEditDelete, "Löschen", 45, false, false },
    { bkRedo, "Wiederholen", 46, false, false },
    { bkRefresh, "Aktualisieren", 47, false, false },
    { bkAlphaSort, "Sortieren", 48, false, false },
    { bkFolderNew, "Neuen Ordner", 49, false, false },
    { bkFolderFind, "Ordner auswählen", 50, false, false },
    { bkHelpContext, "Hilfe-Inhalt", 51, false, false },
    { bkOptions2, "Optionen", 52, false, false },
    { bkOptions3, "Optionen", 53, false, false },
    { bkGoBack, "Zurück", 54, false, false },
    { bkImage, "Bild", 55, false, false },
    { bkImageAdd, "Bild hizufügen", 56, false, false },
    { bkImageDel, "Bild entfernen", 57, false, false },
    { bkImageEdit, "Bild bearbeiten", 58, false, false },
    { bkScanner, "Scanner", 59, false, false },
    { bkDblArrowLeft, "", 60, false, false },
    { bkDblArrowRight, "", 61, false, false },
    { bkDblArrowUp, "", 62, false, false },
    { bkDblArrowDown, "", 63, false, false },
    { bkZoomIn, "Hineinzoomen", 64, false, false },
    { bkZoomOut, "Herauszoomen", 65, false, false },
    { bkYellowStar, "", 66, false, false },
    { bkBlueChkMark, "", 67, false, false },
    { bkRefresh2, "Aktualisieren", 68, false, false },
    { bkRefresh3, "Aktualisieren", 69, false, false },
    { bkReplace, "Ersetzen", 70, false, false },
    { bkYellowRefresh, "", 71, false, false },
    { bkDownload1, "Download", 72, false, false },
    { bkDownload2, "Download", 73, false, false },
    { bkThumbUp, "Zustimmen", 74, false, false },
    { bkThumbDown, "Ablehnen", 75, false, false },
    { bkTools, "Werkzeuge", 76, false, false },
    { bkAction, "Ausführen", 77, false, false },
};
// A new kind without a row here breaks the build instead of going untested. The check compares
// counts, so it does not notice a kind listed twice in place of another.
static_assert(std::size(Kinds) == ImgButtonKindCount);

// Empty on purpose: the base class supplies GetParam, and each case builds its own button, so no
// state passes from one kind to the next.
class ButtonKind : public ::testing::TestWithParam<KindCase>
{
};

TEST_P(ButtonKind, GivesCaptionResultRoleAndPicture)
{
    const KindCase &c = GetParam();
    TImgButton button;
    // Start from the opposite roles, so that the kind must set both.
    button.SetDefault(!c.isDefault);
    button.SetCancel(!c.isCancel);
    button.SetCaption(QStringLiteral("vorher"));
    // SetKind comes after the three setters because changing a role makes a button custom. In the
    // other order the setters would undo the kind under test.
    button.SetKind(c.kind);

    EXPECT_EQ(button.Kind(), c.kind);
    if (c.kind == bkCustom) {
        // bkCustom only stores the kind.
        EXPECT_EQ(button.Caption(), QStringLiteral("vorher"));
        // The button was built without a picture and bkCustom adds none, so there is no picture
        // area to reserve.
        EXPECT_TRUE(button.ImageSize().isEmpty());
        return;
    }
    EXPECT_EQ(button.Caption(), QString::fromUtf8(c.caption));
    EXPECT_EQ(button.ModalResult(), c.modalResult);
    EXPECT_EQ(button.Default(), c.isDefault);
    EXPECT_EQ(button.Cancel(), c.isCancel);

    // Picture kind - 1 in each list; at 18 pixels only the first 44 kinds
    // have one, the others keep an empty area of the same size.
    const int index = int(c.kind) - 1;
    // The index is set even for a kind whose 18 pixel picture is missing. The button therefore
    // needs no new index when a larger size is chosen.
    EXPECT_EQ(button.CurrentPicture().index, index);
    EXPECT_EQ(button.ImageSize(), QSize(18, 18));
    // The border lies between kind 44, whose index 43 still has a picture, and kind 45, whose
    // index 44 gives a null image.
    EXPECT_EQ(StandardButtonImages(dsImages18).Image(index).isNull(), index >= 44);
    for (const TBtnDefaultSize size : { dsImages22, dsImages32 }) {
        button.SetDefaultSize(size);
        const int pixels = ImageSizeOf(size);
        EXPECT_EQ(button.ImageSize(), QSize(pixels, pixels));
        const QImage picture = StandardButtonImages(size).Image(index);
        // This has to hold before the pixels are counted, since both limits below are worked out
        // from the full square. A null picture has size 0 x 0 and stops the case here.
        ASSERT_EQ(picture.size(), QSize(pixels, pixels));
        // Integer division sets the lower limit: 22 x 22 is 484, so more than 48 pixels must show;
        // 32 x 32 is 1024, so more than 102.
        EXPECT_GT(visiblePixels(picture), pixels * pixels / 10) << "picture looks empty";
        // Strictly less than the full square means that at least one pixel has to be fully
        // transparent. A picture with a filled background would fail.
        EXPECT_LT(visiblePixels(picture), pixels * pixels) << "picture has no soft or open edges";
    }
}

// The kind's name becomes part of the test name, so a single kind can be picked with a filter.
// GoogleTest needs these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllKinds, ButtonKind, ::testing::ValuesIn(Kinds),
    [](const auto &info) { return std::string(KindInfo(info.param.kind).name); });

TEST(ImgButton, ChangingRoleOrResultMakesTheKindCustom)
{
    TImgButton yes(bkYes);
    EXPECT_EQ(yes.Caption(), QStringLiteral("Ja"));
    EXPECT_TRUE(yes.Default());
    EXPECT_EQ(yes.ModalResult(), 6);
    // 2 differs from the 6 that bkYes brought along, so the button no longer matches its kind.
    // Caption and picture must survive the change to bkCustom.
    yes.SetModalResult(2);
    EXPECT_EQ(yes.Kind(), bkCustom);
    EXPECT_EQ(yes.Caption(), QStringLiteral("Ja"));
    // It keeps the picture it had.
    EXPECT_EQ(yes.CurrentPicture().index, KindImageIndex(bkYes));
    // Addresses are compared, not contents: the button has to go on using the shared standard list
    // rather than a list of its own.
    EXPECT_EQ(yes.CurrentPicture().list.alpha, &StandardButtonImages(dsImages18));

    TImgButton cancel(bkCancel);
    cancel.SetCancel(false);
    EXPECT_EQ(cancel.Kind(), bkCustom);

    TImgButton ok(bkOK);
    ok.SetEnabledIndex(2);
    EXPECT_EQ(ok.Kind(), bkCustom);
}

// These are the starting values other tests build on: index -1 selects no picture, margin -1
// centres the content, and spacing 4 is the gap between picture and caption.
TEST(ImgButton, DefaultSizeIs125By25)
{
    TImgButton button;
    EXPECT_EQ(button.size(), QSize(125, 25));
    EXPECT_EQ(button.Kind(), bkCustom);
    EXPECT_EQ(button.DefaultSize(), dsImages18);
    EXPECT_EQ(button.EnabledIndex(), -1);
    EXPECT_EQ(button.Margin(), -1);
    EXPECT_EQ(button.Spacing(), 4);
}

// The dialog is declared before the button because members are initialised in that order and the
// button needs its parent's address. The dialog owns the button and deletes it, so no destructor
// is needed.
struct DialogWithButton
{
    QDialog dialog;
    TImgButton *button = new TImgButton(&dialog);
    DialogWithButton(TImgButtonKind kind)
    {
        button->SetKind(kind);
        // open() returns at once, unlike exec(), so a test can click the button in the next
        // statement without a nested event loop.
        dialog.open();
    }
};

TEST(ImgButton, ClickEndsTheModalDialogWithTheKindsResult)
{
    // bkDelete and bkErase both give 15, so a result does not always identify the kind. Each pair
    // gets a new dialog, which keeps an earlier result from passing for a later one.
    for (const auto &[kind, result] : std::vector<std::pair<TImgButtonKind, int>> {
             { bkYes, 6 }, { bkDelete, 15 }, { bkErase, 15 }, { bkHelpNew, 11 }, { bkAction, 77 } }) {
        DialogWithButton d(kind);
        d.button->click();
        EXPECT_FALSE(d.dialog.isVisible()) << KindInfo(kind).name;
        EXPECT_EQ(d.dialog.result(), result) << KindInfo(kind).name;
    }
}

TEST(ImgButton, HelpWithoutContextActsLikeAnyButton)
{
    int openedContext = 0;
    // The handler is set through a free function and so is not tied to one button. It writes into
    // a local variable by reference, which is why it must be removed before this test returns.
    SetHelpContextHandler([&](int context) { openedContext = context; });
    {
        DialogWithButton d(bkHelp);
        d.button->click();
        // With no context set on the button or the dialog, the click falls through to the modal
        // result, and the handler is not called: openedContext keeps its 0.
        EXPECT_EQ(d.dialog.result(), 11);
        EXPECT_EQ(openedContext, 0);
    }
    {
        // The first help context on the button or its parents opens; the
        // dialog stays open.
        DialogWithButton d(bkHelp);
        // The context is put on the dialog and not on the button, so the click has to search
        // upwards through the parents to find 4711.
        SetHelpContext(&d.dialog, 4711);
        d.button->click();
        EXPECT_EQ(openedContext, 4711);
        EXPECT_TRUE(d.dialog.isVisible());
        d.dialog.reject();
    }
    // Drops the reference to openedContext before that variable goes out of scope. The checks
    // above are EXPECT and not ASSERT, so a failed one still gets here.
    SetHelpContextHandler({});
}

TEST(ImgButton, CloseClosesItsForm)
{
    // A plain QWidget has no modal result to end it with, so the button has to close the window
    // itself.
    QWidget form;
    auto *button = new TImgButton(bkClose, &form);
    form.show();
    button->click();
    EXPECT_FALSE(form.isVisible());
}

TEST(ImgButton, EscapePressesTheCancelButton)
{
    QDialog dialog;
    auto *layout = new QHBoxLayout(&dialog);
    auto *yes = new TImgButton(bkYes, &dialog);
    auto *cancel = new TImgButton(bkCancel, &dialog);
    layout->addWidget(yes);
    layout->addWidget(cancel);
    dialog.open();
    dialog.activateWindow();
    // The focus sits on the other button, so Escape cannot succeed merely by pressing whatever has
    // the focus.
    yes->setFocus();
    inputevents::keyPress(yes, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    // 2 is the modal result of bkCancel. A QDialog that handles Escape by itself rejects with 0,
    // so this value proves that the button was really pressed.
    EXPECT_EQ(dialog.result(), 2);
}

TEST(ImgButton, ReturnPressesTheFocusedButtonAndOnlyThenTheDefault)
{
    QDialog dialog;
    auto *layout = new QHBoxLayout(&dialog);
    auto *edit = new QLineEdit(&dialog);
    auto *ok = new TImgButton(bkOK, &dialog);
    auto *retry = new TImgButton(bkRetry, &dialog);
    auto *cancel = new TImgButton(bkCancel, &dialog);
    for (QWidget *w : std::initializer_list<QWidget *> { edit, ok, retry, cancel })
        layout->addWidget(w);
    // The first case depends on this: the line edit has no result of its own, so its 1 can only
    // come from the default button.
    ASSERT_TRUE(ok->isDefault());
    struct Case
    {
        QWidget *focus;
        // Retry and cancel carry the proof that the focused button wins: they must give 4 and 2,
        // where the default button would give 1. The case with the focus on ok cannot tell the two
        // apart.
        int result;
    } cases[] = { { edit, 1 }, { ok, 1 }, { retry, 4 }, { cancel, 2 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.focus->metaObject()->className());
        dialog.open();
        QApplication::setActiveWindow(&dialog);
        c.focus->setFocus();
        // The key goes to the widget that really holds the focus, not to c.focus. If setFocus had
        // no effect, the result would show it.
        inputevents::keyPress(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), c.result);
    }
}

// A button that shows a picture from a list: which picture, at which place.
QColor pictureColourOnScreen(TImgButton &button)
{
    // The fixed size keeps the layout the same for each sample. grab() paints the button without
    // showing it, and the layout position is used directly as a pixel position, which fits a
    // device pixel ratio of 1.
    button.resize(125, 25);
    const QImage shot = button.grab().toImage();
    const QRect picture = button.CurrentLayout().picture;
    return shot.pixelColor(picture.center());
}

TEST(ImgButton, ShowsPicturesFromAnyImageList)
{
    // The lists are handed over by address, so each is declared before the button that uses it and
    // is destroyed after that button.
    TMyImageList own(18, 18);
    own.AddBitmap(solid(18, Qt::red));
    own.AddBitmap(solid(18, QColor(0, 0, 255)));
    TMyImageList ownDisabled(18, 18);
    ownDisabled.AddBitmap(solid(18, QColor(0, 160, 0)));

    TImgButton button;
    button.SetCaption(QStringLiteral("Bild"));
    button.SetEnabledImages(&own);
    // Index 1 is blue and index 0 is red, so a button that ignored its index and took the first
    // picture would fail.
    button.SetEnabledIndex(1);
    EXPECT_EQ(pictureColourOnScreen(button), QColor(0, 0, 255));

    // Disabled without a disabled list: the same picture, greyed.
    button.setEnabled(false);
    const QColor grey = pictureColourOnScreen(button);
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
    // With one: its own index there.
    button.SetDisabledImages(&ownDisabled);
    // The two indexes are independent: the enabled one stays 1, which does not exist in this list
    // of one picture, while the disabled one is 0.
    button.SetDisabledIndex(0);
    EXPECT_EQ(pictureColourOnScreen(button), QColor(0, 160, 0));

    // A classic masked list: its transparent colour shows the button face.
    MaskedImageList masked(18, 18);
    // RGB32 carries no alpha, so any transparency in the list can only come from the mask colour
    // passed to AddMasked.
    QImage bitmap = solid(18, QColor(255, 0, 255)).convertToFormat(QImage::Format_RGB32);
    // The temporary painter ends with this statement, so the bitmap is complete before the list
    // reads it. The square covers pixels 4 to 13 and so contains the centre, 8, which is sampled
    // later.
    QPainter(&bitmap).fillRect(QRect(0, 0, 18, 18).adjusted(4, 4, -4, -4), QColor(200, 100, 0));
    masked.AddMasked(bitmap, 0x00FF00FF);
    TImgButton classic;
    classic.SetCaption(QStringLiteral("Alt"));
    classic.SetEnabledImages(&masked);
    classic.SetEnabledIndex(0);
    EXPECT_EQ(pictureColourOnScreen(classic), QColor(200, 100, 0));
}

TEST(ImgButton, CustomWithDefaultImagesUsesItsOwnIndexes)
{
    TImgButton button;
    button.SetDefaultImages(true);
    button.SetEnabledIndex(3);
    // Both indexes were equal before the call, so setting the enabled one to 3 takes the disabled
    // one along. Once they differ, as with 5 and 7 below, each keeps its own value.
    EXPECT_EQ(button.DisabledIndex(), 3) << "the disabled index follows an equal enabled index";
    auto picture = button.CurrentPicture();
    EXPECT_EQ(picture.list.alpha, &StandardButtonImages(dsImages18));
    EXPECT_EQ(picture.index, 3);
    button.setEnabled(false);
    picture = button.CurrentPicture();
    // At 18 pixels there is a separate list of disabled pictures, and the button switches to it
    // when it is disabled.
    EXPECT_EQ(picture.list.alpha, &StandardDisabledImages18());
    EXPECT_EQ(picture.index, 3);

    button.SetDisabledIndex(5);
    button.SetEnabledIndex(7);
    EXPECT_EQ(button.DisabledIndex(), 5) << "a different disabled index stays";

    // At 22 pixels the same list, greyed.
    button.SetDefaultSize(dsImages22);
    picture = button.CurrentPicture();
    EXPECT_EQ(picture.list.alpha, &StandardButtonImages(dsImages22));
    // The enabled index 7 applies here, not the disabled index 5, because the picture comes from
    // the normal list. The false in enabled tells the drawing code to grey it.
    EXPECT_EQ(picture.index, 7);
    EXPECT_FALSE(picture.enabled);
}

TEST(ImgButton, PictureAndCaptionLayout)
{
    TImgButton button(bkOK);
    const QRect client(0, 0, 120, 20);
    // Measured with the mnemonic flag, so that an ampersand in a caption would not add to the
    // width, just as it is not drawn as a character.
    const int textWidth = button.fontMetrics().size(Qt::TextShowMnemonic, QStringLiteral("OK")).width();
    // Margin -1: the block of picture, spacing and caption is centred.
    auto layout = button.LayoutContent(client);
    const int block = 18 + 4 + textWidth;
    EXPECT_EQ(layout.picture.left(), (120 - block) / 2);
    // QRect::right() is the last pixel inside the rectangle, so 1 leads to the first free pixel
    // and 4 is the spacing.
    EXPECT_EQ(layout.caption.left(), layout.picture.right() + 1 + 4);
    // A fixed margin from the right edge.
    button.SetLayout(blGlyphRight);
    button.SetMargin(3);
    layout = button.LayoutContent(client);
    // The last pixel of a 120 wide area is 119, and a margin of 3 puts the picture's right edge at
    // 116. Being 18 wide, it starts at 99, so the caption ends at 94.
    EXPECT_EQ(layout.picture.right(), 120 - 1 - 3);
    EXPECT_EQ(layout.caption.right(), layout.picture.left() - 1 - 4);
    // Picture above the caption.
    button.SetLayout(blGlyphTop);
    // Back to centring, since the margin of 3 from the previous step would otherwise still apply.
    button.SetMargin(-1);
    layout = button.LayoutContent(QRect(0, 0, 60, 60));
    EXPECT_LT(layout.picture.bottom(), layout.caption.top());
    EXPECT_EQ(layout.picture.center().x(), QRect(0, 0, 60, 60).center().x());
}

TEST(MyImageList, KeepsPicturesOfAnySizeAndDrawsThemScaled)
{
    TMyImageList list;
    EXPECT_EQ(list.Width(), 22);
    int changes = 0;
    QObject::connect(&list, &TMyImageList::Changed, [&] { ++changes; });
    EXPECT_EQ(list.AddBitmap(solid(22, Qt::red)), 0);
    EXPECT_EQ(list.AddBitmap(solid(32, Qt::blue)), 1);
    EXPECT_EQ(list.Count(), 2);
    // The list keeps the picture at its own 32 x 32 and scales it when drawing, so no detail is
    // lost on adding.
    EXPECT_EQ(list.Image(1).size(), QSize(32, 32));
    EXPECT_EQ(changes, 2);

    QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The block ends the painter before the canvas is read and filled again.
        QPainter painter(&canvas);
        list.Draw(painter, 5, 5, 1);
        list.Draw(painter, 0, 0, 7); // outside the list: nothing
    }
    EXPECT_EQ(canvas.pixelColor(5, 5), QColor(Qt::blue));
    // Drawn at 5 and 22 wide, the picture covers 5 to 26. Pixel 26 is its last one and 27 must
    // stay empty; unscaled it would reach 36.
    EXPECT_EQ(canvas.pixelColor(26, 26), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(27, 27).alpha(), 0) << "scaled into the list's 22 x 22";
    // Index 7 was drawn at the origin, so this pixel would be coloured if an index out of range
    // fell back to some picture.
    EXPECT_EQ(canvas.pixelColor(2, 2).alpha(), 0);

    // Disabled: greyed, alpha kept.
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        list.Draw(painter, 0, 0, 0, false);
    }
    const QColor grey = canvas.pixelColor(10, 10);
    // Picture 0 is pure red, so equal red and blue values show that the colour was taken out.
    EXPECT_EQ(grey.red(), grey.blue());
    EXPECT_EQ(grey.alpha(), 255);

    TMyImageList copy(18, 18);
    copy.Assign(list);
    // Assign takes over the size as well as the pictures: the 18 given to the constructor is
    // replaced by 22.
    EXPECT_EQ(copy.Width(), 22);
    EXPECT_EQ(copy.Count(), 2);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // Clearing the source must leave the copy intact, so the two lists may not share their
    // contents.
    EXPECT_EQ(copy.Count(), 2);
}

TEST(MyImageList, KeepsSoftEdges)
{
    QImage soft(22, 22, QImage::Format_ARGB32);
    soft.fill(qRgba(0, 0, 255, 128));
    TMyImageList list;
    list.AddBitmap(soft);
    QImage canvas(22, 22, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        list.Draw(painter, 0, 0, 0);
    }
    // A list that stored a plain on or off mask would give 0 or 255 here. The tolerance of 1
    // allows for rounding when alpha is multiplied in and out.
    EXPECT_NEAR(qAlpha(canvas.pixel(11, 11)), 128, 1);
}

TEST(MyImageList, LoadsPicturesFromStreamsAndResources)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    solid(8, Qt::green).save(&buffer, "PNG");
    // Closing and reopening puts the read position back to the start; after writing it stands at
    // the end of the data.
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    TMyImageList list;
    EXPECT_EQ(list.LoadFromResourceStream(buffer), 0);
    QByteArray junk("no picture");
    QBuffer junkBuffer(&junk);
    junkBuffer.open(QIODevice::ReadOnly);
    // Unreadable data is reported by -1 and adds nothing, so the count stays 1. A missing
    // resource, by contrast, throws.
    EXPECT_EQ(list.LoadFromResourceStream(junkBuffer), -1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_THROW(list.LoadFromResource(QStringLiteral(":/buttons/nothing.png")), EResNotFound);
}

TEST(MyImageList, NumberedImagesStopAtTheFirstMissingOne)
{
    BuiltInButtonPicture(0, 22); // makes the resources known
    TMyImageList list(22, 22);
    LoadNumberedImages(list, QStringLiteral(":/buttons/STDIMAGE22E"), 76);
    // The last argument is the highest number, not a count: 0 to 76 makes 77 pictures.
    EXPECT_EQ(list.Count(), 77);

    TMyImageList small(18, 18);
    try {
        LoadNumberedImages(small, QStringLiteral(":/buttons/STDIMAGE18E"), 50);
        // ADD_FAILURE records the error and goes on, so the count below is still checked.
        ADD_FAILURE() << "no error for the missing picture 44";
    } catch (const EResNotFound &error) {
        EXPECT_EQ(error.name(), QStringLiteral(":/buttons/STDIMAGE18E44.png"));
    }
    // Numbers 0 to 43 were loaded before 44 failed, and they stay in the list: the exception does
    // not roll back what was added.
    EXPECT_EQ(small.Count(), 44);
}

TEST(StandardButtonImages, FollowTheDesktopTheme)
{
    // A theme of our own with one icon, in a private folder.
    testsupport::TempFolder folder;
    const QString theme = folder.file(QStringLiteral("Probe"));
    QDir().mkpath(theme + QStringLiteral("/22x22/actions"));
    QFile index(theme + QStringLiteral("/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Probe\nDirectories=22x22/actions\n\n"
                "[22x22/actions]\nSize=22\nType=Fixed\n");
    index.close();
    ASSERT_TRUE(solid(22, QColor(255, 0, 0)).save(theme + QStringLiteral("/22x22/actions/dialog-ok.png")));

    // The icon theme settings belong to the whole application, so they are saved here and put back
    // below. The ASSERT checks all come before the first change, so an early return cannot leave
    // the private theme in force.
    const QStringList oldPaths = QIcon::themeSearchPaths();
    const QString oldTheme = QIcon::themeName();
    const QString oldFallback = QIcon::fallbackThemeName();
    QIcon::setThemeSearchPaths({ folder.path() });
    QIcon::setThemeName(QStringLiteral("Probe"));
    // The fallback is redirected too; otherwise an icon missing from the private theme could come
    // from the desktop's own fallback theme.
    QIcon::setFallbackThemeName(QStringLiteral("Probe"));
    ReloadStandardButtonImages();
    // The reference is taken once and read again after the second reload, so reloading has to
    // refill the same list object rather than replace it.
    const TMyImageList &list = StandardButtonImages(dsImages22);
    EXPECT_EQ(list.Image(KindImageIndex(bkOK)).pixelColor(11, 11), QColor(255, 0, 0));
    // Kinds the theme has no icon for keep our own picture.
    EXPECT_EQ(list.Image(KindImageIndex(bkCancel)), BuiltInButtonPicture(KindImageIndex(bkCancel), 22));

    QIcon::setThemeSearchPaths(oldPaths);
    QIcon::setThemeName(oldTheme);
    QIcon::setFallbackThemeName(oldFallback);
    // The old theme must be back before this reload, or the lists would be filled from the private
    // one again. The check after it expects that the old theme offers no icon for bkOK.
    ReloadStandardButtonImages();
    EXPECT_EQ(list.Image(KindImageIndex(bkOK)), BuiltInButtonPicture(KindImageIndex(bkOK), 22));
}

TEST(ImgButton, RowOfButtonsRendersWholeCaptionsAndPictures)
{
    // Written where a person can look at it: TVX_RENDER_DIR or the test home.
    QWidget row;
    auto *layout = new QHBoxLayout(&row);
    const TImgButtonKind kinds[]
        = { bkOK, bkCancel, bkHelp, bkYes, bkNo, bkPrntChoise, bkFileOpen, bkAction };
    std::vector<TImgButton *> buttons;
    for (const TImgButtonKind kind : kinds) {
        auto *button = new TImgButton(kind, &row);
        button->SetDefaultSize(dsImages22);
        layout->addWidget(button);
        buttons.push_back(button);
    }
    buttons.back()->setEnabled(false);
    row.adjustSize();
    for (TImgButton *button : buttons) {
        // The least width that cuts nothing off: the caption, the 22 pixel picture and the spacing
        // of 4.
        const int needed = button->fontMetrics().horizontalAdvance(button->Caption()) + 22 + 4;
        EXPECT_GE(button->width(), needed) << button->Caption().toStdString();
    }
    const QString dir = qEnvironmentVariableIsSet("TVX_RENDER_DIR") ? qEnvironmentVariable("TVX_RENDER_DIR")
                                                                    : QDir::homePath();
    EXPECT_TRUE(row.grab().save(dir + QStringLiteral("/button-row.png")));

    // All 77 pictures at 32 pixels on one sheet.
    QImage sheet(13 * 36, 6 * 36, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        for (int i = 0; i < 77; ++i)
            StandardButtonImages(dsImages32).Draw(painter, (i % 13) * 36 + 2, (i / 13) * 36 + 2, i);
    }
    EXPECT_TRUE(sheet.save(dir + QStringLiteral("/button-pictures.png")));
}

} // namespace

namespace {

TEST(ObjPool, AppendsOrKeepsOrderWithEqualsAfter)
{
    // Without a comparison function the pool appends, so 5 stays in front of 1. Add returns the
    // index at which the object ended up.
    TObjPool<int> plain;
    EXPECT_EQ(plain.Add(std::make_unique<int>(5)), 0);
    EXPECT_EQ(plain.Add(std::make_unique<int>(1)), 1);

    struct Item
    {
        int key;
        // Tells objects with equal keys apart, which the order check needs.
        char tag;
    };
    // The comparison returns a negative, zero or positive number. A plain difference is enough for
    // keys this small; far apart int values would overflow.
    TObjPool<Item> sorted([](const Item &a, const Item &b) { return a.key - b.key; });
    sorted.Add(std::make_unique<Item>(Item { 3, 'a' }));
    sorted.Add(std::make_unique<Item>(Item { 1, 'b' }));
    sorted.Add(std::make_unique<Item>(Item { 3, 'c' }));
    // A new object goes before all equal ones.
    EXPECT_EQ(sorted.Add(std::make_unique<Item>(Item { 3, 'd' })), 1);
    std::string order;
    for (int i = 0; i < sorted.Count(); ++i)
        order += sorted[i].tag;
    // Step by step the pool holds a, then ba, then bca, then bdca: b has the lowest key, and each
    // later 3 goes in front of the earlier ones.
    EXPECT_EQ(order, "bdca");
    sorted.Delete(0);
    EXPECT_EQ(sorted[0].tag, 'd');
    sorted.Clear();
    EXPECT_EQ(sorted.Count(), 0);
}

} // namespace
