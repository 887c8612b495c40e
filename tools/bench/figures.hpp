#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velk::bench {

// The middle and the ends of one metric's samples.
struct Spread {
    double median = 0;
    double min = 0;
    double max = 0;
};

// Every figure of a run, by program and metric, in the order taken.
class Figures {
public:
    void add(const std::string& program, const std::string& metric, double value);
    std::optional<Spread> spread(const std::string& program, const std::string& metric) const;
    // The program's metrics whose names begin with `prefix`, in order of name.
    std::vector<std::string> metrics(const std::string& program, std::string_view prefix) const;
    // The raw figures, one a line: program,metric,sample,value.
    std::string csv() const;

private:
    std::map<std::pair<std::string, std::string>, std::vector<double>> values_;
};

}  // namespace velk::bench
