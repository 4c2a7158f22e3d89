#pragma once

#include <QLocale>

namespace hayakuchi {

// The decimal separator the rate conversion uses under this locale.
char decimalSeparatorOf(const QLocale& locale);

} // namespace hayakuchi
