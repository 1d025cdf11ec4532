#pragma once

#include <QLabel>

// A sunken value field of the media window. The fields keep the places and
// widths of the window's design, so a long value (a title of 50 characters,
// a folder of 240) can be wider than its field: it then ends in "…" and
// shows whole in the field's tooltip.
class ValueLabel : public QLabel
{
public:
    using QLabel::QLabel;

    // Whether the text is wider than the field.
    bool IsCut() const;
    // The text as the field draws it.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
};
