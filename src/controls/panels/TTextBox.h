#pragma once

#include "PanelTypes.h"
#include "TColor.h"

#include <QScrollArea>

class QLabel;

// A read-only box for a long text: the text wraps at the box's width and
// the box scrolls vertically when the text is taller.
class TTextBox : public QScrollArea
{
    Q_OBJECT

public:
    explicit TTextBox(QWidget *parent = nullptr);

    QString Text() const;
    void SetText(const QString &value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    // The box's own caption, shown as the text while the label has none.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &value) { FCaption = value; }

    QLabel *Label() const { return FLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void UpdateLabelHeight();

    QLabel *FLabel;
    QString FCaption;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    TBorderStyle FBorderStyle = TBorderStyle::bsNone;
    TColor FColor = 0xFFFFFF;
};
