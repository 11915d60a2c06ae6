#pragma once
// The last resort for an error that nothing else handled: the program's fixed
// message, then the process ends at once, with no closing question and no save.

#include <QString>

namespace quib {

// Where users report errors. Named in one place only.
inline constexpr char SupportAddress[] = "pomoc@tavrosolne.pl";
inline constexpr int UnexpectedErrorExitCode = 3;

QString UnexpectedErrorText();

// Shows UnexpectedErrorText() (on the window thread, when an application
// exists) and ends the process. An error while showing it ends it silently.
[[noreturn]] void ReportUnexpectedErrorAndExit();

// True once the message is up: what the failed program holds may be broken,
// so nothing (the backup, say) may write it out while the user reads it.
bool UnexpectedErrorReported();

// Routes std::terminate (an exception that left every handler, a throwing
// destructor during unwinding) to ReportUnexpectedErrorAndExit.
void InstallTerminateHandler();

// Runs `deliver`; any exception it lets out is reported and ends the program.
template <typename Deliver>
auto DeliverGuarded(Deliver&& deliver) -> decltype(deliver())
{
    try {
        return deliver();
    } catch (...) {
        ReportUnexpectedErrorAndExit();
    }
}

} // namespace quib
