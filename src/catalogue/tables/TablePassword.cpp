/*
 * Turns the build's TVX_TABLE_PASSWORD, which must be a string literal, into a QString.
 */
#include "TablePassword.h"

QString CatalogueTablePassword()
{
    return QStringLiteral(TVX_TABLE_PASSWORD);
}
