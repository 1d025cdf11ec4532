/*
 * Maps tooltip keys to German texts and turns a control's hint into the text to show. The built-in
 * table goes through AddText into a hash under case-folded keys, while a list keeps the keys as
 * written and in order. Adding and looking up fold a key the same way, which is what lets the two
 * meet. ExpandHint looks up a hint that starts with "#" and only then turns "~" into line breaks,
 * because the pooled texts contain "~" themselves. The shared pool is built on its first request
 * and handed out by reference.
 */
#include "TTextPool.h"

namespace {

// Keys fold without regard to case, umlauts included, as the hint keys are
// written by hand on many forms.
QString foldKey(const QString &key)
{
    // The folding does not depend on the locale: "#ZURÜCK" and "#Zurück" both give "#zurück".
    // Blanks are kept, so a key with a trailing blank is a different key.
    return key.toCaseFolded();
}

// Plain pointers to string literals allow the table to be constexpr; the QString objects are made
// only when a pool is filled.
struct PoolEntry
{
    // Includes the leading "#", because ExpandHint passes the whole hint to the lookup, marker and
    // all.
    const char *key;
    // Stored with its "~" unchanged, so TextOf returns the raw form and only ExpandHint yields
    // real line breaks.
    const char *text;
};

// In the order they are added; the texts are UTF-8.
constexpr PoolEntry kEntries[] = {
    { "#Ende", "Programm beenden!" },
    { "#Zurück", "Aktuelles Fenster verlassen~Zurück zum vorherigen Fenster" },
    { "#Hilfe", "Zeigt die Hilfe zu diesem Fenster an." },
    { "#BtnOK", "Übernimmt die Änderungen/Eingaben" },
    { "#BtnNein", "Verwirft die Änderungen/Eingaben" },
    { "#DruckAbbruch", "Bricht den Druck ab." },
    { "#KasNeu", "Es wird ein neues Medium mit der nächst-höcheren Nummer angelegt" },
    { "#KasLücken", "Zeigt \"freie\" Medien-Nummern an~und bietet diese in einer Liste zur Auswahl an." },
    { "#KasFrei",
        "Sucht Video-Kassetten, auf denen noch~ unbespielte Kapazitäten (Leerstellen) vorhanden sind." },
    { "#NavKasNrFirst", "Zeigt das Medium mit der kleinsten Nummer an." },
    { "#NavKasNrPrior", "Zeigt das Medium mit der nächst-kleineren Nummer an." },
    { "#NavKasNrNext", "Zeigt das Medium mit der nächst-höheren Nummer an." },
    { "#NavKasNrLast", "Zeigt das Medium mit der größten Nummer an." },
    { "#NavKasPraeFirst", "Zeigt das Medium mit der kleinsten Nummer~innerhalb des angezeigten Präfix an." },
    { "#NavKasPraeLast", "Zeigt das Medium mit der größten Nummer~innerhalb des angezeigten Präfix an." },
    { "#106", "Zeigt die Aufnahmen des Mediums an." },
    { "#1010", "Legt eine neue Aufnahme an." },
    { "#1020", "Zeigt die Informationen der ausgewählten Aufnahme an." },
    { "#1030", "Ändert die ausgewählte Aufnahme." },
    { "#1040", "Löscht die ausgewählte Aufnahme." },
    { "#1055", "Kopiert die ausgewählten Aufnahmen auf ein anderes Medium." },
    { "#1060", "Druckt das Etikett des Mediums." },
    { "#1070", "Druckt den Einleger des Mediums." },
    { "#Ergänzen",
        "Ergänzt die Information einer bestehenden Aufnahme~aus einer Datei des \"Zorva''s Daten "
        "Service\"." },
    { "#Übernehmen", "Übernimmt die Angaben in die Liste." },
    { "#Löschen", "Löscht den ausgewählten Eintrag." },
    { "#Ändern", "Ändert den ausgewählten Eintrag." },
    { "#NeuInLücke", "Fügt in die \"Lücke\" eine neue Aufnahme ein." },
    { "#NachOben", "Verschiebt den ausgewählten Eintrag~eine Stelle nach oben." },
    { "#NachUnten", "Verschiebt den ausgewählten Eintrag~eine Stelle nach unten." },
    { "#BtnPosDec", "Zeigt die Aufnahme, die auf dem aktuellen Medium~VOR der angezeigten Aufnahme liegt." },
    { "#BtnPosInc", "Zeigt die Aufnahme, die auf dem aktuellen Medium~NACH der angezeigten Aufnahme liegt." },
    { "#SuchOder", "Es werden Texte gefunden~in denen entweder der Begriff 1~ODER der Begriff 2 vorkommen" },
    { "#SuchUnd", "Es werden Texte gefunden~in denen sowohl der Begriff 1~UND der Begriff 2 vorkommen" },
    { "#SuchFeld", "Es wird nur in den markierten Texten gesucht" },
    { "#SuchNicht", "Der gesuchte Begriff darf NICHT im Text vorkommen." },
    { "#SuchA=a", "Die Groß-/Kleinschreibung wird bei der Suche nicht berücksichtigt." },
    { "#SuchGanz", "Der gesuchte Begriff muß ein~einzelnes (alleinstehendes) Wort sein." },
    { "#SuchExakt", "Es wird nur ein Text gefunden,~der EXAKT dem Suchbegriff entspricht." },
    { "#SuchAnfang", "Der Anfang des Textes muss mit~dem Suchbegriff übereinstimmen." },
    { "#SuchEnde", "Das Ende des Textes muss mit~dem Suchbegriff übereinstimmen." },
    { "#SuchBeliebig", "Es werden Texte gefunden,~in den der Suchbegriff an beliebiger Stelle vorkommt." },
    { "#SuchGitter", "Zeigt die gefundenen Aufnahmen als Liste an." },
    { "#SuchStwPlus", "Fügt das ausgewählte Stichwort~der Suchmenge hinzu." },
    { "#SuchStwMinus", "Entfernt das ausgewählte Stichwort~aus der Suchmenge." },
    { "#SuchStwClear", "Leert die Suchmenge der Stichworte." },
    { "#SuchStwMenge",
        "Es werden Aufnahmen gefunden, bei denen mindestens~eines der Stichworte dieser Liste vorkommt." },
    { "#SuchStwErw", "Erweiterte Stichwort-Suche~Sucht nach Wortteilen innerhalb der Stichworte" },
    { "#SuchPersPlus",
        "Fügt die ausgewählte Person oder alle Personen,~deren Nachname wie angegeben beginnen,~der "
        "Suchmenge hinzu." },
    { "#SuchPersMinus", "Entfernt die ausgewählte Person~aus der Suchmenge." },
    { "#SuchPersClear", "Leert die Suchmenge der Personen." },
    { "#SuchPersMenge",
        "Es werden Aufnahmen gefunden, bei denen mindestens~eine der Personen dieser Liste vorkommt." },
    { "#SuchGenrePlus", "Fügt das ausgewählte Genre~der Suchmenge hinzu." },
    { "#SuchGenreMinus", "Entfernt das ausgewählte Genre~aus der Suchmenge." },
    { "#SuchGenreClear", "Leert die Suchmenge der Genres." },
    { "#SuchGenreMenge", "Begrenzt die Suche auf die Genres,~die in dieser Liste vorkommen." },
    { "#SuchStilPlus", "Fügt den ausgewählten Musik-Stil~der Suchmenge hinzu." },
    { "#SuchStilMinus", "Entfernt den ausgewählten Musik-Stil~aus der Suchmenge." },
    { "#SuchStilClear", "Leert die Suchmenge der Musik-Stile." },
    { "#SuchStilMenge", "Begrenzt die Suche auf die Musik-Stile,~die in dieser Liste vorkommen." },
    { "#DruckSort", "Legt die Reihenfolge fest,~in der gedruckt wird." },
    { "#FontNr", "Schriftart der Medien-Nummer" },
    { "#FontPos", "Schriftart der Positionen" },
    { "#FontTxt", "Schriftart der Titel" },
    { "#FontLb", "Schriftart der Beschriftungen" },
    { "#FontInhalt", "Schriftart des Inhalts" },
    { "#FontInfos", "Schriftart der Infos" },
    { "#Layout", "Wählt das Layout aus~oder legt ein neues an." },
    { "#Vormerken", "Merkt das Medium für den Druck vor." },
    { "#Liste", "Zeigt die vorgemerkten Medien an." },
    { "#Preview", "Mausklick schaltet zwischen Vorschau und Demo-Ansicht um." },
    { "#TeilNutzen",
        "Bietet die Möglichkeit den Etiketten-Druck bei~einem gewünschten Etikett zu beginnen." },
    { "#Expand", "Öffnet alle Zweige." },
    { "#Collapse", "Schließt alle Zweige." },
    { "#OrgDruck", "Druckt die Anzeige." },
    { "#OrgAnzAktSofort", "Die Anzeigen sofort nach Änderungen~an der Auswahl aktuallisieren." },
    { "#OrgAnzAktJetzt", "Aktualisiert die Anzeigen jetzt." },
    { "#Festlegen", "Übernimmt die Einstellung." },
    { "#Durchsuchen", "Sucht einen Ordner aus." },
    { "#Wiederherst.", "Stellt die Video-Datenbank mit Hilfe~einer vorhandenen Datensicherung wiederher" },
    { "#NeueDB", "Legt eine neue und leere Video-Datenbank an" },
};

} // namespace

