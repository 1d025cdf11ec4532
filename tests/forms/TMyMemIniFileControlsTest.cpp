// Form placement and control states stored in a settings file.
#include "TMyMemIniFileControls.h"
#include "OwnerForm.h"
#include "QStringPrinter.h"
#include "ScreenFit.h"
#include "TDataComboBox.h"
#include "TMultilineCheckBox.h"
#include "TMyCheckBox.h"
#include "TMyRadioButton.h"
#include "TMyRadioGroup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A form "FrmOptionen" with one control of each kind.
struct OptionsForm
{
    // The combo box is filled last, after it has its place in the form; its texts give Schwarz
    // index 0, Rot 1 and Vorgabe 2, which the tests rely on.
    OptionsForm()
    {
        form.setObjectName(QStringLiteral("FrmOptionen"));
        auto *layout = new QVBoxLayout(&form);
        check = add(new TMyCheckBox(QStringLiteral("Klänge")), "CBKlaenge", layout);
        multi = add(new TMultilineCheckBox(QStringLiteral("Titel prüfen")), "CBTitelCheck", layout);
        radio = add(new TMyRadioButton(QStringLiteral("Alle")), "RBAlle", layout);
        group = add(new TMyRadioGroup(QStringLiteral("Personen")), "RG_AutoSuch", layout);
        group->SetItems({ "automatisch", "nicht", "ab 1 Zeichen", "ab 2 Zeichen" });
        tabs = add(new QTabBar, "TCSeiten", layout);
        for (const char *tab : { "Medien", "Aufnahmen", "Personen" })
            tabs->addTab(QString::fromUtf8(tab));
        pages = add(new QTabWidget, "PCOptionen", layout);
        for (const char *page : { "Allgemein", "Anzeige", "Medien-Nummer" })
            pages->addTab(new QWidget, QString::fromUtf8(page));
        combo = add(new TDataComboBox, "CBFarbe", layout);
        filter = add(new QWidget, "FBKategorien", layout);
        combo->Items().AddStrings({ "Schwarz", "Rot", "Vorgabe" });
    }
    // The object name becomes the key in the settings file. Adding the control to the layout makes
    // it a child of the form, which then owns it and whose name gives the section.
    template<class T> T *add(T *control, const char *name, QVBoxLayout *layout)
    {
        control->setObjectName(QString::fromUtf8(name));
        layout->addWidget(control);
        return control;
    }
    QWidget form;
    // These pointers are set in the constructor body and belong to the form; they are valid as
    // long as this struct lives.
    TMyCheckBox *check;
    TMultilineCheckBox *multi;
    TMyRadioButton *radio;
    TMyRadioGroup *group;
    QTabBar *tabs;
    QTabWidget *pages;
    TDataComboBox *combo;
    QWidget *filter;
};

} // namespace

