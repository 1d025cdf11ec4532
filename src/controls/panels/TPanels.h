#pragma once

#include "ControlEvents.h"
#include "EventGuard.h"
#include "OwnEnabled.h"
#include "TScrollBar95.h"
#include "TTabbedLabel.h"

#include <QFont>
#include <QPixmap>
#include <QWidget>

#include <memory>
#include <vector>

class TPanels;

using TChangeIndex = std::function<void(TPanels *sender, int index, bool clicked, bool &allowed)>;

// A control placed once on a panel stack that appears on every panel, with
// one small record per panel that the form fills per entry.
class TMultiControl
{
public:
    virtual ~TMultiControl() = default;
    TPanels *Stack() const { return FStack; }
    virtual int RecordCount() const = 0;

protected:
    friend class TPanels;
    // Keeps the first count records.
    virtual void DropRecords(int count) = 0;
    // Appends records made from the control's current settings up to count.
    virtual void AppendRecords(int count) = 0;
    // The stack scrolled, resized, changed its count or selection: controls
    // with real instances per visible panel place and refill them.
    virtual void RefreshInstances() { }

    TPanels *FStack = nullptr;
};

// A vertically scrolling stack of equally high panels, one per entry of the
// form's list, each with one data pointer. The multi labels and images
// placed on the stack are painted into every visible panel from their
// per-panel records.
class TPanels : public QWidget, public TOwnEnabled
{
    Q_OBJECT

public:
    explicit TPanels(QWidget *parent = nullptr);
    ~TPanels() override;

    int Count() const { return FCount; }
    void SetCount(int value);
    void *GetData(int n) const;
    void SetData(int n, void *data);
    int IndexOfData(const void *data) const;
    void ScrollToData(const void *data);

    int PanelsHeight() const { return FPanelsHeight; }
    void SetPanelsHeight(int value);
    // Above 0: a block of this many bytes for each new panel. The stack
    // keeps the blocks it gave and frees them when it goes.
    int AutoAllocSize() const { return FAutoAllocSize; }
    void SetAutoAllocSize(int value) { FAutoAllocSize = value < 0 ? 0 : value; }
    bool Framed() const { return FFramed; }
    void SetFramed(bool value);
    int FrameWidth() const { return FFrameWidth; }
    void SetFrameWidth(int value);
    bool RightClickSelect() const { return FRightClickSelect; }
    void SetRightClickSelect(bool value) { FRightClickSelect = value; }

    bool Enabled() const override { return FEnabled; }
    void SetEnabled(bool value) override;

    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int n);
    void ScrollDown() { ScrollBy(1); }
    void ScrollUp() { ScrollBy(-1); }
    void ScrollBy(int step);
    int Selected() const { return FSelected; }
    void SetSelected(int index);
    int VisibleCount() const { return FVisibleCount; }
    // The panel the keyboard works on, marked while the stack or one of its
    // panel's controls has the focus; -1 for none. Only its controls are
    // Tab stops, right after the stack.
    int Current() const { return FCurrent; }
    void SetCurrent(int index);
    TScrollBar95 *ScrollBar() const { return FScrollBar; }
    // The rectangle of visible slot i.
    QRect PanelRect(int slot) const;
    // The visible slot under the point; -1 when none.
    int SlotAt(QPoint point) const;

    QList<TMultiControl *> MultiControls() const;

    TChangeIndex OnChangeIndex;
    TNotifyEvent OnResize;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // A press at pos as the mouse gives it; a key presses the current
    // panel the same way, without the labels' own clicks.
    void PressAt(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool byKey);
    // The current panel scrolled into view and pressed as a click would.
    void PressCurrent(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void ChainButtons();
    int FrameOffset() const { return FFramed ? FFrameWidth : 0; }
    void LayoutPanels();
    void UpdateScrollBarVisibility();
    void RefreshButtons();

    int FCount = 0;
    int FPanelsHeight = 50;
    int FAutoAllocSize = 0;
    bool FFramed = false;
    int FFrameWidth = 1;
    bool FRightClickSelect = false;
    bool FEnabled = true;
    QList<void *> FData;
    std::vector<std::unique_ptr<char[]>> FBlocks;
    int FVisibleCount = 0;
    int FTopIndex = 0;
    int FSelected = -1;
    int FPressed = -1;
    int FCurrent = -1;
    int FUpdateCount = 0;
    TScrollBar95 *FScrollBar;
};

struct TMultiLabelInfo
{
    QString Caption;
    bool Enabled = true;
    QFont Font;
    QString Hint;
    TTextLayout Layout = TTextLayout::tlTop;
    bool Visible = true;
    QRect Rect; // where it was last drawn: the hit area
};

using TMultyNotifyEvent = std::function<void(QObject *sender, int index)>;

// A label on every panel of a stack; the control itself never shows.
class TMultiLabel : public TTabbedLabel, public TMultiControl
{
    Q_OBJECT

public:
    explicit TMultiLabel(TPanels *stack);

    QString Caption() const { return text(); }
    // Also every record that still shows the old caption.
    void SetCaption(const QString &value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // The value for new records, set into all of them.
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    bool ShowEllipsis() const { return FShowEllipsis; }
    void SetShowEllipsis(bool value);
    // A font for the label and a copy for every record.
    void SetFont(const QFont &font);

    TMultiLabelInfo *GetInfo(int n);
    int RecordCount() const override { return int(FInfos.size()); }

    TMultyNotifyEvent OnClick;

protected:
    void DropRecords(int count) override;
    void AppendRecords(int count) override;

private:
    std::vector<std::unique_ptr<TMultiLabelInfo>> FInfos;
    bool FEnabled = true;
    bool FVisible = true;
    bool FShowEllipsis = false;
};

struct TMultiImageInfo
{
    bool Visible = true;
};

// A picture on every panel of a stack where its record is visible.
class TMultiImage : public QWidget, public TMultiControl
{
    Q_OBJECT

public:
    explicit TMultiImage(TPanels *stack);

    QPixmap Picture() const { return FPicture; }
    void SetPicture(const QPixmap &picture) { FPicture = picture; }

    TMultiImageInfo *GetInfo(int n);
    int RecordCount() const override { return int(FInfos.size()); }

protected:
    void DropRecords(int count) override;
    void AppendRecords(int count) override;

private:
    std::vector<std::unique_ptr<TMultiImageInfo>> FInfos;
    QPixmap FPicture;
};
