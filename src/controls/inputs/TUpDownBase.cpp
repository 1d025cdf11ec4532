/*
 * Runs the two arrow buttons of an up-down and links them to the edit it serves. Mouse clicks and
 * the edit's arrow keys, caught by the event filter, both end in StepUp or StepDown, which call
 * stepBy() and compare positionValue() before and after. OnChangeValue is raised for each step
 * that moves the value, OnAfterChanging once for a whole press. Typed text is only marked in
 * m_textEdited and reported by afterCommit.
 */
#include "TUpDownBase.h"

#include "EventGuard.h"
#include "TSpinBtn.h"
#include "UpDownAssociate.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

TUpDownBase::TUpDownBase(QWidget *parent)
    : QWidget(parent)
{
    m_downButton = new TSpinBtn(this, TSpinBtn::KindDown);
    m_upButton = new TSpinBtn(this, TSpinBtn::KindUp);
    // OnClick carries no modifier keys, so they are read from the application at the time of each
    // click, repeats included.
    m_upButton->OnClick = [this](QObject *) { StepUp(QApplication::keyboardModifiers()); };
    m_downButton->OnClick = [this](QObject *) { StepDown(QApplication::keyboardModifiers()); };
    // TSpinBtn calls OnPress before the first click, so this keeps the position from before any
    // step. Holding the arrow from 10 to 13 gives three OnChangeValue and, on release, one
    // OnAfterChanging.
    const auto press = [this](TSpinBtn *) {
        m_pressPosition = positionValue();
        m_heldDown = true;
    };
    // A press ends with one after-changing report when the value moved.
    const auto release = [this](TSpinBtn *) {
        m_heldDown = false;
        if (positionValue() != m_pressPosition && OnAfterChanging)
            OnAfterChanging(this);
    };
    m_upButton->OnPress = press;
    m_downButton->OnPress = press;
    m_upButton->OnRelease = release;
    m_downButton->OnRelease = release;
    setFocusPolicy(Qt::NoFocus);
    resize(13, 20);
}

TUpDownBase::~TUpDownBase()
{
    releaseAssociate();
}

QLineEdit *TUpDownBase::associateEdit() const
{
    return qobject_cast<QLineEdit *>(m_associate.data());
}

void TUpDownBase::SetAlignButton(TUDAlignButton value)
{
    m_alignButton = value;
    placeNextToAssociate();
}

void TUpDownBase::SetAssociate(QWidget *control)
{
    // The check comes before the release, so if it throws, the old associate stays linked. The
    // comparison of meta objects matches only up-downs of exactly the same class as this one.
    CheckNotServedYet(
        this, control, [this](const TUpDownBase *other) { return other->metaObject() == metaObject(); });
    // From here on the old link is gone, so a control that cannot be served, such as null, leaves
    // the up-down without an associate.
    releaseAssociate();
    if (!CanBeServed<TUpDownBase>(this, control))
        return;
    m_associate = control;
    m_destroyConnection = Connect(control, &QObject::destroyed, this, [this] { m_associate = nullptr; });
    if (QLineEdit *edit = associateEdit()) {
        // The text is written before the filter and the connection exist, so this first write
        // cannot count as typing. An associate that is not a QLineEdit is only placed beside and
        // given the focus.
        updateAssociate();
        edit->installEventFilter(this);
        m_textConnection = Connect(edit, &QLineEdit::textChanged, this, [this] {
            // Only a change made while the edit has the focus, and not by the up-down itself,
            // counts as typed.
            if (m_hasFocus && !m_updatingAssociate) {
                m_textEdited = true;
                if (OnChangeText)
                    OnChangeText(this);
            }
        });
    }
    placeNextToAssociate();
}

void TUpDownBase::releaseAssociate()
{
    // Without this the old edit's arrow keys would go on stepping this up-down.
    if (m_associate)
        m_associate->removeEventFilter(this);
    disconnect(m_textConnection);
    disconnect(m_destroyConnection);
    m_associate = nullptr;
}

void TUpDownBase::placeNextToAssociate()
{
    if (!m_associate)
        return;
    // The associate's geometry is in its parent's coordinates and move() uses those of this
    // widget's parent, so both need the same parent.
    move(PlaceBeside(m_associate->geometry(), m_alignButton, width()));
}

void TUpDownBase::Click(TUDBtnType button)
{
    if (OnClick)
        OnClick(this, button);
    // Tested after the handler has run, since OnClick may have removed or destroyed the associate.
    if (m_associate)
        m_associate->setFocus(Qt::OtherFocusReason);
}

