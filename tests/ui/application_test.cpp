/*
 * Checks the Qt application object: the title and decimal separator it derives, and how a failure
 * anywhere in the program reaches the user as a message box. Failures go through reportFailure to
 * a replaceable box function. Most failure tests put a BoxRecorder there and read what it
 * collected; two let the real modal box open and close it from a timer queued beforehand. All
 * tests share the one application object made in main, so a test that changes its box or the
 * default locale puts the old one back.
 */
#include "app/drill_application.h"
#include "core/drill_error.h"
#include "tests/ui/material_folder.h"
#include "ui/Unit1.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace hayakuchi;
using hayakuchi::testsupport::MaterialFolder;

namespace {

DrillApplication& application() {
    // The cast holds because main builds a DrillApplication and no other application object.
    return *static_cast<DrillApplication*>(qApp);
}

struct ShownBox {
    QString title;
    QString text;
};

// Puts a recorder in place of the modal box for the life of the object.
class BoxRecorder {
public:
    BoxRecorder() {
        // The function keeps a pointer to this recorder, so the destructor has to replace it
        // before the recorder is gone.
        application().setFailureBox([this](const QString& title, const QString& text) {
            boxes.push_back({title, text});
        });
    }
    ~BoxRecorder() { application().setFailureBox(showErrorBox); }
    std::vector<ShownBox> boxes;
};

// The first service does nothing here. The other two refer to `app` without owning it, so it must
// outlive the form.
FormServices servicesOf(DrillApplication& app) {
    return {[](std::string_view, double) {}, [&app] { return app.decimalSeparator(); },
            [&app](std::string_view message) { app.reportFailure(message); }};
}

// A receiver whose event handling fails, as a handler outside the window's wiring might.
class FailingReceiver : public QObject {
public:
    // Throws whatever the event is, so a single sendEvent is enough to raise the failure.
    bool event(QEvent*) override { throw DrillError("浮動小数点数のオーバーフロー"); }
};

} // namespace

// QTest runs the private slots as tests, except that a slot ending in _data fills the table for
// the test of the same name.
class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void titleComesFromTheExecutableName_data();
    void titleComesFromTheExecutableName();
    void decimalSeparatorComesFromTheLocale();
    void failureTextGetsItsFullStopAndTheApplicationTitle();
    void errorBoxIsModalWithStopIconAndOkOnly();
    void failureInFormCreateIsShownBeforeTheWindow();
    void failureInAClickIsReportedAndTheProgramGoesOn();
    void failureOutsideTheWiringIsCaughtAsALastResort();
};

// Each row is a path and the title expected from it. Together they pin the order of steps: the
// folder goes first, so the full stop in "/a.b/" does not cut anything; then the name ends at its
// first full stop; then everything after the first character becomes lower case, while that
// character stays as it is.
void ApplicationTest::titleComesFromTheExecutableName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("installed") << "/usr/bin/hayakuchi"
                               << "hayakuchi";
    QTest::newRow("first character kept") << "/usr/bin/hAYAKUCHI"
                                          << "hayakuchi";
    QTest::newRow("mixed case") << "/opt/x/SpeedDrill.exe"
                                << "Speeddrill";
    QTest::newRow("upper case") << "DRILL.EXE"
                                << "Drill";
    QTest::newRow("cut at the first full stop") << "/a.b/drill.tar.gz"
                                                << "drill";
    // The name starts with its full stop, so an empty title is left.
    QTest::newRow("nothing before the full stop") << "/bin/.drill"
                                                  << "";
    // The case change has to work on characters beyond ASCII too.
    QTest::newRow("non-ASCII") << "/bin/ÉCOLE"
                               << "École";
    QTest::newRow("non-ASCII first character kept") << "/bin/éCOLE"
                                                    << "école";
}

void ApplicationTest::titleComesFromTheExecutableName() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(applicationTitle(path), title);
}

void ApplicationTest::decimalSeparatorComesFromTheLocale() {
    QCOMPARE(decimalSeparatorOf(QLocale::c()), '.');
    QCOMPARE(decimalSeparatorOf(QLocale(QLocale::German, QLocale::Germany)), ',');
    // Arabic uses U+066B, which the conversion cannot take.
    QCOMPARE(decimalSeparatorOf(QLocale(QLocale::Arabic, QLocale::Egypt)), '.');

    // The separator is read again when the locale changes.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // The event is sent by hand and handled before sendEvent returns, so the new separator can be
    // checked straight away.
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(&application(), &change);
    QCOMPARE(application().decimalSeparator(), ',');
    // The default locale is shared by the whole process; the second event makes the application
    // follow it back before later tests run.
    QLocale::setDefault(before);
    QCoreApplication::sendEvent(&application(), &change);
    QCOMPARE(application().decimalSeparator(), decimalSeparatorOf(before));
}

