/*
 * Keeps the program going when an event handler throws. notify catches the exception, and
 * reportFailure words its message and passes it with the title to the failure box, which is
 * showErrorBox until another is set. The decimal separator is read at construction and again in
 * event when the locale changes.
 */
#include "app/drill_application.h"

#include "core/conversions.h"
#include "core/error_box_text.h"
#include "ui/utf8_qstring.h"

#include <QFileInfo>
#include <QMessageBox>
#include <exception>

namespace hayakuchi {

void showErrorBox(const QString& title, const QString& text) {
    // Owned by the active window, or by none before the main window first appears.
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Without this Qt guesses the format, and a message that looks like markup would be rendered.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// The base comes first because applicationFilePath needs an existing application object.
DrillApplication::DrillApplication(int& argc, char** argv)
    : QApplication(argc, argv), title_(applicationTitle(applicationFilePath())),
      decimalSeparator_(decimalSeparatorOf(QLocale())), failureBox_(showErrorBox) {}

void DrillApplication::reportFailure(std::string_view message) {
    const std::string text = errorBoxText(message);
    failureBox_(title_, fromUtf8(text));
}

bool DrillApplication::notify(QObject* receiver, QEvent* event) {
    try {
        // Only exceptions derived from std::exception are caught here; others pass through.
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        reportFailure(failure.what());
        return false;
    }
}

bool DrillApplication::event(QEvent* event) {
    if (event->type() == QEvent::LocaleChange)
        decimalSeparator_ = decimalSeparatorOf(QLocale());
    return QApplication::event(event);
}

QString applicationTitle(const QString& executablePath) {
    QString name = QFileInfo(executablePath).fileName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    // A name that starts with a dot, such as ".drill", is empty by now, and at(0) needs a
    // character.
    if (name.isEmpty())
        return name;
    // The first character stays as it is; only the rest is put in lower case.
    const qsizetype first = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(first) + name.mid(first).toLower();
}

char decimalSeparatorOf(const QLocale& locale) {
    return decimalSeparatorFrom(locale.decimalPoint().toStdString());
}

} // namespace hayakuchi
