#pragma once

#include "Exception.h"

// Raised by the bit-set routines: a missing set where one is changed, or an
// element above the set's highest element.
class EDynSetError : public Exception
{
public:
    using Exception::Exception;
};
