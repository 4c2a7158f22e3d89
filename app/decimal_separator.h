#pragma once

#include <QLocale>

namespace hayakuchi {

// The decimal separator the rate conversion uses: the locale's, when it is one ASCII
// character, otherwise ".".
char decimalSeparatorOf(const QLocale& locale);

} // namespace hayakuchi
