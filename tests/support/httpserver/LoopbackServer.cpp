/*
 * Starts a python3 server script in a child process with a fresh temporary folder and talks to it
 * through pipes: one line on its output gives the ports, and its open input keeps it running. The
 * recorded requests are read back from a log the server writes in that folder. Any failure while
 * starting returns early, leaving the ports as initialised.
 */
#include "LoopbackServer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace PvTest {

LoopbackServer::LoopbackServer() {
    char pattern[] = "/tmp/pv-loopback-XXXXXX";
    if (!mkdtemp(pattern)) {
        return;
    }
    dir_ = pattern;
    int toChild[2];
    int fromChild[2];
    // O_CLOEXEC keeps the child from inheriting the pipe ends except those the file actions
    // duplicate onto its input and output.
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    std::string script = PV_LOOPBACK_SERVER_SCRIPT;
    char* argv[] = {const_cast<char*>("python3"), script.data(), dir_.data(), nullptr};
    const int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // Closing the child's ends here lets the read below see end of file if the server exits
    // without printing.
    close(toChild[0]);
    close(fromChild[1]);
    // Kept even when spawning failed, so stop still closes it.
    input_ = toChild[1];
    if (spawned != 0) {
        pid_ = -1;
        close(fromChild[0]);
        return;
    }
    // One line: "PORTS <http> <https>"; a blocking read, the server prints it once it listens.
    std::string line;
    char c = 0;
    // Byte by byte up to the newline or end of file; a server that dies first leaves a partial
    // line and the ports unset.
    while (read(fromChild[0], &c, 1) == 1 && c != '\n') {
        line += c;
    }
    close(fromChild[0]);
    int http = 0;
    int https = 0;
    if (std::sscanf(line.c_str(), "PORTS %d %d", &http, &https) == 2) {
        httpPort_ = http;
        httpsPort_ = https;
    }
}

LoopbackServer::~LoopbackServer() {
    stop();
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

void LoopbackServer::stop() {
    if (input_ >= 0) {
        close(input_);  // the server ends when its input does
        input_ = -1;
    }
    if (pid_ > 0) {
        int status = 0;
        // Closing the input first is what lets this wait return.
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    httpPort_ = httpsPort_ = 0;
}

std::string LoopbackServer::httpUrl() const {
    return "http://127.0.0.1:" + std::to_string(httpPort_);
}

std::string LoopbackServer::httpsUrl() const {
    return "https://localhost:" + std::to_string(httpsPort_);
}

std::vector<RecordedRequest> LoopbackServer::requests() const {
    std::vector<RecordedRequest> result;
    std::ifstream in(dir_ + "/requests.log", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t sizes[4] = {};
        // Each record is a header "REQ a b c d" giving four byte sizes, then the four fields raw;
        // fields may hold newlines, so they are read by size, and the first header that does not
        // parse ends the list.
        if (std::sscanf(line.c_str(), "REQ %zu %zu %zu %zu", &sizes[0], &sizes[1], &sizes[2], &sizes[3]) != 4) {
            break;
        }
        std::string fields[4];
        for (int i = 0; i < 4; ++i) {
            fields[i].resize(sizes[i]);
            in.read(fields[i].data(), static_cast<std::streamsize>(sizes[i]));
        }
        // A record cut short by end of file is dropped.
        if (!in) {
            break;
        }
        result.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
    return result;
}

}  // namespace PvTest
