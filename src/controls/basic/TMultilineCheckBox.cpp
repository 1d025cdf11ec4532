/*
 * Makes a check box whose size and drawing come from MultilineCaption, each time with a freshly
 * filled style option. A user's click passes two places that both test FDontUncheck:
 * nextCheckState, which changes the state, and the clicked connection, which tells OnClick.
 */
#include "TMultilineCheckBox.h"

#include "EventGuard.h"
#include "MultilineCaption.h"

#include <QStyleOptionButton>

TMultilineCheckBox::TMultilineCheckBox(QWidget *parent)
    : TMultilineCheckBox(QString(), parent)
{ }

TMultilineCheckBox::TMultilineCheckBox(const QString &caption, QWidget *parent)
    : QCheckBox(caption, parent)
{
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // clicked comes from the user (mouse, space bar, mnemonic) only.
    Connect(this, &QCheckBox::clicked, this, [this] {
        // Qt emits clicked even when nextCheckState has left the state alone, so the flag has to
        // be tested here as well.
        if (!FDontUncheck && OnClick)
            OnClick(this);
    });
}

// Qt calls this for a click but not for setChecked, which is why code can still change a locked
// box.
void TMultilineCheckBox::nextCheckState()
{
    if (!FDontUncheck)
        QCheckBox::nextCheckState();
}

bool TMultilineCheckBox::event(QEvent *event)
{
    return RunGuarded(true, [&]() -> bool {
        if (HandleHintEvent(this, event, OnGetHintStr))
            return true;
        return QCheckBox::event(event);
    });
}

int TMultilineCheckBox::heightForWidth(int width) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return MultilineCaption::HeightForWidth(this, option, false, width);
}

QSize TMultilineCheckBox::sizeHint() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return MultilineCaption::SizeHint(this, option, false);
}

QSize TMultilineCheckBox::minimumSizeHint() const
{
    // The caption sets no lower bound; whether a layout may go below sizeHint rests with the size
    // policy.
    return QSize(0, 0);
}

void TMultilineCheckBox::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        QStyleOptionButton option;
        initStyleOption(&option);
        MultilineCaption::Paint(this, option, false);
    });
}
