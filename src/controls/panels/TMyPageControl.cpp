#include "TMyPageControl.h"

TMyTabSheet::TMyTabSheet(QWidget *parent)
    : QWidget(parent)
{ }

void TMyTabSheet::SetParentBackground(bool value)
{
    FParentBackground = value;
    // Without the parent's background the sheet fills its own.
    setAutoFillBackground(!value);
}

TMyPageControl::TMyPageControl(QWidget *parent)
    : QTabWidget(parent)
{ }

TMyTabSheet *TMyPageControl::AddSheet(const QString &caption)
{
    auto *sheet = new TMyTabSheet;
    addTab(sheet, caption);
    return sheet;
}
