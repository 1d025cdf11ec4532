/*
 * Draws a push button with a picture beside its caption and turns clicks, Return and Escape into
 * help, a closed window or a dialog result. The picture and layout setters store a value and
 * request a repaint; painting and sizing then both go through CurrentPicture, which asks Kind
 * first and ChooseButtonPicture second, because Kind may rewrite the settings the choice is made
 * from. Key presses come in through eventFilter, which sits on the button and, for a cancel
 * button, on its window too; they end in click() and so in clickedByUser. The help handler is a
 * single function shared by the buttons.
 */
#include "TImgButton.h"

#include "EventGuard.h"
#include "MaskedImageList.h"
#include "TMyImageList.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// The handler lives in a function-local static, created on first use, and stays empty until
// SetHelpContextHandler fills it, so callers test it before the call.
HelpContextHandler &helpHandler()
{
    static HelpContextHandler handler;
    return handler;
}

// Classic lists show a disabled picture as its shape, embossed.
void drawEmbossed(QPainter &painter, const QPoint &at, const QImage &picture, const QPalette &palette)
{
    // SourceIn keeps the alpha of the copied picture and replaces its colour, which leaves a
    // one-coloured silhouette. The lambda works on its own copy, so the list's picture is not
    // changed.
    auto shape = [&](const QColor &colour) {
        QImage mask = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter p(&mask);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(mask.rect(), colour);
        return mask;
    };
    // The light shape goes first, one pixel down and right, so that the dark one covers all but
    // its lower right rim.
    painter.drawImage(at + QPoint(1, 1), shape(palette.color(QPalette::Light)));
    painter.drawImage(at, shape(palette.color(QPalette::Dark)));
}

} // namespace

void SetHelpContextHandler(HelpContextHandler handler)
{
    helpHandler() = std::move(handler);
}

// A widget without the property yields an invalid QVariant, which converts to 0, the same answer
// as for a null widget.
int HelpContextOf(const QWidget *widget)
{
    return widget ? widget->property("HelpContext").toInt() : 0;
}

void SetHelpContext(QWidget *widget, int context)
{
    widget->setProperty("HelpContext", context);
}

bool OpenHelpContext(int context)
{
    if (!helpHandler())
        return false;
    helpHandler()(context);
    return true;
}

ButtonImageList::ButtonImageList(const TMyImageList *list)
    : alpha(list)
{ }

ButtonImageList::ButtonImageList(const MaskedImageList *list)
    : masked(list)
{ }

// The alpha list wins when both pointers are set. Its QPointer turns null when the list is
// destroyed, and the size is then an empty one unless a masked list is set.
QSize ButtonImageList::size() const
{
    if (alpha)
        return QSize(alpha->Width(), alpha->Height());
    if (masked)
        return QSize(masked->Width(), masked->Height());
    return {};
}

void ButtonImageList::draw(
    QPainter &painter, const QPoint &at, int index, bool enabled, const QPalette &palette) const
{
    if (index < 0)
        return;
    // Only the masked branch compares the index with the list's count; an alpha list is handed the
    // index as it stands.
    if (alpha) {
        alpha->Draw(painter, at.x(), at.y(), index, enabled);
    } else if (masked && index < masked->Count()) {
        if (enabled)
            masked->Draw(painter, at.x(), at.y(), index);
        else
            drawEmbossed(painter, at, masked->Image(index), palette);
    }
}

TImgButton::TImgButton(QWidget *parent)
    : QPushButton(parent)
{
    resize(125, 25);
    // Only the kind or the form decides which button is the default one;
    // Qt's dialogs would otherwise promote a focused button.
    setAutoDefault(false);
    Connect(this, &QPushButton::clicked, this, &TImgButton::clickedByUser);
    // Its own keys pass its filter too: Return presses the focused button.
    installEventFilter(this);
}

TImgButton::TImgButton(TImgButtonKind kind, QWidget *parent)
    : TImgButton(parent)
{
    SetKind(kind);
}

// The roles and the result can change without SetKind, so the match is tested on each call instead
// of in every setter. If a kind's result is 1 and SetModalResult(5) was called, the next Kind()
// returns bkCustom. The caption is not compared, so a new text keeps the kind. Though const, the
// call may write the kind, m_defaultImages and both indices.
TImgButtonKind TImgButton::Kind() const
{
    if (m_kind != bkCustom
        && (isDefault() != KindIsDefault(m_kind) || m_cancel != KindIsCancel(m_kind)
            || m_modalResult != KindModalResult(m_kind)))
        const_cast<TImgButton *>(this)->dropKindKeepingPicture();
    return m_kind;
}

