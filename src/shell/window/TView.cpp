/*
 * Keeps the view factories in a function-local static array, built on first use and indexed by the
 * view number, so slot 0 stays unused and numbers outside 1 to ViewCount are ignored or give
 * nullptr.
 */
#include "TView.h"

#include <array>

namespace {

std::array<TViewFactory, ViewCount + 1> &factories()
{
    static std::array<TViewFactory, ViewCount + 1> list;
    return list;
}

} // namespace

void RegisterView(int number, TViewFactory factory)
{
    if (number >= 1 && number <= ViewCount)
        factories()[size_t(number)] = std::move(factory);
}

bool ViewRegistered(int number)
{
    return number >= 1 && number <= ViewCount && bool(factories()[size_t(number)]);
}

TView *MakeView(int number)
{
    return ViewRegistered(number) ? factories()[size_t(number)]() : nullptr;
}
