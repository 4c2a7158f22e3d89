/*
 * Reduces the locale's decimal point, taken as UTF-8, to one char.
 */
#include "app/decimal_separator.h"

#include "core/conversions.h"

namespace hayakuchi {

char decimalSeparatorOf(const QLocale& locale) {
    return decimalSeparatorFrom(locale.decimalPoint().toStdString());
}

} // namespace hayakuchi
