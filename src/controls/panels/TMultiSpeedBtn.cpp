/*
 * Repeats one template button on the visible panels of a scrolling stack. The template stays
 * hidden and supplies the place, look and handlers, while a record per panel in FInfos holds what
 * may differ, such as caption, images and visibility. Real buttons exist only for visible slots:
 * RefreshInstances creates and removes them, and Fill loads the record of the panel now shown in a
 * slot. Scrolling therefore reuses buttons, and the records must be brought to the right number
 * with AppendRecords or DropRecords before a refresh.
 */
#include "TMultiSpeedBtn.h"
#include "EventGuard.h"

#include "ControlTag.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace {

// The real button on a panel. The current panel's buttons are Tab stops:
// Space or Return clicks them, and they show the focus, which also marks
// their panel.
class TPanelSpeedBtn : public TImgSpeedBtn
{
public:
    explicit TPanelSpeedBtn(TPanels *stack)
        : TImgSpeedBtn(stack)
        , FStack(stack)
    { }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        RunGuarded([&] {
            switch (event->key()) {
            case Qt::Key_Space:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Auto-repeat is ignored, so a held key clicks once. The key is consumed even when
                // no click follows.
                if (isEnabled() && !event->isAutoRepeat())
                    Click();
                return;
            default:
                TImgSpeedBtn::keyPressEvent(event);
            }
        });
    }
    void paintEvent(QPaintEvent *event) override
    {
        RunGuardedDeferred([&] {
            TImgSpeedBtn::paintEvent(event);
            if (!hasFocus())
                return;
            QPainter painter(this);
            QStyleOptionFocusRect mark;
            mark.initFrom(this);
            mark.rect = rect().adjusted(2, 2, -2, -2);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &mark, &painter, this);
        });
    }
    void focusInEvent(QFocusEvent *event) override
    {
        RunGuarded([&] {
            TImgSpeedBtn::focusInEvent(event);
            FStack->update();
            update();
        });
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        RunGuarded([&] {
            TImgSpeedBtn::focusOutEvent(event);
            FStack->update();
            update();
        });
    }

private:
    TPanels *FStack;
};

} // namespace

TMultiSpeedBtn::TMultiSpeedBtn(TPanels *stack)
    : TImgSpeedBtn(stack)
{
    FStack = stack;
    // The template itself never shows; its records start visible.
    hide();
    if (stack)
        AppendRecords(stack->Count());
}

TMultiButtonInfo *TMultiSpeedBtn::GetInfo(int n)
{
    if (FInfos.empty())
        return nullptr;
    // An index out of range gets the nearest record: with three records, -1 gives the first and 7
    // the last. Null comes back only when there are none.
    return FInfos.at(size_t(std::clamp(n, 0, int(FInfos.size()) - 1))).get();
}

QList<TImgSpeedBtn *> TMultiSpeedBtn::Instances() const
{
    QList<TImgSpeedBtn *> list;
    for (const auto &button : FInstances) {
        if (button)
            list.append(button);
    }
    return list;
}

void TMultiSpeedBtn::DropRecords(int count)
{
    // Records are cut from the end and never added here; a negative count empties the list.
    if (count < int(FInfos.size()))
        FInfos.resize(size_t(std::max(0, count)));
}

void TMultiSpeedBtn::AppendRecords(int count)
{
    // The count is the total wanted, not the number to add: with three records, 5 appends two. New
    // records copy the template's present properties, and existing ones stay as they are.
    while (int(FInfos.size()) < count) {
        auto info = std::make_unique<TMultiButtonInfo>();
        info->Caption = Caption();
        info->DefaultSize = DefaultSize();
        info->DefaultImages = DefaultImages();
        info->DisabledIndex = DisabledIndex();
        info->EnabledIndex = EnabledIndex();
        info->Enabled = isEnabled();
        info->Hint = toolTip();
        info->Visible = true;
        FInfos.push_back(std::move(info));
    }
}