void TUpDownBase::StepUp(Qt::KeyboardModifiers modifiers)
{
    // Here before covers this one step, while m_pressPosition covers the whole press. A step
    // stopped at a limit still raises OnClick but not OnChangeValue.
    const double before = positionValue();
    stepBy(true, modifiers);
    Click(TUDBtnType::btNext);
    if (positionValue() != before && OnChangeValue)
        OnChangeValue(this);
    if (!m_heldDown && positionValue() != m_pressPosition && OnAfterChanging)
        OnAfterChanging(this);
}

void TUpDownBase::StepDown(Qt::KeyboardModifiers modifiers)
{
    const double before = positionValue();
    stepBy(false, modifiers);
    Click(TUDBtnType::btPrev);
    if (positionValue() != before && OnChangeValue)
        OnChangeValue(this);
    if (!m_heldDown && positionValue() != m_pressPosition && OnAfterChanging)
        OnAfterChanging(this);
}

void TUpDownBase::afterCommit(bool changed)
{
    // Steps have raised their events already, so only typed text is reported here. The mark is
    // cleared even when the commit changed nothing.
    if (!m_textEdited)
        return;
    if (changed) {
        if (OnChangeValue)
            OnChangeValue(this);
        if (OnAfterChanging)
            OnAfterChanging(this);
    }
    m_textEdited = false;
}

bool TUpDownBase::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&]() -> bool {
        // While m_passingOn is set, the FocusOut sent again below goes straight through to the
        // edit instead of being handled a second time.
        if (watched != m_associate || m_passingOn)
            return QWidget::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (!m_arrowKeys || (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down))
                break;
            // Auto-repeated presses keep the first position, so a held arrow key reports
            // OnAfterChanging once, at the real release.
            if (!key->isAutoRepeat()) {
                m_pressPosition = positionValue();
                m_heldDown = true;
            }
            if (key->key() == Qt::Key_Up) {
                m_upButton->SetState(TSpinBtn::StatePressed);
                StepUp(key->modifiers());
            } else {
                m_downButton->SetState(TSpinBtn::StatePressed);
                StepDown(key->modifiers());
            }
            break;
        }
        case QEvent::KeyRelease: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (!m_arrowKeys || key->isAutoRepeat())
                break;
            m_heldDown = false;
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                (key->key() == Qt::Key_Up ? m_upButton : m_downButton)->SetState(TSpinBtn::StateNormal);
                if (positionValue() != m_pressPosition && OnAfterChanging)
                    OnAfterChanging(this);
            }
            break;
        }
        case QEvent::FocusIn:
            m_hasFocus = true;
            if (OnEnter)
                OnEnter(this);
            break;
        case QEvent::FocusOut: {
            // An edit in its QWidget destructor is no edit any more (its dynamic
            // type is QWidget then): nothing to take over from it.
            if (!associateEdit())
                break;
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Opening a popup or switching windows does not count as leaving the edit: m_hasFocus
            // stays set and OnExit is not raised.
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
                break;
            m_hasFocus = false;
            bool passed = false;
            QPointer<QWidget> edit = m_associate;
            // The callback lets associateFocusLost choose the moment at which the edit handles its
            // own FocusOut, at most once. It refers to local variables, so it must be called
            // before associateFocusLost returns and never kept.
            associateFocusLost([&] {
                if (passed || !edit)
                    return;
                passed = true;
                m_passingOn = true;
                QCoreApplication::sendEvent(edit, event);
                m_passingOn = false;
            });
            if (OnExit)
                OnExit(this);
            // If the edit has already had the event through the callback, true stops the original.
            // Otherwise false lets it arrive as usual.
            return passed;
        }
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    });
}

void TUpDownBase::layoutButtons()
{
    // A height of 20 gives two buttons of 9 with 2 pixels between them, and 21 gives two of 10
    // with 1 between. At a height of 2 each keeps its single pixel.
    int buttonHeight = height() / 2;
    // Two halves of an even height would touch: each gives up one pixel.
    if (height() % 2 == 0 && buttonHeight > 1)
        buttonHeight -= 1;
    m_upButton->setGeometry(0, 0, width(), buttonHeight);
    m_downButton->setGeometry(0, height() - buttonHeight, width(), buttonHeight);
}

void TUpDownBase::resizeEvent(QResizeEvent *event)
{
    RunGuarded([&] {
        QWidget::resizeEvent(event);
        layoutButtons();
    });
}

void TUpDownBase::changeEvent(QEvent *event)
{
    RunGuarded([&] {
        QWidget::changeEvent(event);
        // The stored side itself is changed, so the next placeNextToAssociate works with the new
        // one.
        if (event->type() == QEvent::LayoutDirectionChange)
            m_alignButton = Mirrored(m_alignButton);
    });
}
