/*
 * Builds message boxes from the properties of a TExtDialog and runs them. Execute and ExecuteFmt
 * prepare the text and hand it to show, which has CreateWindow lay out a fresh TExtDlgForm,
 * describes that form in an AskedDialog and asks the dialog seam; without an answer from there the
 * form is executed. The form paints its text itself and turns keys and the close box into clicks
 * on its buttons. The check box state is the one thing written back to the TExtDialog, so it
 * carries over to the next call.
 */
#include "TExtDialog.h"

#include "DialogSeam.h"
#include "EventGuard.h"
#include "FormatValues.h"
#include "LiteralAmpersands.h"
#include "MessageSymbols.h"
#include "TExtDlgForm.h"
#include "TImgButton.h"
#include "TMyImageList.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

// The symbol at the left: a picture drawn scaled into its area.
class SymbolBox : public QWidget
{
public:
    SymbolBox(const QImage &image, QWidget *parent)
        : QWidget(parent)
        , m_image(image)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        RunGuardedDeferred([&] {
            QPainter painter(this);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setRenderHint(QPainter::Antialiasing);
            // Scales the picture to the widget, so the geometry set by CreateWindow decides the
            // size and not the image.
            painter.drawImage(rect(), m_image);
        });
    }

private:
    QImage m_image;
};

// Draws a line or frame in two colours next to each other, which looks sunken when the dark one
// comes first (top and left) and raised when the light one does.
class BevelBox : public QWidget
{
public:
    BevelBox(TBevelShape shape, TBevelStyle style, QWidget *parent)
        : QWidget(parent)
        , m_shape(shape)
        , m_style(style)
    {
        // The bevel is laid over the area of the text, so mouse events must pass through it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        RunGuardedDeferred([&] {
            if (m_shape == bsSpacer)
                return;
            QPainter painter(this);
            const QColor dark = palette().color(QPalette::Dark);
            const QColor light = palette().color(QPalette::Light);
            const QColor first = m_style == bsLowered ? dark : light;
            const QColor second = m_style == bsLowered ? light : dark;
            // Leaves one pixel for drawRect, whose pen covers one more than the rectangle's size.
            // For a widget of 10 x 10 the first frame covers the pixels 0 to 8 and the second 1 to
            // 9.
            const QRect r = rect().adjusted(0, 0, -1, -1);
            auto line = [&](QPoint a, QPoint b, const QColor &c) {
                painter.setPen(c);
                painter.drawLine(a, b);
            };
            switch (m_shape) {
            case bsBox:
                line(r.topLeft(), r.topRight(), first);
                line(r.topLeft(), r.bottomLeft(), first);
                line(r.bottomLeft(), r.bottomRight(), second);
                line(r.topRight(), r.bottomRight(), second);
                break;
            case bsFrame:
                painter.setPen(first);
                painter.drawRect(r.adjusted(0, 0, -1, -1));
                painter.setPen(second);
                painter.drawRect(r.adjusted(1, 1, 0, 0));
                break;
            case bsTopLine:
                line(r.topLeft(), r.topRight(), first);
                line(r.topLeft() + QPoint(0, 1), r.topRight() + QPoint(0, 1), second);
                break;
            case bsBottomLine:
                line(r.bottomLeft() - QPoint(0, 1), r.bottomRight() - QPoint(0, 1), first);
                line(r.bottomLeft(), r.bottomRight(), second);
                break;
            case bsLeftLine:
                line(r.topLeft(), r.bottomLeft(), first);
                line(r.topLeft() + QPoint(1, 0), r.bottomLeft() + QPoint(1, 0), second);
                break;
            case bsRightLine:
                line(r.topRight() - QPoint(1, 0), r.bottomRight() - QPoint(1, 0), first);
                line(r.topRight(), r.bottomRight(), second);
                break;
            case bsSpacer:
                break;
            }
        });
    }

private:
    TBevelShape m_shape;
    TBevelStyle m_style;
};

