#pragma once

#include "ControlEvents.h"

#include <QLineEdit>

// An edit that reports cut and paste after they happened and looks grey
// while disabled.
class TMyEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TMyEdit(QWidget *parent = nullptr);

    void CutToClipboard();
    void PasteFromClipboard();

    TNotifyEvent OnChange;
    TNotifyEvent OnCut;
    TNotifyEvent OnPaste;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyEnabledColor();
};
