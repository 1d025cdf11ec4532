/*
 * Checks the lookup of values in a version block and the modal dialog that shows them.
 * ReadVersionInfo() fills state shared by the whole program, so it has to run before the dialog is
 * opened.
 */
#include "TDlgProgInfos.h"
#include "TImgButton.h"
#include "TMyImageList.h"
#include "VersionInfos.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Copies of the dialog's texts, taken while it is open.
struct Shown
{
    QString title, name, version, copyright;
};

// Shows the program information and closes it as the user would: with the
// OK button, or with the window's close box.
bool showAndClose(bool withOk, Shown &shown)
{
    // ShowProgramInfo() blocks until the dialog is closed, so the closing is queued beforehand and
    // runs inside the dialog's own event loop. The captured references stay valid because this
    // function has not returned by then.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TDlgProgInfos *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = { dialog->windowTitle(), dialog->LbProgName->text(), dialog->LbVersion->text(),
            dialog->LBCopyright->text() };
        if (withOk)
            dialog->ImgButton1->click();
        else
            dialog->close();
    });
    return ShowProgramInfo("Zorva`s Tramvex", "2.15");
}

} // namespace

TEST(VersionInfos, ValuesComeFromTheGermanTableOfTheBlock)
{
    const TVersionBlock program = ProgramVersionBlock();
    EXPECT_EQ(VersionValue(program, "FileVersion"), "2.15.0.212");
    EXPECT_EQ(VersionValue(program, "ProductVersion"), "2.15");
    EXPECT_EQ(VersionValue(program, "GibtEsNicht"), "<nicht angegeben>");

    // The copy keeps all its values and changes only the language key, so each lookup must miss
    // and give the placeholder.
    TVersionBlock english = program;
    english.LanguageKey = "040904E4";
    for (const char *name : VersionValueNames)
        EXPECT_EQ(VersionValue(english, QLatin1String(name)), "<nicht angegeben>") << name;
}

TEST(TDlgProgInfos, ShowsTitleVersionBuildAndNotice)
{
    ReadVersionInfo();
    Shown shown;
    EXPECT_TRUE(showAndClose(true, shown));
    EXPECT_EQ(shown.title, "Infos über ...");
    EXPECT_EQ(shown.name, "Zorva`s Tramvex");
    EXPECT_EQ(shown.version, "Version: 2.15 (Build: 2.15.0.212)");
    EXPECT_EQ(shown.copyright, VersionInfo("LegalCopyright"));
    EXPECT_FALSE(shown.copyright.isEmpty());

    EXPECT_FALSE(showAndClose(false, shown)) << "the close box is not OK";
}

TEST(TDlgProgInfos, WithoutAVersionBlockTheBuildAndNoticeAreEmpty)
{
    ReadVersionInfo(TVersionBlock {});
    Shown shown;
    showAndClose(true, shown);
    EXPECT_EQ(shown.version, "Version: 2.15 (Build: )");
    EXPECT_EQ(shown.copyright, "");
    // Puts the program's own block back for the tests that follow.
    ReadVersionInfo();
}
