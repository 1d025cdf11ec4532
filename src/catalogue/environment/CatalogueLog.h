#pragma once

#include <QLoggingCategory>

// The logging category of the catalogue library ("tvx.catalogue").
Q_DECLARE_LOGGING_CATEGORY(lcCatalogue)
