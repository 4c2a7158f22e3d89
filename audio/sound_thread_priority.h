#pragma once

namespace hayakuchi {

// Raises the calling thread, one that hands the sound server its samples, above the rest of the
// desktop as far as the system lets an ordinary program: a real-time round-robin priority where
// its limits allow one (as they do for the sound servers themselves), else a lower nice value.
// A thread the machine's other work holds up misses the server's request, and the learner hears
// a gap. Forked processes do not inherit it.
void raiseSoundThreadPriority();

} // namespace hayakuchi
