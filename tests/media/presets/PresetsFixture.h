#pragma once

// The sample database opened as the program opens it, and the presets
// window made over it; Reopen reads everything back from a fresh open.

#include "CatalogueFixture.h"

#include "LookupCaches.h"
#include "TDlgLookupDelete.h"
#include "TExtListView.h"
#include "TFrmVorgaben.h"
#include "TLookupClass.h"

#include <QListWidget>

#include <memory>

class PresetsFixture : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        window = std::make_unique<TFrmVorgaben>();
        window->resize(1000, 640);
    }
    void TearDown() override
    {
        window.reset();
        delete DlgLookupDelete;
        CatalogueFixture::TearDown();
    }
    // The window hears of the close and the open, as the main window tells it.
    void ReopenWithWindow()
    {
        window->DatabaseClosed();
        Reopen();
        window->DatabaseOpened();
    }

    TExtListView *List(const char *name) { return window->List(QLatin1String(name)); }
    // The list's row whose caption is the text; -1 when none.
    static int RowOf(TExtListView *list, const QString &text)
    {
        for (int row = 0; row < list->GetItems()->count(); ++row) {
            if (list->GetItems()->item(row)->text() == text)
                return row;
        }
        return -1;
    }
    static QStringList Captions(TExtListView *list)
    {
        QStringList texts;
        for (int row = 0; row < list->GetItems()->count(); ++row)
            texts.append(list->GetItems()->item(row)->text());
        return texts;
    }
    void Show(int page)
    {
        window->show();
        window->ShowView(page);
    }

    std::unique_ptr<TFrmVorgaben> window;
};
