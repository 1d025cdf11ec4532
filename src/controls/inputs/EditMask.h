#pragma once

#include <QChar>
#include <QString>

// Edit masks come in the notation the forms were designed with ("!00/00/0000;0;_":
// 0 a required digit, 9 an optional one, L/l letters, A/a letters or digits,
// C/c any character, / and : the date and time separators, _ a blank, \ a
// literal, ! trimming of leading blanks, then ";" whether literals are saved
// and ";" the blank character). QLineEdit::setInputMask reads other letters
// (9 is required there, 0 optional); this is the one place that translates.
struct TQtEditMask
{
    QString InputMask; // for QLineEdit::setInputMask, blank character included
    bool SaveLiterals = true;
    QChar Blank = QLatin1Char('_');
};

TQtEditMask TranslateEditMask(
    const QString &mask, QChar dateSeparator = QLatin1Char('.'), QChar timeSeparator = QLatin1Char(':'));
