/*
 * Lays out captions and input fields for a borrower in a four-column grid, counting the rows as it
 * goes so that the caller can continue below.
 */
#include "BorrowerFields.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

int PlaceBorrowerFields(QGridLayout *grid, QWidget *labelParent, const TBorrowerFields &fields)
{
    int row = 0;
    auto line = [&](const QString &caption, QWidget *field) {
        grid->addWidget(new QLabel(caption, labelParent), row, 0);
        grid->addWidget(field, row, 1, 1, 3);
        ++row;
    };
    line(QStringLiteral("Titel:"), fields.Titel);
    line(QStringLiteral("Vorname:"), fields.Vorname);
    line(QStringLiteral("Nachname:"), fields.Nachname);
    if (fields.Firma)
        line(QStringLiteral("Firma:"), fields.Firma);
    line(QStringLiteral("Straße:"), fields.Strasse);
    // Three fields share this row, each taking one of the columns a single field spans elsewhere.
    grid->addWidget(new QLabel(QStringLiteral("Land-PLZ Ort:"), labelParent), row, 0);
    fields.Land->setMaximumWidth(40);
    fields.PLZ->setMaximumWidth(60);
    grid->addWidget(fields.Land, row, 1);
    grid->addWidget(fields.PLZ, row, 2);
    grid->addWidget(fields.Ort, row, 3);
    ++row;
    line(QStringLiteral("Tel (privat):"), fields.TelPrivat);
    line(QStringLiteral("Tel (dienstl.):"), fields.TelDienst);
    line(QStringLiteral("E-Mail:"), fields.EMail);
    // Without the firm rows 0 to 7 are filled and 8 is returned; with it, 9.
    return row;
}