TEST(ControlStates, SavedUnderFormAndControlName)
{
    OptionsForm f;
    TMyMemIniFile ini { QString() };
    // Apart from the multiline check box, each control gets a state that differs from the default
    // passed when loading below, so a load that merely returned the default would be noticed. The
    // multiline box is saved unchecked and loaded with the default true for the same reason.
    f.check->SetChecked(true);
    f.multi->SetChecked(false);
    f.radio->SetChecked(true);
    f.group->SetItemIndex(3);
    f.tabs->setCurrentIndex(2);
    f.pages->setCurrentIndex(1);
    f.combo->SetItemIndex(1);
    SaveCheckBox(ini, f.check);
    SaveCheckBox(ini, f.multi);
    SaveRadioButton(ini, f.radio);
    SaveRadioGroup(ini, f.group);
    SaveTabControl(ini, f.tabs);
    SavePageControl(ini, f.pages);
    SaveDataComboBox(ini, f.combo);
    // A set is written as five bytes in hex, with element n in bit n % 8 of byte n / 8. Element 0
    // gives 01 in byte 0, 9 gives 02 in byte 1 and 39 gives 80 in byte 4: 0102000080.
    SaveSet(ini, f.filter, TSet40 { 0, 9, 39 });
    // A name passed in replaces the control's name as the key, so one control can keep several
    // sets. Element 1 alone is bit 1 of byte 0: 0200000000.
    SaveSet(ini, f.filter, TSet40 { 1 }, QStringLiteral("Kategorien"));
    // Keys stand in the order they were saved, and a blank line closes the section. The combo box
    // stores its text, Rot, where the radio group, tabs and pages store an index.
    EXPECT_EQ(ini.GetText(),
        QStringLiteral("[FrmOptionen]\nCBKlaenge=1\nCBTitelCheck=0\nRBAlle=1\nRG_AutoSuch=3\nTCSeiten=2\n"
                       "PCOptionen=1\nCBFarbe=Rot\nFBKategorien=0102000080\nKategorien=0200000000\n\n"));

    // A second, untouched form takes the values, so what it shows afterwards comes from the file.
    OptionsForm g;
    int clicks = 0;
    g.check->OnClick = [&](QObject *) { ++clicks; };
    LoadCheckBox(ini, g.check, false);
    LoadCheckBox(ini, g.multi, true);
    LoadRadioButton(ini, g.radio, false);
    LoadTabControl(ini, g.tabs, 0);
    LoadPageControl(ini, g.pages, 0);
    LoadDataComboBox(ini, g.combo, QString());
    LoadRadioGroup(ini, g.group, 0);
    EXPECT_TRUE(g.check->Checked());
    EXPECT_EQ(clicks, 1) << "loading a check box runs its OnClick, as a change of state does";
    EXPECT_FALSE(g.multi->Checked());
    EXPECT_TRUE(g.radio->Checked());
    EXPECT_EQ(g.tabs->currentIndex(), 2);
    EXPECT_EQ(g.pages->currentIndex(), 1);
    EXPECT_EQ(g.combo->ItemIndex(), 1);
    EXPECT_EQ(g.group->ItemIndex(), 3);
    TSet40 filter;
    TSet40 categories;
    LoadSet(ini, g.filter, filter);
    // The key was saved as "Kategorien"; the lower-case spelling shows that keys are found
    // regardless of case.
    LoadSet(ini, g.filter, categories, QStringLiteral("kategorien"));
    EXPECT_EQ(filter.Elements(), (QList<int> { 0, 9, 39 }));
    EXPECT_EQ(categories, TSet40 { 1 });
}

TEST(ControlStates, MissingOrUnusableValuesGiveTheDefault)
{
    OptionsForm f;
    TMyMemIniFile ini { QString() };
    // Each value is unusable in its own way: a word where a number is due, a page index past the
    // last of three pages, an empty value, and a hex string of 8 digits where a set needs 10.
    ini.SetText(QStringLiteral("[FrmOptionen]\nRG_AutoSuch=zwei\nPCOptionen=7\nTCSeiten=\nCBKlaenge=ja\n"
                               "Filter=01020304\n"));
    // The defaults passed here differ from the state of a fresh check box, tab bar and page
    // control, so the checks show that the default was really applied.
    LoadCheckBox(ini, f.check, true);
    LoadRadioGroup(ini, f.group, 1);
    LoadPageControl(ini, f.pages, 2);
    LoadTabControl(ini, f.tabs, 1);
    EXPECT_TRUE(f.check->Checked());
    EXPECT_EQ(f.group->ItemIndex(), 1);
    EXPECT_EQ(f.pages->currentIndex(), 2) << "page 7 of 3 is passed over for the default";
    EXPECT_EQ(f.tabs->currentIndex(), 1);
    // LoadSet has no default parameter: the set's content on entry is the default and stays as it
    // is when the stored value cannot be read.
    TSet40 set { 5 };
    LoadSet(ini, f.filter, set, QStringLiteral("Filter"));
    EXPECT_EQ(set, TSet40 { 5 }) << "4 bytes are no set";
    LoadSet(ini, f.filter, set, QStringLiteral("RG_AutoSuch"));
    EXPECT_EQ(set, TSet40 { 5 }) << "nor is a number";
}

