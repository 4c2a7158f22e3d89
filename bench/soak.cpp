// bench_soak [--presses N] [--interval-ms M]
// Long use of the real window. Makes a material folder of its own (400 items, a short tone for
// each), starts the drill in it as the program does (application object, window, sound output)
// and presses play next and see answer alternately, N times in all (default 10000), as mouse
// clicks delivered through the window. About every 100 presses it moves the track bar by hand:
// a click in its channel, or Tab to it, a key (Home, End, arrows, Page Up/Down) and Shift+Tab
// back. The event loop runs between presses (M ms apart, default 5, time enough for the sound
// output to start each recording before the next press cuts it off). After every press and move
// it checks the track bar's position, the answer line, the level line and the path box against
// the items it wrote. Prints the resident memory after 100 and after N presses, the presses
// lost or wrong, and the presses per second; exits 1 when memory grew more than 1 MiB or a
// press was lost or wrong. Needs an X server (bench/soak.sh starts Xvfb and a sound server).

// Mouse clicks go to the window as the platform's input would, not straight to the widget.
#define QTEST_QPA_MOUSE_HANDLING

#include "app/drill_application.h"
#include "app/drill_program.h"
#include "core/cp932.h"
#include "core/item_table.h"
#include "core/material_layout.h"
#include "ui/utf8_qstring.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace hayakuchi {
namespace {

constexpr int ResidentBaselinePress = 100;
constexpr long GrowthGoalKib = 1024;

// One item as written to the item-list file, with the texts the window must show for it.
struct SoakItem {
    std::string stem;
    std::string answer; // UTF-8
    int level;
    int rateTenths; // morae per second × 10
};

std::vector<SoakItem> makeItems() {
    std::vector<SoakItem> items;
    for (int i = 0; i < ItemCount; ++i) {
        char stem[8];
        std::snprintf(stem, sizeof stem, "%04d", i + 1);
        char number[16];
        std::snprintf(number, sizeof number, "%d", (i * 7919 + 123) % 10000);
        std::string answer = number;
        if (i % 7 == 3)
            answer = "第" + answer + "番";
        else if (i % 7 == 5)
            answer = answer + ",5"; // quoted in the file
        items.push_back({stem, answer, 1 + i % 5, 50 + (i * 37) % 80});
    }
    return items;
}

void writeItemListFile(const std::vector<SoakItem>& items, char decimalSeparator) {
    std::ofstream file(std::string(ItemListFileName), std::ios::binary);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const SoakItem& item = items[i];
        const bool quoted = item.answer.find(',') != std::string::npos;
        const std::string answer = quoted ? '"' + item.answer + '"' : item.answer;
        const std::string rate = std::to_string(item.rateTenths / 10) + decimalSeparator +
                                 std::to_string(item.rateTenths % 10);
        const std::string line = std::to_string(i + 1) + "," + item.stem + ",早口の例第" +
                                 std::to_string(i + 1) + "問," + answer + "," +
                                 std::to_string(item.level) + "," + rate;
        file << encodeCp932(line) << "\r\n";
    }
    if (!file)
        throw std::runtime_error("cannot write the item-list file");
}

void putLittleEndian(std::ofstream& file, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        file.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 0.3 s sine tone, 16-bit mono PCM.
void writeTone(const std::string& path, double frequency) {
    constexpr std::uint32_t rate = 22050;
    constexpr std::uint32_t samples = rate * 3 / 10;
    std::ofstream file(path, std::ios::binary);
    file.write("RIFF", 4);
    putLittleEndian(file, 36 + samples * 2, 4);
    file.write("WAVEfmt ", 8);
    putLittleEndian(file, 16, 4);
    putLittleEndian(file, 1, 2); // PCM
    putLittleEndian(file, 1, 2); // mono
    putLittleEndian(file, rate, 4);
    putLittleEndian(file, rate * 2, 4);
    putLittleEndian(file, 2, 2);
    putLittleEndian(file, 16, 2);
    file.write("data", 4);
    putLittleEndian(file, samples * 2, 4);
    for (std::uint32_t n = 0; n < samples; ++n) {
        const double value = 0.3 * std::sin(2 * M_PI * frequency * n / rate);
        putLittleEndian(file, static_cast<std::uint16_t>(static_cast<std::int16_t>(value * 32767)),
                        2);
    }
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

void writeRecordings(const std::vector<SoakItem>& items) {
    QDir().mkdir(fromUtf8(SoundFolderName));
    for (std::size_t i = 0; i < items.size(); ++i)
        writeTone(recordingPath(items[i].stem), 300.0 + static_cast<double>(i));
}

long residentKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(6));
    return -1;
}

