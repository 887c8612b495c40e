// velk-demo: a local account service, exit API and WireGuard/icacls
// stand-ins, so the client runs end to end on one machine.
//
//   velk-demo --root DIR [--network SUFFIX]
//                                    prepare DIR and serve until SIGINT,
//                                    SIGTERM or the end of standard input;
//                                    with a network, WireGuard runs for real
//   velk-demo stand-in TOOL DIR ...  one run of a stand-in (the commands
//                                    written into DIR call this)

#include <httplib.h>
#include <signal.h>
#include <sodium.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "account_book.hpp"
#include "account_service.hpp"
#include "demo_root.hpp"
#include "dev_certificate.hpp"
#include "exit_api.hpp"
#include "exit_tunnel.hpp"
#include "peer_registry.hpp"
#include "stand_ins.hpp"
#include "timeline.hpp"
#include "wireguard_exit.hpp"

namespace {

using namespace velk::demo;
using velk::dev::Certificate;

constexpr const char* usage =
    "Usage: velk-demo --root DIR [--network SUFFIX]\n"
    "Serves a demo account service and exit on 127.0.0.1 and prepares DIR for the client:\n"
    "  APPDATA=DIR/appdata ProgramData=DIR/programdata ProgramFiles=DIR/programfiles\n"
    "  PATH=DIR/bin:$PATH SSL_CERT_FILE=DIR/ca.pem\n"
    "Prints the URLs, the voucher codes and \"ready\"; stops on SIGINT, SIGTERM or when\n"
    "standard input closes.\n"
    "With --network, the tunnel and the exit run in wireguard-go (as root): the tunnel in\n"
    "the network namespace velk-c-SUFFIX, the exit in velk-x-SUFFIX, which must exist and\n"
    "be joined by a veth pair with the exit at 198.18.0.1/30.\n";

std::string random_voucher_code() {
    // No 0/O or 1/I, so a code read off the screen types back right.
    constexpr std::string_view alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string code;
    for (int i = 0; i < 16; ++i) {
        if (i > 0 && i % 4 == 0) code += '-';
        code += alphabet[randombytes_uniform(static_cast<uint32_t>(alphabet.size()))];
    }
    return code;
}

class HttpsService {
public:
    explicit HttpsService(const Certificate& leaf) : server_(leaf.certificate(), leaf.key()) {
        if (!server_.is_valid()) throw std::runtime_error("TLS set-up failed");
        // Answers leave at once: under Nagle's algorithm a small answer waits for the client's
        // delayed acknowledgement of the session tickets sent after the handshake, some 40 ms.
        server_.set_tcp_nodelay(true);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    ~HttpsService() { stop(); }

    httplib::Server& server() { return server_; }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_); }
    // Each request's arrival, once read, and its answer, just before it is sent, go to the
    // timeline.
    void record_requests(const std::filesystem::path& timeline) {
        server_.set_pre_routing_handler(
            [timeline](const httplib::Request& request, httplib::Response&) {
                record_moment(timeline, Moment::Begin, request.method + " " + request.path);
                return httplib::Server::HandlerResponse::Unhandled;
            });
        server_.set_post_routing_handler(
            [timeline](const httplib::Request& request, httplib::Response&) {
                record_moment(timeline, Moment::End, request.method + " " + request.path);
            });
    }
    // The socket already listens, so clients may connect before this runs.
    void start() {
        listener_ = std::thread([this] { server_.listen_after_bind(); });
    }
    void stop() {
        server_.stop();
        if (listener_.joinable()) listener_.join();
    }

private:
    httplib::SSLServer server_;
    int port_ = 0;
    std::thread listener_;
};

// Blocks until SIGINT or SIGTERM; the end of standard input raises SIGTERM.
void wait_for_stop(const sigset_t& stop_signals) {
    std::thread([] {
        char buffer[256];
        while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
        }
        kill(getpid(), SIGTERM);
    }).detach();
    int received = 0;
    sigwait(&stop_signals, &received);
}

int serve(const std::filesystem::path& root_dir, const std::optional<DemoNetwork>& network) {
    // Blocked before any thread starts, so only sigwait receives them.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    const DemoRoot root(std::filesystem::absolute(root_dir));
    // Two authorities: the exit must be trusted only through api_cert, the
    // account service only through the system store, so a client mixing them
    // up fails here too.
    const Certificate accounts_ca = Certificate::authority("velk demo account service CA");
    const Certificate exit_ca = Certificate::authority("velk demo exit CA");
    const Certificate accounts_leaf =
        accounts_ca.issue(std::vector<std::string>{"127.0.0.1", "localhost"});
    const Certificate exit_leaf = exit_ca.issue(std::vector<std::string>{"127.0.0.1", "localhost"});
    HttpsService accounts(accounts_leaf);
    HttpsService exit_api(exit_leaf);

    prepare_root(root, std::filesystem::read_symlink("/proc/self/exe"),
                 {accounts.url(), exit_api.url(), accounts_ca.pem(), exit_ca.pem()}, network);
    const std::unique_ptr<ExitTunnel> tunnel =
        network ? std::unique_ptr<ExitTunnel>(std::make_unique<WireGuardExitTunnel>(*network))
                : std::make_unique<PretendExitTunnel>();

    std::vector<std::string> vouchers;
    for (int i = 0; i < 3; ++i) vouchers.push_back(random_voucher_code());
    AccountBook book(vouchers);
    PeerRegistry peers(book, *tunnel, root.peers_snapshot());
    accounts.record_requests(root.timeline());
    exit_api.record_requests(root.timeline());
    add_account_service_routes(accounts.server(), book);
    add_exit_api_routes(exit_api.server(), peers);
    accounts.start();
    exit_api.start();

    std::cout << "accounts_url " << accounts.url() << '\n' << "api_url " << exit_api.url() << '\n';
    for (const auto& code : vouchers) std::cout << "voucher " << code << '\n';
    std::cout << "ready" << std::endl;

    wait_for_stop(stop_signals);
    // Before the book and the registry go, which the handlers use.
    accounts.stop();
    exit_api.stop();
    // Real tunnels would outlive the demo; the ones it only pretends stay on record.
    if (network) uninstall_all_tunnels(root);
    return 0;
}

int run(std::span<char*> args) {
    if (args.size() == 3 && std::string(args[1]) == "--root") return serve(args[2], std::nullopt);
    if (args.size() == 5 && std::string(args[1]) == "--root" &&
        std::string(args[3]) == "--network") {
        const auto network = DemoNetwork::from_suffix(args[4]);
        if (!network) {
            std::cerr << "velk-demo: a network suffix is 1 to 8 of a-z and 0-9\n";
            return 2;
        }
        return serve(args[2], network);
    }
    if (args.size() >= 4 && std::string(args[1]) == "stand-in")
        return run_stand_in(args[2], DemoRoot(args[3]),
                            std::vector<std::string>(args.begin() + 4, args.end()));
    std::cerr << usage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // A client that hangs up mid-answer must not end the demo.
    signal(SIGPIPE, SIG_IGN);
    if (sodium_init() < 0) {
        std::cerr << "velk-demo: libsodium cannot start\n";
        return 1;
    }
    try {
        return run(std::span(argv, static_cast<size_t>(argc)));
    } catch (const std::exception& error) {
        std::cerr << "velk-demo: " << error.what() << '\n';
        return 1;
    }
}
