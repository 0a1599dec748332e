/*
 * Gives the network tests local peers that behave in known ways. TestServer starts a Python child
 * process, waits for the port number it writes to a file, and builds URLs from it; destroying the
 * object ends the process. SilentServer and closedPort need no process: both let the kernel choose
 * a loopback port and read it back, one keeping a listening socket open and the other closing its
 * socket again.
 */
#pragma once
// Real servers for the network tests: the Python test server (plain or TLS with a self-signed
// certificate) on a free local port, a socket that takes connections and never answers, and a
// port where nothing listens.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/e2e_support.h"

extern char** environ;

namespace rb::test {

inline std::filesystem::path netSupportDir() { return std::filesystem::path(RB_TEST_SOURCE_DIR) / "net"; }

class TestServer {
public:
    struct Options {
        nlohmann::json routes = nlohmann::json::object();
        std::string record{};  // file that collects POST bodies
        bool tls = false;
        int port = 0;  // 0: a free one
    };

    explicit TestServer(Options o) : tls_(o.tls) {
        // With port 0 the number is known only once the child has bound it, so the child reports
        // it through this file.
        const std::string portFile = dir_ / "port";
        std::vector<std::string> args{"python3", (netSupportDir() / "test_server.py").string(), "--port",
                                      std::to_string(o.port), "--port-file", portFile, "--routes", o.routes.dump()};
        if (!o.record.empty()) args.insert(args.end(), {"--record", o.record});
        if (o.tls) {
            const std::string cert = dir_ / "cert.pem", key = dir_ / "key.pem";
            Result r = runProgram("openssl",
                                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                                   "-keyout", key, "-out", cert, "-days", "1", "-subj", "/CN=localhost", "-addext",
                                   "subjectAltName=IP:127.0.0.1,DNS:localhost"},
                                  dir_.path());
            if (r.exitCode != 0) throw std::runtime_error("openssl failed: " + r.err);
            args.insert(args.end(), {"--tls", cert, key});
        }
        std::vector<char*> argv;
        // These pointers lead into the strings of args, so args must not change from here until
        // the spawn.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Returns an error number directly, with 0 for success, and looks python3 up in PATH.
        if (posix_spawnp(&pid_, "python3", nullptr, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("python3 could not be started");
        // Up to 500 tries 10 ms apart, about 5 s. A file that is absent or still empty leaves
        // port_ at 0, which keeps the loop going.
        for (int i = 0; i < 500 && port_ == 0; ++i) {
            std::ifstream f(portFile);
            if (!(f >> port_)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (port_ == 0) throw std::runtime_error("the test server did not start");
    }
    ~TestServer() { stop(); }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // May be called more than once: pid_ becomes -1 after the first call, so the destructor then
    // does nothing. Waiting for the child reaps it and means it has exited before this returns.
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    bool tls_;
    // Holds the port file and the key pair. Members are destroyed after the destructor's body, so
    // the child has been stopped before the directory object goes.
    ScratchDir dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// Takes connections (the kernel completes them into the backlog) and never reads or answers.
class SilentServer {
public:
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The zeroed address has port 0, so the kernel picks a free port. Nothing calls accept; up
        // to the backlog, clients still see a completed connection.
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 16) != 0)
            throw std::runtime_error("no socket for the silent server");
        socklen_t len = sizeof a;
        // Overwrites the address with the bound one, from which the chosen port is read.
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~SilentServer() { close(fd_); }
    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A local port with nothing listening on it.
inline int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    // The socket never listened, so closing it frees the number at once: connections there are
    // refused, and a TestServer can later be given the same port.
    close(fd);
    return ntohs(a.sin_port);
}

}  // namespace rb::test
