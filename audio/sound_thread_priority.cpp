#include "audio/sound_thread_priority.h"

#include <algorithm>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace hayakuchi {

namespace {

// Low among real-time threads: below the sound servers' own (PipeWire's and PulseAudio's run at
// 20 and 5 upwards), above every ordinary one.
constexpr int RealTimePriority = 4;
// What SDL asks for its own audio thread where it cannot have a real-time one.
constexpr int SoundNice = -11;

} // namespace

void raiseSoundThreadPriority() {
    int priority = RealTimePriority;
    rlimit limit{};
    if (geteuid() != 0 && getrlimit(RLIMIT_RTPRIO, &limit) == 0 &&
        limit.rlim_cur != RLIM_INFINITY) {
        priority = std::min<int>(priority, static_cast<int>(limit.rlim_cur));
    }
    if (priority > 0) {
        sched_param param{};
        param.sched_priority = priority;
        if (pthread_setschedparam(pthread_self(), SCHED_RR | SCHED_RESET_ON_FORK, &param) == 0) {
            return;
        }
    }
    // setpriority() with a thread id changes that thread alone on Linux. It fails where the
    // limits allow no nicer value; the thread then simply stays as it was.
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    for (int nice = SoundNice; nice < 0; ++nice) {
        if (setpriority(PRIO_PROCESS, thread, nice) == 0) {
            return;
        }
    }
}

} // namespace hayakuchi
