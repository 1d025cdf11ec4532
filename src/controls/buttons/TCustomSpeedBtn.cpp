/*
 * Implements a button that paints itself and can work alone or in a group of siblings with the
 * same non-zero group index, where one that goes down releases the others. Mouse events keep the
 * passing state (pressed, inside, hot), while setDown alone puts a button down and releases its
 * siblings; ButtonState merges both for painting. A left press reports OnBtnDown, and the release
 * inside the button toggles the group state and then calls Click. Setters that affect the content
 * size go through AdjustSize, which acts only with auto size on.
 */
#include "TCustomSpeedBtn.h"

#include "EventGuard.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <qdrawutil.h>

namespace {

// Button face and highlight pixels in turn: the look of a down button.
QBrush checkerBrush(const QPalette &palette)
{
    // The pattern has an even side length, so the one-pixel checker continues without a seam when
    // the brush repeats it.
    QImage pattern(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern.setPixelColor(
                x, y, (x + y) % 2 ? palette.color(QPalette::Button) : palette.color(QPalette::Light));
    return QBrush(pattern);
}

} // namespace

TCustomSpeedBtn::TCustomSpeedBtn(QWidget *parent)
    : QWidget(parent)
{
    // sizeHint returns the current size, so this is also the size a layout is first told.
    resize(25, 25);
    setAttribute(Qt::WA_Hover);
    m_repeat.setSingleShot(false);
    Connect(&m_repeat, &QTimer::timeout, this, &TCustomSpeedBtn::repeat);
}

void TCustomSpeedBtn::SetCaption(const QString &caption)
{
    m_caption = caption;
    updateShortcut();
    AdjustSize();
    update();
}

// Keeps one shortcut in step with the caption: "&Neu" gives Alt+N, and a caption without a
// mnemonic removes the shortcut. It must run after m_caption is set.
void TCustomSpeedBtn::updateShortcut()
{
    const QKeySequence key = QKeySequence::mnemonic(m_caption);
    if (key.isEmpty()) {
        delete m_accelerator;
        m_accelerator = nullptr;
        return;
    }
    if (!m_accelerator) {
        m_accelerator = new QShortcut(this);
        // The key works wherever the focus is in the window, so the button need not have it.
        m_accelerator->setContext(Qt::WindowShortcut);
        Connect(m_accelerator, &QShortcut::activated, this, [this] {
            if (isEnabled())
                Click();
        });
    }
    m_accelerator->setKey(key);
}

void TCustomSpeedBtn::SetAllowAllUp(bool value)
{
    m_allowAllUp = value;
    // The whole group shares the setting.
    if (m_groupIndex != 0 && parentWidget()) {
        const auto siblings = parentWidget()->findChildren<TCustomSpeedBtn *>(Qt::FindDirectChildrenOnly);
        for (TCustomSpeedBtn *other : siblings) {
            if (other != this && other->m_groupIndex == m_groupIndex)
                other->m_allowAllUp = value;
        }
    }
}

void TCustomSpeedBtn::SetAllwaysOpaque(bool value)
{
    // Matters for flat buttons only, since paintEvent fills the face of the others anyway.
    m_alwaysOpaque = value;
    update();
}

void TCustomSpeedBtn::SetAutoSize(bool value)
{
    m_autoSize = value;
    AdjustSize();
}

void TCustomSpeedBtn::SetGroupIndex(int value)
{
    m_groupIndex = value;
    // A button outside a group cannot stay down. It is released here directly, without OnBtnUp and
    // regardless of m_allowAllUp.
    if (value == 0 && m_down) {
        m_down = false;
        update();
    }
}

void TCustomSpeedBtn::SetDown(bool value)
{
    setDown(value, false, true);
}

// Changes the lasting down state and reports it. byMouse is passed on to the OnBtnUp handlers;
// notifyDown is false for a mouse click, because mousePressEvent has already called OnBtnDown.
void TCustomSpeedBtn::setDown(bool value, bool byMouse, bool notifyDown)
{
    if (m_groupIndex == 0)
        value = false;
    if (value == m_down)
        return;
    // Without m_allowAllUp the down button of a group cannot be released by itself, only by a
    // sibling going down.
    if (m_down && !m_allowAllUp)
        return;
    // Set before any handler runs, so that a handler asking this button sees the new state.
    m_down = value;
    update();
    if (!value) {
        if (OnBtnUp)
            OnBtnUp(this, byMouse);
        return;
    }
    if (parentWidget()) {
        const auto siblings = parentWidget()->findChildren<TCustomSpeedBtn *>(Qt::FindDirectChildrenOnly);
        for (TCustomSpeedBtn *other : siblings) {
            if (other == this || other->m_groupIndex != m_groupIndex)
                continue;
            other->m_allowAllUp = m_allowAllUp;
            if (other->m_down) {
                // Written directly, as setDown on the sibling would refuse the release when
                // m_allowAllUp is off.
                other->m_down = false;
                other->update();
                if (other->OnBtnUp)
                    other->OnBtnUp(other, byMouse);
            }
        }
    }
    if (notifyDown && OnBtnDown)
        OnBtnDown(this, false);
}

void TCustomSpeedBtn::SetFlat(bool value)
{
    m_flat = value;
    update();
}

void TCustomSpeedBtn::SetLayout(TButtonLayout layout)
{
    m_layout = layout;
    AdjustSize();
    update();
}

void TCustomSpeedBtn::SetMargin(int margin)
{
    m_margin = margin;
    AdjustSize();
    update();
}

void TCustomSpeedBtn::SetSpacing(int spacing)
{
    m_spacing = spacing;
    AdjustSize();
    update();
}

TCustomSpeedBtn::State TCustomSpeedBtn::ButtonState() const
{
    // The order decides: disabled hides everything else, and a held mouse button goes before the
    // lasting down state. When the mouse is dragged off, the look falls back to bsExclusive or
    // bsUp.
    if (!isEnabled())
        return bsDisabled;
    if (m_pressed && m_inside)
        return bsDown;
    if (m_down)
        return bsExclusive;
    return bsUp;
}

void TCustomSpeedBtn::Click()
{
    if (OnClick)
        OnClick(this);
}

QSize TCustomSpeedBtn::sizeHint() const
{
    return size();
}

void TCustomSpeedBtn::AdjustSize()
{
    if (!m_autoSize)
        return;
    const QSize glyph = GlyphSize();
    const QSize text = m_caption.isEmpty() ? QSize() : fontMetrics().size(Qt::TextShowMnemonic, m_caption);
    // A margin of -1 means automatic and counts as 4 here, and a negative spacing counts as 0.
    // With a glyph of 18 x 18 on the left, a text of 40 x 13, spacing 4 and margin -1, the content
    // is 62 x 18 and the button becomes 70 x 26.
    const int margin = m_margin == -1 ? 4 : m_margin;
    const int gap = (glyph.isEmpty() || text.isEmpty()) ? 0 : qMax(m_spacing, 0);
    QSize content;
    if (m_layout == blGlyphLeft || m_layout == blGlyphRight)
        content = QSize(glyph.width() + gap + text.width(), qMax(glyph.height(), text.height()));
    else
        content = QSize(qMax(glyph.width(), text.width()), glyph.height() + gap + text.height());
    resize(content.width() + 2 * margin, content.height() + 2 * margin);
}

void TCustomSpeedBtn::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        QStylePainter painter(this);
        const State state = ButtonState();
        const bool sunken = state == bsDown || state == bsExclusive;
        if (!m_flat || m_alwaysOpaque)
            painter.fillRect(rect(), palette().color(QPalette::Button));
        // A flat button shows its frame only under the mouse or while sunken.
        const bool showFrame = !m_flat || m_hot || sunken;
        if (showFrame) {
            QStyleOptionButton option;
            option.initFrom(this);
            option.state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
            if (m_flat)
                option.features |= QStyleOptionButton::Flat;
            if (!m_flat)
                painter.drawControl(QStyle::CE_PushButtonBevel, option);
            else
                qDrawShadePanel(&painter, rect(), palette(), sunken, 1);
        }
        // A down button away from the mouse shows the checker pattern.
        if (state == bsExclusive && !(m_flat && m_hot))
            painter.fillRect(rect().adjusted(2, 2, -2, -2), checkerBrush(palette()));

