// The window with the real sound output on material whose recordings are hostile: a folder, a
// FIFO, an empty file, a 2 GiB file, stems with "/", ".." and bytes that are no code page 932.
// Each press moves the drill on at once and is silent, no error box appears, and the press after
// them all is heard whole even though the 2 GiB load was still under way.

#include "audio/sound_output.h"
#include "core/material_layout.h"
#include "tests/audio/malformed_waves.h"
#include "tests/audio/monitor_capture.h"
#include "tests/audio/sound_server.h"
#include "tests/audio/tone_analysis.h"
#include "tests/audio/tone_files.h"
#include "tests/support/address_sanitizer.h"
#include "ui/Unit1.h"

#include <QElapsedTimer>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>

using namespace hayakuchi;
using namespace std::chrono_literals;
using testsupport::MonitorCapture;

namespace {

void writeFile(const std::string& name, std::string_view bytes) {
    std::ofstream(name, std::ios::binary).write(bytes.data(), std::ssize(bytes));
}

} // namespace

class HostileRecordingsTest : public QObject {
    Q_OBJECT

private slots:
    void everyPressIsSilentAndTheNextIsHeard();
};

void HostileRecordingsTest::everyPressIsSilentAndTheNextIsHeard() {
    testsupport::PrivateSink sink; // before the sound output, which opens its device on it
    QVERIFY2(!sink.name().empty(), "no sound server: run scripts/test");
    testsupport::ScratchFolder files;
    std::filesystem::current_path(files.path());
    std::filesystem::create_directory(SoundFolderName);
    std::filesystem::create_directory(recordingPath("folder"));
    QCOMPARE(mkfifo(recordingPath("fifo").c_str(), 0600), 0);
    writeFile(recordingPath("empty"), "");
    testsupport::writeHugeWave(files, recordingPath("huge"));
    // Heard only if a stem's "/" or ".." were taken lexically: it must stay silent.
    QVERIFY(!testsupport::makeTone(files, recordingPath("0009"), {440, 0.5, 44100, 1, {}}).empty());
    QVERIFY(!testsupport::makeTone(files, recordingPath("0001"), {880, 0.5, 44100, 1, {}}).empty());

    struct Item {
        const char* stem;
        const char* path; // as the path box shows it
    };
    const Item items[] = {
        {"folder", "kopa0605/tfolder.wav"},
        {"fifo", "kopa0605/tfifo.wav"},
        {"empty", "kopa0605/tempty.wav"},
        {"0009/x", "kopa0605/t0009/x.wav"},
        {"/../t0009", "kopa0605/t/../t0009.wav"},
        {"\x81\x7f\xa0\xfd", "kopa0605/t\uFFFD\x7F\uFFFD\uFFFD.wav"},
        {"huge", "kopa0605/thuge.wav"},
        {"0001", "kopa0605/t0001.wav"},
    };
    std::string itemListFile;
    for (std::size_t i = 0; i < std::size(items); ++i)
        itemListFile += std::to_string(i + 1) + "," + items[i].stem + ",d,1234,3,7.5\r\n";
    writeFile(std::string(ItemListFileName), itemListFile);

    MonitorCapture capture(sink.name());
    QVERIFY(capture.waitLive(5s));
    SoundOutput sound;
    std::vector<std::string> failures;
    TForm1 form({[&sound](std::string_view path, double speed) { sound.play(path, speed); },
                 [] { return '.'; },
                 [&failures](std::string_view message) { failures.emplace_back(message); }});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const auto from = capture.sampleCount();

    MonitorCapture::Clock::time_point lastPress;
    for (std::size_t i = 0; i < std::size(items); ++i) {
        lastPress = MonitorCapture::Clock::now();
        const QString path = QString::fromUtf8(items[i].path);
        QElapsedTimer press;
        press.start();
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        // A press that waited on the file (a FIFO without a writer, gigabytes to read) would
        // hold the window for seconds or for ever.
        QVERIFY2(press.elapsed() < 2000, qPrintable(path));
        QCOMPARE(form.Edit1->text(), path);
        QCOMPARE(form.TrackBar1->value(), static_cast<int>(i + 2));
        QCOMPARE(form.Label1->text(), QStringLiteral("番号はxxxxです"));
        // Each request reaches the sound output before the next replaces it; the last one
        // comes while the 2 GiB file is still being read.
        QTest::qWait(std::string_view(items[i].stem) == "huge" ? 100 : 200);
    }
    QVERIFY(failures.empty());

    // Only the last item is heard, whole: nothing before it, the big file given up.
    const auto heard = capture.waitEnded(from, 1s, 40s);
    QVERIFY2(heard, "the last press is not heard");
    // Reading the whole 2 GiB first takes seconds (3.6 s here, 19 s under AddressSanitizer);
    // given up, the last press is heard about as soon as any other. AddressSanitizer takes
    // seconds to reserve and release the loader's 2 GiB even so.
    const double waited =
        std::chrono::duration<double>(capture.timeOf(from + heard->begin) - lastPress).count();
    QVERIFY2(waited < (testsupport::UnderAddressSanitizer ? 10.0 : 0.5),
             qPrintable(QString::number(waited) + " s after the press"));
    const auto recorded = capture.samples();
    const auto soundHeard = std::span(recorded).subspan(from);
    QCOMPARE(testsupport::audibleStretches(soundHeard).size(), std::size_t{1});
    QVERIFY(std::abs(testsupport::audibleSeconds(soundHeard, MonitorCapture::Rate) - 0.5) < 0.04);
    QVERIFY(std::abs(testsupport::toneFrequency(soundHeard, MonitorCapture::Rate) - 880) < 18);
}

QTEST_MAIN(HostileRecordingsTest)
#include "hostile_recordings_test.moc"
