#pragma once

#include "Exception.h"

// A text or value that cannot be converted (an impossible date, a number
// that is none). The application's handler shows it as an input error.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};
