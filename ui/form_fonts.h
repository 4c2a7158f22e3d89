#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace hayakuchi {

// The face the form names for its large texts, "ＭＳ ゴシック" (substituteFormFonts makes it
// resolve on this system).
QString formGothicFamily();

// A font as the form gives one: a face, its size in pixels, bold or not.
QFont formFont(const QString& family, int pixels, bool bold);

// The form names its large fonts "ＭＳ ゴシック". Where that face is missing, the name must
// resolve to an installed Japanese Gothic face; left to fontconfig it becomes a face without
// kana.
void substituteFormFonts();

// The form gives its font sizes in pixels, as the dynamic property "fontPixelSize" beside each
// font (a form's font property holds whole points only). Applied to the form and every widget
// in it, parents first. Fonts rather than style sheets: a style sheet puts the whole window
// under Qt's style-sheet machinery, which costs a noticeable part of the start-up.
void applyFormFontPixelSizes(QWidget& form);

} // namespace hayakuchi
