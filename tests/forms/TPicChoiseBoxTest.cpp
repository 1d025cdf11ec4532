// The pictogram choice box over the pictogram store.
#include "TPicChoiseBox.h"

#include "CatalogueSchema.h"
#include "ComboObjectStrings.h"
#include "Database.h"
#include "QStringPrinter.h"
#include "Session.h"
#include "TDMPiktogramme.h"
#include "TImgButton.h"
#include "TImgSpeedBtn.h"
#include "TMyComboBox.h"
#include "TMyImageList.h"
#include "TablePassword.h"
#include "testsupport.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// qRgb sets full opacity, and QImage::pixel reports the same for opaque images, so the colours can
// be compared directly.
const QRgb Red = qRgb(0xFF, 0x00, 0x00);
const QRgb Blue = qRgb(0x00, 0x00, 0xFF);

QImage filled(QRgb colour)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A pictogram store over an empty "TVX2-Piktogramme" and a choice box
// "PCBPiktogramm" of a medium dialog listing its numbers.
class PicChoiseBoxTest : public testing::Test
{
protected:
    // The table is created and given its password, and the session is told that password, before
    // the store loads from the folder. The box gets its numbers and image list after that, and its
    // handlers last.
    void SetUp() override
    {
        folder = temp.path() + "/DB";
        database = engine::Database::open(folder, engine::Database::Mode::Create);
        database->createTable(CatalogueTable("TVX2-Piktogramme"));
        database->setTablePassword("TVX2-Piktogramme", CatalogueTablePassword());
        engine::Session::instance().addPassword(CatalogueTablePassword());
        // Takes the place of the drawing dialog: it answers at once with a picture in nextColour,
        // and true means the user accepted it. A test picks the colour by setting nextColour
        // before the click.
        SetPictogramEditor([this](QImage &bitmap) {
            bitmap = filled(nextColour);
            return true;
        });
        store.LoadPictograms(folder, "TVX2");
        form.setObjectName("DlgMedium");
        box = new TPicChoiseBox(&form);
        box->setObjectName("PCBPiktogramm");
        box->move(8, 8);
        // An adapter over the box's list, through which the store can fill it without knowing the
        // box.
        ComboObjectStrings items(box->Items());
        store.FillNumbers(items);
        box->ImageList = &store.ILPiktogramme;
        // The offset from a pictogram's number to its index in the image list: number 1 is drawn
        // from index PicBase + 1.
        box->PicSystem = PicBase;
        box->OnChange = [this](QObject *) { ++changes; };
        // The box passes -1 and false; the handler returns the new number in picNr and reports
        // through changed whether there is one.
        box->OnNewPic = [this](TPicChoiseBox *, int &picNr, bool &changed) {
            EXPECT_EQ(picNr, -1);
            EXPECT_FALSE(changed);
            picNr = store.NewPictogram();
            changed = picNr >= 0;
        };
        // Unlike OnNewPic, this handler is given the index in the image list and not the number.
        box->OnEditPic = [this](TPicChoiseBox *, int &picNr, bool &changed) {
            editedIndex = picNr;
            changed = store.EditPictogram(picNr);
        };
        form.resize(130, 50);
    }
    // The editor function holds a pointer to this fixture, and the session is shared by the whole
    // process, so both are reset before the next test.
    void TearDown() override
    {
        SetPictogramEditor({});
        engine::Session::instance().removeAllPasswords();
        database.reset();
    }

    // Whether the combo box's field shows the colour somewhere.
    bool showsColour(QRgb colour)
    {
        const QImage shot = box->ComboBox()->grab().toImage();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) == colour)
                    return true;
        return false;
    }

    testsupport::TempFolder temp;
    QString folder;
    std::shared_ptr<engine::Database> database;
    // Declared before the form, so it is destroyed after it: the box on the form points to the
    // store's image list.
    TDMPiktogramme store;
    QWidget form;
    TPicChoiseBox *box = nullptr;
    QRgb nextColour = Red;
    int changes = 0;
    // Stays -1 until OnEditPic has been called, which is how the tests see that no edit took
    // place.
    int editedIndex = -1;
};

TEST_F(PicChoiseBoxTest, NothingSelectedGivesMinusOneAndEditsNothing)
{
    ASSERT_EQ(box->Items().Count(), 1) << "the empty pictogram, number 0";
    EXPECT_EQ(box->GetPicNr(), -1);
    box->EditPic();
    EXPECT_EQ(editedIndex, -1);
    box->SetPicNr(0);
    EXPECT_EQ(box->GetPicNr(), 0);
    box->EditPic();
    EXPECT_EQ(editedIndex, -1) << "the empty pictogram is not edited";
    // A number not in the list clears the selection; the 0 chosen before does not stay.
    box->SetPicNr(7);
    EXPECT_EQ(box->GetPicNr(), -1);
    // SetPicNr was called twice above without an OnChange: setting the number by code is not
    // reported.
    EXPECT_EQ(changes, 0);
}

