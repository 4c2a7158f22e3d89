/*
 * Builds fonts sized in pixels, registers substitutes for the Gothic face under the name
 * formGothicFamily returns, and gives a form's widgets the pixel sizes stored in their properties.
 */
#include "ui/form_fonts.h"

#include <QFont>
#include <QStringList>
#include <QVariant>
#include <QWidget>

namespace hayakuchi {

QString formGothicFamily() {
    return QStringLiteral("ＭＳ ゴシック");
}

QFont formFont(const QString& family, int pixels, bool bold) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void substituteFormFonts() {
    // A fixed-pitch Gothic face first, as the named one is; the others as fallbacks.
    QFont::insertSubstitutions(
        formGothicFamily(), {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                             QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAexGothic"),
                             QStringLiteral("VL Gothic"), QStringLiteral("TakaoGothic")});
}

void applyFormFontPixelSizes(QWidget& form) {
    // findChildren leaves out the form itself, so it is put in front.
    QList<QWidget*> widgets = form.findChildren<QWidget*>();
    widgets.prepend(&form);
    for (QWidget* widget : widgets) {
        const QVariant pixels = widget->property("fontPixelSize");
        // A missing property would convert to 0, which is no usable pixel size; such a widget
        // keeps its font.
        if (!pixels.isValid())
            continue;
        QFont font = widget->font();
        font.setPixelSize(pixels.toInt());
        widget->setFont(font);
    }
}

} // namespace hayakuchi
