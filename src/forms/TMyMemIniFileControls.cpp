/*
 * Stores the state of forms and controls in an ini file and puts it back, in pairs of load and
 * save functions. A control's value lies in the section named after its owner form, under the
 * control's own object name, so both names have to be set before loading and renaming either one
 * loses the stored value. A load falls back on the caller's default, or for a form on its present
 * size and the centre of the screen.
 */
#include "TMyMemIniFileControls.h"

#include "OwnerForm.h"
#include "ScreenFit.h"
#include "SettingsTextLimits.h"
#include "TDataComboBox.h"
#include "TMyRadioButton.h"
#include "TMyRadioGroup.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace {

const QString KeyWinState = QStringLiteral("WinState");
const QString KeyWinLeft = QStringLiteral("WinLeft");
const QString KeyWinTop = QStringLiteral("WinTop");
const QString KeyWinHeight = QStringLiteral("WinHeight");
const QString KeyWinWidth = QStringLiteral("WinWidth");

// A control without an owner form gets an empty section name.
QString SectionOf(const QWidget *control)
{
    const QWidget *form = OwnerForm(control);
    return form ? form->objectName() : QString();
}

int WinStateOf(const QWidget *form)
{
    // The Qt states are flags that can be set together, so the order counts: a form both minimized
    // and maximized is stored as 1.
    const Qt::WindowStates state = form->windowState();
    if (state & Qt::WindowMinimized)
        return 1;
    if (state & Qt::WindowMaximized)
        return 2;
    return 0;
}

void CentreOnDesktop(QWidget *form)
{
    QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (screen)
        CentreOn(form, screen->availableGeometry());
}

} // namespace

void SaveFormPlacement(TMyMemIniFile &ini, const QWidget *form)
{
    const QString section = form->objectName();
    // The normal rectangle, so that a maximized or minimized form keeps the
    // size it comes back to.
    QRect normal = form->isWindow() ? form->normalGeometry() : QRect();
    // A form embedded in another widget, or a window without a valid normal rectangle, is stored
    // by its current geometry.
    if (!normal.isValid())
        normal = form->geometry();
    ini.WriteInteger(section, KeyWinState, WinStateOf(form));
    ini.WriteInteger(section, KeyWinLeft, normal.left());
    ini.WriteInteger(section, KeyWinTop, normal.top());
    ini.WriteInteger(section, KeyWinHeight, normal.height());
    ini.WriteInteger(section, KeyWinWidth, normal.width());
}

void LoadFormPlacement(const TMyMemIniFile &ini, QWidget *form)
{
    const QString section = form->objectName();
    // Places and sizes beyond any desktop read as absent.
    constexpr int largest = 100000;
    const int state = ini.ReadInteger(section, KeyWinState, 0, 0, 2);
    const int left = ini.ReadInteger(section, KeyWinLeft, -1, -1, largest);
    const int top = ini.ReadInteger(section, KeyWinTop, -1, -1, largest);
    const int height = ini.ReadInteger(section, KeyWinHeight, form->height(), 1, largest);
    const int width = ini.ReadInteger(section, KeyWinWidth, form->width(), 1, largest);
    // The default -1 marks a missing coordinate, so a form is placed only when both are 0 or more.
    // Centring keeps the form's present size and window state and leaves the stored ones unused.
    if (left < 0 || top < 0) {
        CentreOnDesktop(form);
        return;
    }
    // The form is made normal first, so that the rectangle set next becomes the one it returns to
    // from maximized. Other state flags are kept.
    Qt::WindowStates windowState = form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    form->setWindowState(windowState);
    form->setGeometry(left, top, width, height);
    // A place kept from a larger screen lies partly beyond this one; a
    // maximized form comes back to it as the user un-maximizes it, which
    // the window manager does, past any fitting at the show.
    FitOnScreen(form);
    // Only 2 is put back: a form stored as minimized (1) opens in its normal place instead of
    // hidden in the task bar.
    if (state == 2)
        windowState |= Qt::WindowMaximized;
    form->setWindowState(windowState);
}