void TImgButton::dropKindKeepingPicture()
{
    // With this flag set, ChooseButtonPicture stays on the standard lists for a custom button too.
    // The indices must be taken from m_kind before it is reset below.
    m_defaultImages = true;
    m_enabledIndex = KindImageIndex(m_kind);
    m_disabledIndex = m_enabledIndex;
    m_kind = bkCustom;
}

void TImgButton::SetKind(TImgButtonKind kind)
{
    if (kind < bkCustom || kind >= ImgButtonKindCount)
        kind = bkCustom;
    // bkCustom changes nothing but the kind: caption, roles and modal result of the earlier kind
    // stay. For other kinds the three values that Kind() compares are set here together.
    if (kind != bkCustom) {
        setDefault(KindIsDefault(kind));
        SetCancel(KindIsCancel(kind));
        setText(KindCaption(kind));
        m_modalResult = KindModalResult(kind);
    }
    m_kind = kind;
    updateGeometry();
    update();
}

void TImgButton::SetCancel(bool value)
{
    // Switching the role off leaves the window filter installed; eventFilter tests m_cancel
    // itself, so Escape then passes through.
    m_cancel = value;
    if (value)
        watchWindow();
}

// Escape reaches the window when no control inside took it; the cancel
// button takes it there, before a dialog would reject itself.
void TImgButton::watchWindow()
{
    QWidget *top = window();
    // A button that is its own window already has the filter from its constructor. When the button
    // has moved to another window, the old one is released first, so that Escape there no longer
    // presses it.
    if (top == this || top == m_filteredWindow)
        return;
    if (m_filteredWindow)
        m_filteredWindow->removeEventFilter(this);
    m_filteredWindow = top;
    top->installEventFilter(this);
}

void TImgButton::showEvent(QShowEvent *event)
{
    RunGuarded([&] {
        QPushButton::showEvent(event);
        // The role may have been set before the button was put into its final window, so the
        // window is looked up again on showing.
        if (m_cancel)
            watchWindow();
    });
}

namespace {

// Return presses the focused button, as the users of the system expect;
// the default button answers Return only while no other button has the
// focus (the dialog passes Return on to it then).
bool pressedByReturn(TImgButton *button, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter on the numeric keypad carries KeypadModifier, so that one is ignored; with Ctrl, Shift
    // or Alt the key is left to others.
    if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // A held key presses once; its repeats must not reach the default.
    if (!key->isAutoRepeat())
        button->click();
    key->accept();
    return true;
}

} // namespace

bool TImgButton::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&]() -> bool {
        if (watched == this)
            return pressedByReturn(this, event) || QPushButton::eventFilter(watched, event);
        // A disabled or hidden cancel button does not take Escape, and the window handles the key
        // in its own way.
        if (watched == m_filteredWindow && event->type() == QEvent::KeyPress && m_cancel && isEnabled()
            && isVisible()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                click();
                return true;
            }
        }
        return QPushButton::eventFilter(watched, event);
    });
}

void TImgButton::SetDefaultImages(bool value)
{
    m_defaultImages = value;
    updateGeometry();
    update();
}

void TImgButton::SetDefaultSize(TBtnDefaultSize size)
{
    m_defaultSize = size;
    updateGeometry();
    update();
}

void TImgButton::watch(const ButtonImageList &list)
{
    // UniqueConnection works with member function pointers but not with lambdas, hence the direct
    // connection to the update() overload without arguments.
    if (list.alpha)
        // unguarded: a repaint request, connected once however often the list is set.
        QObject::connect(list.alpha.data(), &TMyImageList::Changed, this, qOverload<>(&QWidget::update),
            Qt::UniqueConnection);
}

// The list shows only while m_defaultImages is off, since ChooseButtonPicture prefers the standard
// lists otherwise.
void TImgButton::SetEnabledImages(ButtonImageList list)
{
    m_enabledImages = list;
    watch(list);
    makeCustom();
    updateGeometry();
    update();
}

void TImgButton::SetDisabledImages(ButtonImageList list)
{
    m_disabledImages = list;
    watch(list);
    makeCustom();
    update();
}

void TImgButton::SetEnabledIndex(int index)
{
    // Compared before the enabled index is overwritten. From -1 and -1, SetEnabledIndex(3) gives 3
    // and 3; after SetDisabledIndex(5), SetEnabledIndex(4) gives 4 and 5.
    if (m_disabledIndex == m_enabledIndex)
        m_disabledIndex = index;
    m_enabledIndex = index;
    makeCustom();
    updateGeometry();
    update();
}

