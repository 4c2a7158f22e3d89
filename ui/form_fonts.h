#pragma once

namespace hayakuchi {

// The form names its large fonts "ＭＳ ゴシック". Where that face is missing, the name must
// resolve to an installed Japanese Gothic face; left to fontconfig it becomes a face without
// kana.
void substituteFormFonts();

} // namespace hayakuchi
