/*
 * Looks up glyph strips by upper-case name in one shared cache and shows them as button icons cut
 * into equal parts. A name goes from SetGlyphRes through GlyphResource to SetGlyph, and updateIcon
 * then builds the icon from the strip and the glyph count. A tied menu item and the button pass
 * their enabled state to each other, and a click triggers the item before the earlier window is
 * activated again.
 */
#include "TResBitBtn.h"

#include "EventGuard.h"
#include "ImageButtonKinds.h"
#include "StandardButtonImages.h"
#include "TImgButton.h"
#include "TMyImageList.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMap>
#include <QPainter>

namespace {

QMap<QString, QImage> &glyphCache()
{
    static QMap<QString, QImage> cache;
    return cache;
}

// Enabled and disabled picture of a kind, side by side.
QImage kindStrip(TImgButtonKind kind)
{
    // One index serves both standard lists, so a kind's enabled and disabled pictures must sit at
    // the same position in each.
    const int index = KindImageIndex(kind);
    QImage strip(36, 18, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    StandardButtonImages(dsImages18).Draw(painter, 0, 0, index);
    StandardDisabledImages18().Draw(painter, 18, 0, index);
    return strip;
}

QImage builtIn(const QString &name)
{
    static const QMap<QString, TImgButtonKind> kinds {
        { QStringLiteral("BM_EXIT"), bkExit },
        { QStringLiteral("BM_BACK"), bkBack },
        { QStringLiteral("BM_HELP"), bkHelp },
        { QStringLiteral("BBOK"), bkOK },
        { QStringLiteral("BBCANCEL"), bkCancel },
        { QStringLiteral("BBHELP"), bkHelp },
        { QStringLiteral("BBYES"), bkYes },
        { QStringLiteral("BBNO"), bkNo },
        { QStringLiteral("BBCLOSE"), bkClose },
        { QStringLiteral("BBABORT"), bkAbort },
        { QStringLiteral("BBRETRY"), bkRetry },
        { QStringLiteral("BBIGNORE"), bkIgnore },
        { QStringLiteral("BBALL"), bkAll },
    };
    const auto kind = kinds.constFind(name);
    if (kind != kinds.constEnd())
        return kindStrip(*kind);
    return QImage(QStringLiteral(":/glyphs/%1.png").arg(name));
}

} // namespace

QImage GlyphResource(const QString &name)
{
    const QString key = name.toUpper();
    auto &cache = glyphCache();
    auto found = cache.constFind(key);
    // A null image is cached as well, so an unknown name is tried once and stays null until
    // RegisterGlyphResource replaces it.
    if (found == cache.constEnd())
        found = cache.insert(key, builtIn(key));
    return *found;
}

void RegisterGlyphResource(const QString &name, const QImage &strip)
{
    // Replaces an earlier entry, built-in names included. Buttons that already took the old strip
    // keep it until their glyph is set again.
    glyphCache().insert(name.toUpper(), strip);
}

TResBitBtn::TResBitBtn(QWidget *parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
    Connect(this, &QPushButton::clicked, this, &TResBitBtn::clickedByUser);
}

void TResBitBtn::SetAutoNumGlyphs(bool value)
{
    m_autoNumGlyphs = value;
    // Glyphs are taken as square: a strip of 72 x 18 gives 4.
    if (value && !m_glyph.isNull() && m_glyph.height() > 0)
        SetNumGlyphs(m_glyph.width() / m_glyph.height());
}

void TResBitBtn::SetGlyphRes(const QString &name)
{
    m_glyphRes = name.toUpper();
    SetGlyph(m_glyphRes.isEmpty() ? QImage() : GlyphResource(m_glyphRes));
}

void TResBitBtn::SetGlyph(const QImage &glyph)
{
    m_glyph = glyph;
    // Sets the field directly because updateIcon follows anyway. A strip narrower than high
    // divides to 0 and is raised to 1, which keeps the division in updateIcon valid.
    if (m_autoNumGlyphs && !glyph.isNull() && glyph.height() > 0)
        m_numGlyphs = qMax(1, glyph.width() / glyph.height());
    updateIcon();
}

void TResBitBtn::SetNumGlyphs(int count)
{
    m_numGlyphs = qBound(1, count, 4);
    updateIcon();
}

void TResBitBtn::updateIcon()
{
    if (m_glyph.isNull()) {
        setIcon(QIcon());
        return;
    }
    // A 36 x 18 strip with two glyphs gives 18 pixels each. Just the first two parts reach the
    // icon; pressed and down pictures in a longer strip are not used.
    const int width = m_glyph.width() / m_numGlyphs;
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(m_glyph.copy(0, 0, width, m_glyph.height())), QIcon::Normal);
    if (m_numGlyphs > 1)
        icon.addPixmap(QPixmap::fromImage(m_glyph.copy(width, 0, width, m_glyph.height())), QIcon::Disabled);
    setIcon(icon);
    setIconSize(QSize(width, m_glyph.height()));
}

void TResBitBtn::SetMenuItem(QAction *item)
{
    // Drops the old item's connection; otherwise its changes would still run the lambda, which
    // reads the new item.
    if (m_menuItem)
        disconnect(m_menuItem, nullptr, this, nullptr);
    m_menuItem = item;
    if (!item)
        return;
    auto follow = [this] {
        // The pointer turns null when the action is deleted elsewhere.
        if (!m_menuItem)
            return;
        setEnabled(m_menuItem->isEnabled());
        SetHelpContext(this, m_menuItem->property("HelpContext").toInt());
    };
    Connect(item, &QAction::changed, this, follow);
    // Takes over the item's present state at once, as changed() reports later changes only.
    follow();
}

void TResBitBtn::changeEvent(QEvent *event)
{
    RunGuarded([&] {
        QPushButton::changeEvent(event);
        // The comparison ends the round trip: a change of the item sets the button, whose event
        // then finds both equal and leaves the item alone.
        if (event->type() == QEvent::EnabledChange && m_menuItem && m_menuItem->isEnabled() != isEnabled())
            m_menuItem->setEnabled(isEnabled());
    });
}

void TResBitBtn::mousePressEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        // Noted before the press is handled, so that clickedByUser can tell which window was
        // active at that time.
        m_activeBefore = QApplication::activeWindow();
        QPushButton::mousePressEvent(event);
    });
}

void TResBitBtn::clickedByUser()
{
    if (m_menuItem) {
        // The item's own errors are not the button's.
        try {
            m_menuItem->trigger();
        } catch (...) { }
    }
    // Checked after the trigger, so an action that disables this button also keeps the focus from
    // moving back.
    if (m_autoFocus && isEnabled() && m_activeBefore && m_activeBefore != window())
        m_activeBefore->activateWindow();
}