TEST(ControlStates, DataComboBoxByStyle)
{
    struct Case
    {
        TComboBoxStyle style;
        const char *stored;
        int index;
        const char *text;
    };
    // Stored texts match list entries regardless of case, and the entry's own spelling is shown:
    // "rot" gives index 1 and "Rot". A text not in the list leaves the two list-only styles
    // without selection, while csDropDown keeps it as typed text with index -1.
    const Case cases[] = {
        { csDropDownList, "rot", 1, "Rot" },
        { csDropDownList, "Blau", -1, "" },
        { csOwnerDrawFixed, "Vorgabe", 2, "Vorgabe" },
        { csOwnerDrawFixed, "Blau", -1, "" },
        { csDropDown, "Blau", -1, "Blau" },
        { csDropDown, "schwarz", 0, "Schwarz" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        SCOPED_TRACE(int(c.style));
        OptionsForm f;
        f.combo->SetStyle(c.style);
        // Starts from a selected entry, so an index of -1 must come from the load clearing it.
        f.combo->SetItemIndex(0);
        TMyMemIniFile ini { QString() };
        ini.SetText(QStringLiteral("[FrmOptionen]\nCBFarbe=%1\n").arg(QString::fromUtf8(c.stored)));
        // The default is Schwarz, index 0, yet the "Blau" cases expect -1: a stored text that
        // matches nothing is not replaced by the default, which counts only when the key is
        // absent.
        LoadDataComboBox(ini, f.combo, QStringLiteral("Schwarz"));
        EXPECT_EQ(f.combo->ItemIndex(), c.index);
        EXPECT_EQ(f.combo->Text(), QString::fromUtf8(c.text));
    }
    OptionsForm f;
    f.combo->SetStyle(csDropDownList);
    TMyMemIniFile empty { QString() };
    LoadDataComboBox(empty, f.combo, QStringLiteral("Vorgabe"));
    EXPECT_EQ(f.combo->ItemIndex(), 2) << "the default text";
}

TEST(ControlStates, AViewHostedInAWindowIsAFormOfItsOwn)
{
    QWidget mainWindow;
    mainWindow.setObjectName(QStringLiteral("FrmMenue"));
    auto *view = new QWidget(&mainWindow);
    view->setObjectName(QStringLiteral("FrmSuchen"));
    // From here on the view gives the section for the controls inside it, although it is a child
    // of the main window. The box is found through its panel, so the search climbs over plain
    // widgets up to the marked one; the box directly on the main window still goes under FrmMenue.
    MarkAsForm(view);
    auto *panel = new QWidget(view);
    auto *box = new TMyCheckBox(panel);
    box->setObjectName(QStringLiteral("CBNurTitel"));
    auto *onMain = new TMyCheckBox(&mainWindow);
    onMain->setObjectName(QStringLiteral("CBStatus"));
    TMyMemIniFile ini { QString() };
    SaveCheckBox(ini, box);
    SaveCheckBox(ini, onMain);
    EXPECT_EQ(ini.GetText(), QStringLiteral("[FrmSuchen]\nCBNurTitel=0\n\n[FrmMenue]\nCBStatus=0\n\n"));
}

TEST(FormPlacement, NeverSavedIsCentredKeepingSizeAndState)
{
    QWidget form;
    form.setObjectName(QStringLiteral("FrmStatistik"));
    form.resize(400, 300);
    TMyMemIniFile ini { QString() };
    // One unreadable coordinate makes the whole placement count as never saved: the readable
    // WinTop and WinWidth are ignored too, so the form keeps 400 x 300 and is centred.
    ini.SetText(QStringLiteral("[FrmStatistik]\nWinLeft=unbekannt\nWinTop=20\nWinWidth=999\n"));
    LoadFormPlacement(ini, &form);
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(form.size(), QSize(400, 300));
    EXPECT_EQ(form.geometry().center().x(), desktop.center().x());
    EXPECT_EQ(form.geometry().center().y(), desktop.center().y());
    EXPECT_EQ(form.windowState(), Qt::WindowNoState);
}

TEST(FormPlacement, TheFrameIsCentredNotTheClientArea)
{
    QWidget form;
    form.setObjectName(QStringLiteral("FrmStatistik"));
    form.resize(400, 300);
    form.show();
    QCoreApplication::processEvents();
    // The fault shows only where the frame is larger than the client area.
    ASSERT_NE(form.frameGeometry().size(), form.geometry().size()) << "a window with a frame";
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    // A missing position and a negative left or top are all treated as no position, and the form
    // is centred.
    for (const char *stored : { "", "WinLeft=-5\nWinTop=10\n", "WinLeft=10\nWinTop=-1\n" }) {
        SCOPED_TRACE(stored);
        TMyMemIniFile ini { QString() };
        ini.SetText(QStringLiteral("[FrmStatistik]\n") + QString::fromLatin1(stored));
        // Moves the form away from the centre, so each pass has to centre it anew and cannot pass
        // on the result of the one before.
        form.move(0, 0);
        LoadFormPlacement(ini, &form);
        // Lets the window system's move events arrive before the frame is measured.
        QCoreApplication::processEvents();
        const QRect frame = form.frameGeometry();
        // Centred means equal gaps: the space left of the frame equals the space right of it, and
        // likewise above and below.
        EXPECT_EQ(frame.left() - desktop.left(), desktop.right() - frame.right());
        EXPECT_EQ(frame.top() - desktop.top(), desktop.bottom() - frame.bottom());
        EXPECT_EQ(form.size(), QSize(400, 300));
    }
}

TEST(FormPlacement, AFormLoadedBeforeItsFirstShowLandsCentredByItsFrame)
{
    // Before the first show the form has no frame: centring its client
    // area put the frame a frame margin off centre.
    QWidget form;
    form.setObjectName(QStringLiteral("FrmStatistik"));
    form.resize(400, 300);
    TMyMemIniFile ini { QString() };
    // The frame's size is not known yet at this point, so the final place can be checked only
    // after the first show.
    LoadFormPlacement(ini, &form);
    form.show();
    QCoreApplication::processEvents();
    const QRect frame = form.frameGeometry();
    ASSERT_NE(frame.size(), form.geometry().size()) << "a window with a frame";
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(frame.left() - desktop.left(), desktop.right() - frame.right());
    EXPECT_EQ(frame.top() - desktop.top(), desktop.bottom() - frame.bottom());

    // Later shows keep the place the user gives it.
    form.hide();
    // The centring at first show must happen once; if it ran at each show, this place would be
    // lost. QWidget::move sets the corner of the frame, so the frame is what is compared.
    form.move(10, 20);
    form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(10, 20));
}

