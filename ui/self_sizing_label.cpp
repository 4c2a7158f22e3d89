#include "ui/self_sizing_label.h"

#include <QEvent>
#include <QFontMetrics>

namespace hayakuchi {

SelfSizingLabel::SelfSizingLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void SelfSizingLabel::showText(const QString& text) {
    setText(text);
    fitToText();
}

void SelfSizingLabel::fitToText() {
    // The font may come from a style sheet, which is applied on polish.
    ensurePolished();
    const QFontMetrics metrics(font());
    const QString measured = text().isEmpty() ? QStringLiteral(" ") : text();
    const QMargins margins = contentsMargins();
    resize(metrics.horizontalAdvance(measured) + margins.left() + margins.right(),
           metrics.height() + margins.top() + margins.bottom());
}

void SelfSizingLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

} // namespace hayakuchi
