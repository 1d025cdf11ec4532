#include "TramvexApplication.h"

#include "EventGuard.h"
#include "FocusFrameStyle.h"
#include "GermanLocale.h"
#include "TFrmMenue.h"
#include "TTextPool.h"

#include <QHelpEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QToolTip>
#include <QTranslator>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

// German comes before the application object: Qt reads the system locale
// while it is made.
int &germanFirst(int &argc)
{
    platform::pinGermanLocale();
    return argc;
}

} // namespace

TramvexApplication::TramvexApplication(int &argc, char **argv)
    : QApplication(germanFirst(argc), argv)
{
    platform::releaseLocaleEnvironment();
    InstallQtTranslations();
    // Before the hint palette: a new style puts the palettes back.
    InstallFocusFrameStyle();
    ApplyHintPalette();
}

QTranslator *InstallQtTranslations()
{
    // The program speaks German whatever the machine's language: so do the
    // standard dialogs, buttons and context menus that Qt itself draws.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        std::fputs("Die deutschen Texte der Standard-Dialoge (qtbase_de) fehlen.\n", stderr);
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

bool TramvexApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        if (event->type() == QEvent::ToolTip && receiver->isWidgetType()) {
            if (ShowApplicationHint(static_cast<QWidget *>(receiver), static_cast<QHelpEvent *>(event)))
                return true;
        }
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Only a route into the program that bypasses the guard at its own
        // boundary (EventGuard.h) gets here, and Qt's frames in between have
        // already lost their clean-up: the failure is still reported, and
        // the line names the way in that needs the guard.
        std::fprintf(stderr, "tramvex: a failure crossed Qt's event delivery (%s, event %d)\n",
            receiver ? receiver->metaObject()->className() : "?", int(event->type()));
#ifdef TVX_STRICT_EVENT_GUARD
        std::abort();
#endif
        HandleApplicationException(std::current_exception());
        return false;
    }
}

void HandleApplicationException(std::exception_ptr error)
{
    // The main window installs its handler while it exists; without it the
    // failure goes to the error output.
    ReportUnhandledException(std::move(error));
}

QString ApplicationHintText(const QString &hint)
{
    QString text = hint;
    TextPool().ExpandHint(text);
    return text;
}

int ApplicationHintDisplayMs(const QString &text)
{
    // The classic desktop keeps a tooltip up for 2.5 seconds; the pool's
    // factor stretches that, and long texts get a little more to be read.
    return 2500 * TextPoolHintHidePauseFactor + 40 * int(text.size());
}

bool ShowApplicationHint(QWidget *widget, QHelpEvent *event)
{
    const QString hint = widget->toolTip();
    if (hint.isEmpty() || (!hint.startsWith(QLatin1Char('#')) && !hint.contains(QLatin1Char('~'))))
        return false;
    const QString text = ApplicationHintText(hint);
    QToolTip::showText(event->globalPos(), text, widget, QRect(), ApplicationHintDisplayMs(text));
    return true;
}

void ApplyHintPalette()
{
    QPalette palette = QToolTip::palette();
    const quint32 color = TextPoolHintColor;
    palette.setColor(QPalette::ToolTipBase,
        QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(palette);
}
