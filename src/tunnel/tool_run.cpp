/*
 * Runs an external program under one deadline that covers both starting and finishing, and reports
 * either its captured output and exit code or a failure of a known kind. run_with_limit makes the
 * QProcess, gives each Qt wait the time left on a single QDeadlineTimer, and hands any program
 * still running to stop before returning. start_failure tells a missing program apart from other
 * start failures. run_tool builds on run_with_limit, requires exit code 0 and turns each failure
 * into a message for the user. trimmed_output decodes captured bytes into the text those messages
 * use.
 */
#include "tunnel/tool_run.hpp"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringList>
#include <memory>

#include "net/peer_text.hpp"
#include "platform/tool_job.hpp"
#include "platform/utf8.hpp"
#include "platform/utf8_path.hpp"

namespace velk {
namespace {

// How long a killed program may take to end before the run stops waiting.
constexpr std::chrono::milliseconds stop_limit = std::chrono::seconds(5);

// Kills the running program and waits, within a bound, for it to end. One
// that does not end is left to the system: destroying its QProcess would wait
// for it again, so that is let go as well.
bool stop(std::unique_ptr<QProcess>& process) {
    process->kill();
    process->waitForFinished(static_cast<int>(stop_limit.count()));
    if (process->state() == QProcess::NotRunning) return true;
    // After release the caller's pointer is null, so a false result must end the run at once, as
    // run_with_limit does.
    static_cast<void>(process.release());
    return false;
}

// The Qt waits take int milliseconds. Once the deadline has passed, remainingTime gives 0, so
// later waits return at once instead of blocking. For example, with a 30 s limit and a start that
// takes 200 ms, the finish wait gets about 29800 ms.
int remaining_msecs(const QDeadlineTimer& deadline) {
    return static_cast<int>(deadline.remainingTime());
}

ToolRunFailure start_failure(const QProcess& process, const std::filesystem::path& program) {
    // The runner does not say why starting failed; a missing file is told
    // apart by looking, since callers treat it differently.
    bool missing = false;
    // A path with a folder, such as a full path to icacls.exe, is checked on disk. A bare name
    // such as "wg" is searched in PATH instead. Any status error other than not_found counts as
    // Failed.
    if (program.has_parent_path()) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(program, error);
        missing = status.type() == std::filesystem::file_type::not_found;
    } else {
        missing = QStandardPaths::findExecutable(process.program()).isEmpty();
    }
    return {missing ? ToolRunError::NotFound : ToolRunError::Failed,
            process.errorString().toStdString()};
}

ToolRunFailure timed_out() {
    return {ToolRunError::TimedOut, "it did not finish in time and was stopped"};
}

}  // namespace

std::expected<ToolOutcome, ToolRunFailure> run_with_limit(const std::filesystem::path& program,
                                                          const std::vector<std::string>& arguments,
                                                          std::chrono::milliseconds limit) {
    // The deadline starts before the arguments are converted, so all of this work counts against
    // the limit.
    const QDeadlineTimer deadline(limit);
    QStringList argument_list;
    for (const std::string& argument : arguments) argument_list << QString::fromStdString(argument);

    auto process = std::make_unique<QProcess>();
    // With standard input at the null device, a program that reads input sees end of file instead
    // of waiting until the limit kills it.
    process->setStandardInputFile(QProcess::nullDevice());
#ifdef Q_OS_WIN
    ToolJobStart job;
    // The modifier is called inside start, before the process exists, so job only has to outlive
    // start. As a local of this function, it does.
    process->setCreateProcessArgumentsModifier([&job](QProcess::CreateProcessArguments* start) {
        job.apply(start->startupInfo, start->flags);
    });
#endif
    process->start(QString::fromStdString(utf8_from_path(program)), argument_list);
    const bool started = process->waitForStarted(remaining_msecs(deadline));
    if (started) process->waitForFinished(remaining_msecs(deadline));
    // A process still starting or running means a wait ended early, whether by timeout or by
    // another error. A start that failed leaves the process NotRunning and goes on to
    // start_failure below.
    if (process->state() != QProcess::NotRunning) {
        const bool limit_ran_out = deadline.hasExpired() || process->error() == QProcess::Timedout;
        // The text is read before stop kills the program, so it tells why waiting ended rather
        // than describing the kill.
        const std::string why_waiting_ended = process->errorString().toStdString();
        if (!stop(process)) {
            return std::unexpected(
                ToolRunFailure{ToolRunError::Failed, "it did not end when it was stopped"});
        }
        if (limit_ran_out) return std::unexpected(timed_out());
        return std::unexpected(ToolRunFailure{ToolRunError::Failed, why_waiting_ended});
    }
    if (!started) return std::unexpected(start_failure(*process, program));

    const QByteArray standard_output = process->readAllStandardOutput();
    const QByteArray standard_error = process->readAllStandardError();
    ToolOutcome outcome;
    // On a crash exit, exit_code stays empty.
    if (process->exitStatus() == QProcess::NormalExit) outcome.exit_code = process->exitCode();
    outcome.standard_output.assign(standard_output.constData(), standard_output.size());
    outcome.standard_error.assign(standard_error.constData(), standard_error.size());
    return outcome;
}

// The outcomes map as follows: TimedOut gives the fixed timeout text, and NotFound and Failed both
// give not_available. An empty exit_code never equals 0, so a crashed program reaches the "Tunnel
// failed" path just like a nonzero exit.
Result<void> run_tool(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments, std::string_view not_available,
                      std::chrono::milliseconds limit) {
    const std::expected<ToolOutcome, ToolRunFailure> outcome =
        run_with_limit(program, arguments, limit);
    if (!outcome) {
        if (outcome.error().kind == ToolRunError::TimedOut) {
            return failure("The command did not finish in time and was stopped.");
        }
        return failure(std::string(not_available));
    }
    if (outcome->exit_code == 0) return {};
    return failure("Tunnel failed: " + safe_peer_text(trimmed_output(outcome->standard_error)));
}

std::string trimmed_output(std::string_view bytes) {
    // Keep a leading byte-order mark: it is part of what the program wrote.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    const std::string text =
        QString(decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()))))
            .toStdString();
    // Trimming comes after decoding, so "\r\nerror: x\n" gives "error: x".
    return std::string(trim_white_space(text));
}

}  // namespace velk
