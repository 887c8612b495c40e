/*
 * Keeps every sample of a run by program and metric, and turns the samples into a median with its
 * ends or into CSV text. add appends in the order taken. spread, metrics and csv read the same
 * map, whose keys sort by program, then metric, so every listing comes out in that order.
 */
#include "figures.hpp"

#include <algorithm>

#include "number_text.hpp"

namespace velk::bench {

namespace {

std::optional<Spread> spread_of(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    // `values` is a copy, so sorting it leaves the stored samples in the order taken for csv.
    std::ranges::sort(values);
    const size_t middle = values.size() / 2;
    // Example: 5, 1, 3, 9 sort to 1, 3, 5, 9; middle is 2, the even count averages 3 and 5 to a
    // median of 4, with min 1 and max 9.
    const double median =
        values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return Spread{median, values.front(), values.back()};
}

}  // namespace

void Figures::add(const std::string& program, const std::string& metric, double value) {
    values_[{program, metric}].push_back(value);
}

std::optional<Spread> Figures::spread(const std::string& program, const std::string& metric) const {
    const auto found = values_.find({program, metric});
    if (found == values_.end()) return std::nullopt;
    return spread_of(found->second);
}

std::vector<std::string> Figures::metrics(const std::string& program,
                                          std::string_view prefix) const {
    std::vector<std::string> names;
    for (const auto& [key, values] : values_)
        if (key.first == program && key.second.starts_with(prefix)) names.push_back(key.second);
    return names;
}

std::string Figures::csv() const {
    std::string text = "program,metric,sample,value\n";
    for (const auto& [key, values] : values_)
        for (size_t sample = 0; sample < values.size(); ++sample)
            text += key.first + ',' + key.second + ',' + std::to_string(sample + 1) + ',' +
                    number_text(values[sample]) + '\n';
    return text;
}

}  // namespace velk::bench
