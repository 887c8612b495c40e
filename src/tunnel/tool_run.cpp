#include "tunnel/tool_run.hpp"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringList>

#include "net/peer_text.hpp"
#include "platform/utf8.hpp"
#include "platform/utf8_path.hpp"

namespace velk {
namespace {

// Kills and reaps the program on every way out of a run.
class StopOnExit {
public:
    explicit StopOnExit(QProcess& process) : process_(process) {}
    StopOnExit(const StopOnExit&) = delete;
    StopOnExit& operator=(const StopOnExit&) = delete;
    ~StopOnExit() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(-1);
    }

private:
    QProcess& process_;
};

int remaining_msecs(const QDeadlineTimer& deadline) {
    return static_cast<int>(deadline.remainingTime());
}

ToolRunFailure start_failure(const QProcess& process, const std::filesystem::path& program) {
    // The runner does not say why starting failed; a missing file is told
    // apart by looking, since callers treat it differently.
    bool missing = false;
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
    const QDeadlineTimer deadline(limit);
    QStringList argument_list;
    for (const std::string& argument : arguments) argument_list << QString::fromStdString(argument);

    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    const StopOnExit stop(process);
    process.start(QString::fromStdString(utf8_from_path(program)), argument_list);
    if (!process.waitForStarted(remaining_msecs(deadline))) {
        if (process.error() == QProcess::Timedout) return std::unexpected(timed_out());
        return std::unexpected(start_failure(process, program));
    }
    process.waitForFinished(remaining_msecs(deadline));
    if (process.state() != QProcess::NotRunning) {
        if (deadline.hasExpired() || process.error() == QProcess::Timedout) {
            return std::unexpected(timed_out());
        }
        return std::unexpected(
            ToolRunFailure{ToolRunError::Failed, process.errorString().toStdString()});
    }

    const QByteArray standard_output = process.readAllStandardOutput();
    const QByteArray standard_error = process.readAllStandardError();
    ToolOutcome outcome;
    if (process.exitStatus() == QProcess::NormalExit) outcome.exit_code = process.exitCode();
    outcome.standard_output.assign(standard_output.constData(), standard_output.size());
    outcome.standard_error.assign(standard_error.constData(), standard_error.size());
    return outcome;
}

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
    return std::string(trim_white_space(text));
}

}  // namespace velk
