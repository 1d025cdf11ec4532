/*
 * Reads and writes typed values below ProductKey in one shared store, which is created on first
 * use. Readers go through readValue, which builds the full key, opens or creates it and fetches
 * the value; each then checks the stored type before using the data. Writers pass the full key
 * straight to the store. The root key and ProductKey are shared state, so changing either
 * redirects all later calls.
 */
#include "RegistryValues.h"

#include "ProgramIdentity.h"

#include <cstring>
#include <memory>
#include <optional>

// Runs during static initialisation; this works because ProductKeyByNumber relies only on literals
// and compile-time constants, not on other globals.
QString ProductKey = ProductKeyByNumber(ProductTramvexVersion2);

namespace {

RegistryStore::Root rootKey = RegistryStore::Root::LocalMachine;
std::unique_ptr<RegistryStore> registry;

QString keyOf(const QString &subKey)
{
    return ProductKey + QLatin1Char('\\') + subKey;
}

// Opens the key as the helpers do: a read-only open finds an existing key
// only, any other open creates a missing key first.
bool openKey(const QString &key, bool readOnly)
{
    RegistryStore &store = ProgramRegistry();
    if (store.keyExists(rootKey, key))
        return true;
    // The order matters: with readOnly set, createKey is never reached and a lookup leaves the
    // store unchanged.
    return !readOnly && store.createKey(rootKey, key);
}

std::optional<RegistryValue> readValue(const QString &subKey, const QString &valueName, bool readOnly)
{
    const QString key = keyOf(subKey);
    if (!openKey(key, readOnly))
        return std::nullopt;
    return ProgramRegistry().value(rootKey, key, valueName);
}

} // namespace

void SetProductKey(int productNumber)
{
    ProductKey = ProductKeyByNumber(productNumber);
}

void SetRegistryRootKey(RegistryStore::Root root)
{
    rootKey = root;
}

RegistryStore::Root RegistryRootKey()
{
    return rootKey;
}

RegistryStore &ProgramRegistry()
{
    if (!registry)
        registry = std::make_unique<RegistryStore>(RegistryStore::defaultFilePath());
    return *registry;
}

// Destroys the previous store, so a reference obtained earlier from ProgramRegistry must not be
// used after this call.
void SetProgramRegistryFile(const QString &filePath)
{
    registry = std::make_unique<RegistryStore>(filePath);
}

int RegValueSize(const QString &subKey, const QString &valueName)
{
    try {
        const auto value = readValue(subKey, valueName, false);
        return value ? value->dataSize() : -1;
    } catch (...) {
        return -1;
    }
}

bool RegReadBinary(const QString &subKey, const QString &valueName, void *buffer, int size, bool readOnly)
{
    try {
        const auto value = readValue(subKey, valueName, readOnly);
        // Data longer than the buffer is refused before the copy, so nothing is written past its
        // end. With size 8 and 4 stored bytes, the first 4 bytes of the buffer are overwritten and
        // the result is still false.
        if (!value || value->type != RegistryValue::Binary || size < 0 || value->bytes.size() > size)
            return false;
        if (!value->bytes.isEmpty())
            std::memcpy(buffer, value->bytes.constData(), static_cast<size_t>(value->bytes.size()));
        return value->bytes.size() == size;
    } catch (...) {
        return false;
    }
}

int RegReadInt(const QString &subKey, const QString &valueName, int defaultValue, bool readOnly)
{
    try {
        const auto value = readValue(subKey, valueName, readOnly);
        // A value of another type counts as missing; a number stored as text is not converted.
        return value && value->type == RegistryValue::Integer ? value->number : defaultValue;
    } catch (...) {
        return defaultValue;
    }
}

QString RegReadStr(
    const QString &subKey, const QString &valueName, const QString &defaultValue, bool readOnly)
{
    try {
        const auto value = readValue(subKey, valueName, readOnly);
        if (!value || value->type != RegistryValue::String || value->text.isEmpty())
            return defaultValue;
        return value->text;
    } catch (...) {
        return defaultValue;
    }
}

void RegWriteInt(const QString &subKey, const QString &valueName, int value)
{
    try {
        ProgramRegistry().setValue(rootKey, keyOf(subKey), valueName, RegistryValue::fromInteger(value));
    } catch (...) { }
}

void RegWriteStr(const QString &subKey, const QString &valueName, const QString &value)
{
    try {
        ProgramRegistry().setValue(rootKey, keyOf(subKey), valueName, RegistryValue::fromString(value));
    } catch (...) { }
}
