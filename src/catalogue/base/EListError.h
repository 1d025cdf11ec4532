#pragma once

#include "Exception.h"

// Raised by the list containers for an index outside the list, with the
// list's own German message.
class EListError : public Exception
{
public:
    using Exception::Exception;
};
