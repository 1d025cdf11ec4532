#pragma once

namespace platform {

// The program speaks German whatever the machine says, in its own texts and
// in the dialogs Qt draws. Our code formats with Qt's default locale; Qt's
// own dialogs (the file dialog's dates and sizes) format with the system
// locale, which Qt reads from the environment once, while the application
// object is made. So this runs before that: it sets the default locale to
// German and points the formatting categories of the environment (dates,
// numbers, money, measures) and the messages at German; LC_ALL, which would
// override them, is spread over the other categories for the while.
void pinGermanLocale();

// Once the application object exists: the environment is the machine's
// again (for the C library, which may not know a German locale at all, and
// for programs started from here), and the C library takes its locale from
// it, as Qt had it do.
void releaseLocaleEnvironment();

} // namespace platform
