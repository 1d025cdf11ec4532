/*
 * Tests a pictogram editor from its 20 by 20 grid of colours up to the modal dialog that is worked
 * with mouse and keyboard. Helpers turn cell coordinates into mouse events, so a test says which
 * cells it touches and then reads them back from Pixels(). Tests that open the editor modally
 * queue their steps first, because the opening call returns only after those steps have closed the
 * dialog. File choices and messages go through hooks that a test fills in beforehand and has to
 * clear afterwards. Pictures are also read back from the database or from disk, which shows what
 * was really stored.
 */
#include "TDlgPicEditor.h"

#include "ColorText.h"
#include "DialogSeam.h"
#include "FullDisk.h"
#include "NewDatabaseFixture.h"
#include "TColorButton.h"
#include "TDMPiktogramme.h"
#include "TImgButton.h"

#include "QStringPrinter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "TabChainWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Opaque colours as QImage::pixel returns them, with the alpha byte first. Green has 0x80 and not
// 0xFF because the editor's clGreen is the darker one.
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Green = 0xFF008000;

// The cells start 2 pixels inside the area and are 8 pixels wide; 4 more reach the middle. Cell
// (3, 4) gives 2 + 24 + 4 = 30 and 2 + 32 + 4 = 38.
QPoint CellCentre(int x, int y)
{
    return QPoint(2 + x * 8 + 4, 2 + y * 8 + 4);
}

// Presses and releases on one cell. On a cell that already has the current colour this makes it
// transparent, so the number of clicks matters.
void Click(TDlgPicEditor *editor, int x, int y, Qt::MouseButton button = Qt::LeftButton,
    Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    QTest::mouseClick(editor->PBBild, button, keys, CellCentre(x, y));
}

// A drag with the left button held, cell by cell.
void Drag(TDlgPicEditor *editor, QPoint from, QPoint to)
{
    QWidget *area = editor->PBBild;
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, CellCentre(from.x(), from.y()));
    // The longer of the two distances sets the number of moves, so no move skips a cell. Equal
    // ends give no steps, and the division in the loop is never reached.
    const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    for (int i = 1; i <= steps; ++i) {
        const QPoint cell(
            from.x() + (to.x() - from.x()) * i / steps, from.y() + (to.y() - from.y()) * i / steps);
        const QPointF at = CellCentre(cell.x(), cell.y());
        // The event is built by hand to state that the left button is held during the move; a move
        // as such is caused by no button, hence NoButton before it. sendEvent delivers it before
        // returning.
        QMouseEvent move(
            QEvent::MouseMove, at, area->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
    }
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, CellCentre(to.x(), to.y()));
}

// Looks the button up by object name and gives null for an unknown one. ChooseColor passes the
// result straight on, so the name has to exist.
TColorButton *PaletteButton(TDlgPicEditor *editor, const char *name)
{
    return editor->findChild<TColorButton *>(QString::fromLatin1(name));
}

void ChooseColor(TDlgPicEditor *editor, const char *name)
{
    QTest::mouseClick(PaletteButton(editor, name), Qt::LeftButton);
}

// Runs the steps in the editor once it is shown modally.
void WhenEditorShows(std::function<void(TDlgPicEditor *)> steps)
{
    // Must be called before the editor is opened. The timer fires once the dialog's own event loop
    // runs, and the steps are copied because this function has returned by then. They have to
    // close the editor, or the call that opened it does not come back.
    QTimer::singleShot(0, [steps] {
        auto *editor = qobject_cast<TDlgPicEditor *>(QApplication::activeModalWidget());
        // Leaves this lambda alone; the test that queued it goes on.
        ASSERT_NE(editor, nullptr);
        steps(editor);
    });
}

void SaveShot(QWidget &widget, const char *name)
{
    QDir().mkpath(TVX_SHOTS_DIR);
    widget.grab().save(QStringLiteral(TVX_SHOTS_DIR "/%1.png").arg(QLatin1String(name)));
}

// Gives the tests a pictogram store and the real editor on top of the new database.
class PicEditorTest : public NewDatabaseFixture
{
protected:
    // The store and the editor are in place before the database is opened, because opening it
    // already brings pictograms into the store.
    void SetUp() override
    {
        DMPiktogramme = &store;
        TDlgPicEditor::Install();
        NewDatabaseFixture::SetUp();
    }
    // The database is closed while the store can still be reached, and only then is the global
    // pointer cleared. The hooks go first, since they may refer to things of the finished test.
    void TearDown() override
    {
        SetPictogramEditor({});
        SetPictureFileQuestion({});
        NewDatabaseFixture::TearDown();
        DMPiktogramme = nullptr;
    }
    // Reached through the global DMPiktogramme as well. As a member it lives until after TearDown,
    // longer than that pointer is set.
    TDMPiktogramme store;
};

} // namespace

