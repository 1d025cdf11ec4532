/*
 * Carries a check box's state into its flag and, only on a change, into the open database's
 * settings.
 */
#include "DatabaseSettingsControls.h"

#include "DatabaseSettings.h"

#include <QCheckBox>

void SaveDisplayCheckBox(const QCheckBox *box, const QString &key, bool &flag)
{
    if (box->isChecked() == flag)
        return;
    flag = box->isChecked();
    if (DatabaseIni)
        DatabaseIni->WriteBool(QStringLiteral("Anzeige"), key, flag);
}
