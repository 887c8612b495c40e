#pragma once

#include <cstddef>
#include <iterator>
#include <string>

namespace velk::json {

// Line (from 1) and column (bytes consumed on that line, 0 before the first).
struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 0;

    std::string describe() const {
        return " at line " + std::to_string(line) + " column " + std::to_string(column);
    }
};

// Where the parser's input stands. The parser reads one byte past a number
// before it knows the number ended, so the position before the last byte is
// kept as well.
struct ReadProgress {
    TextPosition current;
    TextPosition before_last;
    char last = '\0';
};

// A byte iterator that reports every byte the parser consumes to a ReadProgress.
class TrackingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    TrackingIterator(const char* at, ReadProgress* progress) : at_(at), progress_(progress) {}

    reference operator*() const { return *at_; }
    TrackingIterator& operator++() {
        progress_->before_last = progress_->current;
        progress_->last = *at_;
        if (*at_ == '\n') {
            ++progress_->current.line;
            progress_->current.column = 0;
        } else {
            ++progress_->current.column;
        }
        ++at_;
        return *this;
    }
    TrackingIterator operator++(int) {
        TrackingIterator copy = *this;
        ++*this;
        return copy;
    }
    bool operator==(const TrackingIterator& other) const { return at_ == other.at_; }

private:
    const char* at_;
    ReadProgress* progress_;
};

}  // namespace velk::json