TEST(FormPlacement, PlacesAndSizesBeyondAnyDesktopReadAsAbsent)
{
    QWidget form;
    form.setObjectName(QStringLiteral("FrmStatistik"));
    form.resize(400, 300);
    TMyMemIniFile ini { QString() };
    // Each value is judged by itself here: the position 10, 20 is taken, while the negative width,
    // the huge height and the unknown state 7 are dropped, leaving 400 x 300 and a normal window.
    ini.SetText(QStringLiteral(
        "[FrmStatistik]\nWinLeft=10\nWinTop=20\nWinWidth=-50\nWinHeight=2147483647\nWinState=7\n"));
    LoadFormPlacement(ini, &form);
    EXPECT_EQ(form.geometry(), QRect(10, 20, 400, 300));
    EXPECT_EQ(form.windowState(), Qt::WindowNoState);
}

// A place and size kept from a larger screen come back wholly on the screen
// the form opens on, also behind the maximized state: un-maximized, the
// form stood partly beyond the screen's right and bottom edges.
TEST(FormPlacement, APlacementKeptFromALargerScreenComesBackOnThisOne)
{
    // As the main window does it.
    KeepWindowsOnScreen();
    // The stored bounds are worked out from the actual screen, so they overrun it whatever its
    // size. On one 1200 wide, a left of 400 and a width of 1050 end at 1450, 250 past the right
    // edge.
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    const struct
    {
        // In the first two cases the width fits the screen, so moving the form could be enough; in
        // the last one the bounds exceed it in both directions and the form must also shrink.
        const char *what;
        int state;
        QRect stored;
    } cases[] = {
        { "maximized, right of the middle", 2,
            QRect(desktop.left() + desktop.width() / 3, desktop.top() + 40, desktop.width() * 7 / 8, 300) },
        { "normal, right of the middle", 0,
            QRect(desktop.left() + desktop.width() / 3, desktop.top() + 40, desktop.width() * 7 / 8, 300) },
        { "maximized, larger than the screen", 2,
            QRect(desktop.left() + 200, desktop.top() + 100, desktop.width() + 300, desktop.height() + 200) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TMyMemIniFile ini { QString() };
        // The height is stored before the width, so the arguments follow that order and not the
        // one of QRect.
        ini.SetText(
            QStringLiteral("[FrmMenue]\nWinState=%1\nWinLeft=%2\nWinTop=%3\nWinHeight=%4\nWinWidth=%5\n")
                .arg(c.state)
                .arg(c.stored.left())
                .arg(c.stored.top())
                .arg(c.stored.height())
                .arg(c.stored.width()));
        QWidget form;
        form.setObjectName(QStringLiteral("FrmMenue"));
        LoadFormPlacement(ini, &form);
        form.show();
        QCoreApplication::processEvents();
        // Turns a rectangle into readable text for the failure messages.
        const auto text = [](const QRect &r) {
            return QStringLiteral("%1,%2 %3x%4")
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height())
                .toStdString();
        };
        // In the maximized cases this checks the bounds waiting behind the maximized state, before
        // the form goes back to them.
        EXPECT_TRUE(desktop.contains(form.normalGeometry())) << text(form.normalGeometry());
        form.showNormal();
        QCoreApplication::processEvents();
        // The frame is larger than the client area checked above, so the title bar and borders
        // must fit on the screen as well.
        EXPECT_TRUE(desktop.contains(form.frameGeometry())) << text(form.frameGeometry());
    }
}

