#pragma once

#include "EventGuard.h"
#include "LayoutLineItems.h"
#include "TCustomZorPanel.h"

#include <functional>

class TIntInput;
class TMyCheckBox;

// Edits one item of a label's recording line: its place in the line, a
// check box with the item's caption and a width in millimetres. Nothing is
// reported while the control is being loaded from an item.
class TQDLLayoutItem : public TCustomZorPanel
{
    Q_OBJECT

public:
    explicit TQDLLayoutItem(QWidget *parent = nullptr);

    bool AllwaysChecked() const { return m_allwaysChecked; }
    void SetAllwaysChecked(bool value);
    bool Checked() const;
    // Ignored while AllwaysChecked.
    void SetChecked(bool value);
    int Position() const;
    void SetPosition(int value);
    int MaxPosition() const { return m_maxPosition; }
    void SetMaxPosition(int value);
    int WidthValue() const;
    void SetWidthValue(int value);
    int Indent() const { return m_indent; }
    void SetIndent(int value);
    void SetEnabled(bool value) override;

    // Position doubled, width times 100 (0.01 mm), checked.
    void StoreToItem(TLayoutLineItem &item) const;
    void LoadFromItem(const TLayoutLineItem &item);

    TNotifyEvent OnChange;
    std::function<void(QObject *sender, int newPosition)> OnPosChange;

    TMyCheckBox *CheckBox() const { return m_check; }
    TIntInput *PositionInput() const { return m_position; }
    TIntInput *WidthInput() const { return m_width; }

    QSize sizeHint() const override { return QSize(205, 28); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void PaintContent(QPainter &painter) override;
    // The caption stands beside the check box (PaintContent), not centred.
    void DrawCaption(QPainter &, const QRect &, int) override { }

private:
    void ArrangeControls();
    void CheckClicked();
    void InputChanged(bool positionInput);

    TMyCheckBox *m_check;
    TIntInput *m_position;
    TIntInput *m_width;
    bool m_allwaysChecked = false;
    int m_maxPosition = 9;
    int m_indent = 4;
    bool m_reporting = true;
};