QString text(std::string_view utf8) {
    return fromUtf8(utf8);
}

// Where the track bar's channel is drawn, in its own coordinates.
QRect channelOf(const QSlider& bar) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.tickPosition = bar.tickPosition();
    option.tickInterval = bar.tickInterval();
    option.upsideDown = bar.invertedAppearance() != (bar.layoutDirection() == Qt::RightToLeft);
    return bar.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &bar);
}

// The ways a user moves the track bar, taken in turn.
enum class HandMove { ClickChannel, Home, Right, PageDown, ClickChannelAgain, End, Left, PageUp };
constexpr std::array HandMoves{
    HandMove::ClickChannel,      HandMove::Home, HandMove::Right, HandMove::PageDown,
    HandMove::ClickChannelAgain, HandMove::End,  HandMove::Left,  HandMove::PageUp};

// Presses the two buttons alternately through the window and checks what each press shows.
class Soak {
public:
    Soak(TForm1& window, std::vector<SoakItem> items, int presses, int intervalMs)
        : window_(window), items_(std::move(items)), presses_(presses), intervalMs_(intervalMs) {}

    void start() {
        timer_.start();
        QTimer::singleShot(0, &window_, [this] { step(); });
    }

    void reportFailure(std::string_view message) {
        ++failureBoxes_;
        complain("failure box: " + fromUtf8(message));
    }

    // Prints the figures; true when the goals hold.
    bool report() const {
        const double seconds = static_cast<double>(elapsedMs_) / 1000.0;
        const long growth = residentEnd_ - residentBaseline_;
        std::printf("presses: %d (play next and see answer alternately), track bar moved by "
                    "hand %d times, failure boxes %d\n",
                    pressed_, moves_, failureBoxes_);
        std::printf("resident memory after %d presses: %ld KiB\n", baselinePress(),
                    residentBaseline_);
        std::printf("resident memory after %d presses: %ld KiB\n", pressed_, residentEnd_);
        std::printf("growth: %ld KiB (goal <= %ld KiB)\n", growth, GrowthGoalKib);
        std::printf("presses lost or wrong: %d, hand moves lost or wrong: %d (goal 0)\n",
                    wrongPresses_, wrongMoves_);
        std::printf("presses per second: %.1f (%.1f s in all, %d ms between presses)\n",
                    seconds > 0 ? pressed_ / seconds : 0.0, seconds, intervalMs_);
        const bool met = growth <= GrowthGoalKib && wrongPresses_ == 0 && wrongMoves_ == 0 &&
                         pressed_ == presses_;
        std::printf("goals: %s\n", met ? "met" : "NOT met");
        return met;
    }

private:
    int baselinePress() const { return std::min(ResidentBaselinePress, presses_); }

    // The next press i (1-based) follows a hand move once in every block of 100: right after a
    // see answer in even blocks, between play next and see answer in odd ones, so that see answer
    // is also checked to show the item played rather than the one now under the track bar.
    bool handMoveBefore(int press) const {
        const int block = (press - 1) / 100;
        return block > 0 && (press - 1) % 100 == block % 2;
    }

