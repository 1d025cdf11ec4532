#pragma once

#include "TMyMemIniFile.h"

class QCheckBox;
class QTabBar;
class QTabWidget;
class QWidget;
class TDataComboBox;
class TMyRadioButton;
class TMyRadioGroup;

// The operations of TMyMemIniFile that store the state of forms and
// controls, so that every window restores itself the same way. A control's
// state goes under section = the name of the form that owns it (OwnerForm)
// and key = the control's own name; a form's placement under the section of
// its name, keys "WinState" (0 normal, 1 minimized, 2 maximized), "WinLeft",
// "WinTop", "WinHeight" and "WinWidth" (its normal, restored bounds). Like
// the file class they raise nothing: a missing or unreadable value gives the
// default.

void SaveFormPlacement(TMyMemIniFile &ini, const QWidget *form);
// A form never saved (left or top below 0) is only centred on the desktop,
// keeping its size and state; otherwise it takes the stored bounds and then
// the stored state, a minimized one becoming normal.
void LoadFormPlacement(const TMyMemIniFile &ini, QWidget *form);

void LoadCheckBox(const TMyMemIniFile &ini, QCheckBox *box, bool defaultValue);
void SaveCheckBox(TMyMemIniFile &ini, const QCheckBox *box);
void LoadRadioButton(const TMyMemIniFile &ini, TMyRadioButton *button, bool defaultValue);
void SaveRadioButton(TMyMemIniFile &ini, const TMyRadioButton *button);
// The item index.
void LoadRadioGroup(const TMyMemIniFile &ini, TMyRadioGroup *group, int defaultValue);
void SaveRadioGroup(TMyMemIniFile &ini, const TMyRadioGroup *group);
// The tab index of a tab strip.
void LoadTabControl(const TMyMemIniFile &ini, QTabBar *control, int defaultValue);
void SaveTabControl(TMyMemIniFile &ini, const QTabBar *control);
// The index of the active page; a stored index that names no page is
// passed over for the default index.
void LoadPageControl(const TMyMemIniFile &ini, QTabWidget *control, int defaultIndex);
void SavePageControl(TMyMemIniFile &ini, const QTabWidget *control);
// The box's text. A drop-down list selects the item of that text (none when
// no item has it); any other box takes the text as its Text.
void LoadDataComboBox(const TMyMemIniFile &ini, TDataComboBox *box, const QString &defaultText);
void SaveDataComboBox(TMyMemIniFile &ini, const TDataComboBox *box);
// The 5-byte set of a control that stands for a set (search filters and the
// like), under the given key or, when it is empty, the control's name; a
// stored value that is not exactly 5 bytes leaves the set unchanged.
void LoadSet(const TMyMemIniFile &ini, const QWidget *control, TSet40 &set, const QString &key = QString());
void SaveSet(TMyMemIniFile &ini, const QWidget *control, const TSet40 &set, const QString &key = QString());
