#pragma once

#include <QTabWidget>

// The page control and its tab sheets. Qt repaints themed pages on resize
// by itself; the sheet keeps its ParentBackground setting for the forms.
class TMyTabSheet : public QWidget
{
    Q_OBJECT

public:
    explicit TMyTabSheet(QWidget *parent = nullptr);

    bool ParentBackground() const { return FParentBackground; }
    void SetParentBackground(bool value);

private:
    bool FParentBackground = true;
};

class TMyPageControl : public QTabWidget
{
    Q_OBJECT

public:
    explicit TMyPageControl(QWidget *parent = nullptr);

    // Adds a sheet with its caption; the page control owns it.
    TMyTabSheet *AddSheet(const QString &caption);
};
