// A focused push button shows its focus plainly under the program's style,
// the default button of a dialog too, the plain push buttons and the image
// buttons alike.
#include "FocusFrameStyle.h"
#include "TImgButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// How many pixels of two pictures of one button differ clearly.
int clearlyDifferent(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            const int d = std::abs(p.red() - q.red()) + std::abs(p.green() - q.green())
                + std::abs(p.blue() - q.blue());
            count += d > 90;
        }
    return count;
}

class FocusFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_before = QApplication::style()->name();
        // The style Qt picks where no desktop names one, the one the walk
        // found wanting.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        InstallFocusFrameStyle();
    }

    void TearDown() override { QApplication::setStyle(QStyleFactory::create(m_before)); }

    QString m_before;
};

TEST_F(FocusFrameTest, AFocusedButtonIsRingedWhetherDefaultOrNot)
{
    ASSERT_NE(qobject_cast<FocusFrameStyle *>(QApplication::style()), nullptr);
    // Installing again keeps the one style.
    QPointer<QStyle> installed = QApplication::style();
    InstallFocusFrameStyle();
    EXPECT_EQ(QApplication::style(), installed.data());

    struct
    {
        const char *name;
        bool image;
    } const cases[] = { { "push buttons", false }, { "image buttons", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDialog dialog;
        auto *field = new QLineEdit(&dialog);
        auto make = [&](const QString &caption) -> QPushButton * {
            if (!c.image)
                return new QPushButton(caption, &dialog);
            auto *b = new TImgButton(bkCustom, &dialog);
            b->SetCaption(caption);
            return b;
        };
        QPushButton *ok = make(QStringLiteral("&Drucken"));
        QPushButton *cancel = make(QStringLiteral("&Abbruch"));
        ok->setDefault(true);
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(field);
        auto *row = new QHBoxLayout;
        row->addWidget(ok);
        row->addWidget(cancel);
        layout->addLayout(row);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

        // The focus moved by Tab, as a keyboard user moves it.
        auto focusOn = [&](QWidget *target) {
            target->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
        };
        auto picture = [](QPushButton *b) { return b->grab().toImage(); };
        focusOn(field);
        const QImage okWithout = picture(ok);
        const QImage cancelWithout = picture(cancel);
        focusOn(ok);
        const QImage okFocused = picture(ok);
        focusOn(cancel);
        const QImage cancelFocused = picture(cancel);

        // A ring two pixels wide round the inside of the button: at least
        // its perimeter once over.
        const int ring = 2 * (ok->width() + ok->height()) - 40;
        EXPECT_GE(clearlyDifferent(okWithout, okFocused), ring) << "the default button";
        EXPECT_GE(clearlyDifferent(cancelWithout, cancelFocused), ring) << "another button";
    }
}

TEST_F(FocusFrameTest, ACheckBoxOrRadioButtonShowsItsFocusBeforeAnyKey)
{
    QDialog dialog;
    auto *field = new QLineEdit(&dialog);
    auto *radio = new QRadioButton(QStringLiteral("A&lle Seiten"), &dialog);
    auto *box = new QCheckBox(QStringLiteral("Diesen Dialog nicht mehr anzeigen."), &dialog);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(field);
    layout->addWidget(radio);
    layout->addWidget(box);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_FALSE(dialog.testAttribute(Qt::WA_KeyboardFocusChange));
    for (QAbstractButton *control :
        { static_cast<QAbstractButton *>(radio), static_cast<QAbstractButton *>(box) }) {
        SCOPED_TRACE(control->text().toStdString());
        // As a dialog gives its first control the focus when it opens.
        field->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        const QImage without = control->grab().toImage();
        control->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        const QImage focused = control->grab().toImage();
        // A frame round the caption: at least its width twice over.
        const int frame = 2 * control->fontMetrics().horizontalAdvance(QStringLiteral("Alle Seiten"));
        EXPECT_GE(clearlyDifferent(without, focused), frame);
    }
}

} // namespace
