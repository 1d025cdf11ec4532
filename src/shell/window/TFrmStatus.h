#pragma once

#include <QWidget>

class TCustomZorPanel;
class TExtProgressBar;
class TInfoLabel;

// The status popup of long operations: a one-line message and a bar, which
// is the program's progress bar while the popup shows. Every ShowStatus is
// paired with a HideStatus, on failure too.
class TFrmStatus : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmStatus(QWidget *parent = nullptr);
    ~TFrmStatus() override;

    TCustomZorPanel *PnStatus = nullptr;
    TInfoLabel *TxtMsg = nullptr;
    TExtProgressBar *MyProgressBar = nullptr;

    // Shows the text (a new text while shown resets the bar).
    void ShowStatus(const QString &text);
    void HideStatus();
    void ResetBar();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // The popup stays while its work runs, whatever the window system asks.
    void closeEvent(QCloseEvent *event) override;

private:
    bool FAnimated = false;
    bool FWorkShown = false;
};

// The one status popup, made at start; nullptr before.
TFrmStatus *FrmStatus();
void SetFrmStatus(TFrmStatus *popup);
