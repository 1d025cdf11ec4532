#pragma once

#include "RegistryStore.h"

#include <QString>

// Read and write helpers for values under a sub key of the product key, over
// the program's one registry object (the registry stand-in of the platform
// library). The key of each helper is ProductKey, "\" and the sub key. No
// helper raises: readers give their default (or -1, or false) when the key,
// the value or its data is missing or unreadable; writers ignore failures.

// Base key of all helpers; the program's own key until SetProductKey changes it.
extern QString ProductKey;
void SetProductKey(int productNumber);

// The root key of the helpers; HKEY_LOCAL_MACHINE unless a caller switches
// it for a while (it must switch it back).
void SetRegistryRootKey(RegistryStore::Root root);
RegistryStore::Root RegistryRootKey();

// The registry object; tests point it at a file of their own.
RegistryStore &ProgramRegistry();
void SetProgramRegistryFile(const QString &filePath);

// The data size of the value (opening the key creates it); -1 when missing.
int RegValueSize(const QString &subKey, const QString &valueName);
// Reads binary data of exactly `size` bytes into buffer; true only when the
// stored data has that size (a shorter value is copied and gives false).
bool RegReadBinary(const QString &subKey, const QString &valueName, void *buffer, int size, bool readOnly);
int RegReadInt(const QString &subKey, const QString &valueName, int defaultValue, bool readOnly);
// The default also when the value is empty.
QString RegReadStr(
    const QString &subKey, const QString &valueName, const QString &defaultValue, bool readOnly);
void RegWriteInt(const QString &subKey, const QString &valueName, int value);
void RegWriteStr(const QString &subKey, const QString &valueName, const QString &value);
