/*
 * Supplies the pictures of the message boxes, from the desktop theme where it has them and else
 * from an image list loaded once and kept.
 */
#include "MessageSymbols.h"

#include "TMyImageList.h"

#include <QIcon>

#include <memory>

static void initDialogResources()
{
    // Resources linked in through a static library need this call before their images can be
    // found.
    Q_INIT_RESOURCE(DialogImages);
}

const TMyImageList &MessageSymbols()
{
    static std::unique_ptr<TMyImageList> list;
    if (!list) {
        initDialogResources();
        list = std::make_unique<TMyImageList>(32, 32);
        LoadNumberedImages(*list, QStringLiteral(":/dialogs/EXTDLGICON"), 42);
    }
    return *list;
}

QImage SystemSymbol(int dialogType)
{
    const char *names[] = { "dialog-warning", "dialog-error", "dialog-information", "dialog-question" };
    // Keeps mtCustom and unknown values away from the array of four names.
    if (dialogType < mtWarning || dialogType > mtConfirmation)
        return {};
    const QString name = QLatin1String(names[dialogType]);
    if (QIcon::hasThemeIcon(name)) {
        const QPixmap pixmap = QIcon::fromTheme(name).pixmap(QSize(32, 32), 1.0);
        // A theme may deliver another size than the one asked for.
        if (!pixmap.isNull())
            return pixmap.toImage().scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // Our own symbols 0 to 3 are those of the dialog types, in their order.
    return MessageSymbols().Image(dialogType);
}