// Covers the grid of colours without a window: a shift is allowed while the edge it moves towards
// is transparent, and a fill stops at other colours.
TEST(PictogramPixels, ShiftsFillsAndTheEdgesThatMayMove)
{
    PictogramPixels p;
    EXPECT_TRUE(p.CanShift(0, -1) && p.CanShift(0, 1) && p.CanShift(-1, 0) && p.CanShift(1, 0));
    p.Set(5, 0, clRed);
    // A pixel in the top row blocks the way up and no other direction, since a shift would push it
    // out of the picture.
    EXPECT_FALSE(p.CanShift(0, -1));
    EXPECT_TRUE(p.CanShift(0, 1));
    // The pixel goes from (5, 0) to (5, 1), and the shift to the right then takes it to (6, 1).
    p.Shift(0, 1);
    EXPECT_EQ(p.At(5, 1), clRed);
    EXPECT_EQ(p.At(5, 0), clFuchsia) << "the row that became free is transparent";
    p.Shift(1, 0);
    EXPECT_EQ(p.At(6, 1), clRed);
    // The corner belongs to the right column and to the bottom row, so this one pixel blocks two
    // directions.
    p.Set(19, 19, clBlue);
    EXPECT_FALSE(p.CanShift(1, 0));
    EXPECT_FALSE(p.CanShift(0, 1));
    for (int y = 0; y < 20; ++y)
        p.Set(10, y, clNavy);
    // The wall at column 10 runs through all 20 rows. The fill from (0, 0) gets as far as (9, 19)
    // and flows around the red pixel, but does not reach column 11.
    p.FloodFill(0, 0, clLime);
    EXPECT_EQ(p.At(9, 19), clLime);
    EXPECT_EQ(p.At(6, 1), clRed) << "another colour is a border";
    EXPECT_EQ(p.At(11, 0), clFuchsia) << "the wall of navy stops the fill";
}

