#pragma once

#include <QString>

// The catalogue's table password: the one value that database creation,
// opening, index repair and the import of old catalogues hand to the engine
// session so that the protected tables open without a prompt. It is a
// build setting (TVX_TABLE_PASSWORD), never shown or logged; the catalogue
// file keeps only a salted hash of it.
QString CatalogueTablePassword();