TEST_F(PicChoiseBoxTest, ANewPictogramIsAddedShownAndReturned)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The click runs OnNewPic, which lets the store create number 1; the box then adds it to its
    // list, selects it and fires OnChange once.
    QTest::mouseClick(box->NewButton(), Qt::LeftButton);
    EXPECT_EQ(box->GetPicNr(), 1);
    EXPECT_EQ(box->Items().Texts(), QStringList({ "0", "1" }));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(showsColour(Red));

    nextColour = Blue;
    // Editing keeps the number and changes the picture behind it, so the field must be redrawn. It
    // does not fire OnChange either: the count is still 1 at the end.
    QTest::mouseClick(box->EditButton(), Qt::LeftButton);
    EXPECT_EQ(editedIndex, PicBase + 1);
    EXPECT_TRUE(showsColour(Blue));
    EXPECT_FALSE(showsColour(Red));

    // Answers of 0 or below add nothing, even when they claim a change.
    for (int answer : { 0, -3 }) {
        box->OnNewPic = [answer](TPicChoiseBox *, int &picNr, bool &changed) {
            picNr = answer;
            changed = true;
        };
        QTest::mouseClick(box->NewButton(), Qt::LeftButton);
    }
    EXPECT_EQ(box->Items().Count(), 2);
    EXPECT_EQ(changes, 1);
}

TEST_F(PicChoiseBoxTest, KeysChooseAPictogram)
{
    ASSERT_EQ(store.NewPictogram(), 1);
    ComboObjectStrings items(box->Items());
    // The store made the pictogram on its own, so the box's list must be filled again to show it.
    // The list held "0" already; a count of 2 and not 3 shows that filling replaces it.
    store.FillNumbers(items);
    ASSERT_EQ(box->Items().Count(), 2);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    box->SetPicNr(0);
    box->ComboBox()->setFocus();
    // A choice by key fires OnChange, which the SetPicNr call above did not.
    QTest::keyClick(box->ComboBox(), Qt::Key_Down);
    EXPECT_EQ(box->GetPicNr(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(showsColour(Red));

    box->SetEnabled(false);
    EXPECT_FALSE(box->ComboBox()->isEnabled());
    EXPECT_FALSE(box->NewButton()->isEnabled());
    EXPECT_FALSE(box->EditButton()->isEnabled());
}

TEST_F(PicChoiseBoxTest, SizesFollowTheStyle)
{
    // The box ends flush with its edit button: 78 + 30 = 108 wide, and 30 high with 2 above and
    // below gives 34. In the old style it is 73 + 25 = 98 and 25 + 4 = 29.
    EXPECT_EQ(box->size(), QSize(108, 34));
    EXPECT_EQ(box->EditButton()->geometry(), QRect(78, 2, 30, 30));
    EXPECT_EQ(box->NewButton()->EnabledIndex(), 55);
    box->SetNewStyle(false);
    EXPECT_EQ(box->size(), QSize(98, 29));
    EXPECT_EQ(box->EditButton()->geometry(), QRect(73, 2, 25, 25));
    EXPECT_EQ(box->EditButton()->EnabledIndex(), 15);
    EXPECT_EQ(box->ComboBox()->y(), 0);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The size is dictated by the style, so a resize from outside has no lasting effect.
    box->resize(300, 100);
    EXPECT_EQ(box->size(), QSize(98, 29));
    // Without an image list the number is written.
    box->ImageList = nullptr;
    box->SetPicNr(0);
    box->SetNewStyle(true);
    QDir().mkpath(TVX_SHOTS_DIR);
    EXPECT_TRUE(form.grab().save(QString(TVX_SHOTS_DIR) + "/picchoisebox-text.png"));
}

TEST_F(PicChoiseBoxTest, Renders)
{
    ASSERT_EQ(store.NewPictogram(), 1);
    ComboObjectStrings items(box->Items());
    // Number 1 must be in the list before SetPicNr can select it.
    store.FillNumbers(items);
    box->SetPicNr(1);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QDir().mkpath(TVX_SHOTS_DIR);
    EXPECT_TRUE(form.grab().save(QString(TVX_SHOTS_DIR) + "/picchoisebox.png"));
}

} // namespace
