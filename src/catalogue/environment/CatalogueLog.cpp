/*
 * Defines the logging category object that the header only declares.
 */
#include "CatalogueLog.h"

Q_LOGGING_CATEGORY(lcCatalogue, "tvx.catalogue")
