#pragma once

namespace halvane::helper {

// The only environment the helper runs with.
inline constexpr const char* kHelperEnvironmentPath = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";

// Makes the helper process independent of whoever started it, before it reads a request:
// - an environment of nothing but kHelperEnvironmentPath: a process started with anything
//   else starts itself again with that environment (so /proc/PID/environ shows nothing that
//   the caller chose either);
// - no descriptors but standard input and output (standard error goes to /dev/null);
// - umask 077, working directory "/", SIGPIPE ignored.
// Returns false when one of the steps fails; the helper then ends.
bool EnterHelperEnvironment(char** argv);

}  // namespace halvane::helper