        QRect client = rect().adjusted(2, 2, -2, -2);
        // Moving the content one pixel right and down makes it sink with the frame.
        if (sunken)
            client.translate(1, 1);
        const QSize text
            = m_caption.isEmpty() ? QSize() : fontMetrics().size(Qt::TextShowMnemonic, m_caption);
        const ButtonContentLayout layout
            = LayoutButtonContent(client, GlyphSize(), text, m_layout, m_margin, m_spacing);
        DrawGlyph(painter, layout.picture, isEnabled());
        if (!m_caption.isEmpty())
            style()->drawItemText(&painter, layout.caption, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                isEnabled(), m_caption, QPalette::ButtonText);
    });
}

void TCustomSpeedBtn::mousePressEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        if (event->button() != Qt::LeftButton || !isEnabled())
            return QWidget::mousePressEvent(event);
        m_pressed = true;
        m_inside = true;
        // A button that is already down reports no second OnBtnDown. m_down itself changes only on
        // release, so a press can still be called off.
        if (!m_down && OnBtnDown)
            OnBtnDown(this, true);
        // The first repeat waits for the longer start delay; repeat then switches to its own
        // interval.
        if (m_autoRepeat)
            m_repeat.start(RepeatDelayMs);
        update();
    });
}

void TCustomSpeedBtn::mouseMoveEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        const bool inside = rect().contains(event->position().toPoint());
        // Dragging off the button lifts its look but keeps the press, so coming back sinks it
        // again.
        if (m_pressed && inside != m_inside) {
            m_inside = inside;
            update();
        }
        if (m_mouseTracking && inside != m_hot) {
            m_hot = inside;
            update();
        }
        QWidget::mouseMoveEvent(event);
    });
}

