#include "ui/view/theme/svg_markup.hpp"

#include <algorithm>
#include <cctype>

namespace velk {
namespace {

using Refused = std::unexpected<SvgMarkupRefusal>;

template <class T>
using Read = std::expected<T, SvgMarkupRefusal>;

Refused refused(int line, std::string reason) {
    return Refused(SvgMarkupRefusal{line, std::move(reason)});
}

bool is_whitespace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool is_name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':' || c == '.' ||
           c == '-';
}

// The unread rest of the document and the line it starts on.
class Cursor {
public:
    explicit Cursor(std::string_view text) : rest_(text) {}

    bool at_end() const { return rest_.empty(); }
    bool starts_with(std::string_view prefix) const { return rest_.starts_with(prefix); }
    int line() const { return line_; }

    std::string_view take(std::size_t count) {
        const std::string_view taken = rest_.substr(0, count);
        line_ += static_cast<int>(std::ranges::count(taken, '\n'));
        rest_.remove_prefix(taken.size());
        return taken;
    }

    template <class Test>
    std::string_view take_while(Test test) {
        const auto end = std::ranges::find_if_not(rest_, test);
        return take(static_cast<std::size_t>(end - rest_.begin()));
    }

    // Whether there was any whitespace to skip.
    bool skip_whitespace() { return !take_while(is_whitespace).empty(); }

private:
    std::string_view rest_;
    int line_ = 1;
};

// Why what starts the rest is refused where a tag or whitespace belongs, unless it is a tag.
std::optional<std::string> refusal_unless_tag(const Cursor& at) {
    if (at.starts_with("<!--")) return "comments are not supported";
    if (at.starts_with("<?")) return "processing instructions are not supported";
    if (at.starts_with("<![CDATA[")) return "CDATA sections are not supported";
    if (at.starts_with("<!")) return "document type declarations are not supported";
    if (at.starts_with("<")) return std::nullopt;
    if (at.starts_with("&")) return "references (&) are not supported";
    return "text is not supported";
}

// Reads name="value" or name='value' inside the tag of the element named.
Read<SvgAttribute> read_attribute(Cursor& at, const std::string& element) {
    SvgAttribute attribute{.name = std::string(at.take_while(is_name_char)), .value = {}};
    if (attribute.name.empty()) {
        return refused(at.line(), "tag <" + element + "> holds \"" + std::string(at.take(1)) +
                                      "\" where an attribute belongs");
    }
    at.skip_whitespace();
    if (!at.starts_with("=")) {
        return refused(at.line(), "attribute " + attribute.name + " has no value");
    }
    at.take(1);
    at.skip_whitespace();
    if (!at.starts_with("\"") && !at.starts_with("'")) {
        return refused(at.line(), "value of " + attribute.name + " is not quoted");
    }
    const int line = at.line();
    const char quote = at.take(1).front();
    // "&" would start a reference. XML forbids "<" in a value: where one comes before the
    // closing quote, the quote was left out and the next tag has begun.
    attribute.value = at.take_while([quote](char c) { return c != quote && c != '<' && c != '&'; });
    if (at.starts_with("&")) return refused(at.line(), "references (&) are not supported");
    if (!at.starts_with(std::string_view(&quote, 1))) {
        return refused(line, "value of " + attribute.name + " is not closed");
    }
    at.take(1);
    return attribute;
}

struct Tag {
    SvgElement element;
    bool closes_itself = false;
};

// Reads the start tag of the element named, from its "<" to its ">" or "/>".
Read<Tag> read_start_tag(Cursor& at, std::string_view expected) {
    Tag tag;
    SvgElement& element = tag.element;
    element.line = at.line();
    at.take(1);
    element.name = at.take_while(is_name_char);
    if (element.name != expected) {
        return refused(element.line, "element <" + element.name + "> is not supported here");
    }
    for (;;) {
        const bool parted = at.skip_whitespace();
        if (at.starts_with(">") || at.starts_with("/>")) {
            tag.closes_itself = at.starts_with("/>");
            at.take(tag.closes_itself ? 2 : 1);
            return tag;
        }
        if (at.at_end() || at.starts_with("<")) {
            return refused(element.line, "tag <" + element.name + "> is not closed");
        }
        if (!parted) {
            return refused(at.line(),
                           "attributes of <" + element.name + "> must be parted by whitespace");
        }
        Read<SvgAttribute> attribute = read_attribute(at, element.name);
        if (!attribute) return Refused(std::move(attribute.error()));
        if (element.value_of(attribute->name)) {
            return refused(at.line(), "attribute " + attribute->name + " appears twice on <" +
                                          element.name + ">");
        }
        element.attributes.push_back(std::move(*attribute));
    }
}

Read<void> read_end_tag(Cursor& at, std::string_view expected) {
    const int line = at.line();
    at.take(2);
    const std::string_view name = at.take_while(is_name_char);
    if (name != expected) {
        return refused(line, "end tag </" + std::string(name) + "> does not close <" +
                                 std::string(expected) + ">");
    }
    at.skip_whitespace();
    if (!at.starts_with(">"))
        return refused(line, "tag </" + std::string(name) + "> is not closed");
    at.take(1);
    return {};
}

// Reads the paths inside the root, and its end tag.
Read<std::vector<SvgElement>> read_paths(Cursor& at) {
    std::vector<SvgElement> paths;
    for (;;) {
        at.skip_whitespace();
        if (at.at_end()) return refused(at.line(), "the document ends before </svg>");
        if (at.starts_with("</")) {
            if (Read<void> end = read_end_tag(at, "svg"); !end) return Refused(end.error());
            return paths;
        }
        if (std::optional<std::string> refusal = refusal_unless_tag(at)) {
            return refused(at.line(), std::move(*refusal));
        }
        Read<Tag> tag = read_start_tag(at, "path");
        if (!tag) return Refused(std::move(tag.error()));
        if (!tag->closes_itself)
            return refused(tag->element.line, "<path> must close itself with />");
        paths.push_back(std::move(tag->element));
    }
}

}  // namespace

std::optional<std::string_view> SvgElement::value_of(std::string_view attribute) const {
    const auto found = std::ranges::find(attributes, attribute, &SvgAttribute::name);
    if (found == attributes.end()) return std::nullopt;
    return found->value;
}

std::expected<SvgMarkup, SvgMarkupRefusal> read_svg_markup(std::string_view document) {
    Cursor at(document);
    at.skip_whitespace();
    if (at.at_end()) return refused(at.line(), "the document has no <svg> element");
    if (std::optional<std::string> refusal = refusal_unless_tag(at)) {
        return refused(at.line(), std::move(*refusal));
    }
    Read<Tag> root = read_start_tag(at, "svg");
    if (!root) return Refused(std::move(root.error()));
    SvgMarkup markup{.root = std::move(root->element), .paths = {}};
    if (!root->closes_itself) {
        Read<std::vector<SvgElement>> paths = read_paths(at);
        if (!paths) return Refused(std::move(paths.error()));
        markup.paths = std::move(*paths);
    }
    at.skip_whitespace();
    if (!at.at_end()) {
        return refused(at.line(), refusal_unless_tag(at).value_or("nothing may follow </svg>"));
    }
    return markup;
}

}  // namespace velk
