#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class TImgButton;
struct TStandortInfo;

// "Anderer Standort ...": which location the selected media of the media
// list go to.
class TDlgStandort : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgStandort(QWidget *parent = nullptr);

    // Fills the question and the locations (every one in name order but the
    // default location) and shows the dialog; the chosen location, or
    // nullptr when cancelled.
    TStandortInfo *Ask(int count);

    QLabel *LbText = nullptr;
    QComboBox *CBStandorte = nullptr;
    TImgButton *BtnOK = nullptr;
    TImgButton *BtnCancel = nullptr;
};

// AskMoveToLocation: the dialog made for one question and freed after it.
TStandortInfo *AskMoveToLocation(QWidget *owner, int count);
