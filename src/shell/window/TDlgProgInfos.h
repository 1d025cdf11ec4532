#pragma once

#include <QDialog>

class QLabel;
class TImgButton;

// The help menu's "&Info über ...": product title, version with build, and
// the notice line of the version block.
class TDlgProgInfos : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgProgInfos(QWidget *parent = nullptr);

    QLabel *LbProgName = nullptr;
    QLabel *LbVersion = nullptr;
    QLabel *LBCopyright = nullptr;
    TImgButton *ImgButton1 = nullptr;
};

// Shows the dialog modally; true when it was closed with OK. The version
// line takes the build from the version values read at start.
bool ShowProgramInfo(const QString &title, const QString &version, QWidget *parent = nullptr);
