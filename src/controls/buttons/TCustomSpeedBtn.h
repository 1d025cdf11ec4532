#pragma once

#include "ControlEvents.h"
#include "EventGuard.h"
#include "TImgButton.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QShortcut;

// Sender and whether the change came from the mouse.
using TBtnStateChanged = std::function<void(QObject *sender, bool byMouse)>;

// A painted speed button: it can stay down within a group of buttons with
// the same group index on the same parent, look flat until the mouse is
// over it, and repeat its click while held.
class TCustomSpeedBtn : public QWidget
{
    Q_OBJECT

public:
    enum State { bsUp, bsDisabled, bsDown, bsExclusive };

    explicit TCustomSpeedBtn(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    bool AllowAllUp() const { return m_allowAllUp; }
    void SetAllowAllUp(bool value);
    bool AllwaysOpaque() const { return m_alwaysOpaque; }
    void SetAllwaysOpaque(bool value);
    bool AutoRepeat() const { return m_autoRepeat; }
    void SetAutoRepeat(bool value) { m_autoRepeat = value; }
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool value);
    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int value);
    bool Down() const { return m_down; }
    // Only grouped buttons go down; a down button without AllowAllUp stays
    // down. Going down raises the group's other buttons.
    void SetDown(bool value);
    bool Flat() const { return m_flat; }
    void SetFlat(bool value);
    TButtonLayout Layout() const { return m_layout; }
    void SetLayout(TButtonLayout layout);
    bool MouseTracking() const { return m_mouseTracking; }
    void SetMouseTracking(bool value) { m_mouseTracking = value; }
    int Margin() const { return m_margin; }
    void SetMargin(int margin);
    int Spacing() const { return m_spacing; }
    void SetSpacing(int spacing);

    State ButtonState() const;
    bool Hot() const { return m_hot; }
    // Clicks as the user would (OnClick).
    virtual void Click();

    TBtnStateChanged OnBtnDown;
    TBtnStateChanged OnBtnUp;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

    // The auto-repeat delays: first after 400 ms, then every 100 ms.
    static constexpr int RepeatDelayMs = 400;
    static constexpr int RepeatIntervalMs = 100;

    // The auto-repeat timer, to see its state.
    const QTimer &RepeatTimer() const { return m_repeat; }

    QSize sizeHint() const override;

protected:
    // The picture beside the caption; none here.
    virtual QSize GlyphSize() const { return {}; }
    virtual void DrawGlyph(QPainter &, const QRect &, bool /*enabled*/) const { }
    virtual void AdjustSize();

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setDown(bool value, bool byMouse, bool notifyDown);
    void repeat();
    void updateShortcut();

    QString m_caption;
    bool m_allowAllUp = false;
    bool m_alwaysOpaque = false;
    bool m_autoRepeat = false;
    bool m_autoSize = false;
    int m_groupIndex = 0;
    bool m_down = false;
    bool m_flat = false;
    TButtonLayout m_layout = blGlyphLeft;
    bool m_mouseTracking = false;
    int m_margin = -1;
    int m_spacing = 4;
    bool m_pressed = false; // mouse held on the button
    bool m_inside = false; // while held: the pointer is over it
    bool m_hot = false;
    QTimer m_repeat;
    QShortcut *m_accelerator = nullptr;
};
