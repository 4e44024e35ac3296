// Job control during the key wait, as full-screen terminal programs do
// it: stopped, the run hands the terminal back in the mode the wait found
// it in; continued as the foreground job, it takes raw mode up again.
#pragma once

namespace console {

// For SIGTSTP, SIGTTIN and SIGTTOU: puts the saved mode back, stops the
// process by the signal's own default action, and once the process goes
// on, applies raw mode again if it is in the foreground.
void stop_with_mode_put_back(int signal);

// For SIGCONT, which also follows a SIGSTOP that nothing can catch: raw
// mode again if the process is in the foreground. Continued in the
// background it leaves the terminal to the shell; the SIGCONT of being
// brought to the foreground comes later.
void continue_in_raw_mode(int signal);

}  // namespace console
