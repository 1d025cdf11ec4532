#pragma once

#include <QApplication>

#include <exception>
#include <functional>

class QHelpEvent;
class QTranslator;
class QWidget;

// The program's application object. Failures are caught where Qt enters the
// program's code (EventGuard.h) and handed to the exception handler from
// there; its notify only reports, as a last resort, one that a route without
// the guard let through Qt's frames. Tooltips
// take their texts from the hint-text pool. Its dates and numbers are German
// whatever the machine says, Qt's own dialogs included.
class TramvexApplication : public QApplication
{
    Q_OBJECT

public:
    TramvexApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// Loads Qt's German translations (qtbase_de) into the application and
// returns them (owned by the application); nullptr, with a line on the
// error output, when they are not installed.
QTranslator *InstallQtTranslations();

// Where an exception that no code handled goes; without a main window it is
// only logged.
void HandleApplicationException(std::exception_ptr error);

// The program's tooltip of the widget: a "#" hint is looked up in the pool,
// "~" becomes a line break; shown in the pool's colour for longer than the
// desktop's default. True when it was shown (or hidden for an empty hint).
bool ShowApplicationHint(QWidget *widget, QHelpEvent *event);
// The text and the display time ShowApplicationHint uses.
QString ApplicationHintText(const QString &hint);
int ApplicationHintDisplayMs(const QString &text);
// Gives the tooltips the pool's colour.
void ApplyHintPalette();
