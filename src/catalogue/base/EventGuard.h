#pragma once

#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// The boundary between Qt and the program's own code. Qt does not let an
// exception pass through its frames: the destructors of its event delivery
// and signal emission are skipped (a mouse grab, pointer guards and relayed
// events are left behind). So every way Qt enters the program's code goes
// through one guard that catches what the program raised and hands it to the
// unhandled-exception handler from there:
//
// - signal connections to the program's slots and lambdas: `Connect`;
// - timers and other callables that Qt calls: `Guarded(callable)`;
// - every event override (`paintEvent`, `keyPressEvent`, `event`,
//   `eventFilter` ...) and every other override that fires a control's event
//   runs its body in `RunGuarded` (`RunGuardedDeferred` where a message box
//   must not open: a paint, a sort, a drag).
//
// The controls' events (OnClick and the like) are plain std::function
// members: what a handler raises travels back through the control, which so
// never goes on as if the handler had succeeded, to the guard where Qt called
// in.
//
// The handler is installed by the main window; until then a failure goes to
// the last-resort handler (the error output, or the test's failure).

using UnhandledExceptionHandler = std::function<void(std::exception_ptr)>;

// Installs the handler that receives every exception a guard caught and
// returns the one it replaces.
UnhandledExceptionHandler SetUnhandledExceptionHandler(UnhandledExceptionHandler handler);

// Installs the handler that receives what the installed handler itself
// raised, and returns the one it replaces. Without one, that goes to the
// error output, as does a report while no handler is installed.
UnhandledExceptionHandler SetLastResortHandler(UnhandledExceptionHandler handler);

// Installs a watcher that sees every report before its handler does, and
// returns the one it replaces. The tests' own: a report nobody asked for
// fails the test, whichever handler shows it.
UnhandledExceptionHandler SetReportWatcher(UnhandledExceptionHandler watcher);

// Hands the exception to the installed handler. Never throws: what the
// handler itself raises goes to the last-resort handler. Inside a
// `DeferredReports` scope the report waits until the scope and the event
// that holds it are over; a failure already waiting is not reported twice.
void ReportUnhandledException(std::exception_ptr error) noexcept;

// While one lives, reports wait: a message box must not open inside a paint
// (Qt's painter is active), a sort (the list is half ordered) or a drag (the
// mouse is grabbed). The waiting reports are handed on from the event loop.
class DeferredReports
{
public:
    DeferredReports() noexcept;
    ~DeferredReports();
    DeferredReports(const DeferredReports &) = delete;
    DeferredReports &operator=(const DeferredReports &) = delete;

    // Whether reports wait now.
    static bool Active() noexcept;
};

namespace eventguard_detail {
// The one try of the guard: runs call(context) and reports what it raises.
// False when it raised.
bool runGuarded(void (*call)(void *), void *context) noexcept;
} // namespace eventguard_detail

// Runs the callable; what it raises is reported (and the result is
// `fallback`).
template<typename F> void RunGuarded(F &&f) noexcept
{
    using Callable = std::remove_reference_t<F>;
    Callable *callable = std::addressof(f);
    eventguard_detail::runGuarded([](void *context) { (*static_cast<Callable *>(context))(); },
        const_cast<void *>(static_cast<const void *>(callable)));
}

// RunGuarded whose report waits until the event is over (a paint, a sort,
// a drag).
template<typename F> void RunGuardedDeferred(F &&f) noexcept
{
    const DeferredReports deferred;
    RunGuarded(std::forward<F>(f));
}

template<typename R, typename F> R RunGuarded(R fallback, F &&f) noexcept
{
    R result = std::move(fallback);
    auto call = [&] { result = f(); };
    RunGuarded(call);
    return result;
}

namespace eventguard_detail {

// A member function called on its object.
template<typename Object, typename Method> struct MemberCall
{
    Object *object;
    Method method;

    template<typename... Args>
    auto operator()(Args &&...args) const
        -> decltype(std::invoke(method, object, std::forward<Args>(args)...))
    {
        return std::invoke(method, object, std::forward<Args>(args)...);
    }
};

} // namespace eventguard_detail

// A callable that runs the wrapped one inside the guard. It takes exactly
// the arguments the wrapped one takes, so that Qt hands it as many of a
// signal's arguments as it would hand the wrapped one (never the private
// tag of a signal, which a queued call does not carry).
template<typename F> class GuardedCall
{
public:
    explicit GuardedCall(F f)
        : m_f(std::move(f))
    { }

    template<typename... Args>
    requires std::is_invocable_v<F &, Args...>
    void operator()(Args &&...args) const noexcept
    {
        RunGuarded([&] { std::invoke(m_f, std::forward<Args>(args)...); });
    }

private:
    mutable F m_f;
};

template<typename F> GuardedCall<std::decay_t<F>> Guarded(F &&f)
{
    return GuardedCall<std::decay_t<F>>(std::forward<F>(f));
}

template<typename Object, typename Method>
requires std::is_member_function_pointer_v<Method> GuardedCall<eventguard_detail::MemberCall<Object, Method>>
Guarded(Object *object, Method method)
{
    return GuardedCall<eventguard_detail::MemberCall<Object, Method>>({ object, method });
}

// QObject::connect with the slot inside the guard. The connection lives as
// long as sender and context (the receiver of a member slot) do, as Qt's own.
// The sender may be a raw pointer or a QPointer.
template<typename Sender, typename Signal, typename Receiver, typename Method>
requires std::is_member_function_pointer_v<Method> && std::is_base_of_v<QObject, Receiver>
    QMetaObject::Connection Connect(const Sender &sender, Signal signal, Receiver *receiver, Method method,
        Qt::ConnectionType type = Qt::AutoConnection)
{
    return QObject::connect(std::to_address(sender), signal, receiver, Guarded(receiver, method), type);
}

template<typename Sender, typename Signal, typename Slot>
requires(!std::is_member_function_pointer_v<Slot>) QMetaObject::Connection Connect(const Sender &sender,
    Signal signal, const QObject *context, Slot slot, Qt::ConnectionType type = Qt::AutoConnection)
{
    return QObject::connect(std::to_address(sender), signal, context, Guarded(std::move(slot)), type);
}

template<typename Sender, typename Signal, typename Slot>
requires(!std::is_member_function_pointer_v<Slot> && !std::is_convertible_v<Slot, const QObject *>)
    QMetaObject::Connection Connect(const Sender &sender, Signal signal, Slot slot)
{
    return QObject::connect(
        std::to_address(sender), signal, std::to_address(sender), Guarded(std::move(slot)));
}
