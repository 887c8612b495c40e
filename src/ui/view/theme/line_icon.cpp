#include "ui/view/theme/line_icon.hpp"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "ui/view/theme/path_data.hpp"
#include "ui/view/theme/svg_markup.hpp"
#include "ui/view/theme/svg_numbers.hpp"

namespace velk {
namespace {

// Declared by the root's xmlns; any other namespace declaration is an unknown attribute.
constexpr std::string_view svg_namespace = "http://www.w3.org/2000/svg";

constexpr std::array<std::string_view, 9> svg_attributes = {
    "xmlns",  "viewBox",      "width",          "height",         "fill",
    "stroke", "stroke-width", "stroke-linecap", "stroke-linejoin"};
constexpr std::array<std::string_view, 1> path_attributes = {"d"};

// SVG's own default, which Qt's pen does not share.
constexpr qreal svg_miter_limit = 4;

template <class T>
struct Keyword {
    std::string_view name;
    T value;
};

// The first keyword of each is SVG's default.
constexpr std::array<Keyword<Qt::PenCapStyle>, 3> line_caps = {
    {{"butt", Qt::FlatCap}, {"round", Qt::RoundCap}, {"square", Qt::SquareCap}}};
constexpr std::array<Keyword<Qt::PenJoinStyle>, 3> line_joins = {
    {{"miter", Qt::MiterJoin}, {"round", Qt::RoundJoin}, {"bevel", Qt::BevelJoin}}};

Result<void> only_known_attributes(const SvgElement& element,
                                   std::span<const std::string_view> known) {
    for (const SvgAttribute& attribute : element.attributes) {
        if (std::ranges::find(known, attribute.name) == known.end()) {
            return failure("attribute " + attribute.name + " is not supported on <" + element.name +
                           ">");
        }
    }
    return {};
}

Result<void> in_svg_namespace(const SvgElement& root) {
    if (root.value_of("xmlns") == svg_namespace) return {};
    return failure("element <svg> is not in the SVG namespace");
}

Result<void> requires_value(const SvgElement& element, std::string_view name,
                            std::string_view value) {
    if (element.value_of(name) == value) return {};
    return failure("<svg> needs " + std::string(name) + "=\"" + std::string(value) + "\"");
}

// A length or stroke width: one number above zero.
Result<qreal> positive_number(const SvgElement& element, std::string_view name, qreal absent) {
    const std::optional<std::string_view> text = element.value_of(name);
    if (!text) return absent;
    const auto numbers = numbers_in(*text);
    if (!numbers || numbers->size() != 1 || numbers->front() <= 0) {
        return failure(std::string(name) + " \"" + std::string(*text) +
                       "\" is not a positive number");
    }
    return numbers->front();
}

template <class T, std::size_t N>
Result<T> keyword(const SvgElement& element, std::string_view name,
                  const std::array<Keyword<T>, N>& keywords) {
    const std::optional<std::string_view> value = element.value_of(name);
    if (!value) return keywords.front().value;
    for (const Keyword<T>& keyword : keywords) {
        if (*value == keyword.name) return keyword.value;
    }
    return failure(std::string(name) + " \"" + std::string(*value) + "\" is not supported");
}

Result<QRectF> view_box(const SvgElement& root) {
    const std::optional<std::string_view> text = root.value_of("viewBox");
    if (!text) return failure("<svg> has no viewBox");
    const auto numbers = numbers_in(*text);
    if (!numbers || numbers->size() != 4) {
        return failure("viewBox \"" + std::string(*text) + "\" is not four numbers");
    }
    const QRectF box((*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]);
    if (box.width() <= 0 || box.height() <= 0) {
        return failure("viewBox \"" + std::string(*text) + "\" is empty");
    }
    return box;
}

// The refusal of the first result given that failed, if one did.
template <class... T>
const std::string* first_refusal(const Result<T>&... results) {
    const std::string* refusal = nullptr;
    const auto note = [&refusal](const auto& result) {
        if (!refusal && !result) refusal = &result.error();
    };
    (note(results), ...);
    return refusal;
}

// The icon's view box and pen, from the root's attributes.
Result<LineIcon> read_svg(const SvgElement& root) {
    const Result<void> known = only_known_attributes(root, svg_attributes);
    const Result<void> in_namespace = in_svg_namespace(root);
    // Only lines are drawn, and in the button's tint.
    const Result<void> fill = requires_value(root, "fill", "none");
    const Result<void> stroke = requires_value(root, "stroke", "currentColor");
    // Width and height size the document in other viewers; the button sizes its icon itself.
    const Result<qreal> width = positive_number(root, "width", 1);
    const Result<qreal> height = positive_number(root, "height", 1);
    const Result<QRectF> box = view_box(root);
    const Result<qreal> stroke_width = positive_number(root, "stroke-width", 1);
    const Result<Qt::PenCapStyle> cap = keyword(root, "stroke-linecap", line_caps);
    const Result<Qt::PenJoinStyle> join = keyword(root, "stroke-linejoin", line_joins);
    if (const std::string* refusal = first_refusal(known, in_namespace, fill, stroke, width, height,
                                                   box, stroke_width, cap, join)) {
        return failure(*refusal);
    }
    return LineIcon{
        .paths = {}, .view_box = *box, .stroke_width = *stroke_width, .cap = *cap, .join = *join};
}

Result<QPainterPath> read_path(const SvgElement& path) {
    if (Result<void> known = only_known_attributes(path, path_attributes); !known) {
        return failure(std::move(known.error()));
    }
    const std::optional<std::string_view> data = path.value_of("d");
    if (!data) return failure("<path> has no path data");
    return read_path_data(*data);
}

std::unexpected<std::string> refused_at(int line, const std::string& reason) {
    return failure("Icon refused at line " + std::to_string(line) + ": " + reason);
}

}  // namespace

Result<LineIcon> read_line_icon(std::string_view document) {
    const auto markup = read_svg_markup(document);
    if (!markup) return refused_at(markup.error().line, markup.error().reason);
    Result<LineIcon> icon = read_svg(markup->root);
    if (!icon) return refused_at(markup->root.line, icon.error());
    for (const SvgElement& element : markup->paths) {
        Result<QPainterPath> path = read_path(element);
        if (!path) return refused_at(element.line, path.error());
        icon->paths.push_back(std::move(*path));
    }
    if (std::ranges::all_of(icon->paths, &QPainterPath::isEmpty)) {
        return failure("Icon refused: it draws no line");
    }
    return icon;
}

void paint_line_icon(QPainter& painter, const LineIcon& icon, const QRectF& target,
                     const QColor& colour) {
    const QRectF& box = icon.view_box;
    const qreal scale = std::min(target.width() / box.width(), target.height() / box.height());
    QPen pen(colour, icon.stroke_width, Qt::SolidLine, icon.cap, icon.join);
    pen.setMiterLimit(svg_miter_limit);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.center());
    painter.scale(scale, scale);
    painter.translate(-box.center());
    for (const QPainterPath& path : icon.paths) painter.strokePath(path, pen);
    painter.restore();
}

}  // namespace velk
