/*
 * Shows wrapped text in a label inside a vertically scrolling area. The area does not size the
 * label; UpdateLabelHeight measures the text and does so, which is why it runs after a change of
 * text, frame or box size. The scroll bar then appears by itself when the label is taller than the
 * viewport.
 */
#include "TTextBox.h"
#include "EventGuard.h"

#include "DrawColors.h"

#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>

TTextBox::TTextBox(QWidget *parent)
    : QScrollArea(parent)
    , FLabel(new QLabel)
{
    FLabel->setTextFormat(Qt::PlainText);
    FLabel->setWordWrap(true);
    FLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    FLabel->setAutoFillBackground(false);
    setWidget(FLabel);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(2, 2, 2, 2);
    SetColor(FColor);
    resize(185, 41);
}

QString TTextBox::Text() const
{
    return FLabel->text().isEmpty() ? FCaption : FLabel->text();
}

void TTextBox::SetText(const QString &value)
{
    // Compared with the label's own text, as Text() may return FCaption instead.
    if (value == FLabel->text())
        return;
    FLabel->setText(value);
    UpdateLabelHeight();
}

void TTextBox::SetAlignment(TAlignment value)
{
    FAlignment = value;
    const Qt::Alignment horizontal = value == TAlignment::taCenter ? Qt::AlignHCenter
        : value == TAlignment::taRightJustify                      ? Qt::AlignRight
                                                                   : Qt::AlignLeft;
    FLabel->setAlignment(horizontal | Qt::AlignTop);
}

void TTextBox::SetBorderStyle(TBorderStyle value)
{
    FBorderStyle = value;
    setFrameShape(value == TBorderStyle::bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
    setFrameShadow(QFrame::Sunken);
    // The frame takes space from contentsRect, so the text may wrap differently now.
    UpdateLabelHeight();
}

// An equal value is not skipped: the constructor passes FColor itself to give the viewport its
// first background.
void TTextBox::SetColor(TColor value)
{
    FColor = value;
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, ToQColor(value, palette()));
    viewport()->setPalette(pal);
    viewport()->setAutoFillBackground(true);
}

void TTextBox::resizeEvent(QResizeEvent *event)
{
    RunGuarded([&] {
        QScrollArea::resizeEvent(event);
        UpdateLabelHeight();
    });
}

void TTextBox::UpdateLabelHeight()
{
    // Measured at the width the box offers, less the scroll bar when the
    // text does not fit without one.
    const QFontMetrics metrics(FLabel->font());
    const int flags = Qt::TextWordWrap | Qt::TextExpandTabs;
    // The 2 pixels match the viewport margins set in the constructor; change both together.
    // Measuring contentsRect instead of the viewport keeps the result independent of whether the
    // scroll bar is showing: a borderless 185 x 41 box gives 181 x 37.
    const QRect area = contentsRect().adjusted(2, 2, -2, -2);
    int width = qMax(1, area.width());
    int textHeight = metrics.boundingRect(QRect(0, 0, width, 100000), flags, FLabel->text()).height();
    if (textHeight > area.height()) {
        width = qMax(1, width - verticalScrollBar()->sizeHint().width());
        textHeight = metrics.boundingRect(QRect(0, 0, width, 100000), flags, FLabel->text()).height();
    }
    FLabel->resize(width, textHeight);
}