void ApplicationTest::failureTextGetsItsFullStopAndTheApplicationTitle() {
    BoxRecorder recorder;
    application().reportFailure("'abc' は整数ではありません");
    // This text ends in a space and comes through unchanged, whereas the one above gains a full
    // stop.
    application().reportFailure("ファイル /x/kopa0605t_src.txt は開けません。 No such file ");
    // A failed QCOMPARE leaves the test, so the indexing below is reached only with both boxes
    // there.
    QCOMPARE(recorder.boxes.size(), 2u);
    // The test program is application_tests.
    QCOMPARE(recorder.boxes[0].title, QStringLiteral("application_tests"));
    QCOMPARE(recorder.boxes[0].text, QStringLiteral("'abc' は整数ではありません."));
    QCOMPARE(recorder.boxes[1].text,
             QStringLiteral("ファイル /x/kopa0605t_src.txt は開けません。 No such file "));
}

void ApplicationTest::errorBoxIsModalWithStopIconAndOkOnly() {
    struct {
        bool seen = false;
        QString title, text;
        Qt::TextFormat format = Qt::AutoText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        bool modal = false;
    } shown;
    // Read the box while it is open, then close it, so that a failed check cannot leave it open.
    QTimer::singleShot(0, [&shown] {
        // This runs inside the box's own event loop, while reportFailure below is still waiting
        // for the box to close.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = {true,        box->windowTitle(),     box->text(),   box->textFormat(),
                     box->icon(), box->standardButtons(), box->isModal()};
            box->button(QMessageBox::Ok)->click();
        }
    });
    // The markup shows that the text is displayed literally: with Qt::PlainText the tags stay
    // visible instead of turning the text bold.
    application().reportFailure("<b>'x'</b> は整数ではありません");
    QVERIFY(shown.seen);
    QCOMPARE(shown.title, QStringLiteral("application_tests"));
    QCOMPARE(shown.text, QStringLiteral("<b>'x'</b> は整数ではありません."));
    QCOMPARE(shown.format, Qt::PlainText);
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(shown.buttons, QMessageBox::Ok);
    QVERIFY(shown.modal);
}

void ApplicationTest::failureInFormCreateIsShownBeforeTheWindow() {
    MaterialFolder folder; // no item-list file
    bool boxSeen = false;
    bool windowShownBeforeBox = false;
    QString text;
    // No BoxRecorder here, so the real box opens while the form is being constructed. The timer
    // has to be queued before that, or nothing would close the box.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        boxSeen = true;
        text = box->text();
        // Looks for any other visible top-level window at the moment the box is open, which is the
        // only time the order can be seen.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != box && window->isVisible())
                windowShownBeforeBox = true;
        box->button(QMessageBox::Ok)->click();
    });
    TForm1 form(servicesOf(application()));
    QVERIFY(boxSeen);
    QVERIFY(!windowShownBeforeBox);
    QVERIFY2(text.startsWith(QStringLiteral("ファイル ")) && text.endsWith(' '), qPrintable(text));
    // The failure does not escape the constructor: the form exists afterwards, its label still
    // with the initial caption.
    QCOMPARE(form.Label2->text(), QStringLiteral("Label2"));
}

void ApplicationTest::failureInAClickIsReportedAndTheProgramGoesOn() {
    // The first item has "abc" where an integer is needed, so the first click fails. The second
    // item is well formed.
    MaterialFolder folder({"1,0001,d,11,abc,7.5", "2,0002,d,22,2,2.5"});
    // Declared before the form, so it is destroyed after it and still records whatever the form
    // reports while closing.
    BoxRecorder recorder;
    TForm1 form(servicesOf(application()));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(recorder.boxes.size(), 1u);
    QCOMPARE(recorder.boxes[0].text, QStringLiteral("'abc' は整数ではありません."));

    // The same button has to work after the failure: the second item shows its two stars, and the
    // count of boxes stays at one.
    form.TrackBar1->setValue(2);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(form.Label2->text(), QStringLiteral("★★"));
    QCOMPARE(recorder.boxes.size(), 1u);
}

void ApplicationTest::failureOutsideTheWiringIsCaughtAsALastResort() {
    BoxRecorder recorder;
    FailingReceiver receiver;
    QEvent event(QEvent::User);
    // The exception must not come out of sendEvent: the application catches it during delivery,
    // reports it and returns false for the event.
    QCOMPARE(QCoreApplication::sendEvent(&receiver, &event), false);
    QCOMPARE(recorder.boxes.size(), 1u);
    QCOMPARE(recorder.boxes[0].text, QStringLiteral("浮動小数点数のオーバーフロー."));
}

// Written out instead of QTEST_MAIN, which would create a plain QApplication and break the cast in
// application().
int main(int argc, char* argv[]) {
    DrillApplication app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
