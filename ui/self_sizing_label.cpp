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
    // The style may still set the font when it polishes the label: measure in the font shown.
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
