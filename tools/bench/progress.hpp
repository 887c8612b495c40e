#pragma once

#include <iostream>
#include <string>

namespace velk::bench {

// How far the run has come, on standard error, so standard output carries the report alone.
class Progress {
public:
    explicit Progress(int total) : total_(total) {}
    void step(const std::string& what) {
        std::cerr << "[" << ++done_ << "/" << total_ << "] " << what << std::endl;
    }

private:
    int total_;
    int done_ = 0;
};

}  // namespace velk::bench
