#pragma once

#include <QProcess>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "demo_network.hpp"
#include "scoped_environment.hpp"

namespace velk::testing_support {

// The real velk-demo program serving the account service, the exit and the
// WireGuard and icacls stand-ins from a fresh root folder, for as long as this
// object lives; with a network, running real WireGuard in it.
class RunningDemo {
public:
    // Folders of the root that live elsewhere, as links made before the demo
    // fills the root: the client's folders inside a Wine prefix.
    using LinkedFolders = std::vector<std::pair<std::string, std::filesystem::path>>;

    explicit RunningDemo(std::filesystem::path root,
                         const std::optional<demo::DemoNetwork>& network = std::nullopt,
                         const LinkedFolders& linked_folders = {});
    RunningDemo(const RunningDemo&) = delete;
    RunningDemo& operator=(const RunningDemo&) = delete;
    ~RunningDemo();

    // Points the client's environment into the root, as the run command does.
    void point_client_at(ScopedEnvironment& environment) const;

    const std::vector<std::string>& vouchers() const { return vouchers_; }
    const std::filesystem::path& root() const { return root_; }
    // The stand-ins' record of the installed tunnel; it exists while installed.
    std::filesystem::path tunnel_record() const { return root_ / "state/tunnels/velk.json"; }
    // The exit's registered peers as a JSON array.
    std::string peers() const;
    // Holds the services' answers back, and lets them go: a test can see to
    // something else first.
    void pause() const;
    void resume() const;

private:
    std::filesystem::path root_;
    QProcess process_;
    std::vector<std::string> vouchers_;
};

}  // namespace velk::testing_support
