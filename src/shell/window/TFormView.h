#pragma once

#include "TView.h"

#include <QPointer>

// A view that owns its form: the form goes with the view (the main window
// frees views), and the main window's hooks reach the form's methods of the
// same names where the form has them. A view whose form answers a hook in
// its own way overrides that hook; a form deleted elsewhere leaves every
// hook doing nothing.
template<class Window> class TFormView : public TView
{
public:
    explicit TFormView(Window *form)
        : m_form(form)
    { }
    ~TFormView() override { delete m_form.data(); }

    QWidget *Form() override { return m_form; }
    void ShowView(int page) override
    {
        if (!m_form)
            return;
        if constexpr (requires(Window & w, int p) { w.ShowView(p); })
            m_form->ShowView(page);
        else
            m_form->ShowView();
    }
    // A form without pages is shown again.
    void SelectPage(int page) override
    {
        if constexpr (requires(Window & w, int p) { w.SelectPage(p); }) {
            if (m_form)
                m_form->SelectPage(page);
        } else {
            ShowView(page);
        }
    }
    void HideView() override
    {
        if constexpr (requires(Window & w) { w.HideView(); }) {
            if (m_form)
                m_form->HideView();
        }
    }
    void DatabaseOpened() override
    {
        if constexpr (requires(Window & w) { w.DatabaseOpened(); }) {
            if (m_form)
                m_form->DatabaseOpened();
        }
    }
    void DatabaseClosed() override
    {
        if constexpr (requires(Window & w) { w.DatabaseClosed(); }) {
            if (m_form)
                m_form->DatabaseClosed();
        }
    }
    int ActivePage() const override
    {
        if constexpr (requires(const Window &w) { w.ActivePage(); })
            return m_form ? m_form->ActivePage() : -1;
        else
            return -1;
    }
    int LeastWidth() const override
    {
        if constexpr (requires(const Window &w) { w.LeastWidth(); })
            return m_form ? m_form->LeastWidth() : 0;
        else
            return 0;
    }

protected:
    QPointer<Window> m_form;
};
