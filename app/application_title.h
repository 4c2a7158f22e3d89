#pragma once

#include <QString>

namespace hayakuchi {

// The title of the program's error boxes, from the executable's file name: cut at the first
// ".", the first character in upper case and the rest in lower case, so "hayakuchi" gives
// "Hayakuchi" and "DRILL.BIN" gives "Drill".
QString applicationTitle(const QString& executablePath);

} // namespace hayakuchi
