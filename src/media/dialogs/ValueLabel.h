#pragma once

#include <QLabel>

// A value shown in a window's field: the media window's sunken fields, the
// recording's title in the music and scene dialogs, the medium dialog's
// shown values. A field keeps the width its window gives it, so a long
// value (a title of 90 characters, a folder of 240) can be wider than its
// field: it then ends in "…" and shows whole in the field's tooltip; the
// label's text stays the whole value.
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
