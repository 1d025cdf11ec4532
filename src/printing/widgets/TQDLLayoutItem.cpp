/*
 * Lays out a tick box and two number inputs around a painted caption and turns their callbacks
 * into the control's own events. A click passes through CheckClicked, which enables both inputs
 * only while the box is ticked and the control enabled; an edit passes through InputChanged. Both
 * look at m_reporting before they tell the owner, and LoadFromItem clears it while it fills the
 * controls. ArrangeControls and PaintContent measure from the same indent, so their offsets must
 * change together.
 */
#include "TQDLLayoutItem.h"
#include "EventGuard.h"

#include "TIntInput.h"
#include "TMyCheckBox.h"

#include <QEvent>
#include <QPainter>

TQDLLayoutItem::TQDLLayoutItem(QWidget *parent)
    : TCustomZorPanel(parent)
{
    SetBevelInner(TBevelCut::bvNone);
    SetBevelOuter(TBevelCut::bvNone);
    m_check = new TMyCheckBox(this);
    m_check->setObjectName(QStringLiteral("CheckBox"));
    m_check->resize(17, 17);
    m_check->SetChecked(true);
    m_position = new TIntInput(this);
    m_position->setObjectName(QStringLiteral("PositionInput"));
    m_position->SetMin(1);
    m_position->SetMax(9);
    m_position->resize(39, 22);
    m_position->SetShowScrollbar(false);
    m_width = new TIntInput(this);
    m_width->setObjectName(QStringLiteral("WidthInput"));
    m_width->SetMin(0);
    m_width->SetMax(300);
    m_width->resize(58, 22);
    m_width->SetShowScrollbar(false);
    resize(205, 28);

    // Connected after the limits and the initial tick are set, so that setup cannot reach the
    // handlers.
    m_check->OnClick = [this](QObject *) { CheckClicked(); };
    m_position->OnChangeValue = [this](QObject *) { InputChanged(true); };
    m_width->OnChangeValue = [this](QObject *) { InputChanged(false); };
    // Qt holds back a hidden widget's resize event until it is shown, so the first layout is done
    // here.
    ArrangeControls();
}

void TQDLLayoutItem::ArrangeControls()
{
    const int h = height();
    m_position->move(m_indent, (h - m_position->height()) / 2);
    m_check->move(m_indent + 44, (h - m_check->height()) / 2);
    m_width->move(width() - m_indent - m_width->width(), (h - m_width->height()) / 2);
}

void TQDLLayoutItem::resizeEvent(QResizeEvent *event)
{
    RunGuarded([&] {
        TCustomZorPanel::resizeEvent(event);
        ArrangeControls();
    });
}

void TQDLLayoutItem::changeEvent(QEvent *event)
{
    RunGuarded([&] {
        TCustomZorPanel::changeEvent(event);
        if (event->type() == QEvent::FontChange) {
            m_position->setFont(font());
            m_width->setFont(font());
            ArrangeControls();
        }
    });
}

void TQDLLayoutItem::PaintContent(QPainter &painter)
{
    TCustomZorPanel::PaintContent(painter);
    // At the default width of 205 and indent 4 the width input starts at 143, so the caption gets
    // 71 pixels from x = 68. A narrower control stops at zero, not a negative width.
    const QRect text(m_indent + 64, 0, std::max(0, m_width->x() - m_indent - 64 - 4), height());
    const int flags = int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs);
    if (!isEnabled() || !m_check->isChecked()) {
        // Embossed: the highlight one pixel down and right, the shadow on it.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(text.translated(1, 1), flags, Caption());
        painter.setPen(palette().color(QPalette::Dark));
    } else {
        painter.setPen(palette().color(QPalette::WindowText));
    }
    painter.drawText(text, flags, Caption());
}

void TQDLLayoutItem::SetAllwaysChecked(bool value)
{
    if (m_allwaysChecked == value)
        return;
    m_allwaysChecked = value;
    // Goes straight to the box, since the control's own SetChecked already ignores calls once the
    // flag is set.
    if (value)
        m_check->SetChecked(true);
    m_check->setEnabled(!value && isEnabled());
}

bool TQDLLayoutItem::Checked() const
{
    return m_check->isChecked();
}

void TQDLLayoutItem::SetChecked(bool value)
{
    if (!m_allwaysChecked)
        m_check->SetChecked(value);
}

int TQDLLayoutItem::Position() const
{
    return m_position->Value();
}

void TQDLLayoutItem::SetPosition(int value)
{
    m_position->SetValue(std::clamp(value, 1, m_maxPosition));
}

void TQDLLayoutItem::SetMaxPosition(int value)
{
    // At least 1, because SetPosition clamps between 1 and this value and std::clamp needs its
    // bounds in order.
    m_maxPosition = std::max(1, value);
    m_position->SetMax(m_maxPosition);
}

int TQDLLayoutItem::WidthValue() const
{
    return m_width->Value();
}

void TQDLLayoutItem::SetWidthValue(int value)
{
    m_width->SetValue(std::clamp(value, 0, 300));
}

void TQDLLayoutItem::SetIndent(int value)
{
    m_indent = value;
    ArrangeControls();
    update();
}

void TQDLLayoutItem::SetEnabled(bool value)
{
    // Comes first because CheckClicked reads isEnabled().
    TCustomZorPanel::SetEnabled(value);
    if (value) {
        m_check->setEnabled(!m_allwaysChecked);
        CheckClicked();
    } else {
        m_check->setEnabled(false);
        m_position->setEnabled(false);
        m_width->setEnabled(false);
    }
    update();
}

void TQDLLayoutItem::CheckClicked()
{
    const bool on = m_check->isChecked() && isEnabled();
    m_position->setEnabled(on);
    m_width->setEnabled(on);
    update();
    if (m_reporting && OnChange)
        OnChange(this);
}

void TQDLLayoutItem::InputChanged(bool positionInput)
{
    if (!m_reporting)
        return;
    // The owner hears the new position before the general OnChange.
    if (positionInput && OnPosChange)
        OnPosChange(this, m_position->Value());
    if (OnChange)
        OnChange(this);
}

void TQDLLayoutItem::StoreToItem(TLayoutLineItem &item) const
{
    item.Position = Position() * 2;
    item.Width = WidthValue() * 100;
    item.Checked = Checked();
}

void TQDLLayoutItem::LoadFromItem(const TLayoutLineItem &item)
{
    m_reporting = false;
    // Whole-number division: a stored Position of 6 shows as 3, and a Width of 2550 as 25, which
    // StoreToItem writes back as 2500.
    SetPosition(item.Position / 2);
    SetWidthValue(item.Width / 100);
    SetChecked(item.Checked);
    // Brings the inputs' enabled state in line with the loaded tick while reporting is still off.
    CheckClicked();
    m_reporting = true;
}
