/*
 * Offers a font choice with sizes held in a range, and shows a chosen font on a label. ChooseFont
 * works on a copy, runs the dialog or the installed runner, and writes to the caller's font only
 * after OK. The width check then compares a sample word with Courier New and may bring up a note
 * that is kept between calls.
 */
#include "ChooseFont.h"

#include "FontStuff.h"
#include "ImageButtonKinds.h"
#include "MessageParts.h"
#include "TExtDialog.h"

#include <QFontDialog>
#include <QFontMetricsF>
#include <QLabel>
#include <QPointer>

namespace {

FontDialogRunner &runner()
{
    static FontDialogRunner hook;
    return hook;
}

double measured(const QString &family, int size)
{
    QFont font = NewFont(family, size, 0);
    SetMetricFontHeight(font, 3);
    return QFontMetricsF(font).horizontalAdvance(QStringLiteral("Klassifizierung"));
}

TExtDialog *schriftMessage(QWidget *owner)
{
    static QPointer<TExtDialog> message;
    // QPointer turns null when the dialog is destroyed, so the next call builds it again; owner
    // matters only then.
    if (!message) {
        message = MakeMessage(owner, "MsgSchrift", QStringLiteral("Neue Schrift"), mtInformation,
            { QStringLiteral("Die von Ihnen gewählte Schriftart scheint recht groß zu sein!"), QString(),
                QStringLiteral("Da dies zu Verschiebungen im Druckbild führen kann, empfiehlt"),
                QStringLiteral("es sich eine andere (kleinere) Schriftart zu wählen.") });
    }
    return message;
}

} // namespace

void SetFontDialogRunner(FontDialogRunner hook)
{
    runner() = std::move(hook);
}

bool FontLooksTooWide(const TFont &font)
{
    // Strictly wider, so Courier New itself never brings up the note.
    return measured(font.Name, font.Size) > measured(QStringLiteral("Courier New"), font.Size);
}

bool ChooseFont(QWidget *owner, TFont &font, int minSize, int maxSize)
{
    TFont offered = font;
    // std::clamp needs minSize <= maxSize. With limits 6 and 20, a size of 30 is offered as 20.
    offered.Size = std::clamp(offered.Size, minSize, maxSize);
    QFontDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("FontDialog1"));
    dialog.setOption(QFontDialog::ScalableFonts, true);
    dialog.setOption(QFontDialog::NonScalableFonts, false);
    dialog.setCurrentFont(offered.ToQFont());
    const int result = runner() ? runner()(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return false;
    // The current font is what OK took.
    TFont chosen = TFont::FromQFont(dialog.currentFont(), font.Color);
    chosen.Size = std::clamp(chosen.Size, minSize, maxSize);
    font = chosen;
    if (FontLooksTooWide(font))
        schriftMessage(owner)->Execute();
    return true;
}

void SetFontCaption(QLabel *label, const TFont &font)
{
    label->setFont(font.ToQFont());
    label->setText(QStringLiteral("%1 (%2 Pt)").arg(font.Name).arg(font.Size));
}
