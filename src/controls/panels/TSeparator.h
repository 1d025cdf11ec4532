#pragma once

#include "PanelTypes.h"

#include <QWidget>

// A horizontal separator line with a caption set into it.
class TSeparator : public QWidget
{
    Q_OBJECT

public:
    explicit TSeparator(QWidget *parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    int Indent() const { return FIndent; }
    void SetIndent(int value);

    // Where the caption goes (the gap in the line) and the line's y.
    QRect TextRect() const;
    int LineY() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString ShownCaption() const;

    QString FCaption;
    TAlignment FAlignment = TAlignment::taCenter;
    int FIndent = 10;
};
