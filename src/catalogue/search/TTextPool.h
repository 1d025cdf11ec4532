#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The shared tooltip texts. A control whose hint is a key beginning with "#"
// ("#BtnOK" on every OK button) shows the pool's text instead; "~" in a hint
// is a line break. Keys are compared without regard to case; a key added
// twice keeps its first text.
class TTextPool
{
public:
    void AddText(const QString &key, const QString &text);
    // The text stored under the key, "<???>" when the key is missing.
    QString TextOf(const QString &key) const;
    // A hint whose first character is "#" is a key and becomes its text;
    // then every "~" becomes a line break, in pooled and plain hints alike.
    void ExpandHint(QString &hint) const;

    int Count() const { return m_keys.size(); }
    // The keys in the order they were added.
    const QStringList &Keys() const { return m_keys; }

private:
    QHash<QString, QString> m_texts; // folded key -> text
    QStringList m_keys;
};

// The program's one pool, filled with every entry on first use.
TTextPool &TextPool();

// Adds all of the program's entries, in their order, to the pool.
void FillTextPool(TTextPool &pool);

// The colour of every tooltip ($00BBGGRR: a light cream) and how much longer
// than the desktop's default a tooltip stays up.
constexpr quint32 TextPoolHintColor = 13499135;
constexpr int TextPoolHintHidePauseFactor = 5;