// Leaves the kind alone; as long as one is set, the picture comes from the kind's index and not
// from this one.
void TImgButton::SetDisabledIndex(int index)
{
    m_disabledIndex = index;
    update();
}

void TImgButton::SetLayout(TButtonLayout layout)
{
    m_layout = layout;
    updateGeometry();
    update();
}

void TImgButton::SetMargin(int margin)
{
    m_margin = margin;
    update();
}

void TImgButton::SetSpacing(int spacing)
{
    m_spacing = spacing;
    updateGeometry();
    update();
}

// A kind or the default images flag selects a standard list, otherwise the button's own lists
// count. The last field of the result is false only where a normal picture has to be greyed while
// drawing.
ButtonPicture ChooseButtonPicture(const ButtonPictureSettings &settings, bool enabled)
{
    const TImgButtonKind kind = settings.kind;
    ButtonPicture picture;
    if (kind != bkCustom || settings.defaultImages) {
        const int index = kind != bkCustom ? KindImageIndex(kind) : settings.enabledIndex;
        // This size has a separate list of disabled pictures, so they are drawn as enabled; the
        // other sizes use one list and the flag.
        if (settings.defaultSize == dsImages18) {
            if (enabled)
                picture = { &StandardButtonImages(dsImages18), index, true };
            else
                picture = { &StandardDisabledImages18(), kind != bkCustom ? index : settings.disabledIndex,
                    true };
        } else {
            picture = { &StandardButtonImages(settings.defaultSize), index, enabled };
        }
    } else if (enabled || !settings.disabledImages.isSet()) {
        // Without a disabled list the enabled picture serves both states, and the disabled index
        // is not used.
        picture = { settings.enabledImages, settings.enabledIndex, enabled };
    } else {
        picture = { settings.disabledImages, settings.disabledIndex, true };
    }
    // Index -1 makes ImageSize empty and draw() return at once, also after an alpha list was
    // destroyed.
    if (!picture.list.isSet())
        picture.index = -1;
    return picture;
}

TImgButton::Picture TImgButton::CurrentPicture() const
{
    // Must come before the members are read below: Kind() may change them when it drops the kind.
    const TImgButtonKind kind = Kind();
    return ChooseButtonPicture({ kind, m_defaultImages, m_defaultSize, m_enabledImages, m_disabledImages,
                                   m_enabledIndex, m_disabledIndex },
        isEnabled());
}

QSize TImgButton::ImageSize() const
{
    const Picture picture = CurrentPicture();
    return picture.index >= 0 ? picture.list.size() : QSize();
}

ButtonContentLayout LayoutButtonContent(
    const QRect &client, QSize glyph, QSize textSize, TButtonLayout layout, int margin, int spacing)
{
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;

    // As classic glyph buttons lay out: margin and spacing along the
    // picture's axis, everything centred across it.
    const int along = horizontal ? client.width() : client.height();
    const int glyphAlong = horizontal ? glyph.width() : glyph.height();
    const int textAlong = horizontal ? textSize.width() : textSize.height();
    // With only one of the two there is no gap to keep. This also turns a spacing of -1 into 0, so
    // a lone caption or picture takes the centring branch.
    if (glyph.isEmpty() || textSize.isEmpty())
        spacing = 0;
    // For a width of 117, a picture of 18 and a text of 40, spacing 4 gives a margin of (117 - 62)
    // / 2 = 27 and the text starts at 49. Spacing -1 gives (117 - 58) / 3 = 19 for both. Content
    // wider than the client gets a negative margin and sticks out at both ends.
    if (margin == -1) {
        if (spacing == -1) {
            const int total = glyphAlong + textAlong;
            margin = (along - total) / 3;
            spacing = margin;
        } else {
            const int total = glyphAlong + spacing + textAlong;
            margin = (along - total) / 2;
        }
    } else if (spacing == -1) {
        // Centres the caption in the room left after the picture: width 100, margin 5, picture 18
        // and text 37 leave 40, so 20 go before the text and 20 after it.
        spacing = (along - margin - glyphAlong - textAlong) / 2;
    }

    ButtonContentLayout result;
    if (horizontal) {
        // QRect::right() is the last column inside, so 1 is added to get the edge. For a client
        // from 0, 100 wide, margin 10 and picture 18, x is 72 and the picture ends 10 short of the
        // edge.
        const int glyphX
            = layout == blGlyphLeft ? client.left() + margin : client.right() + 1 - margin - glyph.width();
        const int textX
            = layout == blGlyphLeft ? glyphX + glyph.width() + spacing : glyphX - spacing - textSize.width();
        result.picture = QRect(QPoint(glyphX, client.top() + (client.height() - glyph.height()) / 2), glyph);
        // The caption takes the full height here, and the full width in the other branch; the
        // centred drawing in paintEvent places the text within it.
        result.caption = QRect(textX, client.top(), textSize.width(), client.height());
    } else {
        const int glyphY
            = layout == blGlyphTop ? client.top() + margin : client.bottom() + 1 - margin - glyph.height();
        const int textY
            = layout == blGlyphTop ? glyphY + glyph.height() + spacing : glyphY - spacing - textSize.height();
        result.picture = QRect(QPoint(client.left() + (client.width() - glyph.width()) / 2, glyphY), glyph);
        result.caption = QRect(client.left(), textY, client.width(), textSize.height());
    }
    return result;
}

