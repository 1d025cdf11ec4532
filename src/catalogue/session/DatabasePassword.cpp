#include "DatabasePassword.h"

#include "Database.h"
#include "ProgramSettings.h"
#include "Secrets.h"
#include "TKategorie.h"

namespace {

const QString kSecretName = QStringLiteral("Datenbank-Kennwort");

std::shared_ptr<engine::Database> openDatabase()
{
    return engine::Database::open(CurrentDBTablesFolder);
}

// Writes the secret and the category-0 row together, so that the flag, the
// marker and the hash never disagree.
void storePassword(TKategorie *category, const QString &text)
{
    const std::shared_ptr<engine::Database> database = openDatabase();
    const bool oldFlag = category->ZeigeKlasse;
    const QString oldStored = category->LbKlasse;
    engine::Transaction transaction(*database);
    try {
        engine::setSecret(*database, kSecretName, text);
        category->ZeigeKlasse = !text.isEmpty();
        category->LbKlasse = text.isEmpty() ? QString() : QLatin1String(HashedPasswordMarker);
        SaveCategory(category);
        transaction.commit();
    } catch (...) {
        category->ZeigeKlasse = oldFlag;
        category->LbKlasse = oldStored;
        throw;
    }
}

} // namespace

QString EncodePassword(const QString &text)
{
    QString encoded;
    const QByteArray bytes = text.toLatin1();
    encoded.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        encoded += QChar((byte & 15) | 32);
        encoded += QChar(((byte >> 4) & 15) | 32);
    }
    return encoded;
}

bool DatabasePasswordRequired()
{
    const TKategorie *category = FreeLongPlayCategory();
    return category && category->ZeigeKlasse && !category->LbKlasse.isEmpty();
}

bool PasswordMatches(const QString &typed)
{
    TKategorie *category = FreeLongPlayCategory();
    if (!category)
        return false;
    if (category->LbKlasse == QLatin1String(HashedPasswordMarker))
        return engine::secretMatches(*openDatabase(), kSecretName, typed);
    if (EncodePassword(typed) != category->LbKlasse)
        return false;
    // The old encoding can be read back by anyone; once the password is
    // known, only its hash stays. A read-only database keeps the old form.
    if (!openDatabase()->isReadOnly())
        storePassword(category, typed);
    return true;
}

void SetDatabasePassword(const QString &text)
{
    if (TKategorie *category = FreeLongPlayCategory())
        storePassword(category, text);
}