struct SystemButton
{
    TMsgDlgBtn button;
    TImgButtonKind kind;
};
// The order here is the order of the buttons in the window. A standard button missing from this
// table would be neither counted nor made.
constexpr SystemButton SystemButtons[]
    = { { mbYes, bkYes }, { mbNo, bkNo }, { mbOK, bkOK }, { mbCancel, bkCancel }, { mbAbort, bkAbort },
          { mbRetry, bkRetry }, { mbIgnore, bkIgnore }, { mbAll, bkAll } };

QRect screenRect()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// The window manager cuts a title wider than the window's title bar: a
// message is at least as wide as its title needs there, beside the bar's
// icon and buttons, within the screen. The bar's font is the desktop's;
// the application's bold font stands for it.
int titleWidth(const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const int needed = QFontMetrics(font).horizontalAdvance(title) + 130;
    // A title of 300 pixels asks for 430; a very long one stops 40 short of the screen's width.
    return qMin(needed, screenRect().width() - 40);
}

void centreOn(QWidget *form, const QRect &reference)
{
    // Uses the outer size, to match the outer rectangles most callers pass. A form 300 wide on a
    // reference from 100 with width 800 goes to 100 + 250 = 350.
    const QSize size = form->frameGeometry().size();
    form->move(reference.left() + (reference.width() - size.width()) / 2,
        reference.top() + (reference.height() - size.height()) / 2);
}

QString symbolName(int dialogType)
{
    static const char *names[] = { "warning", "error", "information", "confirmation" };
    // The names are indexed by the enum value, so their order must follow TMsgDlgType.
    return dialogType >= mtWarning && dialogType <= mtConfirmation ? QLatin1String(names[dialogType])
                                                                   : QString();
}

// The letter a caption underlines ("&Nein": n); null when none.
QChar mnemonicOf(const QString &caption)
{
    // Stops one short of the end, so an ampersand that closes the caption has no letter and is
    // passed over.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return caption.at(i + 1).toLower();
        // "&&" is a written ampersand: both characters are skipped, and "A && &B" gives b.
        ++i;
    }
    return {};
}

} // namespace

// Returns the first QMainWindow in Qt's list of top-level widgets, shown or not, and null when
// there is none; callers have to handle null.
QWidget *MainFormWidget()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (qobject_cast<QMainWindow *>(w))
            return w;
    }
    return nullptr;
}

// The underlined letters set here differ from each other, so buttons of different kinds in one box
// can be told apart by key: Cancel answers to "a", Abort to "b".
QString QuestionButtonCaption(TImgButtonKind kind)
{
    switch (kind) {
    case bkYes:
        return QStringLiteral("&Ja");
    case bkNo:
        return QStringLiteral("&Nein");
    case bkOK:
        return QStringLiteral("&OK");
    case bkCancel:
        return QStringLiteral("&Abbrechen");
    case bkAbort:
        return QStringLiteral("Ab&brechen");
    case bkRetry:
        return QStringLiteral("&Wiederholen");
    case bkIgnore:
        return QStringLiteral("&Ignorieren");
    case bkAll:
        return QStringLiteral("A&lle");
    case bkHelp:
        return QStringLiteral("&Hilfe");
    default:
        return KindCaption(kind);
    }
}

QString DialogTypeCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QStringLiteral("Warnung!");
    case mtError:
        return QStringLiteral("Fehler!");
    case mtInformation:
        return QStringLiteral("Hinweis:");
    case mtConfirmation:
        return QStringLiteral("Bestätigung:");
    case mtCustom:
        break;
    }
    return QStringLiteral("Information:");
}

TExtDlgForm::TExtDlgForm(QWidget *parent)
    : QDialog(parent)
{ }

QRect TExtDlgForm::SymbolRect() const
{
    return m_symbol ? m_symbol->geometry() : QRect();
}

// The first enabled button marked as cancel, in window order. The close box, the closing of the
// window and the seam's Escape all depend on this choice.
TImgButton *TExtDlgForm::CancelButton() const
{
    for (TImgButton *b : m_buttons) {
        if (b->Cancel() && b->isEnabled())
            return b;
    }
    return nullptr;
}

