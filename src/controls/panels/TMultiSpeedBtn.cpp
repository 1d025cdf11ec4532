#include "TMultiSpeedBtn.h"

#include "ControlTag.h"

#include <algorithm>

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
    if (count < int(FInfos.size()))
        FInfos.resize(size_t(std::max(0, count)));
}

void TMultiSpeedBtn::AppendRecords(int count)
{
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

void TMultiSpeedBtn::Fill(TImgSpeedBtn *button, int panel, int slot)
{
    const TMultiButtonInfo &info = *FInfos.at(size_t(panel));
    const QRect place = FStack->PanelRect(slot);
    button->setGeometry(geometry().translated(place.topLeft()));
    button->SetKind(Kind());
    button->SetDefaultSize(info.DefaultSize);
    button->SetDefaultImages(info.DefaultImages);
    button->SetEnabledIndex(info.EnabledIndex);
    button->SetDisabledIndex(info.DisabledIndex);
    button->SetCaption(info.Caption);
    button->setToolTip(info.Hint);
    const int selected = FStack->Selected();
    button->setEnabled(info.Enabled && (selected < 0 || selected == panel));
    SetControlTag(button, panel);
    button->setVisible(info.Visible);
}

void TMultiSpeedBtn::RefreshInstances()
{
    if (!FStack)
        return;
    const int top = FStack->TopIndex();
    const int shown = std::max(0, std::min(FStack->VisibleCount(), RecordCount() - top));
    for (int slot = 0; slot < shown; ++slot) {
        if (slot >= FInstances.size() || !FInstances.at(slot)) {
            auto *button = new TImgSpeedBtn(FStack);
            button->SetAutoRepeat(AutoRepeat());
            button->setCursor(cursor());
            button->SetFlat(Flat());
            button->setFont(font());
            button->SetLayout(Layout());
            button->SetMargin(Margin());
            button->SetSpacing(Spacing());
            button->setContextMenuPolicy(contextMenuPolicy());
            QPointer<TImgSpeedBtn> self = button;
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
            button->hide();
            button->deleteLater();
        }
    }
}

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