TEST(FormPlacement, RoundTripsByState)
{
    struct Case
    {
        const char *what;
        // The state set before saving, its number in the file and the state after loading are kept
        // apart because minimized does not round-trip: it is stored as 1 but comes back as a
        // normal window.
        Qt::WindowState saved;
        int storedState;
        Qt::WindowStates restored;
    };
    const Case cases[] = {
        { "normal", Qt::WindowNoState, 0, Qt::WindowNoState },
        { "minimized comes back normal", Qt::WindowMinimized, 1, Qt::WindowNoState },
        { "maximized stays maximized", Qt::WindowMaximized, 2, Qt::WindowMaximized },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget form;
        form.setObjectName(QStringLiteral("FrmMedien"));
        form.setGeometry(120, 80, 500, 350);
        form.show();
        // Set after the form has been shown with its normal bounds, which must survive behind the
        // minimized or maximized state and be the ones saved.
        form.setWindowState(c.saved);
        TMyMemIniFile ini { QString() };
        SaveFormPlacement(ini, &form);
        // Position and size are those given to setGeometry, thus the client area without the
        // frame, and are the same for all three states; only WinState differs.
        EXPECT_EQ(ini.GetText(),
            QStringLiteral(
                "[FrmMedien]\nWinState=%1\nWinLeft=120\nWinTop=80\nWinHeight=350\nWinWidth=500\n\n")
                .arg(c.storedState));

        QWidget restored;
        restored.setObjectName(QStringLiteral("FrmMedien"));
        // A size unlike the saved one, so the bounds checked below must come from the file.
        restored.resize(200, 100);
        LoadFormPlacement(ini, &restored);
        restored.show();
        EXPECT_EQ(restored.windowState(), c.restored);
        EXPECT_EQ(restored.normalGeometry(), QRect(120, 80, 500, 350)) << "the normal bounds";
    }
}