void TCustomSpeedBtn::mouseReleaseEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        if (event->button() != Qt::LeftButton || !m_pressed)
            return QWidget::mouseReleaseEvent(event);
        m_repeat.stop();
        m_pressed = false;
        const bool inside = rect().contains(event->position().toPoint());
        update();
        // Letting go outside calls the click off: neither the group state nor OnClick is touched.
        if (!inside)
            return;
        if (m_groupIndex == 0) {
            if (OnBtnUp)
                OnBtnUp(this, true);
        } else {
            // Runs before Click, so that OnClick finds the group in its new state. If setDown
            // refuses the release, OnClick is still called.
            setDown(!m_down, true, false);
        }
        Click();
    });
}

void TCustomSpeedBtn::mouseDoubleClickEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        if (event->button() == Qt::LeftButton && isEnabled() && OnDblClick)
            OnDblClick(this);
        // Qt sends this event in place of the second press. Treating it as a press as well lets
        // the release that follows count as a click.
        mousePressEvent(event);
    });
}

void TCustomSpeedBtn::enterEvent(QEnterEvent *event)
{
    RunGuarded([&] {
        m_hot = true;
        update();
        QWidget::enterEvent(event);
    });
}

void TCustomSpeedBtn::leaveEvent(QEvent *event)
{
    RunGuarded([&] {
        m_hot = false;
        update();
        QWidget::leaveEvent(event);
    });
}

void TCustomSpeedBtn::changeEvent(QEvent *event)
{
    RunGuarded([&] {
        // The enabled state changes only the look, but a new font changes the text size as well.
        if (event->type() == QEvent::EnabledChange)
            update();
        else if (event->type() == QEvent::FontChange)
            AdjustSize();
        QWidget::changeEvent(event);
    });
}

void TCustomSpeedBtn::repeat()
{
    m_repeat.setInterval(RepeatIntervalMs);
    // The timer runs on while the mouse is off the button, so repeating resumes when it returns.
    if (!m_pressed || !m_inside)
        return;
    try {
        Click();
    } catch (...) {
        // Without the stop, a handler that throws would be called again at the next interval and
        // fail over and over while the button is held.
        m_repeat.stop();
        throw;
    }
}
