#include "DropDownFonts.h"
#include "EventGuard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>

namespace {

class DropDownFonts : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return RunGuarded(true, [&]() -> bool {
            // A box is shown before its list ever is; the attribute makes the
            // list's window resolve its font from the box from then on.
            if (event->type() == QEvent::Show) {
                if (auto *box = qobject_cast<QComboBox *>(watched)) {
                    QWidget *list = box->view()->window();
                    if (list != box->window() && !list->testAttribute(Qt::WA_WindowPropagation))
                        list->setAttribute(Qt::WA_WindowPropagation);
                }
            }
            return false;
        });
    }
};

QPointer<DropDownFonts> installed;

} // namespace

void InstallDropDownFonts()
{
    if (!installed && qApp)
        qApp->installEventFilter(installed = new DropDownFonts(qApp));
}
