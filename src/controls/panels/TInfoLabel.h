#pragma once

#include "PanelTypes.h"
#include "TColor.h"

#include <QLabel>

// A label for file paths and info texts: an indent on both sides, a white
// background, and an ellipsis where the text does not fit, in the middle of
// a path (the last part stays whole) and at the end of any other text.
class TInfoLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TInfoLabel(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString &value) { setText(value); }
    int Indent() const { return FIndent; }
    void SetIndent(int value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool value);

    // Sets the caption and gives the label the height the text needs;
    // returns the change of height.
    int SetCaptionFit(const QString &text);

    // The text as painted into a rectangle of the given width.
    QString DisplayText(int width) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int TextFlags() const;

    int FIndent = 2;
    TColor FColor = 0xFFFFFF;
    bool FTransparent = false;
    TTextLayout FLayout = TTextLayout::tlCenter;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    bool FWordWrap = false;
    bool FAutoSize = false;
    bool FShowAccelChar = false;
};

// Whether a caption is shown with an ellipsis in its middle: a path of a
// share ("\\server\..." or "//server/..."), of a drive ("C:\...") or an
// absolute Linux path, with at least one separator.
bool IsPathCaption(const QString &caption);
// The path shortened to the width: its beginning, "...", and as much of the
// end as fits, keeping the last part whole where it can.
QString ElidePath(const QString &path, const QFontMetrics &metrics, int width);