    void step() {
        const int press = pressed_ + 1;
        if (handMoveBefore(press))
            moveByHand();
        if (press % 2 == 1)
            playNext();
        else
            seeAnswer();
        pressed_ = press;
        if (pressed_ == baselinePress()) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            residentBaseline_ = residentKib();
        }
        if (pressed_ % 1000 == 0)
            std::fprintf(stderr, "%6d presses: %ld KiB resident\n", pressed_, residentKib());
        if (pressed_ < presses_) {
            QTimer::singleShot(intervalMs_, &window_, [this] { step(); });
            return;
        }
        elapsedMs_ = timer_.elapsed();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        residentEnd_ = residentKib();
        QCoreApplication::quit();
    }

    void click(QWidget* widget, QPoint at = {}) {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window_.windowHandle(), key, modifiers);
    }

    void playNext() {
        const int row = position_ - 1;
        const SoakItem& item = items_[static_cast<std::size_t>(row)];
        click(window_.Button1);
        held_ = row;
        const QString path = text(recordingPath(item.stem));
        const int next = position_ < ItemCount ? position_ + 1 : 1;
        const bool shown = window_.Label1->text() == QString::fromUtf8(MaskedAnswerLine) &&
                           window_.Label2->text() == stars(item.level) &&
                           window_.Edit1->text() == path && QFileInfo::exists(path);
        checkPress("play next", next, shown);
    }

    void seeAnswer() {
        QString answerLine = QString::fromUtf8(MaskedAnswerLine);
        QString levelLine;
        if (held_ >= 0) {
            const SoakItem& item = items_[static_cast<std::size_t>(held_)];
            answerLine = text("番号は" + item.answer + "です");
            levelLine =
                text("話速：約" + std::to_string((item.rateTenths + 5) / 10) + "モーラ／秒");
        }
        click(window_.Button2);
        const bool shown = held_ >= 0 && window_.Label1->text() == answerLine &&
                           window_.Label2->text() == levelLine;
        checkPress("see answer", position_, shown);
    }

    static QString stars(int level) { return QString(starsForLevel(level), QChar(0x2605)); }

    void checkPress(const char* what, int expectedPosition, bool shown) {
        const int position = window_.TrackBar1->value();
        if (position != expectedPosition || !shown) {
            ++wrongPresses_;
            complain(
                QString("press %1 (%2): position %3, expected %4; answer line \"%5\", level "
                        "line \"%6\", path box \"%7\"")
                    .arg(pressed_ + 1)
                    .arg(what)
                    .arg(position)
                    .arg(expectedPosition)
                    .arg(window_.Label1->text(), window_.Label2->text(), window_.Edit1->text()));
        }
        // Go on from what the window shows, so that one fault is counted once.
        position_ = position;
    }

    void moveByHand() {
        const HandMove move = HandMoves[static_cast<std::size_t>(moves_) % HandMoves.size()];
        ++moves_;
        const int before = window_.TrackBar1->value();
        const auto clamp = [](int value) { return std::clamp(value, 1, ItemCount); };
        std::vector<int> expected;
        bool focusReturned = true;
        if (move == HandMove::ClickChannel || move == HandMove::ClickChannelAgain) {
            // A click in the channel on the far side from the thumb pages towards the click; the
            // next button click takes the focus back.
            QSlider* bar = window_.TrackBar1;
            const QRect channel = channelOf(*bar);
            const bool left = before > ItemCount / 2;
            click(bar,
                  QPoint(left ? channel.left() + 3 : channel.right() - 3, channel.center().y()));
            expected = {clamp(before + (left ? -bar->pageStep() : bar->pageStep()))};
        } else {
            // Tab to the track bar from the button that has the focus, the shorter way round,
            // then back the same way.
            QWidget* button = window_.focusWidget();
            const bool fromButton1 = button == window_.Button1;
            const Qt::Key there = fromButton1 ? Qt::Key_Tab : Qt::Key_Backtab;
            const Qt::Key back = fromButton1 ? Qt::Key_Backtab : Qt::Key_Tab;
            const auto modifiers = [](Qt::Key key) {
                return key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
            };
            key(there, modifiers(there));
            key(there, modifiers(there));
            if (window_.focusWidget() != window_.TrackBar1)
                complain(QString("hand move %1: Tab did not reach the track bar").arg(moves_));
            switch (move) {
            case HandMove::Home:
                key(Qt::Key_Home);
                expected = {1};
                break;
            case HandMove::End:
                key(Qt::Key_End);
                expected = {ItemCount};
                break;
            case HandMove::Right:
                key(Qt::Key_Right);
                expected = {clamp(before + 1)};
                break;
            case HandMove::Left:
                key(Qt::Key_Left);
                expected = {clamp(before - 1)};
                break;
            // A page key moves by two; which way is the track bar's own convention.
            case HandMove::PageDown:
                key(Qt::Key_PageDown);
                expected = {clamp(before - 2), clamp(before + 2)};
                break;
            case HandMove::PageUp:
                key(Qt::Key_PageUp);
                expected = {clamp(before - 2), clamp(before + 2)};
                break;
            default:
                break;
            }
            key(back, modifiers(back));
            key(back, modifiers(back));
            focusReturned = window_.focusWidget() == button;
        }
        const int after = window_.TrackBar1->value();
        if (std::find(expected.begin(), expected.end(), after) == expected.end() ||
            !focusReturned) {
            ++wrongMoves_;
            complain(QString("hand move %1 (kind %2) before press %3: position %4 -> %5, expected "
                             "%6%7")
                         .arg(moves_)
                         .arg(static_cast<int>(move))
                         .arg(pressed_ + 1)
                         .arg(before)
                         .arg(after)
                         .arg(expected.front())
                         .arg(focusReturned ? "" : "; the focus did not come back"));
        }
        position_ = after;
    }

    void complain(const QString& message) {
        if (++complaints_ <= 20)
            std::fprintf(stderr, "soak: %s\n", message.toUtf8().constData());
    }

    TForm1& window_;
    const std::vector<SoakItem> items_;
    const int presses_;
    const int intervalMs_;
    QElapsedTimer timer_;
    int pressed_ = 0;
    int moves_ = 0;
    int position_ = 1;
    int held_ = -1; // the row last played
    int wrongPresses_ = 0;
    int wrongMoves_ = 0;
    int failureBoxes_ = 0;
    int complaints_ = 0;
    long residentBaseline_ = 0;
    long residentEnd_ = 0;
    qint64 elapsedMs_ = 0;
};

