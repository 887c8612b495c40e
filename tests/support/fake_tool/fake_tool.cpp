// Stands in for wireguard, wg and icacls in tests. Each run appends its
// arguments, tab-separated, as one line to "<program>.log", writes its process
// id to "<program>.pid", and behaves as "<program>.behaviour" says, one
// setting per line:
//   exit <code>          exit code (default 0)
//   delay_ms <n>         wait this long before answering
//   stdout <text>        bytes for standard output, with \n \r \t \\ \xHH escapes
//   stderr <text>        likewise for standard error
//   echo_stdin           copy standard input to standard output first
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

std::string unescape(const std::string& text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            bytes.push_back(text[i]);
            continue;
        }
        const char code = text[++i];
        if (code == 'n')
            bytes.push_back('\n');
        else if (code == 'r')
            bytes.push_back('\r');
        else if (code == 't')
            bytes.push_back('\t');
        else if (code == 'x' && i + 2 < text.size()) {
            bytes.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else
            bytes.push_back(code);
    }
    return bytes;
}

void write_all(std::FILE* stream, const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    const std::string self = argv[0];
    {
        std::ofstream log(self + ".log", std::ios::app | std::ios::binary);
        for (int i = 1; i < argc; ++i) log << (i > 1 ? "\t" : "") << argv[i];
        log << '\n';
    }
    std::ofstream(self + ".pid") << getpid() << '\n';

    int exit_code = 0;
    long delay_ms = 0;
    bool echo_stdin = false;
    std::string standard_output;
    std::string standard_error;
    std::ifstream behaviour(self + ".behaviour", std::ios::binary);
    for (std::string line; std::getline(behaviour, line);) {
        const size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        if (key == "exit")
            exit_code = std::stoi(value);
        else if (key == "delay_ms")
            delay_ms = std::stol(value);
        else if (key == "stdout")
            standard_output = unescape(value);
        else if (key == "stderr")
            standard_error = unescape(value);
        else if (key == "echo_stdin")
            echo_stdin = true;
    }

    if (echo_stdin) {
        std::ostringstream input;
        input << std::cin.rdbuf();
        write_all(stdout, input.str());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    write_all(stdout, standard_output);
    write_all(stderr, standard_error);
    return exit_code;
}
