/*
 * Tests when TPromptEdit shows its prompt, how it shortens it and when it reports selection
 * changes, and how TMyEdit handles clipboard keys and its disabled colour. Handlers copy the state
 * of the edit at the moment they are called, so the tests can check the order of change and
 * report, not just the end result.
 */
#include "InputFixture.h"
#include "TMyEdit.h"
#include "TPromptEdit.h"

#include <QClipboard>

namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class PromptEditTest : public InputFixture
{
};

TEST_F(PromptEditTest, PromptFollowsFocusAndText)
{
    show();
    auto *edit = new TPromptEdit(form.get());
    edit->SetPrompt(QStringLiteral("Suchbegriff"));
    edit->setGeometry(10, 10, 150, 22);
    edit->show();
    EXPECT_TRUE(edit->ShowsPrompt());
    enter(edit);
    EXPECT_FALSE(edit->ShowsPrompt()) << "hidden while focused";
    leave();
    EXPECT_TRUE(edit->ShowsPrompt()) << "back when the focus leaves an empty edit";

    // From here on the focus alone no longer hides the prompt; only text does.
    edit->SetPromptFocused(true);
    enter(edit);
    EXPECT_TRUE(edit->ShowsPrompt()) << "kept while focused";
    // Starts as true, so the check below also fails if OnChange is never called.
    bool promptWhenChanged = true;
    edit->OnChange = [&](QObject *) { promptWhenChanged = edit->ShowsPrompt(); };
    QTest::keyClick(edit, Qt::Key_B);
    EXPECT_FALSE(edit->ShowsPrompt());
    EXPECT_FALSE(promptWhenChanged) << "gone by the time the form hears of the change";
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_TRUE(edit->ShowsPrompt());
}

TEST_F(PromptEditTest, LongPromptEndsInAnEllipsis)
{
    TPromptEdit edit;
    edit.resize(60, 22);
    edit.SetPrompt(QStringLiteral("Ein sehr langer Suchbegriff für ein schmales Feld"));
    EXPECT_TRUE(edit.ShownPrompt().endsWith(QChar(0x2026))) << edit.ShownPrompt().toStdString();
    // The shown text follows the width: at 600 pixels the whole prompt fits and the ellipsis is
    // gone.
    edit.resize(600, 22);
    EXPECT_EQ(edit.ShownPrompt(), edit.Prompt());
}

TEST_F(PromptEditTest, SelectionChangesAreReported)
{
    show();
    auto *edit = new TPromptEdit(form.get());
    edit->show();
    int reports = 0;
    // Set before the edit gets the focus, so the total of 2 also covers anything reported on
    // entering.
    edit->OnSelChanged = [&](QObject *) { ++reports; };
    enter(edit);
    QTest::keyClick(edit, Qt::Key_X);
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_EQ(reports, 2);
}

TEST_F(PromptEditTest, MyEditReportsPasteAfterTheTextChanged)
{
    show();
    auto *edit = new TMyEdit(form.get());
    edit->show();
    enter(edit);
    QApplication::clipboard()->setText("01.02.2003");
    QString textAtPaste;
    edit->OnPaste = [&](QObject *) { textAtPaste = edit->text(); };
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(textAtPaste, "01.02.2003");
    // Cutting everything leaves an empty text, so the start value must differ from it to show that
    // OnCut ran.
    QString textAtCut = "unset";
    edit->OnCut = [&](QObject *) { textAtCut = edit->text(); };
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(textAtCut, "");
    EXPECT_EQ(QApplication::clipboard()->text(), "01.02.2003");
}

TEST_F(PromptEditTest, MyEditTurnsGreyWhenDisabled)
{
    TMyEdit edit;
    // Both colours are read from the default palette, so the test holds under any colour scheme.
    const QColor window = QPalette().color(QPalette::Base);
    const QColor face = QPalette().color(QPalette::Button);
    EXPECT_EQ(edit.palette().color(QPalette::Base), window);
    edit.setEnabled(false);
    // Asks for the Disabled group by name, since that is the one a disabled edit is painted with.
    EXPECT_EQ(edit.palette().color(QPalette::Disabled, QPalette::Base), face);
    edit.setEnabled(true);
    EXPECT_EQ(edit.palette().color(QPalette::Active, QPalette::Base), window);
}

} // namespace