int option(int argc, char* argv[], const std::string& name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == name)
            return std::atoi(argv[i + 1]);
    return fallback;
}

} // namespace
} // namespace hayakuchi

int main(int argc, char* argv[]) {
    using namespace hayakuchi;
    const int presses = option(argc, argv, "--presses", 10000);
    const int intervalMs = option(argc, argv, "--interval-ms", 5);
    if (presses < 1 || intervalMs < 0) {
        std::fprintf(stderr, "usage: bench_soak [--presses N] [--interval-ms M]\n");
        return 2;
    }

    DrillApplication application(argc, argv);
    QTemporaryDir material;
    if (!material.isValid() || !QDir::setCurrent(material.path())) {
        std::fprintf(stderr, "bench_soak: cannot make the material folder\n");
        return 1;
    }
    std::vector<SoakItem> items = makeItems();
    writeItemListFile(items, application.decimalSeparator());
    writeRecordings(items);

    // Failures are counted instead of waiting in a modal box.
    Soak* soak = nullptr;
    bool startFailed = false;
    application.setFailureBox([&soak, &startFailed](const QString&, const QString& text) {
        if (soak) {
            soak->reportFailure(text.toStdString());
            return;
        }
        startFailed = true;
        std::fprintf(stderr, "bench_soak: failure at start: %s\n", text.toUtf8().constData());
    });

    DrillProgram program(application);
    program.show();
    if (startFailed)
        return 1;
    if (!QTest::qWaitForWindowExposed(&program.window())) {
        std::fprintf(stderr, "bench_soak: the window was not shown\n");
        return 1;
    }
    Soak run(program.window(), std::move(items), presses, intervalMs);
    soak = &run;
    run.start();
    application.exec();
    const bool met = run.report();
    QDir::setCurrent(QDir::tempPath());
    return met ? 0 : 1;
}