TImgButton *TExtDlgForm::DefaultButton() const
{
    for (TImgButton *b : m_buttons) {
        if (b->isDefault())
            return b;
    }
    return nullptr;
}

void TExtDlgForm::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        // The text is no label: the rectangle and flags come from CreateWindow, and the wrapping
        // agrees with the measured size only while both use the same font and flags.
        painter.drawText(m_textRect, m_textFlags, m_text);
    });
}

void TExtDlgForm::keyPressEvent(QKeyEvent *event)
{
    RunGuarded([&] {
        // Escape only presses a cancel button (which takes it before this);
        // without one the box stays, as a box without a close button must.
        if (event->key() == Qt::Key_Escape) {
            // Accepted here because QDialog would reject the dialog on Escape and close it.
            event->accept();
            return;
        }
        // As in the system's own message boxes, a button answers to its
        // underlined letter with Alt or without: "n" is "&Nein". The buttons
        // take no letters themselves, so the key comes here.
        const Qt::KeyboardModifiers modifiers
            = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        // Shift and the keypad flag were removed above, so "N" and keypad digits count too. With
        // Ctrl held, the key goes on to QDialog.
        if (modifiers == Qt::NoModifier || modifiers == Qt::AltModifier) {
            // The typed text comes first, as it follows the keyboard layout; with Alt it may be
            // empty, and then the key code serves, whose values for A to Z are the letters' own.
            QChar letter;
            if (!event->text().isEmpty() && event->text().at(0).isLetterOrNumber())
                letter = event->text().at(0).toLower();
            else if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
                letter = QChar(event->key()).toLower();
            if (!letter.isNull()) {
                for (TImgButton *button : m_buttons) {
                    // With the same letter on two buttons the first enabled one gets the click.
                    if (button->isEnabled() && mnemonicOf(button->Caption()) == letter) {
                        event->accept();
                        button->click();
                        return;
                    }
                }
            }
        }
        // Enter ends up here, and QDialog presses the default button for it.
        QDialog::keyPressEvent(event);
    });
}

void TExtDlgForm::closeEvent(QCloseEvent *event)
{
    RunGuarded([&] {
        // The window closes only through its buttons: closing it presses the
        // cancel button, as Escape does; without one it stays.
        if (result() == 0) {
            // A result of 0 means that nothing has been chosen yet. The close is refused and the
            // cancel button clicked instead, so that exec returns that button's result and not 0.
            event->ignore();
            if (TImgButton *cancel = CancelButton())
                cancel->click();
        } else {
            QDialog::closeEvent(event);
        }
    });
}

TExtDialog::TExtDialog(QWidget *owner)
    : QObject(owner)
{ }

TExtDialog::~TExtDialog() = default;

// Null when the parent is missing or is no widget; the font and placement code below falls back in
// that case.
QWidget *TExtDialog::owner() const
{
    return qobject_cast<QWidget *>(parent());
}

// Worked out at each call: while the parent font is on, a later change of the owner's font shows
// in the next window.
QFont TExtDialog::Font() const
{
    if (m_parentFont && owner())
        return owner()->font();
    return m_parentFont ? QApplication::font() : m_font;
}

void TExtDialog::SetFont(const QFont &font)
{
    m_font = font;
    // A font of its own ends the link to the owner's; otherwise Font() would pass over the one
    // just set.
    m_parentFont = false;
}

void TExtDialog::SetParentFont(bool value)
{
    m_parentFont = value;
    // Keeps a copy of the inherited font, so switching the link off later leaves the look
    // unchanged. The flag must be set first, because Font() reads it.
    if (value)
        m_font = Font();
}

QFont TExtDialog::BtnFont() const
{
    if (m_btnParentFont && owner())
        return owner()->font();
    return m_btnParentFont ? QApplication::font() : m_btnFont;
}

void TExtDialog::SetBtnFont(const QFont &font)
{
    m_btnFont = font;
    m_btnParentFont = false;
}

