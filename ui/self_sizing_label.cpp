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
    if (!isVisible()) {
        fitWhenShown_ = true;
        return;
    }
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

void SelfSizingLabel::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    if (fitWhenShown_) {
        fitWhenShown_ = false;
        // Posted: it runs once the window has gone to the screen, and before it is painted, which
        // waits for the display server to say the window is there.
        QMetaObject::invokeMethod(this, &SelfSizingLabel::fitToText, Qt::QueuedConnection);
    }
}

} // namespace hayakuchi
