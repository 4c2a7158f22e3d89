#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace hayakuchi::testsupport {

// What a stand-in sound module was asked to do. Its creation waits until the test allows it, so
// that the test can make requests before the sound output is there.
struct SoundModuleRecord {
    std::mutex mutex;
    std::condition_variable changed;
    bool creationAllowed = false;
    std::vector<std::string> played;
    // Which of the played requests were slowed (their index), and to what speed.
    std::vector<std::pair<std::size_t, double>> slowed;
    int destroyed = 0;
};

} // namespace hayakuchi::testsupport

// The stand-in's one record, looked up by the test in the same loaded module.
extern "C" hayakuchi::testsupport::SoundModuleRecord* hayakuchi_test_sound_module_record();
