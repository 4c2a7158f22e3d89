// A stand-in for the sound module that plays nothing and records each call.
#include "tests/audio/recording_sound_module.h"

#include "audio/sound_module_entry_points.h"

using hayakuchi::testsupport::SoundModuleRecord;

// Hands out one static record as the sound output itself. Creation blocks until `creationAllowed`
// is set under the mutex and `changed` is notified, then returns the record's address, which later
// calls cast back. Play calls append under the mutex and notify after releasing it, so a woken
// waiter need not block on the caller's lock.
extern "C" SoundModuleRecord* hayakuchi_test_sound_module_record() {
    static SoundModuleRecord record;
    return &record;
}

extern "C" void* hayakuchi_sound_output_create() {
    SoundModuleRecord& record = *hayakuchi_test_sound_module_record();
    std::unique_lock lock(record.mutex);
    record.changed.wait(lock, [&] { return record.creationAllowed; });
    return &record;
}

extern "C" void hayakuchi_sound_output_play(void* output, const char* path, std::size_t length) {
    auto& record = *static_cast<SoundModuleRecord*>(output);
    {
        std::lock_guard lock(record.mutex);
        record.played.emplace_back(path, length);
    }
    record.changed.notify_all();
}

extern "C" void hayakuchi_sound_output_play_slowed(void* output, const char* path,
                                                   std::size_t length, double speed) {
    auto& record = *static_cast<SoundModuleRecord*>(output);
    {
        std::lock_guard lock(record.mutex);
        record.played.emplace_back(path, length);
        // Taken after the append, so the index is this request's own: a slowed third request at
        // 0.6 stores {2, 0.6}.
        record.slowed.emplace_back(record.played.size() - 1, speed);
    }
    record.changed.notify_all();
}

extern "C" void hayakuchi_sound_output_destroy(void* output) {
    auto& record = *static_cast<SoundModuleRecord*>(output);
    std::lock_guard lock(record.mutex);
    // Counts only; the record is static, so it stays readable after this.
    ++record.destroyed;
}
