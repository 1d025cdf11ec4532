#pragma once

#include <QWidget>

class QLabel;
class TCustomZorPanel;
class TExtProgressBar;

// The welcome popup: shown before the main window exists and kept until the
// start-up has opened the database; its bar is the program's progress bar
// meanwhile. A click anywhere on it hands the focus to the main window.
class TFrmWillkommen : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmWillkommen(QWidget *parent = nullptr);
    ~TFrmWillkommen() override;

    TCustomZorPanel *Panel1 = nullptr;
    TCustomZorPanel *Panel2 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *LbVersion = nullptr;
    QLabel *LbCopyright = nullptr;
    QLabel *Label1 = nullptr;
    TExtProgressBar *ExtProgressBar1 = nullptr;

    // Fills the version and notice lines and takes the focus.
    void FormActivate();
    void Panel1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The start-up picture, our own drawing, in the given size. Its film
// strip's perforations run along its top and bottom edges, within this
// many pixels of them: the lines over the picture stay clear of them.
QImage StartUpPicture(const QSize &size);
constexpr int StartUpPictureStrip = 20;
// The maker's notice line under the picture.
QString WelcomeNoticeLine();
