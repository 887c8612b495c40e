#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

// The markup of an icon document, read without any XML library: the Windows
// build's Qt has no XML reader, and the icons need only this much of XML.
//
// One <svg> root with attributes, holding only self-closing <path .../>
// elements and whitespace, and nothing after </svg> but whitespace. Values are
// quoted with " or '. Comments, processing instructions (an <?xml ...?>
// declaration too), document types, CDATA, references (&), text, other
// elements and duplicate attributes are refused.

struct SvgAttribute {
    std::string name;
    std::string value;
};

struct SvgElement {
    std::string name;
    std::vector<SvgAttribute> attributes;
    // Where its tag starts, counted from 1, to name in a refusal.
    int line = 1;

    std::optional<std::string_view> value_of(std::string_view attribute) const;
};

struct SvgMarkup {
    SvgElement root;
    std::vector<SvgElement> paths;
};

struct SvgMarkupRefusal {
    int line;
    std::string reason;
};

std::expected<SvgMarkup, SvgMarkupRefusal> read_svg_markup(std::string_view document);

}  // namespace velk
