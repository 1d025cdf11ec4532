#pragma once

#include "Exception.h"

// A failure of the printer object; it carries the message text only. The
// application's exception handler shows it as a printer message.
class EPrinter : public Exception
{
public:
    using Exception::Exception;
};

// Raises EPrinter with the text.
[[noreturn]] void RaisePrinterError(const QString &text);
