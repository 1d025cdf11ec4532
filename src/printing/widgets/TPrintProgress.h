#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QProgressBar;
class QWidget;
class TPrinter;

// While a print runs, the window's messages are processed so that "Druck
// abbrechen" can be pressed; every other input would act on the data being
// printed (closing the database, deleting a queued medium) or on the
// questions that follow the print, so it is swallowed until the job ends.
// Input still queued when the guard goes (a click made during the last row)
// is swallowed too: it must never answer the next question.
class PrintInputGuard : public QObject
{
public:
    explicit PrintInputGuard(QWidget *abortButton);
    ~PrintInputGuard() override;

    // Whether a print takes the input now (the other windows' filters
    // leave it to the guard, so that its abort button is reached).
    static bool Active();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_abort;
};

// One list print as the user follows it: the progress bar advances after
// each row or medium, the window's messages are processed there, and
// "Druck abbrechen" ends the run before the next one, aborting the job so
// that no finished document is left. It is the printer's stepper while it
// lives (TPrinter::Step). A window with a print panel passes its bar and
// button; for the others a small box with both shows for the run.
class TPrintProgress
{
public:
    TPrintProgress(QWidget *owner, int count, QProgressBar *bar = nullptr, QAbstractButton *cancel = nullptr);
    ~TPrintProgress();
    TPrintProgress(const TPrintProgress &) = delete;
    TPrintProgress &operator=(const TPrintProgress &) = delete;

private:
    bool step();

    TPrinter &m_printer;
    QPointer<QWidget> m_box;
    QPointer<QProgressBar> m_bar;
    QMetaObject::Connection m_clicked;
    bool m_cancelled = false;
    PrintInputGuard *m_guard = nullptr;
};

// After a list print, once its run is over (its guard gone, so the user can
// answer): when the chosen pages held nothing, no job was made (no sheet,
// no file, nothing in a queue), and the user is told so; false then, for a
// print that produced nothing is not done. True when a job was printed or
// cancelled.
bool ConfirmJobPrinted(QWidget *owner);
