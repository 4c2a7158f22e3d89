#include "audio/loaded_sound_output.h"
#include "tests/audio/recording_sound_module.h"
#include "tests/audio/tone_files.h"

#include <algorithm>
#include <chrono>
#include <dlfcn.h>
#include <fstream>
#include <gtest/gtest.h>

namespace hayakuchi {
namespace {

using namespace std::chrono_literals;
using testsupport::SoundModuleRecord;
using Played = std::vector<std::string>;

// The stand-in module's record: the same loaded module as the one LoadedSoundOutput loads.
SoundModuleRecord& recordOf(const char* module) {
    void* handle = dlopen(module, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw std::runtime_error(dlerror());
    auto record = reinterpret_cast<decltype(&hayakuchi_test_sound_module_record)>(
        dlsym(handle, "hayakuchi_test_sound_module_record"));
    if (!record)
        throw std::runtime_error(dlerror());
    return *record();
}

TEST(LoadedSoundOutputTest, PlaysTheLatestRequestMadeWhileLoadingThenForwardsAtOnce) {
    SoundModuleRecord& record = recordOf(HAYAKUCHI_RECORDING_SOUND_MODULE);
    {
        LoadedSoundOutput output(HAYAKUCHI_RECORDING_SOUND_MODULE);
        // The module's sound output is not there yet: its creation waits for the test.
        output.play("kopa0605/t0001.wav");
        output.play("kopa0605/t0002.wav");
        std::unique_lock lock(record.mutex);
        EXPECT_TRUE(record.played.empty());
        record.creationAllowed = true;
        record.changed.notify_all();
        ASSERT_TRUE(record.changed.wait_for(lock, 10s, [&] { return !record.played.empty(); }));
        EXPECT_EQ(record.played, Played{"kopa0605/t0002.wav"});
        lock.unlock();

        output.play("kopa0605/t0003.wav");
        output.play("kopa0605/t0003.wav");
        lock.lock();
        EXPECT_EQ(record.played,
                  (Played{"kopa0605/t0002.wav", "kopa0605/t0003.wav", "kopa0605/t0003.wav"}));
        EXPECT_EQ(record.destroyed, 0);
    }
    EXPECT_EQ(record.destroyed, 1);
}

// A slowed request keeps its speed, whether it waited for the module or not.
TEST(LoadedSoundOutputTest, ASlowedRequestKeepsItsSpeed) {
    SoundModuleRecord& record = recordOf(HAYAKUCHI_RECORDING_SOUND_MODULE);
    std::unique_lock lock(record.mutex);
    record.creationAllowed = false;
    record.played.clear();
    record.slowed.clear();
    lock.unlock();
    LoadedSoundOutput output(HAYAKUCHI_RECORDING_SOUND_MODULE);
    output.play("kopa0605/t0001.wav", 0.75);
    lock.lock();
    record.creationAllowed = true;
    record.changed.notify_all();
    ASSERT_TRUE(record.changed.wait_for(lock, 10s, [&] { return !record.played.empty(); }));
    lock.unlock();
    output.play("kopa0605/t0001.wav", 0.6);
    output.play("kopa0605/t0001.wav");
    lock.lock();
    EXPECT_EQ(record.played, Played(3, "kopa0605/t0001.wav"));
    EXPECT_EQ(record.slowed, (std::vector<std::pair<std::size_t, double>>{{0, 0.75}, {1, 0.6}}));
    lock.unlock(); // letting go of the output destroys the module's, which takes the lock
}

// A broken installation: silence and one line naming the module, whatever goes wrong.
TEST(LoadedSoundOutputTest, WithoutAUsableModuleIsSilentAndSaysWhyOnce) {
    testsupport::ScratchFolder folder;
    const std::string notALibrary = folder.file("libhayakuchi-sound.so");
    std::ofstream(notALibrary) << "not a library\n";
    for (const std::string& module : {folder.file("missing/libhayakuchi-sound.so"), notALibrary}) {
        SCOPED_TRACE(module);
        testing::internal::CaptureStderr();
        {
            LoadedSoundOutput output(module);
            output.play("kopa0605/t0001.wav");
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("cannot load " + module), std::string::npos) << said;
    }
}

} // namespace
} // namespace hayakuchi
