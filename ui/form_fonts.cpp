#include "ui/form_fonts.h"

#include <QFont>
#include <QStringList>

namespace hayakuchi {

void substituteFormFonts() {
    // A fixed-pitch Gothic face first, as the named one is; the others as fallbacks.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"),
                               {QStringLiteral("IPAGothic"),
                                QStringLiteral("Noto Sans Mono CJK JP"),
                                QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAexGothic"),
                                QStringLiteral("VL Gothic"), QStringLiteral("TakaoGothic")});
}

} // namespace hayakuchi
