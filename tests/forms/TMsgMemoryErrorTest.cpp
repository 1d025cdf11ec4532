/*
 * Opens the memory error window modally for two endings of the advice and checks the texts it
 * shows. The call blocks until the window closes, so a zero-delay timer set beforehand runs inside
 * the window's event loop, reads the labels and clicks the button that ends it.
 */
#include "TMsgMemoryError.h"
#include "TImgButton.h"
#include "TMyImageList.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

TEST(TMsgMemoryError, ShowsTheMessageAndTheAdvice)
{
    const struct
    {
        // Goes in before the full stop of the advice, so it brings its own leading space.
        const char *extra;
        const char *advice;
    } cases[] = {
        { " oder erweitern Sie Ihren Arbeitsspeicher",
            "Beenden Sie andere (laufende) Programme oder erweitern Sie Ihren Arbeitsspeicher." },
        { "", "Beenden Sie andere (laufende) Programme." },
    };
    TMsgMemoryError window;
    EXPECT_EQ(window.windowTitle(), "Ressourcen- oder Speichermangel!");
    EXPECT_EQ(window.Label1->text(), "In der Anwendung trat folgendes Problem auf:");
    for (const auto &c : cases) {
        QString shownMessage, shownAdvice;
        QTimer::singleShot(0, [&] {
            ASSERT_EQ(QApplication::activeModalWidget(), &window);
            shownMessage = window.TxtMessage1->text();
            shownAdvice = window.TxtMessage2->text();
            window.BitBtn1->click();
        });
        ShowMemoryError(&window, "Zu wenig Arbeitsspeicher", QString::fromUtf8(c.extra));
        EXPECT_EQ(shownMessage, "Zu wenig Arbeitsspeicher");
        EXPECT_EQ(shownAdvice, QString::fromUtf8(c.advice));
        // The same window serves both cases and must be closed before the next one.
        EXPECT_FALSE(window.isVisible());
    }
}