TImgButton::ContentLayout TImgButton::LayoutContent(const QRect &client) const
{
    const QString caption = text();
    // TextShowMnemonic leaves the ampersand of a shortcut out of the measured width, matching how
    // the caption is painted.
    const QSize textSize = caption.isEmpty() ? QSize() : fontMetrics().size(Qt::TextShowMnemonic, caption);
    return LayoutButtonContent(client, ImageSize(), textSize, m_layout, m_margin, m_spacing);
}

TImgButton::ContentLayout TImgButton::CurrentLayout() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return LayoutContent(style()->subElementRect(QStyle::SE_PushButtonContents, &option, this));
}

QSize TImgButton::sizeHint() const
{
    const QSize glyph = ImageSize();
    const QString caption = text();
    const QSize textSize = caption.isEmpty() ? QSize() : fontMetrics().size(Qt::TextShowMnemonic, caption);
    // A spacing of -1 means spread out, not a length, so it counts as no gap.
    const int gap = (glyph.isEmpty() || textSize.isEmpty()) ? 0 : qMax(m_spacing, 0);
    QSize content;
    if (m_layout == blGlyphLeft || m_layout == blGlyphRight)
        content = QSize(glyph.width() + gap + textSize.width(), qMax(glyph.height(), textSize.height()));
    else
        content = QSize(qMax(glyph.width(), textSize.width()), glyph.height() + gap + textSize.height());
    // A picture of 18 by 18, a gap of 4 and a text of 40 by 15 make 62 by 18, which gives a hint
    // of 78 by 26.
    return QSize(qMax(content.width() + 16, 25), qMax(content.height() + 8, 25));
}

void TImgButton::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        painter.drawControl(QStyle::CE_PushButtonBevel, option);

        QRect client = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        // Shifted before the layout is computed, so picture and caption move together while the
        // button is down.
        if (isDown())
            client.translate(1, 1);
        const ContentLayout layout = LayoutContent(client);
        const Picture picture = CurrentPicture();
        picture.list.draw(painter, layout.picture.topLeft(), picture.index, picture.enabled, palette());
        if (!text().isEmpty()) {
            int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
            if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
                flags |= Qt::TextHideMnemonic;
            style()->drawItemText(
                &painter, layout.caption, flags, palette(), isEnabled(), text(), QPalette::ButtonText);
        }
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    });
}

void TImgButton::changeEvent(QEvent *event)
{
    RunGuarded([&] {
        QPushButton::changeEvent(event);
        // The enabled state selects the picture and its greying, so a change needs a repaint.
        if (event->type() == QEvent::EnabledChange)
            update();
    });
}

void TImgButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        // A double click counts as a second press.
        mousePressEvent(event);
    });
}

void TImgButton::clickedByUser()
{
    const TImgButtonKind kind = Kind();
    if (kind == bkHelp) {
        // The nearest widget with a context other than 0 decides, starting with the button itself,
        // and ends the click even when no handler is installed. If none has one, the modal result
        // below still applies.
        for (const QWidget *w = this; w; w = w->parentWidget()) {
            if (const int context = HelpContextOf(w)) {
                if (helpHandler())
                    helpHandler()(context);
                return;
            }
        }
    } else if (kind == bkClose) {
        window()->close();
        return;
    }
    // A result of 0 leaves the window open, and so does a window that is not a QDialog.
    if (m_modalResult != 0) {
        if (auto *dialog = qobject_cast<QDialog *>(window()))
            dialog->done(m_modalResult);
    }
}
