// The drill as the program puts it together (application object, window, sound output), started
// under a German locale: the rate is read with the comma the learner's locale uses, so a rate
// written with a full stop is the error a learner there would see.

#include "app/drill_application.h"
#include "app/drill_program.h"
#include "tests/ui/material_folder.h"

#include <QTest>

using namespace hayakuchi;
using hayakuchi::testsupport::MaterialFolder;

class DrillProgramTest : public QObject {
    Q_OBJECT

private slots:
    void theLocaleIsTheLearners();
    void rateIsReadWithTheLocalesSeparator_data();
    void rateIsReadWithTheLocalesSeparator();
};

namespace {

DrillApplication& application() {
    return *static_cast<DrillApplication*>(qApp);
}

} // namespace

void DrillProgramTest::theLocaleIsTheLearners() {
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
}

void DrillProgramTest::rateIsReadWithTheLocalesSeparator_data() {
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("rateLine");
    QTest::addColumn<QString>("box");
    QTest::newRow("comma") << "\"7,5\"" << QStringLiteral("話速：約8モーラ／秒") << QString();
    QTest::newRow("full stop") << "7.5" << QString()
                               << QStringLiteral("'7.5' は浮動小数点数ではありません.");
}

void DrillProgramTest::rateIsReadWithTheLocalesSeparator() {
    QFETCH(QString, rate);
    QFETCH(QString, rateLine);
    QFETCH(QString, box);
    MaterialFolder folder({"1,0001,部屋番号,356,3," + rate.toStdString()});
    QStringList boxes;
    application().setFailureBox(
        [&boxes](const QString&, const QString& text) { boxes.append(text); });

    DrillProgram program(application());
    program.show();
    QVERIFY(QTest::qWaitForWindowExposed(&program.window()));
    QTest::mouseClick(program.window().Button1, Qt::LeftButton);
    QCOMPARE(program.window().Label1->text(), QStringLiteral("番号はxxxxです"));
    QTest::mouseClick(program.window().Button2, Qt::LeftButton);
    if (box.isEmpty()) {
        QCOMPARE(boxes, QStringList());
        QCOMPARE(program.window().Label1->text(), QStringLiteral("番号は356です"));
        QCOMPARE(program.window().Label2->text(), rateLine);
    } else {
        QCOMPARE(boxes, QStringList{box});
    }
    application().setFailureBox(showErrorBox);
}

int main(int argc, char* argv[]) {
    // The learner's locale, as the desktop session hands it to the program.
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("LANG", "de_DE.UTF-8");
    DrillApplication app(argc, argv);
    DrillProgramTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "drill_program_test.moc"
