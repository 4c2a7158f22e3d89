#include "app/drill_application.h"

#include "app/application_title.h"
#include "app/decimal_separator.h"
#include "core/error_box_text.h"
#include "ui/utf8_text.h"

#include <QMessageBox>
#include <exception>

namespace hayakuchi {

void showErrorBox(const QString& title, const QString& text) {
    // Owned by the active window, or by none before the main window first appears.
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

DrillApplication::DrillApplication(int& argc, char** argv)
    : QApplication(argc, argv), title_(applicationTitle(applicationFilePath())),
      decimalSeparator_(decimalSeparatorOf(QLocale())), failureBox_(showErrorBox) {}

void DrillApplication::reportFailure(std::string_view message) {
    const std::string text = errorBoxText(message);
    failureBox_(title_, fromUtf8(text));
}

bool DrillApplication::notify(QObject* receiver, QEvent* event) {
    try {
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

} // namespace hayakuchi
