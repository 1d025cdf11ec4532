#pragma once

// The two ways a catalogue refuses a write while it is open (its files made
// read-only, a full disk), and what the event guard caught meanwhile: a
// click whose write is refused reaches the program's error message through
// the guard, and a test reads here what the user would have read.

#include "DatabaseSession.h"
#include "EngineError.h"
#include "EventGuard.h"
#include "FullDisk.h"
#include "testsupport.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace testsupport {

struct WriteRefusal
{
    const char *what;
    std::function<std::shared_ptr<void>()> refuse; // refuses until the result goes
    const char *said; // a word of the message
};

// For the open database, whose folder is CurrentDBFolder.
inline const WriteRefusal (&WriteRefusals())[2]
{
    static const WriteRefusal refusals[] {
        { "read-only", [] { return std::make_shared<ReadOnlyFolder>(CurrentDBFolder); }, "schreibgeschützt" },
        { "full disk", [] { return std::make_shared<ScopedFullDisk>(0); }, "voll" },
    };
    return refusals;
}

// Installs a handler that keeps each report's message, for as long as it
// lives, and asks for them; the handler before comes back afterwards.
class CaughtReports
{
public:
    CaughtReports()
        : m_previous(
            SetUnhandledExceptionHandler([this](std::exception_ptr error) { m_texts << textOf(error); }))
    { }
    ~CaughtReports() { SetUnhandledExceptionHandler(std::move(m_previous)); }
    CaughtReports(const CaughtReports &) = delete;
    CaughtReports &operator=(const CaughtReports &) = delete;

    // The messages since the last Take.
    QStringList Take()
    {
        QStringList texts = m_texts;
        m_texts.clear();
        return texts;
    }

private:
    static QString textOf(std::exception_ptr error)
    {
        try {
            std::rethrow_exception(error);
        } catch (const engine::DatabaseError &e) {
            return e.message();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        } catch (...) {
            return QStringLiteral("(unknown)");
        }
    }

    // The reports are this test's to provoke.
    ExpectedReports m_expected;
    QStringList m_texts;
    UnhandledExceptionHandler m_previous;
};

} // namespace testsupport
