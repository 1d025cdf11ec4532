#pragma once

#include "TImgSpeedBtn.h"
#include "TPanels.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <vector>

struct TMultiButtonInfo
{
    QString Caption;
    TBtnDefaultSize DefaultSize = dsImages18;
    bool DefaultImages = false;
    int DisabledIndex = -1;
    bool Enabled = true;
    int EnabledIndex = -1;
    QString Hint;
    bool Visible = true;
};

// A speed button on every panel of a stack: the control placed on the
// stack is the template (it hides itself); one real button per visible
// panel shows the record of its panel and carries the panel's index as its
// Tag, so a click reaches the form's handler with that button as sender.
class TMultiSpeedBtn : public TImgSpeedBtn, public TMultiControl
{
    Q_OBJECT

public:
    explicit TMultiSpeedBtn(TPanels *stack);

    TMultiButtonInfo *GetInfo(int n);
    int RecordCount() const override { return int(FInfos.size()); }
    // Refreshes the existing buttons from their records and repaints them.
    void UpdateButtons();
    // The real buttons, one per visible panel.
    QList<TImgSpeedBtn *> Instances() const;

protected:
    void DropRecords(int count) override;
    void AppendRecords(int count) override;

private:
    friend class TPanels;
    void RefreshInstances() override;
    void Fill(TImgSpeedBtn *button, int panel, int slot);

    std::vector<std::unique_ptr<TMultiButtonInfo>> FInfos;
    QList<QPointer<TImgSpeedBtn>> FInstances;
};
