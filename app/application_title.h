#pragma once

#include <QString>

namespace hayakuchi {

// The title of the program's error boxes, from the executable's file name: cut at the first
// ".", the first character as it is and the rest in lower case, so "SpeedDrill.exe" gives
// "Speeddrill", "DRILL.BIN" gives "Drill" and "hayakuchi" stays "hayakuchi".
QString applicationTitle(const QString& executablePath);

} // namespace hayakuchi