// The panel picks the record and the slot picks the place on screen. The panel must have a record,
// or at() throws.
void TMultiSpeedBtn::Fill(TImgSpeedBtn *button, int panel, int slot)
{
    const TMultiButtonInfo &info = *FInfos.at(size_t(panel));
    const QRect place = FStack->PanelRect(slot);
    // The template's geometry is relative to a panel: a template at (10, 5) in a slot starting at
    // (0, 80) puts the button at (10, 85).
    button->setGeometry(geometry().translated(place.topLeft()));
    button->SetKind(Kind());
    button->SetDefaultSize(info.DefaultSize);
    button->SetDefaultImages(info.DefaultImages);
    button->SetEnabledIndex(info.EnabledIndex);
    button->SetDisabledIndex(info.DisabledIndex);
    button->SetCaption(info.Caption);
    button->setToolTip(info.Hint);
    const int selected = FStack->Selected();
    // With no selection the record alone decides; otherwise only the selected panel's buttons can
    // be enabled.
    button->setEnabled(info.Enabled && (selected < 0 || selected == panel));
    // The tag tells a click handler which panel the button stands for. It is rewritten on each
    // fill because the same button serves another panel after scrolling.
    SetControlTag(button, panel);
    button->setFocusPolicy(panel == FStack->Current() ? Qt::TabFocus : Qt::NoFocus);
    button->setVisible(info.Visible);
}

void TMultiSpeedBtn::RefreshInstances()
{
    if (!FStack)
        return;
    const int top = FStack->TopIndex();
    // Near the end fewer slots are filled: ten records, top 8 and four visible panels give two. A
    // top beyond the records gives none.
    const int shown = std::max(0, std::min(FStack->VisibleCount(), RecordCount() - top));
    for (int slot = 0; slot < shown; ++slot) {
        // An existing button is reused. The properties set in this block are copied at creation
        // only, since Fill does not touch them.
        if (slot >= FInstances.size() || !FInstances.at(slot)) {
            auto *button = new TPanelSpeedBtn(FStack);
            button->SetAutoRepeat(AutoRepeat());
            button->setCursor(cursor());
            button->SetFlat(Flat());
            button->setFont(font());
            button->SetLayout(Layout());
            button->SetMargin(Margin());
            button->SetSpacing(Spacing());
            button->setContextMenuPolicy(contextMenuPolicy());
            QPointer<TImgSpeedBtn> self = button;
            // The template's handler is looked up at the moment of the click, so one assigned
            // later still works. It receives the real button as sender, not the template.
            button->OnClick = [this, self](QObject *) {
                if (self && OnClick)
                    OnClick(self);
            };
            button->OnDblClick = [this, self](QObject *) {
                if (self && OnDblClick)
                    OnDblClick(self);
            };
            if (slot < FInstances.size())
                FInstances[slot] = button;
            else
                FInstances.append(button);
        }
        Fill(FInstances.at(slot), top + slot, slot);
    }
    // Buttons beyond the visible panels go; one may be the sender of the
    // click that scrolled the stack, so it goes once that click is done.
    while (FInstances.size() > shown) {
        QPointer<TImgSpeedBtn> button = FInstances.takeLast();
        if (button) {
            // The focus stays in the stack rather than moving on to the
            // next control of the window.
            if (button->hasFocus())
                FStack->setFocus(Qt::OtherFocusReason);
            button->hide();
            button->deleteLater();
        }
    }
}

// Reloads the existing buttons from their records without creating or removing any; a change in
// the number of visible panels needs RefreshInstances.
void TMultiSpeedBtn::UpdateButtons()
{
    if (!FStack)
        return;
    const int top = FStack->TopIndex();
    for (int slot = 0; slot < FInstances.size(); ++slot) {
        if (FInstances.at(slot) && top + slot < RecordCount()) {
            Fill(FInstances.at(slot), top + slot, slot);
            FInstances.at(slot)->update();
        }
    }
}
