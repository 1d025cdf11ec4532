#pragma once

class QGridLayout;
class QLineEdit;
class QWidget;

// A borrower's name and address fields as the lending window and the new
// borrower dialog lay them out.
struct TBorrowerFields
{
    QLineEdit *Titel;
    QLineEdit *Vorname;
    QLineEdit *Nachname;
    // Only the lending window keeps the firm; null leaves its line out.
    QLineEdit *Firma;
    QLineEdit *Strasse;
    QLineEdit *Land;
    QLineEdit *PLZ;
    QLineEdit *Ort;
    QLineEdit *TelPrivat;
    QLineEdit *TelDienst;
    QLineEdit *EMail;
};

// One captioned line per field from the grid's first row, country, postcode
// and town on one line; the captions belong to labelParent. Returns the next
// free row.
int PlaceBorrowerFields(QGridLayout *grid, QWidget *labelParent, const TBorrowerFields &fields);