// The first text of a key wins: once "#Layout" is in, adding "#LAYOUT" with another text changes
// neither the hash nor the key list.
void TTextPool::AddText(const QString &key, const QString &text)
{
    const QString folded = foldKey(key);
    // Leaving before both insertions keeps the hash and the list equally long, so Count, which
    // measures the list, is also the number of stored texts.
    if (m_texts.contains(folded))
        return;
    m_texts.insert(folded, text);
    // The list takes the key as written, not the folded form, so Keys gives back the original
    // spelling.
    m_keys.append(key);
}

QString TTextPool::TextOf(const QString &key) const
{
    return m_texts.value(foldKey(key),
        QStringLiteral("<??"
                       "?>"));
}

void TTextPool::ExpandHint(QString &hint) const
{
    // front() must not be called on an empty string.
    if (hint.isEmpty())
        return;
    // The entire hint is taken as the key, so further words after a key make the lookup miss. A
    // blank before the "#" makes it a plain hint.
    if (hint.front() == QLatin1Char('#'))
        hint = TextOf(hint);
    // The tooltips of this desktop break lines at "\n" only.
    hint.replace(QLatin1Char('~'), QLatin1Char('\n'));
}

// Adds to what the pool already holds: a text entered earlier under one of these keys stays, and
// filling the same pool twice has no further effect.
void FillTextPool(TTextPool &pool)
{
    // Keys need the UTF-8 conversion as much as texts do: read as Latin-1, the "ü" of "#Zurück"
    // would become two characters and the lookup would fail.
    for (const PoolEntry &entry : kEntries)
        pool.AddText(QString::fromUtf8(entry.key), QString::fromUtf8(entry.text));
}

// Callers share this one object, so a text added through the reference is seen by later lookups
// everywhere.
TTextPool &TextPool()
{
    // Filling inside the initialiser means that the language runs it once, even when threads
    // arrive together, and that no caller sees a half-filled pool.
    static TTextPool pool = [] {
        TTextPool filled;
        FillTextPool(filled);
        return filled;
    }();
    return pool;
}