void TExtDialog::SetBtnParentFont(bool value)
{
    m_btnParentFont = value;
    // The same copy as in SetParentFont, for the buttons.
    if (value)
        m_btnFont = BtnFont();
}

// Counts standard and own buttons. The help button and the OK that CreateWindow adds to an empty
// box are not included.
int TExtDialog::buttonCount() const
{
    int count = 0;
    for (const SystemButton &b : SystemButtons)
        count += m_btnSystem.contains(b.button);
    return count + int(DlgButtons.size());
}

void TExtDialog::SetBtnSystem(TBtnSystemSet buttons)
{
    // A box needs a way out, so an empty set turns into OK unless there are own buttons. While
    // loading it stays empty, as own buttons may still follow.
    if (buttons.isEmpty() && DlgButtons.isEmpty() && !m_loading)
        buttons = TBtnSystemSet { mbOK };
    m_btnSystem = buttons;
    // Fewer buttons can leave the default position past the end: with Yes and No only, a default
    // of 3 becomes 2.
    if (!m_loading && m_btnDefault > buttonCount())
        m_btnDefault = qMax(1, buttonCount());
}

void TExtDialog::SetBtnDefault(int value)
{
    if (value < 1)
        value = 1;
    // While loading, the buttons may not exist yet, so a position above the present count is kept.
    if (!m_loading && value > buttonCount())
        value = qMax(1, buttonCount());
    m_btnDefault = value;
}

void TExtDialog::AddButton(const QString &caption, bool defaultImages, int enabledIndex, int disabledIndex)
{
    TExtDlgButton button;
    button.Caption = caption;
    button.DefaultImages = defaultImages;
    button.EnabledIndex = enabledIndex;
    button.DisabledIndex = disabledIndex;
    // CreateWindow applies the caption and images of an own button for the kind bkCustom only.
    button.Kind = bkCustom;
    DlgButtons.append(button);
}

QString TExtDialog::PreparedText() const
{
    QString text;
    // The last line gets a line break as well; show takes it off again for the recorded text.
    for (const QString &line : Info)
        text += line + QLatin1Char('\n');
    return text;
}

