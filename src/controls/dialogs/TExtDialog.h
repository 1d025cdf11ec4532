#pragma once

#include "ControlEvents.h"
#include "ImageButtonKinds.h"
#include "MessageSymbols.h"
#include "PanelTypes.h"
#include "TDlgPos.h"
#include "TImgButton.h"
#include "TMyPicture.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <initializer_list>
#include <memory>

class QDialog;
class TExtDlgForm;

enum TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp
};

enum TBevelSize { bsNone, bsTextOnly, bsAll };
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };
enum TBtnSize { bsNeededSize, bsDefaultSize, bsSameSize };

// A set of standard buttons.
class TBtnSystemSet
{
public:
    TBtnSystemSet() = default;
    TBtnSystemSet(std::initializer_list<TMsgDlgBtn> buttons)
    {
        for (const TMsgDlgBtn b : buttons)
            m_bits |= 1u << b;
    }
    bool contains(TMsgDlgBtn button) const { return m_bits & (1u << button); }
    bool isEmpty() const { return m_bits == 0; }
    bool operator==(const TBtnSystemSet &) const = default;

private:
    unsigned m_bits = 0;
};

// A button of the dialog's own, placed after the standard buttons.
struct TExtDlgButton
{
    QString Caption;
    bool DefaultImages = true; // use the kind's standard pictures
    int DisabledIndex = -1;
    int EnabledIndex = -1;
    TImgButtonKind Kind = bkCustom;
    // Escape presses it: a button of the dialog's own that cancels what
    // was asked ("Abbrechen"), as the standard cancel button does.
    bool Cancel = false;
};

// The program-wide sound switch of the message boxes (options dialog,
// settings, start-up).
inline bool ExtDlgSound = true;

// The program's main window: the first top-level main window; none while
// only dialogs are open.
QWidget *MainFormWidget();

// The caption a dialog type gives an empty title ("Warnung!" ...).
QString DialogTypeCaption(TMsgDlgType type);
// The caption a question's standard button shows, with the letter it
// answers to underlined ("&Ja", "&Nein", "&OK", ...); the letters differ
// between all kinds, so no two buttons of one question share one.
QString QuestionButtonCaption(TImgButtonKind kind);

// The message box every message, warning and question of the program is:
// placed on its form with its title, text, dialog type and buttons; code
// calls Execute or ExecuteFmt and compares the modal result. Each call
// builds a fresh window and frees it afterwards. Every call passes the
// test seam (DialogSeam.h).
class TExtDialog : public QObject
{
    Q_OBJECT

public:
    // Font and button font follow the owner form's font.
    explicit TExtDialog(QWidget *owner = nullptr);
    ~TExtDialog() override;

    // Shows the lines of Info, each followed by a line break; returns the
    // modal result.
    int Execute();
    // The same with Info used as a format pattern for the values.
    int ExecuteFmt(std::initializer_list<QVariant> values);
    int ExecuteFmt(const QVariantList &values);

    void AddButton(const QString &caption, bool defaultImages, int enabledIndex, int disabledIndex);

    // The window of one call, built and not shown: for previews and
    // tests. `text` is the text as Execute prepares it.
    std::unique_ptr<TExtDlgForm> CreateWindow(const QString &text) const;
    // The text Execute shows.
    QString PreparedText() const;

    TAlignment Alignment = TAlignment::taLeftJustify;
    QStringList BtnCaptions; // kept, not used
    TBevelSize Bevel = bsNone;
    TBevelShape BevelShape = bsBox;
    TBevelStyle BevelStyle = bsLowered;
    QList<TExtDlgButton> DlgButtons;
    QStringList BtnGlyphs; // kept, not used
    int BtnMinWidth = 0;
    TBtnSize BtnSize = bsSameSize;
    bool CheckBoxChecked = false;
    QString CheckBoxCaption;
    TMsgDlgType DialogType = mtCustom;
    ButtonImageList DisabledImages;
    ButtonImageList EnabledImages;
    QImage Icon; // the symbol of mtCustom
    QPointer<TMyImageList> Images; // kept, not used when building
    TMyPicture Symbol; // a picture symbol in the new style
    int SymbolIndex = -1; // one of the 43 message symbols in the new style
    QStringList Info;
    bool ModulSound = true;
    bool NewStyle = false;
    TDlgPos Position = poScreenCenter;
    bool ShowAccelChar = true;
    bool Sound = true;
    QString Title;
    int HelpContext = 0;
    TNotifyEvent OnShow;
    TNotifyEvent OnClose;

    int BtnDefault() const { return m_btnDefault; }
    // Below 1 becomes 1; above the count of standard and own buttons, that count.
    void SetBtnDefault(int value);
    TBtnSystemSet BtnSystem() const { return m_btnSystem; }
    // An empty set while there are no own buttons becomes [mbOK]; the
    // default button is lowered to the button count.
    void SetBtnSystem(TBtnSystemSet buttons);

    QFont Font() const;
    void SetFont(const QFont &font);
    // The colour of Font (of the text and the check box); invalid is the
    // window text colour.
    QColor FontColor;
    bool ParentFont() const { return m_parentFont; }
    void SetParentFont(bool value);
    QFont BtnFont() const;
    void SetBtnFont(const QFont &font);
    bool BtnParentFont() const { return m_btnParentFont; }
    void SetBtnParentFont(bool value);

    // While the form is being set up (as when reading a form), the
    // corrections of SetBtnSystem and SetBtnDefault wait.
    void SetLoading(bool loading) { m_loading = loading; }

private:
    int buttonCount() const;
    // The text as the window draws it, and as the user reads it (for the
    // test seam).
    int show(const QString &text, const QString &shownText);
    QWidget *owner() const;

    int m_btnDefault = 1;
    TBtnSystemSet m_btnSystem { mbOK };
    QFont m_font;
    bool m_parentFont = true;
    QFont m_btnFont;
    bool m_btnParentFont = true;
    bool m_loading = false;
};
