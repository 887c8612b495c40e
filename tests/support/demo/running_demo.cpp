/*
 * Runs velk-demo as a child process on a freshly wiped root and reads its output lines until
 * "ready", collecting the vouchers it announces along the way. Destruction closes the demo's
 * input, kills it if it does not stop in time and deletes the root. point_client_at sets the
 * environment variables that send the client into that root. pause and resume stop and continue
 * the whole process with signals.
 */
#include "running_demo.hpp"

#include <signal.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "test_limits.hpp"

namespace velk::testing_support {

RunningDemo::RunningDemo(std::filesystem::path root,
                         const std::optional<demo::DemoNetwork>& network,
                         const LinkedFolders& linked_folders)
    : root_(std::move(root)) {
    // Wiping the root first gives each run an empty folder; the links are then made before the
    // demo starts filling it.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    for (const auto& [name, target] : linked_folders) {
        std::filesystem::create_directories(target);
        std::filesystem::create_directory_symlink(target, root_ / name);
    }
    // The demo's error output goes to the test's own; only its standard output is read here.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("--root"), QString::fromStdString(root_.string())};
    if (network)
        arguments << QStringLiteral("--network") << QString::fromStdString(network->suffix);
    process_.start(QStringLiteral(VELK_DEMO_PROGRAM), arguments);
    for (;;) {
        // Each wait is bounded by demo_start_limit. If the demo goes silent for that long, or
        // exits before "ready", the constructor throws.
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(static_cast<int>(demo_start_limit.count())))
                throw std::runtime_error("velk-demo did not start");
        }
        const std::string line = process_.readLine().trimmed().toStdString();
        if (line == "ready") break;
        // Strips the eight-byte "voucher " prefix and keeps the code.
        if (line.starts_with("voucher ")) vouchers_.push_back(line.substr(8));
    }
}

RunningDemo::~RunningDemo() {
    process_.closeWriteChannel();  // the demo stops when its input ends
    // The second wait collects the process after a kill.
    if (!process_.waitForFinished(static_cast<int>(demo_stop_limit.count()))) process_.kill();
    process_.waitForFinished();
    std::filesystem::remove_all(root_);
}

void RunningDemo::point_client_at(ScopedEnvironment& environment) const {
    environment.set("APPDATA", (root_ / "appdata").string());
    environment.set("ProgramData", (root_ / "programdata").string());
    environment.set("ProgramFiles", (root_ / "programfiles").string());
    environment.set("PATH", (root_ / "bin").string() + ":" + std::getenv("PATH"));
    environment.set("SSL_CERT_FILE", (root_ / "ca.pem").string());
    // These are cleared so that only ca.pem is used for certificates and no proxy is involved.
    for (const char* unused :
         {"SSL_CERT_DIR", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"}) {
        environment.unset(unused);
    }
}

std::string RunningDemo::peers() const {
    std::ifstream file(root_ / "state/peers.json");
    // If the file cannot be opened, the stream fails and the result is an empty string.
    return {std::istreambuf_iterator<char>(file), {}};
}

// SIGSTOP freezes the demo until resume sends SIGCONT.
void RunningDemo::pause() const {
    ::kill(static_cast<pid_t>(process_.processId()), SIGSTOP);
}

void RunningDemo::resume() const {
    ::kill(static_cast<pid_t>(process_.processId()), SIGCONT);
}

}  // namespace velk::testing_support