// Takes one pictogram through drawing, storing, a cancelled edit and a real edit. The database is
// reopened after each, so the pixels compared are the stored ones and not those left in memory.
TEST_F(PicEditorTest, DrawSaveReopenAndFindThePictogramBack)
{
    const int before = store.PictogramCount(); // the empty one and the new database's own
    WhenEditorShows([](TDlgPicEditor *editor) {
        EXPECT_EQ(editor->windowTitle(), "Piktogramm-Editor");
        EXPECT_EQ(HelpContextOf(editor), 4100);
        EXPECT_EQ(editor->CurrentColor(), clBlack);
        EXPECT_TRUE(PaletteButton(editor, "BtnCBlack")->isChecked());
        EXPECT_EQ(editor->Pixels().At(0, 0), clFuchsia) << "a new picture is transparent";

        ChooseColor(editor, "BtnCRed");
        Click(editor, 3, 4);
        EXPECT_EQ(editor->Pixels().At(3, 4), clRed);
        Click(editor, 3, 4);
        EXPECT_EQ(editor->Pixels().At(3, 4), clFuchsia) << "the same colour twice: transparent again";
        // The third click turns the cell red again after the second had cleared it; the checks
        // after reopening rely on this pixel.
        Click(editor, 3, 4);

        ChooseColor(editor, "BtnCBlue");
        Click(editor, 7, 0);
        EXPECT_FALSE(editor->BtnMoveUp->isEnabled()) << "the top row holds a pixel";
        EXPECT_TRUE(editor->BtnMoveDown->isEnabled());
        // Clears the only pixel in the top row, so the button for moving up must come back at once
        // and not just when the editor is next opened.
        Click(editor, 7, 0);
        EXPECT_TRUE(editor->BtnMoveUp->isEnabled());

        // Draws a wall over the full height. It touches the top and the bottom row, which blocks
        // both vertical moves, and it borders the fill that follows.
        Drag(editor, { 10, 0 }, { 10, 19 });
        for (int y = 0; y < 20; ++y)
            EXPECT_EQ(editor->Pixels().At(10, y), clBlue) << y;
        EXPECT_FALSE(editor->BtnMoveUp->isEnabled());
        EXPECT_FALSE(editor->BtnMoveDown->isEnabled());

        // Right click takes a cell's colour, Shift with the left button fills.
        Click(editor, 3, 4, Qt::RightButton);
        EXPECT_EQ(editor->CurrentColor(), clRed);
        EXPECT_TRUE(PaletteButton(editor, "BtnCRed")->isChecked());
        ChooseColor(editor, "BtnCGreen");
        // Starts in the lower left corner and colours the transparent cells left of the wall. The
        // red pixel stays, and column 15 lies behind the wall.
        Click(editor, 0, 19, Qt::LeftButton, Qt::ShiftModifier);
        EXPECT_EQ(editor->Pixels().At(9, 0), clGreen);
        EXPECT_EQ(editor->Pixels().At(3, 4), clRed);
        EXPECT_EQ(editor->Pixels().At(15, 15), clFuchsia);

        // Outside the cells nothing changes.
        QTest::mouseClick(editor->PBBild, Qt::LeftButton, Qt::NoModifier, QPoint(163, 163));
        // The cells end at 2 + 20 * 8 = 162, so the click at 163 falls just past the last one.
        EXPECT_EQ(editor->Pixels().At(19, 19), clFuchsia);

        SaveShot(*editor, "PicEditor");
        QTest::keyClick(editor, Qt::Key_Return);
    });
    // Blocks until the queued steps have pressed Return. Numbers count from 0, so the new
    // pictogram gets the count from before as its number.
    const int number = store.NewPictogram();
    ASSERT_EQ(number, before);

    Reopen();
    const QImage back = store.Pictogram(number);
    ASSERT_FALSE(back.isNull());
    // One sample of each way of drawing: a click, the dragged wall and the fill.
    EXPECT_EQ(back.pixel(3, 4), Red);
    EXPECT_EQ(back.pixel(10, 7), Blue);
    EXPECT_EQ(back.pixel(2, 2), Green);
    EXPECT_EQ(qAlpha(back.pixel(15, 15)), 0) << "transparent stays transparent";

    // An edit shows the stored picture; clearing and cancelling changes nothing.
    WhenEditorShows([](TDlgPicEditor *editor) {
        EXPECT_EQ(editor->Pixels().At(3, 4), clRed);
        // The fill reached column 0, so a move to the left would lose pixels. Clearing the picture
        // frees the directions again.
        EXPECT_FALSE(editor->BtnMoveLeft->isEnabled());
        QTest::mouseClick(editor->BtnLoeschen, Qt::LeftButton);
        EXPECT_EQ(editor->Pixels().At(3, 4), clFuchsia);
        EXPECT_TRUE(editor->BtnMoveLeft->isEnabled() && editor->BtnMoveUp->isEnabled());
        QTest::keyClick(editor, Qt::Key_Escape);
    });
    // The store takes an image index here and not the pictogram's number, so the number is
    // converted first. False reports that the edit was cancelled.
    EXPECT_FALSE(store.EditPictogram(TDMPiktogramme::ImageIndexOf(number)));
    Reopen();
    EXPECT_EQ(store.Pictogram(number).pixel(3, 4), Red);

    // A changed pixel is stored in place.
    WhenEditorShows([](TDlgPicEditor *editor) {
        // Blue differs from the stored red, so the click paints. With red chosen, it would have
        // made the cell transparent.
        ChooseColor(editor, "BtnCBlue");
        Click(editor, 3, 4);
        QTest::mouseClick(editor->BtnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(store.EditPictogram(TDMPiktogramme::ImageIndexOf(number)));
    Reopen();
    EXPECT_EQ(store.Pictogram(number).pixel(3, 4), Blue);
    // One more than at the start: neither the cancelled nor the accepted edit added a pictogram.
    EXPECT_EQ(store.PictogramCount(), before + 1);
}

// A quick drag: the pointer reports points several cells apart, and once
// outside the cells. Every cell passed takes the colour, with no gap; the
// way outside paints nothing.
TEST(PicEditor, AQuickDragPaintsEveryCellPassed)
{
    // Points are pixels so that a case can leave the cells. In "out and back" the pointer leaves
    // to the right at y 22, which is row 2, and returns from y 70, row 8. Cells up to column 19
    // are painted on both ways, and rows 3 to 7, passed while outside, stay empty.
    const struct
    {
        const char *what;
        QList<QPoint> points; // press, moves, release: in pixels of the area
        QList<QPoint> painted; // the cells painted, in order along the way
    } cases[] = {
        { "across", { CellCentre(2, 5), CellCentre(9, 5), CellCentre(14, 5) },
            { { 2, 5 }, { 3, 5 }, { 4, 5 }, { 5, 5 }, { 6, 5 }, { 7, 5 }, { 8, 5 }, { 9, 5 }, { 10, 5 },
                { 11, 5 }, { 12, 5 }, { 13, 5 }, { 14, 5 } } },
        { "down", { CellCentre(4, 1), CellCentre(4, 7) },
            { { 4, 1 }, { 4, 2 }, { 4, 3 }, { 4, 4 }, { 4, 5 }, { 4, 6 }, { 4, 7 } } },
        { "aslant", { CellCentre(1, 1), CellCentre(6, 6) },
            { { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 }, { 5, 5 }, { 6, 6 } } },
        { "out and back", { CellCentre(17, 2), QPoint(200, 22), QPoint(200, 70), CellCentre(17, 8) },
            { { 17, 2 }, { 18, 2 }, { 19, 2 }, { 19, 8 }, { 18, 8 }, { 17, 8 } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TDlgPicEditor editor;
        ChooseColor(&editor, "BtnCRed");
        QWidget *area = editor.PBBild;
        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, c.points.first());
        // Starts at 1 because the first point was the press. The last point is both a move and the
        // release, so letting go must not add a cell.
        for (qsizetype i = 1; i < c.points.size(); ++i) {
            const QPointF at = c.points.at(i);
            QMouseEvent move(
                QEvent::MouseMove, at, area->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(area, &move);
        }
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, c.points.last());
        QList<QPoint> painted;
        for (int y = 0; y < PictogramPixels::Size; ++y)
            for (int x = 0; x < PictogramPixels::Size; ++x)
                if (editor.Pixels().At(x, y) == clRed)
                    painted.append(QPoint(x, y));
        // The table lists the cells along the way, but the scan above finds them row by row.
        // Sorting brings both into the same order, so the result says which cells were painted and
        // not when.
        QList<QPoint> expected = c.painted;
        const auto rowFirst
            = [](const QPoint &a, const QPoint &b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); };
        std::sort(expected.begin(), expected.end(), rowFirst);
        EXPECT_EQ(painted, expected);
    }
}

// A picture that cannot be saved says why in German, and leaves no half
// file: a folder that does not exist, a full disk, a folder or a file
// without its write bit (for root too, as every other file the program
// writes).
TEST(PicEditor, APictureThatCannotBeSavedSaysWhyInGerman)
{
    testsupport::TempFolder folder;
    const QString missing = folder.file("fehlt/bild.bmp");
    const QString full = folder.file("voll.bmp");
    QDir().mkpath(folder.file("gesperrt"));
    const QString locked = folder.file("gesperrt/bild.bmp");
    testsupport::ReadOnlyFolder lockedFolder(folder.file("gesperrt"));
    QDir().mkpath(folder.file("alt"));
    // The file has a folder of its own that stays writable, so the reason reported must be the
    // file's protection and not the folder's.
    const QString old = folder.file("alt/bild.bmp");
    {
        // The inner block closes the file, which writes its content out before the write
        // permission is taken away.
        QFile oldFile(old);
        ASSERT_TRUE(oldFile.open(QIODevice::WriteOnly));
        oldFile.write("altes Bild");
    }
    ASSERT_TRUE(QFile::setPermissions(old, QFile::ReadOwner));
    struct Case
    {
        QString file;
        rlim_t limit;
        QString cause;
    };
    // RLIM_INFINITY means no limit. The 100 bytes of the full disk are too few for the picture: 20
    // * 20 pixels at 3 bytes are 1200 before any header.
    for (const Case &c : { Case { missing, RLIM_INFINITY, "das Verzeichnis oder die Datei gibt es nicht." },
             Case { full, 100, "der Datenträger ist voll." },
             Case { locked, RLIM_INFINITY, "das Verzeichnis ist schreibgeschützt." },
             Case { old, RLIM_INFINITY, "die Datei ist schreibgeschützt." } }) {
        SCOPED_TRACE(c.file.toStdString());
        // Answers the question for a file name with the path of the case, so no file dialog opens.
        // The lambda refers to the loop's variable, so it is replaced in each round and cleared
        // after the loop.
        SetPictureFileQuestion(
            [&](bool, const QString &, const QString &, int, const QString &) { return c.file; });
        TDlgPicEditor editor;
        DialogAnswers dialogs;
        // The answer is queued before the click, because the message appears while the click is
        // still being handled.
        dialogs.Answer(1);
        {
            // The limit applies to the click alone; the checks after this block run without it.
            testsupport::ScopedFullDisk disk(c.limit);
            QTest::mouseClick(editor.BtnSpeichern, Qt::LeftButton);
        }
        ASSERT_EQ(dialogs.Asked().size(), 1);
        EXPECT_EQ(dialogs.Last().name, "MsgSpeichern");
        EXPECT_EQ(
            dialogs.Last().text, "Die Datei \"" + c.file + "\" kann nicht geschrieben werden.\n" + c.cause);
        EXPECT_EQ(QFileInfo::exists(c.file), c.file == old);
        // QDir::Files leaves the subfolders out. Hidden files are included so that a temporary
        // file left behind would be noticed too.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // For the folder that does not exist the list is empty as well. The protected old file is
        // the one that may remain.
        EXPECT_EQ(QDir(QFileInfo(c.file).absolutePath()).entryList(QDir::Files | QDir::Hidden),
            c.file == old ? QStringList { "bild.bmp" } : QStringList());
    }
    QFile oldFile(old);
    ASSERT_TRUE(oldFile.open(QIODevice::ReadOnly));
    // The failed save must not have emptied the old picture before it gave up.
    EXPECT_EQ(oldFile.readAll(), "altes Bild");
    SetPictureFileQuestion({});
}

// Goes through four file choices with one editor: a picture, a file that is none, a cancelled
// choice and a save.
TEST(PicEditor, LoadsAPictureStretchedAndSavesABitmap)
{
    testsupport::TempFolder folder;
    // Left half red, right half blue. Stretched to 20 by 20, a cell stands for 10 by 5 pixels, so
    // columns 0 to 9 turn red and 10 to 19 blue. Keeping the proportions would fill just 10 of the
    // 20 rows.
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            wide.setPixel(x, y, Blue);
    const QString picture = folder.file("breit.png");
    ASSERT_TRUE(wide.save(picture));
    const QString broken = folder.file("kaputt.bmp");
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Begins with the two letters that mark a bitmap, but no valid header follows, so the
        // failure comes from reading the content.
        file.write("BM kein Bild");
    }
    const QString saved = folder.file("piktogramm.bmp");

    // Keeps what the editor asked for, so that filters and preselection can be checked after the
    // click.
    struct Asked
    {
        bool save;
        QString filter;
        int index;
        QString extension;
    };
    QList<Asked> asked;
    // Taken from the front, one for each click below, so their order has to match the order of the
    // clicks.
    QStringList answers { picture, broken, "", saved };
    SetPictureFileQuestion(
        [&](bool save, const QString &, const QString &filter, int index, const QString &ext) {
            asked.append({ save, filter, index, ext });
            return answers.takeFirst();
        });

    TDlgPicEditor editor;
    QTest::mouseClick(editor.BtnLaden, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_FALSE(asked[0].save);
    // Filter positions count from 1: further down, 2 selects "Bitmaps", the second of two entries.
    EXPECT_EQ(asked[0].index, 4) << "bitmaps preselected";
    EXPECT_TRUE(asked[0].filter.startsWith("Alle Dateien (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|"));
    for (int y = 0; y < 20; ++y) {
        EXPECT_EQ(editor.Pixels().At(0, y), clRed) << "stretched without keeping the aspect ratio";
        EXPECT_EQ(editor.Pixels().At(9, y), clRed);
        EXPECT_EQ(editor.Pixels().At(10, y), clBlue);
        EXPECT_EQ(editor.Pixels().At(19, y), clBlue);
    }
    EXPECT_FALSE(editor.BtnMoveLeft->isEnabled()) << "loading re-checks the shift buttons";

    {
        // Lives for this one click, the only one here that brings up a message.
        DialogAnswers dialogs;
        dialogs.Answer(1);
        QTest::mouseClick(editor.BtnLaden, Qt::LeftButton);
        ASSERT_EQ(dialogs.Asked().size(), 1);
        EXPECT_EQ(dialogs.Last().name, "MsgLaden");
        EXPECT_EQ(dialogs.Last().text, "Die Datei \"" + broken + "\" kann nicht als Bild geladen werden.");
    }
    EXPECT_EQ(editor.Pixels().At(0, 0), clRed) << "a file that is no picture changes nothing";
    QTest::mouseClick(editor.BtnLaden, Qt::LeftButton);
    EXPECT_EQ(editor.Pixels().At(19, 0), clBlue) << "a cancelled choice changes nothing";

    QTest::mouseClick(editor.BtnSpeichern, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 4);
    EXPECT_TRUE(asked[3].save);
    EXPECT_EQ(asked[3].filter, "Alle Dateien (*.*)|*.*|Bitmaps (*.bmp)|*.bmp");
    EXPECT_EQ(asked[3].index, 2);
    EXPECT_EQ(asked[3].extension, "bmp");
    const QImage back(saved, "BMP");
    // Checks the size first, as the pixels read next lie at the far corners.
    ASSERT_EQ(back.size(), QSize(20, 20));
    EXPECT_EQ(back.pixel(0, 0), Red);
    EXPECT_EQ(back.pixel(19, 19), Blue);
    // The lambda refers to local lists of this test, so it must not stay installed after the test
    // ends.
    SetPictureFileQuestion({});
}

namespace {

// The editor as a keyboard user meets it: Tab and Shift+Tab reach every
// control once, in screen order (the palette one stop, entered at the
// colour in use), and each stop shows that it has the focus.
TEST(PicEditorKeyboard, TabFollowsTheScreenAndEveryStopShowsItsFocus)
{
    TDlgPicEditor editor;
    editor.show();
    editor.activateWindow();
    // Keyboard focus needs an active window, and activation may arrive later than the request,
    // hence the wait before Tab is tried.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    const auto expected = tabchain::checkBothWays(&editor).expected;
    // Each stop looks otherwise once Tab has brought the focus to it.
    EXPECT_EQ(tabchain::stopsShowingNoFocus(expected), QStringList());
    // In the palette the arrows move to the next colour, which is then the
    // one in use.
    auto *black = editor.findChild<TColorButton *>(QStringLiteral("BtnCBlack"));
    ASSERT_NE(black, nullptr);
    // Uses the reason that Tab would give, so the button is entered as by a keyboard user before
    // the arrow key is sent.
    black->setFocus(Qt::TabFocusReason);
    QTest::keyClick(black, Qt::Key_Right);
    QWidget *next = QApplication::focusWidget();
    // Two steps: the focus has left the black button, and the cast then shows that it landed on
    // another colour and not on some other control.
    ASSERT_NE(next, black);
    auto *nextColour = qobject_cast<TColorButton *>(next);
    ASSERT_NE(nextColour, nullptr);
    EXPECT_TRUE(nextColour->isChecked());
    EXPECT_EQ(editor.CurrentColor(), nextColour->Color());
}

} // namespace

namespace {

// Alt+Ö clears the picture; Return takes the picture, Escape leaves it as
// it was.
TEST(PicEditorKeyboard, MnemonicsReturnAndEscape)
{
    // Completely red, so a cleared picture and an untouched one cannot be confused.
    QImage filled(PictogramPixels::Size, PictogramPixels::Size, QImage::Format_ARGB32);
    filled.fill(QColor(Qt::red));
    // Queues the action, then opens the editor on the given bitmap and returns whether the picture
    // was taken. The timer has to be set first, since Execute blocks.
    const auto run = [](QImage &bitmap, const std::function<void(TDlgPicEditor &)> &act) {
        QTimer::singleShot(0, [act] {
            auto *editor = qobject_cast<TDlgPicEditor *>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            editor->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
            act(*editor);
            // If the keys did not close the editor, the test is marked as failed and the dialog
            // rejected, so that Execute returns instead of waiting for ever.
            if (editor->isVisible()) {
                ADD_FAILURE() << "the editor is still open";
                editor->reject();
            }
        });
        return TDlgPicEditor::Execute(bitmap);
    };
    QImage bitmap = filled;
    EXPECT_FALSE(run(bitmap, [](TDlgPicEditor &editor) {
        QTest::keyClick(&editor, Qt::Key_Odiaeresis, Qt::AltModifier);
        // A button's letter clicks it a moment later, as Qt shows it pressed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor.Pixels().At(0, 0) == PictogramTransparentColor; }));
        // Sent to the control that has the focus, as a real key press would be, so it also has to
        // get from there to the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }));
    // Cancelling left the bitmap as it was, which is why the second run can start from the same
    // red picture.
    EXPECT_EQ(bitmap, filled);
    EXPECT_TRUE(run(bitmap, [](TDlgPicEditor &editor) {
        QTest::keyClick(&editor, Qt::Key_Odiaeresis, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor.Pixels().At(0, 0) == PictogramTransparentColor; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }));
    // A newly made PictogramPixels is transparent throughout, so its image is what clearing has to
    // leave.
    EXPECT_EQ(bitmap, PictogramPixels().Image()) << "the picture is not the cleared one";
}

} // namespace