namespace {
// The texts of the program break their lines with a carriage return, alone
// or before a line feed, as the system's message boxes read them; the
// window breaks a line only at a line feed.
QString WithLineBreaks(QString text)
{
    // The pair has to go first; replacing single carriage returns first would turn "\r\n" into two
    // line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
} // namespace

// Works in a fixed order: the symbol and the text with its check box give the height at which the
// buttons start, the button row gives its width, and then the window's size, the bevel and the
// position follow. The positions set early are provisional and are moved by the later steps.
std::unique_ptr<TExtDlgForm> TExtDialog::CreateWindow(const QString &givenText) const
{
    const QString text = WithLineBreaks(givenText);
    // The window has no parent; the returned pointer owns it, and it owns the widgets made below.
    auto form = std::make_unique<TExtDlgForm>();
    form->setObjectName(objectName().isEmpty() ? QStringLiteral("TExtDlgForm") : objectName());
    // CustomizeWindowHint leaves out the close box; it is added further down when there is a
    // cancel button.
    form->setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    form->setWindowTitle(Title.isEmpty() ? DialogTypeCaption(DialogType) : Title);
    form->setFont(Font());
    if (FontColor.isValid()) {
        QPalette palette = form->palette();
        palette.setColor(QPalette::WindowText, FontColor);
        form->setPalette(palette);
    }
    form->m_text = text;

    // Symbol.
    QImage symbol;
    // Stays invalid when no case below applies, and then no symbol is made. The first match wins:
    // own picture, numbered symbol, the dialog type's symbol, icon. The first two need NewStyle,
    // and the icon is reached only with mtCustom.
    QSize symbolSize;
    if (NewStyle && !Symbol.Empty()) {
        symbol = Symbol.Image()->image;
        symbolSize = symbol.size();
        form->m_symbolKind = QStringLiteral("picture");
    } else if (NewStyle && SymbolIndex >= 0) {
        symbol = MessageSymbols().Image(SymbolIndex);
        symbolSize = QSize(32, 32);
        form->m_symbolKind = QStringLiteral("index:%1").arg(SymbolIndex);
    } else if (DialogType != mtCustom) {
        symbol = SystemSymbol(DialogType);
        symbolSize = QSize(32, 32);
        form->m_symbolKind = symbolName(DialogType);
    } else if (!Icon.isNull()) {
        symbol = Icon;
        symbolSize = Icon.size();
        form->m_symbolKind = QStringLiteral("icon");
    }
    if (symbolSize.isValid() && !symbolSize.isEmpty()) {
        form->m_symbol = new SymbolBox(symbol, form.get());
        // Only the size is final here; the height to place it at depends on the text.
        form->m_symbol->setGeometry(QRect(QPoint(10, 0), symbolSize));
    }

    // Text.
    const QFontMetrics metrics(Font());
    const int prefix = ShowAccelChar ? Qt::TextShowMnemonic : 0;
    const int align = Alignment == TAlignment::taRightJustify ? Qt::AlignRight
        : Alignment == TAlignment::taCenter                   ? Qt::AlignHCenter
                                                              : Qt::AlignLeft;
    form->m_textFlags = Qt::TextWordWrap | Qt::AlignTop | align | prefix;
    // The text wraps at half the screen's width. It is measured left-aligned; the chosen alignment
    // takes effect when it is painted into the final, perhaps wider rectangle.
    QRect textRect = metrics.boundingRect(QRect(0, 0, screenRect().width() / 2, 0),
        Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop | prefix, text);
    // The measured rectangle may start off the origin, and the sums below count from 0.
    textRect.moveTopLeft(QPoint(0, 0));

    // Check box.
    int boxHeight = 0;
    if (!CheckBoxCaption.isEmpty()) {
        form->m_checkBox = new QCheckBox(CheckBoxCaption, form.get());
        form->m_checkBox->setObjectName(QStringLiteral("CheckBox"));
        form->m_checkBox->setFont(Font());
        form->m_checkBox->setChecked(CheckBoxChecked);
        const int boxWidth = metrics.horizontalAdvance(CheckBoxCaption) + 19;
        boxHeight = form->m_checkBox->sizeHint().height();
        form->m_checkBox->resize(qMax(boxWidth, form->m_checkBox->sizeHint().width()), boxHeight);
        if (textRect.width() < boxWidth)
            textRect.setRight(boxWidth - 1);
        // The box becomes the foot of the text area, so text and box are centred beside the symbol
        // as one block.
        textRect.setBottom(textRect.bottom() + boxHeight + 8);
    }

    // Vertical placement.
    const int symbolHeight = form->m_symbol ? symbolSize.height() : 0;
    int contentHeight = textRect.height() + 10;
    if (form->m_symbol)
        contentHeight = qMax(contentHeight, symbolHeight + 16);
    int buttonArea = 0;
    // A symbol taller than the text fixes the height, and the text is centred beside it. A symbol
    // of 32 and a text of 16 put the text at 8 + 16 - 8 = 16 and the button area at 48.
    if (form->m_symbol && symbolHeight > textRect.height()) {
        form->m_symbol->move(10, 8);
        textRect.moveTop(8 + symbolHeight / 2 - textRect.height() / 2);
        buttonArea = 8 + symbolHeight + 8;
    } else {
        const int textBottom = textRect.bottom() + 1;
        textRect.setTop(10);
        if (form->m_symbol)
            form->m_symbol->move(10, (textBottom - 10) / 2 - symbolHeight / 2 + 10);
        buttonArea = textBottom + 12;
    }

    // Horizontal placement.
    textRect.translate(form->m_symbol ? 10 + symbolSize.width() + 10 : 10, 0);
    if (form->m_checkBox) {
        const int boxWidth = form->m_checkBox->width();
        // Needs the text area's final left edge, so it follows the shift past the symbol. Of the 8
        // pixels added to the area, 4 remain below the box.
        form->m_checkBox->move(
            textRect.left() + (textRect.width() - boxWidth) / 2, textRect.bottom() + 1 - boxHeight - 4);
    }

    // Buttons.
    const QFont buttonFont = BtnFont();
    const QFontMetrics buttonMetrics(buttonFont);
    int x = 15;
    int widest = 0;
    int height = 29;
    const int gap = 6;
    // Sizes a button, puts it at x and moves x on, so the order of the calls is the order in the
    // row. Caption, kind and images must be set before the call, because the width is taken from
    // them.
    auto place = [&](TImgButton *button) {
        button->setFont(buttonFont);
        button->SetDefaultSize(NewStyle ? dsImages22 : dsImages18);
        button->setForegroundRole(QPalette::ButtonText);
        // Positions count from 1 over the whole row, standard buttons first, and m_btnDefault is
        // compared with this number.
        const int position = int(form->m_buttons.size()) + 1;
        button->SetDefault(m_btnDefault == position);
        if (m_btnDefault == position)
            button->setFocus();
        const QSize image = button->ImageSize();
        button->setObjectName(QStringLiteral("Button%1").arg(position));
        // Grows with the tallest picture so far; buttons placed earlier are brought up to it after
        // the loops.
        height = qMax(image.height(), height);
        int width = image.isEmpty() ? 4 : image.width() + 8;
        if (BtnSize == bsDefaultSize) {
            width = qMax(75, BtnMinWidth);
        } else {
            width
                = buttonMetrics.horizontalAdvance(button->Caption()) + image.width() + button->Spacing() + 8;
            // Here only later buttons can follow a wider one; the loop for bsSameSize below also
            // widens the earlier ones.
            if (BtnSize == bsSameSize && width < widest)
                width = qMax(widest, BtnMinWidth);
        }
        // Wide enough for the style's frame around picture and caption.
        width = qMax(width, button->sizeHint().width());
        widest = qMax(widest, width);
        button->setGeometry(x, buttonArea + 6, width, height);
        x += width + gap;
        form->m_buttons.append(button);
    };
    const bool noAndCancel = m_btnSystem.contains(mbNo) && m_btnSystem.contains(mbCancel);
    for (const SystemButton &system : SystemButtons) {
        if (!m_btnSystem.contains(system.button))
            continue;
        auto *button = new TImgButton(system.kind, form.get());
        button->SetCaption(QuestionButtonCaption(system.kind));
        // No stands before Cancel in the row and CancelButton takes the first match, so with both
        // present No must give up Escape to Cancel.
        if (system.kind == bkNo && noAndCancel)
            button->SetCancel(false);
        place(button);
    }
    for (qsizetype i = 0; i < DlgButtons.size(); ++i) {
        const TExtDlgButton &item = DlgButtons[i];
        auto *button = new TImgButton(item.Kind, form.get());
        if (item.Kind == bkCustom) {
            button->SetCaption(item.Caption);
            button->SetDefaultImages(item.DefaultImages);
            button->SetDisabledImages(DisabledImages);
            button->SetEnabledImages(EnabledImages);
            button->SetEnabledIndex(item.EnabledIndex);
            button->SetDisabledIndex(item.DisabledIndex);
        }
        // An own button without a result returns its place among the own buttons: the second
        // returns 2, even with standard buttons in front of it.
        if (button->ModalResult() == 0)
            button->SetModalResult(int(i) + 1);
        // Set only when asked for, so that a kind that cancels by itself keeps doing so.
        if (item.Cancel)
            button->SetCancel(true);
        place(button);
    }
    // Reached when the set was emptied while loading and no own button came. Checked before the
    // help button is added, which would otherwise stand alone.
    if (form->m_buttons.isEmpty()) {
        auto *ok = new TImgButton(bkOK, form.get());
        ok->SetCaption(QuestionButtonCaption(bkOK));
        place(ok);
    }
    // A box that can be cancelled has a close box, which cancels it.
    if (form->CancelButton())
        form->setWindowFlag(Qt::WindowCloseButtonHint);
    if (HelpContext != 0) {
        auto *help = new TImgButton(form.get());
        help->SetCaption(QuestionButtonCaption(bkHelp));
        help->SetDefaultImages(true);
        help->SetEnabledIndex(KindImageIndex(bkHelp));
        // A copy, so the click handler holds a number and not a pointer to this object.
        const int context = HelpContext;
        Connect(help, &QPushButton::clicked, help, [context] { OpenHelpContext(context); });
        place(help);
        // F1 opens what the button opens.
        SetHelpContext(form.get(), context);
    }
    // Lays the row out anew, now that the widest button is known: with 90 the buttons start at 15,
    // 111 and 207.
    if (BtnSize == bsSameSize) {
        const int common = qMax(widest, BtnMinWidth);
        x = 15;
        for (TImgButton *button : form->m_buttons) {
            button->setGeometry(x, buttonArea + 6, common, height);
            x += common + gap;
        }
    }
    // The height is final only after the last button.
    for (TImgButton *button : form->m_buttons)
        button->resize(button->width(), height);

    // Sizes.
    const int stripRight = x - gap + 15;
    // Stretches the text area to 10 short of the button row's end, so centred or right-aligned
    // text lines up with a row wider than the text.
    textRect.setRight(qMax(textRect.right() + 1, stripRight - 10) - 1);
    const int textRight = textRect.right() + 1;
    const int clientWidth = std::max({ textRight + 10, stripRight, titleWidth(form->windowTitle()) });
    const int clientHeight = qMax(55, contentHeight + 41);
    // A row narrower than the window moves to the middle by half the difference.
    if (clientWidth > stripRight) {
        const int shift = (clientWidth - stripRight) / 2;
        for (TImgButton *button : form->m_buttons)
            button->move(button->x() + shift, button->y());
    }
    form->m_textRect = textRect;
    // The size is fixed before the placement below, which centres the window by it.
    form->setFixedSize(clientWidth, qMax(clientHeight, buttonArea + 6 + height + 4));

    // Bevel.
    if (Bevel != bsNone) {
        auto *bevel = new BevelBox(BevelShape, BevelStyle, form.get());
        // With bsAll and a symbol the bevel runs around symbol and text, otherwise around the text
        // area alone.
        if (Bevel == bsAll && form->m_symbol)
            bevel->setGeometry(5, 5, clientWidth - 10, buttonArea - 5);
        else
            bevel->setGeometry(QRect(
                QPoint(textRect.left() - 5, textRect.top() - 5), QPoint(textRect.right() + 5, buttonArea)));
        // Puts the bevel behind the symbol, the check box and the buttons made before it.
        bevel->lower();
    }

    // Placement.
    QWidget *ownerForm = owner() ? owner()->window() : nullptr;
    QWidget *active = QApplication::activeWindow();
    TDlgPos position = Position;
    // The order of these three tests matters: a missing active or owner window falls back to the
    // main window, and a missing main window to the screen. After them the pointers used in the
    // switch are not null.
    if (position == poActiveCenter && !active)
        position = poAppCenter;
    if (position == poParentCenter && !ownerForm)
        position = poAppCenter;
    if (position == poAppCenter && !MainFormWidget())
        position = poScreenCenter;
    switch (position) {
    // No move here; the window system chooses the place.
    case poDefault:
        break;
    case poScreenCenter:
        centreOn(form.get(), screenRect());
        break;
    case poAppCenter:
        centreOn(form.get(), MainFormWidget()->frameGeometry());
        break;
    case poParentCenter:
        centreOn(form.get(), ownerForm->frameGeometry());
        break;
    case poActiveCenter:
        centreOn(form.get(), active->frameGeometry());
        break;
    }
    return form;
}

int TExtDialog::Execute()
{
    const QString text = PreparedText();
    return show(text, text);
}

int TExtDialog::ExecuteFmt(std::initializer_list<QVariant> values)
{
    return ExecuteFmt(QVariantList(values));
}

int TExtDialog::ExecuteFmt(const QVariantList &values)
{
    const QString pattern = PreparedText();
    if (!ShowAccelChar)
        return show(FormatValues(pattern, values), FormatValues(pattern, values));
    // The values are the user's texts (titles, names, files): an ampersand
    // in them is a character, never the mark of an accelerator.
    QVariantList escaped;
    escaped.reserve(values.size());
    // Only strings are changed. Numbers keep their type, which FormatValues checks against the
    // pattern.
    for (const QVariant &value : values)
        escaped.append(
            value.typeId() == QMetaType::QString ? QVariant(LiteralAmpersands(value.toString())) : value);
    // The window gets the escaped values and the record the plain ones, so what is recorded reads
    // as the user sees it.
    return show(FormatValues(pattern, escaped), FormatValues(pattern, values));
}

// Takes the text twice: once as the window needs it, with ampersands escaped, and once as it is to
// be recorded.
int TExtDialog::show(const QString &text, const QString &shownText)
{
    std::unique_ptr<TExtDlgForm> form = CreateWindow(text);

    // ModulSound makes the shared ExtDlgSound decide in place of this dialog's own setting.
    const bool beep = ModulSound ? ExtDlgSound : Sound;
    if (beep)
        QApplication::beep();

    AskedDialog asked;
    asked.kind = AskedDialog::MessageBox;
    asked.name = objectName();
    asked.title = form->windowTitle();
    const QString shownLines = WithLineBreaks(shownText);
    asked.text = shownLines.endsWith(QLatin1Char('\n')) ? shownLines.chopped(1) : shownLines;
    asked.dialogType = DialogType;
    asked.symbol = form->SymbolKind();
    asked.textColor = form->palette().color(QPalette::WindowText);
    for (const TImgButton *button : form->Buttons()) {
        asked.buttons.append(button->Caption());
        asked.results.append(button->ModalResult());
        // The caption has just been added, so the list's size is this button's position counted
        // from 1.
        if (button->isDefault() && asked.defaultButton == 0)
            asked.defaultButton = int(asked.buttons.size());
    }
    if (const TImgButton *cancel = form->CancelButton())
        asked.cancelButton = int(form->Buttons().indexOf(cancel)) + 1;
    asked.hasCheckBox = form->CheckBox() != nullptr;
    asked.checkBoxCaption = CheckBoxCaption;
    asked.checkBoxChecked = form->CheckBox() && form->CheckBox()->isChecked();
    asked.sound = beep;

    // Runs after the description is complete and before the window appears or the seam is asked;
    // what the handler changes no longer reaches the record.
    if (OnShow)
        OnShow(this);
    int result = 0;
    // May throw. That, like the refusals below, leaves show before the check box state is stored
    // and before OnClose, although OnShow has run.
    const std::optional<DialogAnswer> answer = DialogSeamAccess::Ask(asked);
    if (answer) {
        if (answer->escape) {
            if (!asked.cancelButton)
                throw EDialogSeamError(
                    QStringLiteral("Escape für \"%1\": der Dialog hat keine Abbrechen-Schaltfläche")
                        .arg(asked.title));
            // Positions count from 1, the list from 0.
            result = asked.results[asked.cancelButton - 1];
        } else {
            if (!asked.results.contains(answer->modalResult))
                throw EDialogSeamError(
                    QStringLiteral("Antwort %1 für \"%2\": keine Schaltfläche gibt dieses Ergebnis")
                        .arg(answer->modalResult)
                        .arg(asked.title));
            result = answer->modalResult;
        }
        if (answer->checkBox) {
            if (!form->CheckBox())
                throw EDialogSeamError(QStringLiteral("\"%1\" hat kein Kontrollkästchen").arg(asked.title));
            // Goes through the real check box, so the line that stores the state below serves both
            // ways.
            form->CheckBox()->setChecked(*answer->checkBox);
        }
    } else {
        result = form->exec();
    }
    // Stored whatever button was pressed, cancel included, and before OnClose so that the handler
    // finds the new state.
    if (form->CheckBox())
        CheckBoxChecked = form->CheckBox()->isChecked();
    if (OnClose)
        OnClose(this);
    return result;
}