// Setting the box emits its signals when the state changes, so handlers already connected run
// during the load.
void LoadCheckBox(const TMyMemIniFile &ini, QCheckBox *box, bool defaultValue)
{
    box->setChecked(ini.ReadBoolValue(SectionOf(box), box->objectName(), defaultValue));
}

void SaveCheckBox(TMyMemIniFile &ini, const QCheckBox *box)
{
    ini.WriteBoolValue(SectionOf(box), box->objectName(), box->isChecked());
}

void LoadRadioButton(const TMyMemIniFile &ini, TMyRadioButton *button, bool defaultValue)
{
    button->SetChecked(ini.ReadBoolValue(SectionOf(button), button->objectName(), defaultValue));
}

void SaveRadioButton(TMyMemIniFile &ini, const TMyRadioButton *button)
{
    ini.WriteBoolValue(SectionOf(button), button->objectName(), button->Checked());
}

void LoadRadioGroup(const TMyMemIniFile &ini, TMyRadioGroup *group, int defaultValue)
{
    group->SetItemIndex(ini.ReadInteger(SectionOf(group), group->objectName(), defaultValue));
}

void SaveRadioGroup(TMyMemIniFile &ini, const TMyRadioGroup *group)
{
    ini.WriteInteger(SectionOf(group), group->objectName(), group->ItemIndex());
}

// The tabs have to exist before the load, as QTabBar ignores an index outside its range and stays
// on the current tab.
void LoadTabControl(const TMyMemIniFile &ini, QTabBar *control, int defaultValue)
{
    control->setCurrentIndex(ini.ReadInteger(SectionOf(control), control->objectName(), defaultValue));
}

void SaveTabControl(TMyMemIniFile &ini, const QTabBar *control)
{
    ini.WriteInteger(SectionOf(control), control->objectName(), control->currentIndex());
}

void LoadPageControl(const TMyMemIniFile &ini, QTabWidget *control, int defaultIndex)
{
    int index = ini.ReadInteger(SectionOf(control), control->objectName(), defaultIndex);
    // Pages may be fewer than when the index was saved: with 3 pages, a stored 5 gives the default
    // page.
    if (index < 0 || index >= control->count())
        index = defaultIndex;
    control->setCurrentIndex(index);
}

void SavePageControl(TMyMemIniFile &ini, const QTabWidget *control)
{
    ini.WriteInteger(SectionOf(control), control->objectName(), control->currentIndex());
}

void LoadDataComboBox(const TMyMemIniFile &ini, TDataComboBox *box, const QString &defaultText)
{
    // An edit field takes no more than its limit; a list only its items.
    const qsizetype limit = box->lineEdit() ? box->lineEdit()->maxLength() : 32767;
    const QString text = ReadBoundedString(ini, SectionOf(box), box->objectName(), defaultText, limit);
    // A drop-down list can only select an existing item, so its items have to be filled before
    // this; the other styles take the text as it is.
    if (box->Style() == csDropDownList)
        box->SetItemIndex(box->Items().IndexOf(text));
    else
        box->SetText(text);
}

// Keeps the text and not the index, so the choice still matches after the list has been reordered
// or extended.
void SaveDataComboBox(TMyMemIniFile &ini, const TDataComboBox *box)
{
    ini.WriteString(SectionOf(box), box->objectName(), box->Text());
}

// A key of its own lets one control keep several sets; an empty key means the control's object
// name. SaveSet has to be given the same key.
void LoadSet(const TMyMemIniFile &ini, const QWidget *control, TSet40 &set, const QString &key)
{
    ini.ReadSet(SectionOf(control), key.isEmpty() ? control->objectName() : key, set);
}

void SaveSet(TMyMemIniFile &ini, const QWidget *control, const TSet40 &set, const QString &key)
{
    ini.WriteSet(SectionOf(control), key.isEmpty() ? control->objectName() : key, set);
}
